# What a screen reader reads of the Odds window through AT-SPI: its window named "Odds", the
# list of the dealt hand's 32 holds as items that read "Hold <cards>: <value> credits, rank
# <n>", one of them the player's hold, which moves when a card is held from the keyboard; and
# every figure of the session read as its caption and its value.
import re

from desktop_session import check, run

import desktop_session

ROW = re.compile(r"Hold (nothing \(draw five\)|((Ace|Two|Three|Four|Five|Six|Seven|Eight|Nine|Ten|Jack|Queen|King)"
                 r" of (Clubs|Diamonds|Hearts|Spades)(, )?)+): \d+\.\d{2,} credits, rank \d+( shared)?(, your hold)?")

# The session's figures, each read as its caption, then its value.
FIGURES = ["Rounds played", "Credits staked", "Credits won", "Actual return", "Expected return of your holds",
           "Expected return of best play on these hands",
           "Expected credits given away by holds that were not the best"]


def odds_frame(s):
    # A top-level window of the program's own, whatever role the platform gives it.
    for child in s.app:
        if child is not None and child.name == "Odds":
            return child
    return None


def rows(s, frame):
    lists = s.all("list", re.escape("Holds of this hand, best first"), frame)
    check(len(lists) == 1, "one list of holds, found %d" % len(lists))
    return [item.name for item in lists[0] if item is not None and item.getRoleName() == "list item"]


def yours(names):
    return [n for n in names if n.endswith(", your hold")]


def main(s):
    s.key("Return")  # deal
    s.wait_for(lambda: desktop_session.FACE_DOWN not in " ".join(s.cards()), "a deal")
    first = s.cards()[0]
    s.key("ctrl+o")
    frame = s.wait_for(lambda: odds_frame(s), "the Odds window in the accessibility tree")
    names = s.wait_for(lambda: rows(s, frame), "the holds of the hand")
    check(len(names) == 32, "32 holds, read %d" % len(names))
    for name in names:
        check(ROW.fullmatch(name), "a hold reads as its cards and value: %r" % name)
    check(names[0].split(":")[0] != "", "the best hold first: %r" % names[0])
    check([n for n in names if n.startswith("Hold nothing (draw five): ")], "drawing five is one of them")
    check(len(yours(names)) == 1 and yours(names)[0].startswith("Hold nothing (draw five)"),
          "nothing held yet: %s" % yours(names))

    labels = [label.name for label in s.all("label", None, frame) if label is not None]
    for caption in FIGURES:
        read = [n for n in labels if n.startswith(caption + ": ")]
        check(len(read) == 1 and len(read[0]) > len(caption) + 2,
              "the figure %r reads with its value: %s" % (caption, read))
    print("the session reads %r" % [n for n in labels if n.split(": ")[0] in FIGURES])

    # Back to the table, hold the first card: the player's hold is now that card alone.
    s.tool("xdotool", "windowfocus", "--sync", s.window)
    s.key("1")
    s.wait_for(lambda: yours(rows(s, frame)) == [n for n in rows(s, frame)
                                                  if n.startswith("Hold %s: " % first.replace(", held", ""))],
               "the hold of the first card to read as the player's")
    print("the player's hold reads %r" % yours(rows(s, frame))[0])
    s.screenshot("odds-screen-reader")


if __name__ == "__main__":
    run(main)
