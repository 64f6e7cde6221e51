# Twenty rounds and more, played with key events alone (no mouse event at all): Return deals,
# two digit keys hold two cards, Return draws, Return collects; until at least one win has
# been counted up. After every step the table is read through the accessibility tree, and
# during a count-up a screenshot shows no selection or focus frame in the credit or bet box.
import re

from desktop_session import FACE_DOWN, check, rank_of, run

ROUNDS = 20
# Without a win by then, go on (a round ends in a win about once in six: twenty rounds without
# one happen about once in fifty runs, a hundred about once in 300 million); a New Game by its
# key before a round that would end the game.
MOST_ROUNDS = 100
WIN = re.compile(r"(.+) win = (\d+)")


def choose_two(cards):
    """A pair when the deal has one (the likeliest road to a win), else the two highest."""
    ranks = [rank_of(c) for c in cards]
    for i in range(5):
        for j in range(i + 1, 5):
            if ranks[i] == ranks[j]:
                return [i, j]
    high = sorted(range(5), key=lambda i: (ranks[i] == 1, ranks[i]), reverse=True)
    return sorted(high[:2])


def main(s):
    check(s.focused() == ("push button", "Bet Up"), "Bet Up has the focus at start, not %s" % (s.focused(),))
    credit = int(s.value("Credit"))
    check(credit == 49, "credit 49 at start")
    count_ups = 0
    round_no = 0
    while round_no < ROUNDS or (count_ups == 0 and round_no < MOST_ROUNDS):
        round_no += 1
        where = "round %d: " % round_no
        if credit == 0:
            s.key("ctrl+n")
            s.wait_for(lambda: s.value("Credit") == "49", where + "a new game")
            credit = 49

        # Deal.
        s.key("Return")
        dealt = s.wait_for(lambda: (lambda c: c if FACE_DOWN not in " ".join(c) else None)(s.cards()),
                           where + "five faces after Return")
        check(len(set(dealt)) == 5, where + "five different cards %s" % dealt)
        check(not any(c.endswith(", held") for c in dealt), where + "no card held after the deal")
        check(s.focused() == ("push button", "Draw"), where + "Draw has the focus after the deal")
        check(not s.enabled("push button", "Bet Up") and not s.enabled("check box", "Bet Lock"),
              where + "betting is disabled in the round")

        # Hold two.
        keep = choose_two(dealt)
        s.key(*[str(i + 1) for i in keep])
        s.wait_for(lambda: [i for i, c in enumerate(s.cards()) if c.endswith(", held")] == keep,
                   where + "cards %s read held" % [i + 1 for i in keep])
        check(s.hold_marks() == ["Card %d %s" % (i + 1, "held" if i in keep else "not held") for i in range(5)],
              where + "the hold marks agree: %s" % s.hold_marks())

        # Draw: the held cards stay, every other one is replaced by a card not seen this round.
        s.key("Return")

        def drawn():
            now = [c.replace(", held", "") for c in s.cards()]
            if any(now[i] == dealt[i] for i in range(5) if i not in keep):
                return None
            return now
        final = s.wait_for(drawn, where + "the cards not held replaced")
        check(all(final[i] == dealt[i] for i in keep), where + "the held cards stayed: %s" % final)
        check(not set(final[i] for i in range(5) if i not in keep) & set(dealt), where + "no card seen twice")
        result = s.result()
        won = WIN.fullmatch(result)
        check(won or result == "No result", where + "a result line after the draw: %r" % result)
        win = int(won.group(2)) if won else 0

        # Collect. A win is counted up with Draw disabled; its focus goes to neither box.
        del s.events[:]
        s.key("Return")
        if win:
            count_ups += 1
            s.wait_for(lambda: int(s.value("Credit")) > credit, where + "the count-up to start")
            check_boxes(s, "keyboard-count-up-%d" % count_ups, where)
        s.wait_for(lambda: all(c == FACE_DOWN for c in s.cards()) and s.enabled("push button", "Draw"),
                   where + "the next round's card backs", 30 + win * 0.3)
        check(s.focused() == ("push button", "Draw"), where + "Draw has the focus for the next round, not %s"
              % (s.focused(),))
        # What the screen reader was told meanwhile: Draw disabled and enabled again, and the
        # focus never in the credit or bet box.
        if win:
            s.wait_for(lambda: ("object:state-changed:enabled", "push button", "Draw", 0) in s.events,
                       where + "Draw disabled for the count-up")
        check(not [e for e in s.events if e[0] == "object:state-changed:focused" and e[1] == "text" and e[3]],
              where + "no box took the focus: %s" % s.events)
        credit = credit + win - 1
        check(int(s.value("Credit")) == credit, where + "credit %d, read %s" % (credit, s.value("Credit")))
        check(s.value("Bet") == "1", where + "stake 1")
        check(s.result() == "No result", where + "the result line empty again")
        print("%s%s, held %s, %s%s" % (where, ", ".join(dealt), [i + 1 for i in keep], result,
                                       ", counted up" if win else ""))
    check(count_ups > 0, "no win in %d rounds" % round_no)
    print("%d rounds, %d count-ups" % (round_no, count_ups))


def check_boxes(s, name, where):
    """A screenshot of the boxes: only the table's green, white text and its antialiasing; a
    selection or a focus frame would bring in the style's blue."""
    import subprocess
    path = s.screenshot(name)
    geometry = s.tool("xdotool", "getwindowgeometry", "--shell", s.window)
    values = dict(line.split("=") for line in geometry.split() if "=" in line)
    left = int(values["X"])
    top = int(values["Y"]) + int(values["HEIGHT"]) - 340  # the client area under the menu bar
    for box, (x, y, w, h) in {"credit": (324, 16, 53, 26), "bet": (224, 16, 25, 26)}.items():
        # Inside the frame Qt draws around an edit box: 3 px in from each side.
        crop = "%dx%d+%d+%d" % (w - 6, h - 6, left + x + 3, top + y + 3)
        pixels = subprocess.run(["convert", path, "-crop", crop, "-depth", "8", "txt:-"],
                                capture_output=True, text=True, check=True).stdout
        for line in pixels.splitlines()[1:]:
            m = re.search(r"\((\d+),(\d+),(\d+)", line)
            if not m:
                continue
            r, g, b = (int(v) for v in m.groups())
            check(b <= g and r <= g + 1, where + "only green and white in the %s box, found %s in %s"
                  % (box, (r, g, b), path))


if __name__ == "__main__":
    run(main)
