#!/usr/bin/env python3
"""Where the instructions to the first paint go, the game beside the floor.

    bench/startup/text_costs.py <callgrind file of the game> <callgrind file of the floor>

Reads two callgrind files as `run.sh --instructions-only --callgrind DIR` keeps them
(DIR/callgrind.existing or .first, and DIR/callgrind.floor) and prints, for each step of
putting text and pictures on the screen, the instructions spent in it (inclusive: with
everything it calls) and how often it ran, in both programs, and the game's excess.

The rows overlap (a glyph loaded while shaping is in "shaping" and in "glyphs loaded"),
so they do not add up to the total; each says what one kind of work costs.
"""
import collections
import re
import sys

# (label, function name as callgrind demangles it, up to the opening parenthesis)
ROWS = [
    ("font database (fontconfig's set-up, both)", "QFontDatabasePrivate::ensureFontDatabase"),
    ("font engines made", "QFontconfigDatabase::fontEngine"),
    ("  fontconfig's match for each engine", "QFontconfigDatabase::setupFontEngine"),
    ("  font files opened (FreeType faces)", "FT_New_Face"),
    ("glyphs loaded (FreeType), all", "QFontEngineFT::loadGlyph"),
    ("  for their advances, while shaping", "QFontEngineFT::recalcAdvances"),
    ("  for their pictures, while drawing", "QFontEngineFT::loadGlyphFor"),
    ("  FreeType's glyph load and hinting", "FT_Load_Glyph"),
    ("  the auto-hinter's survey of each face's characters", "FT_Get_Next_Char"),
    ("  made bold (FT_GlyphSlot_Embolden)", "FT_GlyphSlot_Embolden"),
    ("  rendered (FT_Render_Glyph)", "FT_Render_Glyph"),
    ("texts shaped (HarfBuzz, with the advances it asks for)", "hb_shape_full"),
    ("texts measured (QFontMetrics; the first also sets up the font database)", "QFontMetrics::horizontalAdvance"),
    ("texts drawn (QPainter::drawText)", "QPainter::drawText"),
    ("  glyphs drawn from the glyph cache", "QRasterPaintEngine::drawCachedGlyphs"),
    ("line edits' text laid out", "QWidgetLineControl::updateDisplayText"),
    ("pictures read (PNG)", "QPixmap::load"),
    ("rounded outlines drawn", "QPainter::drawRoundedRect"),
    ("the first paint (QWidgetRepaintManager::paintAndFlush)", "QWidgetRepaintManager::paintAndFlush"),
]


def read(path):
    """Per function: instructions in it and everything it calls, and the calls into it."""
    names = {"fn": {}, "cfn": {}}
    inclusive = collections.Counter()
    calls = collections.Counter()
    total = 0
    fn = cfn = None
    pending_calls = None
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            m = re.match(r"(c?fn)=\((\d+)\)(?: (.*))?$", line)
            if m:
                kind, ident, name = m.groups()
                table = names["fn"]  # fn and cfn share one table of names
                if name is not None:
                    table[ident] = name
                if kind == "fn":
                    fn = table.get(ident, ident)
                else:
                    cfn = table.get(ident, ident)
                continue
            if line.startswith("calls="):
                pending_calls = int(line.split("=")[1].split()[0])
                continue
            if line.startswith("totals:"):
                total = int(line.split()[1])
                continue
            if pending_calls is not None and line and (line[0].isdigit() or line[0] in "+-*"):
                cost = int(line.split()[1]) if len(line.split()) > 1 else 0
                if cfn != fn:  # a call from outside: counted once, whatever recursion follows
                    inclusive[cfn] += cost
                    calls[cfn] += pending_calls
                pending_calls = None
    return inclusive, calls, total


def pick(table, prefix):
    cost = count = 0
    for name, value in table[0].items():
        base = name.split("(")[0].strip()
        if base == prefix or base.endswith(" " + prefix):
            cost += value
            count += table[1][name]
    return cost, count


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    game, floor = read(sys.argv[1]), read(sys.argv[2])
    print(f"| {'step':<72} | {'game':>16} | {'floor':>16} | {'excess':>8} |")
    print(f"|{'-' * 74}|{'-' * 18}|{'-' * 18}|{'-' * 10}|")
    for label, function in ROWS:
        gc, gn = pick(game, function)
        fc, fn = pick(floor, function)
        print(f"| {label:<72} | {gc / 1e6:7.2f} M {gn:5}x | {fc / 1e6:7.2f} M {fn:5}x | {(gc - fc) / 1e6:6.2f} M |")
    print(f"| {'all, exec to the end of the first paint':<72} | {game[2] / 1e6:7.2f} M {'':6} |"
          f" {floor[2] / 1e6:7.2f} M {'':6} | {(game[2] - floor[2]) / 1e6:6.2f} M |")


if __name__ == "__main__":
    main()
