# drawlet.exe from its ZIP under Wine, on an X display of its own (Xvfb, no window manager):
# started, played with xdotool, and read back from screenshots, the registry and the
# clipboard. Used by program_test.py.
import ctypes
import os
import re
import shutil
import struct
import subprocess
import tempfile
import time
import sys
import zipfile

# The display is started as the Linux desktop sessions start theirs.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ui"))
from desktop_session import Failure, check, start_xvfb, stop_xvfb  # noqa: E402,F401 (program_test takes them from here)

KEY = r"HKCU\Software\Qultor\Drawlet"
KEY_PATH = r"Software\Qultor\Drawlet"
LATIN_TITLE = "Mildanor (Drawlet)"
JAPANESE_TITLE = "ミルダノール(Drawlet)"

# The table, in its own coordinates (ui/tform1.cpp).
TABLE_WIDTH, TABLE_HEIGHT = 430, 340
GREEN = (0x00, 0x80, 0x00)
YELLOW = (0xFF, 0xFF, 0x00)
CARD_LEFTS = [12, 96, 180, 264, 348]
HOLD_LEFTS = [28, 112, 196, 280, 364]
CARD_TOP, CARD_WIDTH, CARD_HEIGHT = 220, 71, 96
DRAW = (216 + 102, 144 + 26)
BET_UP = (216 + 48, 80 + 28)
BET_DOWN = (324 + 48, 80 + 28)
BET_LOCK = (236 + 8, 56 + 8)
BET_BOX = (224, 16, 25, 26)
CREDIT_BOX = (324, 16, 53, 26)


class _XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, as far as they are read here.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class Display:
    """The X display's pixels read straight from the server (Xlib's XGetImage): a whole screen
    in a few milliseconds, quick enough to see every tick of the count-up."""

    def __init__(self, name):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.POINTER(_XImage)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                       ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.x11.XOpenDisplay(name.encode())
        check(self.display, "no connection to the display " + name)
        self.root = self.x11.XDefaultRootWindow(self.display)

    def grab(self, width, height):
        image = self.x11.XGetImage(self.display, self.root, 0, 0, width, height, 0xFFFFFFFF, 2)  # ZPixmap
        check(bool(image), "XGetImage failed")
        i = image.contents
        check(i.bits_per_pixel == 32 and i.bytes_per_line == 4 * width and i.byte_order == 0,
              "a 32-bit little-endian screen")
        raw = ctypes.string_at(i.data, i.bytes_per_line * height)
        self.x11.XFree(i.data)
        self.x11.XFree(image)
        rgb = bytearray(3 * width * height)
        rgb[0::3], rgb[1::3], rgb[2::3] = raw[2::4], raw[1::4], raw[0::4]
        return bytes(rgb)

    def close(self):
        self.x11.XCloseDisplay(self.display)


class Shot:
    """A screenshot's pixels, RGB, 8 bits a channel: from the display, or from a picture file."""

    def __init__(self, path=None, width=0, height=0, data=b""):
        self.path = path
        if path is None:
            self.width, self.height, self.data = width, height, data
            return
        run = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True, timeout=30)
        check(run.returncode == 0, "convert could not read " + path)
        data = run.stdout
        match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
        check(match is not None, "not a PPM from convert")
        self.width, self.height = int(match.group(1)), int(match.group(2))
        self.data = data[match.end():]

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def area(self, x, y, w, h):
        """The bytes of a rectangle, to compare with another's."""
        rows = []
        for row in range(y, y + h):
            start = 3 * (row * self.width + x)
            rows.append(self.data[start:start + 3 * w])
        return b"".join(rows)

    def has_colour(self, x, y, w, h, colour):
        wanted = bytes(colour)
        block = self.area(x, y, w, h)
        return any(block[i:i + 3] == wanted for i in range(0, len(block), 3))

    def count_colour(self, x, y, w, h, colour):
        wanted = bytes(colour)
        block = self.area(x, y, w, h)
        return sum(1 for i in range(0, len(block), 3) if block[i:i + 3] == wanted)

    def dark_columns(self, x, y, w, h, limit=96):
        """The columns of a rectangle that hold a dark pixel (text on a light ground)."""
        found = []
        for col in range(x, x + w):
            for row in range(y, y + h):
                if max(self.pixel(col, row)) < limit:
                    found.append(col)
                    break
        return found


def runs(columns, gap):
    """Columns grouped into runs split by gaps wider than `gap`: [(first, last)]."""
    groups = []
    for col in columns:
        if groups and col - groups[-1][1] <= gap:
            groups[-1][1] = col
        else:
            groups.append([col, col])
    return [tuple(g) for g in groups]


class WineSession:
    def __init__(self, options, name):
        self.options = options
        self.name = name
        self.home = tempfile.mkdtemp(prefix="drawlet-wine-")
        self.folder = os.path.join(self.home, "unzipped")
        self.screenshots = options.screenshots
        os.makedirs(self.screenshots, exist_ok=True)
        self.xvfb = None
        self.display = None
        self.process = None
        self.window = None
        self.left = self.top = 0
        self.shots = 0

    # --- the folder, the display, the prefix ----------------------------------------------
    def start(self, locale="en_US.UTF-8"):
        # The ZIP unpacked into an empty folder: drawlet.exe runs from there with nothing else.
        with zipfile.ZipFile(self.options.zip) as archive:
            archive.extractall(self.folder)
        found = [os.path.join(d, "drawlet.exe") for d, _, files in os.walk(self.folder) if "drawlet.exe" in files]
        check(len(found) == 1, "one drawlet.exe in the ZIP, found %d" % len(found))
        self.exe = found[0]

        self.xvfb, number = start_xvfb()

        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("LC_", "LANG", "QT_", "WAYLAND", "DBUS_"))}
        # No fonts of this machine's: Wine sees its own fonts only, as a Windows machine
        # without Japanese fonts would, and the Japanese texts can come from the shipped font
        # alone.
        fonts = os.path.join(self.home, "fonts.conf")
        with open(fonts, "w") as f:
            f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n'
                    "<fontconfig><cachedir>%s</cachedir></fontconfig>\n" % os.path.join(self.home, "fontcache"))
        env.update({
            "DISPLAY": ":" + number.decode().strip(),
            "WINEPREFIX": self.options.prefix,
            "WINEDEBUG": "-all",
            "WINEDLLOVERRIDES": "mscoree,mshtml=",
            "WINELOADER": self.options.wine,
            "FONTCONFIG_FILE": fonts,
            "LC_ALL": locale,
        })
        self.env = env
        self.display = Display(env["DISPLAY"])
        # A Wine server of this test's own: the one of the prefix's desktop binds to the
        # display of the program that started it, which may be another test's, or none.
        self.stop_wine()
        self.clean_registry()

    def stop(self):
        try:
            if self.process and self.process.poll() is None:
                self.process.kill()
                self.process.wait(10)
        finally:
            try:
                self.clean_registry()
                self.stop_wine()
            except Exception:
                pass
            if self.display:
                self.display.close()
            stop_xvfb(self.xvfb)
            shutil.rmtree(self.home, ignore_errors=True)

    # --- tools ------------------------------------------------------------------------------
    def tool(self, *args, ok=True, timeout=60):
        # Output through files, not pipes: the first Wine program of a server's life starts
        # Wine's own services, which keep its output open long after it has ended.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            code = subprocess.run(args, env=self.env, stdout=out, stderr=err, timeout=timeout,
                                  stdin=subprocess.DEVNULL).returncode
            out.seek(0)
            err.seek(0)
            run = subprocess.CompletedProcess(args, code, out.read().decode("utf-8", "replace"),
                                              err.read().decode("utf-8", "replace"))
        if ok:
            check(run.returncode == 0, "%s failed (%d): %s" % (" ".join(args), run.returncode, run.stderr.strip()))
        return run

    def wine(self, *args, ok=True):
        return self.tool(self.options.wine, *args, ok=ok)

    def wait_for(self, ready, what, seconds=20):
        deadline = time.time() + seconds
        while True:
            value = ready()
            if value:
                return value
            if self.process is not None and self.process.poll() is not None:
                raise Failure("the program ended (status %s) while waiting for %s" % (self.process.returncode, what))
            if time.time() > deadline:
                raise Failure("timed out waiting for " + what)
            time.sleep(0.1)

    def stop_wine(self):
        """Ends the prefix's Wine server and every program of it, and waits for that."""
        self.tool("wineserver", "-k", ok=False)
        self.tool("wineserver", "-w", ok=False)

    # --- the registry -----------------------------------------------------------------------
    def clean_registry(self):
        self.wine(self.options.registry_lock, "unlock", KEY_PATH, ok=False)
        self.wine("reg", "delete", KEY, "/f", ok=False)

    def reg_add(self, value, kind, data):
        self.wine("reg", "add", KEY, "/v", value, "/t", kind, "/d", str(data), "/f")

    def reg_values(self):
        """The key's values as {name: (type, data)}; None when there is no key."""
        run = self.wine("reg", "query", KEY, ok=False)
        if run.returncode != 0:
            return None
        values = {}
        for line in run.stdout.splitlines():
            fields = line.split()
            if len(fields) >= 2 and fields[1].startswith("REG_"):
                values[fields[0]] = (fields[1], fields[2] if len(fields) > 2 else "")
        return values

    def lock_key(self):
        self.wine(self.options.registry_lock, "lock", KEY_PATH)

    # --- the program --------------------------------------------------------------------------
    def launch(self):
        # stdout and stderr of the program (Qt's messages) into the test's log.
        self.process = subprocess.Popen([self.options.wine, self.exe], cwd=os.path.dirname(self.exe), env=self.env,
                                        stdin=subprocess.DEVNULL)

    def windows(self, pattern=None):
        """The program's visible windows (Wine names their class after the executable)."""
        run = self.tool("xdotool", "search", "--onlyvisible", "--class", r"^drawlet\.exe$", ok=False)
        found = [w for w in run.stdout.split() if w]
        if pattern:
            found = [w for w in found if re.search(pattern, self.tool("xdotool", "getwindowname", w, ok=False).stdout)]
        return found

    def window_name(self, window):
        return self.tool("xdotool", "getwindowname", window).stdout.rstrip("\n")

    def geometry(self, window):
        out = self.tool("xdotool", "getwindowgeometry", "--shell", window).stdout
        fields = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(fields["X"]), int(fields["Y"]), int(fields["WIDTH"]), int(fields["HEIGHT"])

    def wait_for_table(self, title=LATIN_TITLE):
        """The table window by its title, and the table's place on the screen."""
        pattern = "^" + re.escape(title) + "$"
        found = self.wait_for(lambda: self.windows(pattern), "the window " + title, 60)
        self.window = found[0]
        self.find_table()
        return self.window

    def find_table(self):
        def placed():
            shot = self.screen()
            # The table's top row: green from edge to edge, the first such run on the screen.
            # (Placed beside the Odds window, the table may stand a little off the screen's
            # left edge: there the window's own place says where it starts.)
            row = bytes(GREEN) * (TABLE_WIDTH - 40)
            at = shot.data.find(row)
            while at >= 0 and at % 3:
                at = shot.data.find(row, at + 1)
            if at < 0:
                return False
            x, y = (at // 3) % shot.width, (at // 3) // shot.width
            if x == 0:
                x = min(0, self.geometry(self.window)[0])
            if y + TABLE_HEIGHT > shot.height:
                return False
            self.left, self.top = x, y
            return shot.pixel(max(x, 0) + 5, y + TABLE_HEIGHT - 1) == GREEN
        self.wait_for(placed, "the table painted")

    def others(self, known=()):
        """Visible windows besides the table and `known`: menus, boxes, the Odds window."""
        return [w for w in self.windows() if w != self.window and w not in known]

    def screen(self, keep=None):
        """The screen now; `keep` also saves it as <case>-<keep>.png among the screenshots."""
        shot = Shot(width=800, height=600, data=self.display.grab(800, 600))
        if keep:
            shot.path = os.path.join(self.screenshots, "%s-%s.png" % (self.name, keep))
            self.tool("import", "-window", "root", "-depth", "8", shot.path)
        return shot

    def click(self, x, y):
        # Away again at once: a control under the pointer looks otherwise (hover). One
        # command: the count-up's first tick comes 100 ms after a click on Draw.
        self.tool("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1", "mousemove", "799", "599")

    def click_table(self, point):
        self.click(self.left + point[0], self.top + point[1])

    def table_area(self, shot, box):
        x, y, w, h = box
        return shot.area(self.left + x, self.top + y, w, h)

    def card_area(self, shot, i, inner=False):
        x, y = self.left + CARD_LEFTS[i], self.top + CARD_TOP
        if inner:  # without the rounded corners, where the table shows through
            return shot.area(x + 8, y + 8, CARD_WIDTH - 16, CARD_HEIGHT - 16)
        return shot.area(x, y, CARD_WIDTH, CARD_HEIGHT)

    def hold_shown(self, shot, i):
        return shot.has_colour(self.left + HOLD_LEFTS[i], self.top + 320, 40, 18, YELLOW)

    # --- menus and boxes -----------------------------------------------------------------------
    def menu_titles(self, shot):
        """The menu bar's titles left to right, as (centre x, centre y) on the screen."""
        x, y, w, h = self.geometry(self.window)
        bar_top, bar_bottom = y, self.top
        columns = shot.dark_columns(self.left, bar_top + 2, TABLE_WIDTH, bar_bottom - bar_top - 4)
        titles = runs(columns, 8)
        return [((a + b) // 2, (bar_top + bar_bottom) // 2) for a, b in titles]

    def open_menu(self, index, items):
        """Opens the menu bar's menu `index` and gives (popup, the centres of its items)."""
        before = set(self.others())
        self.find_table()  # the table may have moved (the Odds window places itself beside it)
        shot = self.screen()
        titles = self.menu_titles(shot)
        check(len(titles) == 3, "three menu titles (GAME, Option, Help), found %d" % len(titles))
        self.title = titles[index]
        self.click(*titles[index])
        popup = self.wait_for(lambda: [w for w in self.others() if w not in before], "the menu to open")[0]
        px, py, pw, ph = self.geometry(popup)
        check(ph > 0 and pw > 0, "a menu of some size")
        step = ph / items
        return popup, [(px + pw // 2, int(py + step * (i + 0.5))) for i in range(items)]

    def choose(self, menu, item, items):
        popup, centres = self.open_menu(menu, items)
        self.click(*centres[item])
        return popup

    def option_marks(self, keep=None):
        """The check marks of Beep OFF and Count OFF, read from the open Option menu."""
        popup, centres = self.open_menu(1, 2)
        shot = self.screen(keep)
        px, py, pw, ph = self.geometry(popup)
        marks = []
        for _, cy in centres:
            # The check column at the popup's left edge holds dark pixels only when checked.
            marks.append(bool(shot.dark_columns(px + 2, cy - 6, 22, 12)))
        self.click(*self.title)  # its title again closes it
        self.wait_for(lambda: popup not in self.windows(), "the menu to close")
        return marks, shot

    def wait_for_box(self, known=()):
        # As long as for the table: at start-up the box is the program's first window, and the
        # first program of a fresh Wine server takes a while to show anything.
        return self.wait_for(lambda: self.others(known), "a message box", 60)[0]

    def box_text(self, box):
        """What the box copies with Ctrl+C (its title, text and buttons), from the clipboard."""
        # An empty clipboard first (xclip serves it until Wine takes the clipboard over).
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=b"", env=self.env, timeout=10)
        self.tool("xdotool", "windowfocus", "--sync", box, ok=False)
        self.tool("xdotool", "key", "ctrl+c")
        def copied():
            run = self.tool("xclip", "-o", "-selection", "clipboard", ok=False, timeout=10)
            return run.stdout if run.returncode == 0 and run.stdout.strip() else None
        return self.wait_for(copied, "the box's text on the clipboard", 10)

    def close_box(self, box):
        self.tool("xdotool", "windowfocus", "--sync", box, ok=False)
        self.tool("xdotool", "key", "Return")
        self.wait_for(lambda: box not in self.windows(), "the box to close")


def box_message(copied):
    """The text of a box from what it copies: the part between its title and its buttons."""
    parts = [p.strip() for p in re.split(r"-{10,}", copied) if p.strip()]
    check(len(parts) >= 3, "a box's title, text and buttons in %r" % copied)
    return parts[0], parts[1], parts[2]
