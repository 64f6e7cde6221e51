#!/usr/bin/env python3
"""Writes the program's Windows icon, drawlet.ico, from the emblem's PNGs in assets/icons:
one entry per size, each the PNG file itself (Windows reads PNG entries since Vista).

    make_ico.py <assets/icons> <out.ico> <size>...
    make_ico.py --check <assets/icons> <drawlet.ico> <size>...   (the packaging test)

The same PNGs always give the same bytes; the packaging test compares the committed file
with a fresh one, so after the pictures change, run this again and commit drawlet.ico:

    packaging/windows/make_ico.py assets/icons packaging/windows/drawlet.ico 32 48 64 128 256"""
import struct
import sys


def main():
    args = sys.argv[1:]
    check = args[:1] == ["--check"]
    if check:
        args = args[1:]
    icons, out, sizes = args[0], args[1], [int(s) for s in args[2:]]
    images = []
    for size in sizes:
        with open(f"{icons}/drawlet-{size}.png", "rb") as f:
            data = f.read()
        width, height = struct.unpack(">II", data[16:24])  # the PNG's IHDR
        if (width, height) != (size, size):
            sys.exit(f"drawlet-{size}.png is {width}x{height}")
        images.append((size, data))
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, blobs = b"", b""
    for size, data in images:
        side = 0 if size >= 256 else size  # 0 stands for 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        blobs += data
        offset += len(data)
    icon = header + entries + blobs
    if check:
        with open(out, "rb") as f:
            if f.read() != icon:
                sys.exit(f"{out} is not the emblem as drawn: run {sys.argv[0]} again and commit it")
        print(f"ok: {out}")
        return
    with open(out, "wb") as f:
        f.write(icon)


if __name__ == "__main__":
    main()
