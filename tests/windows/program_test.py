#!/usr/bin/env python3
# drawlet.exe from its ZIP under Wine (wine_session.py): the options in the registry with their
# failures at start-up and on a toggle, the title by the user's locale, a whole game by clicks,
# the Odds window, Version and Exit.
#   program_test.py CASE --zip Z --wine WINE64 --registry-lock EXE --assets DIR --screenshots DIR
# Prints "passed" and exits 0 when the case holds; prints "failed: ..." and exits 1 otherwise.
import argparse
import collections
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wine_session import (  # noqa: E402
    BET_BOX, BET_DOWN, BET_LOCK, BET_UP, CREDIT_BOX, DRAW, CARD_LEFTS, CARD_TOP, CARD_WIDTH, CARD_HEIGHT,
    JAPANESE_TITLE, LATIN_TITLE, Failure, Shot, WineSession, box_message, check)

READ_FAILED = "'%s' の取得に失敗しました."
WRONG_TYPE = "'%s' のデータ型が不正です."
WRITE_FAILED = "'%s' の設定に失敗しました."


def expect_box(session, message, name, known=()):
    """The one box now on screen: the error box with `message`; closed after."""
    box = session.wait_for_box(known)
    title, text, buttons = box_message(session.box_text(box))
    session.screen(keep=name)
    check(title == "drawlet", "the box's title is the program's name, not %r" % title)
    check(text == message, "the box says %r, expected %r" % (text, message))
    check(buttons == "OK", "the box has one OK button, not %r" % buttons)
    session.close_box(box)


def dword(n):
    return ("REG_DWORD", "0x%x" % n)


# --- the cases ------------------------------------------------------------------------------

def first_run(session):
    session.start()
    check(session.reg_values() is None, "no key before the first run")
    session.launch()
    session.wait_for_table()
    check(session.window_name(session.window) == LATIN_TITLE, "the Latin title")
    values = session.wait_for(session.reg_values, "the key made at the first run")
    check(values == {"beep": dword(0), "count": dword(0)}, "beep and count made as REG_DWORD 0: %r" % values)
    marks, _ = session.option_marks()
    check(marks == [False, False], "both options unchecked at the first run: %r" % marks)
    session.screen(keep="table")
    # A toggle writes its own value only.
    session.choose(1, 1, 2)  # Option > Count OFF
    session.wait_for(lambda: session.reg_values() == {"beep": dword(0), "count": dword(1)}, "count written as 1")
    marks, shot = session.option_marks(keep="count-off-checked")
    check(marks == [False, True], "Count OFF checked after its toggle: %r" % marks)


# name, the values stored before the start (name, type, data), the box's message, the marks
# after it (Beep OFF, Count OFF).
START_UP_FAILURES = [
    ("count_missing", [("beep", "REG_DWORD", 1)], READ_FAILED % "count", [True, False]),
    ("beep_missing", [("count", "REG_DWORD", 1)], READ_FAILED % "beep", [False, False]),
    ("beep_REG_SZ", [("beep", "REG_SZ", "1"), ("count", "REG_DWORD", 1)], WRONG_TYPE % "beep", [False, False]),
    ("count_REG_QWORD", [("beep", "REG_DWORD", 1), ("count", "REG_QWORD", 1)], READ_FAILED % "count",
     [True, False]),
    # beep is read first: its failure is the one shown, count is not tried.
    ("both_wrong_beep_first", [("beep", "REG_SZ", "1"), ("count", "REG_QWORD", 1)], WRONG_TYPE % "beep",
     [False, False]),
]


def failures_at_start_up(session):
    session.start()
    for name, stored, message, marks in START_UP_FAILURES:
        session.clean_registry()
        for value, kind, data in stored:
            session.reg_add(value, kind, data)
        before = session.reg_values()
        session.launch()
        # The box comes while the window is made, before the table is first shown.
        box = session.wait_for_box()
        check(not session.windows("^" + LATIN_TITLE.replace("(", r"\(").replace(")", r"\)") + "$"),
              "%s: the box comes before the table is shown" % name)
        expect_box(session, message, "box-" + name, known=())
        session.wait_for_table()
        check(session.reg_values() == before, "%s: nothing written back: %r" % (name, session.reg_values()))
        got, _ = session.option_marks()
        check(got == marks, "%s: the marks are %r, expected %r" % (name, got, marks))
        session.process.kill()
        session.process.wait(20)
        del box


def unwritable_key(session):
    session.start()
    session.reg_add("beep", "REG_DWORD", 0)
    session.reg_add("count", "REG_DWORD", 0)
    session.lock_key()
    session.launch()
    # It does not open for full access: taken as a first run, whose writes fail.
    expect_box(session, WRITE_FAILED % "beep", "box-locked-start")
    session.wait_for_table()
    # A toggle: its box, and the mark flips all the same; the stored value stays.
    session.choose(1, 0, 2)  # Option > Beep OFF
    expect_box(session, WRITE_FAILED % "beep", "box-locked-toggle")
    marks, _ = session.option_marks()
    check(marks == [True, False], "Beep OFF checked after a failed write: %r" % marks)
    check(session.reg_values() == {"beep": dword(0), "count": dword(0)}, "the stored values stay")


def titles(session):
    # locale, title
    for locale, title in [("ja_JP.UTF-8", JAPANESE_TITLE), ("en_US.UTF-8", LATIN_TITLE),
                          ("zh_TW.UTF-8", LATIN_TITLE)]:
        if session.xvfb is None:
            session.start(locale)
        else:
            session.env["LC_ALL"] = locale
        session.launch()
        session.wait_for_table(title)
        check(session.window_name(session.window) == title, "%s: the title %r" % (locale, title))
        session.screen(keep="title-" + locale.split(".")[0])
        session.process.kill()
        session.process.wait(20)


# --- a whole game --------------------------------------------------------------------------

def card_faces(assets):
    """Each card code by the inside of its picture (the corners show the table)."""
    faces = {}
    for code in range(1, 53):
        shot = Shot(os.path.join(assets, "cards", "card%02d.png" % code))
        faces[shot.area(8, 8, CARD_WIDTH - 16, CARD_HEIGHT - 16)] = code
    return faces


def holds_for(codes):
    """Positions worth holding: every card of a rank held twice or more, else four of a suit."""
    ranks = collections.Counter((c - 1) % 13 for c in codes)
    held = [i for i, c in enumerate(codes) if ranks[(c - 1) % 13] >= 2]
    if held:
        return held
    suits = collections.Counter((c - 1) // 13 for c in codes)
    suit, n = suits.most_common(1)[0]
    return [i for i, c in enumerate(codes) if (c - 1) // 13 == suit] if n >= 4 else []


def pays(codes):
    """Two pairs or better (a pair alone pays nothing)."""
    ranks = sorted(collections.Counter((c - 1) % 13 + 1 for c in codes).values(), reverse=True)
    distinct = sorted({(c - 1) % 13 + 1 for c in codes})
    flush = len({(c - 1) // 13 for c in codes}) == 1
    straight = len(distinct) == 5 and (distinct[4] - distinct[0] == 4 or distinct == [1, 10, 11, 12, 13])
    return flush or straight or ranks[0] >= 3 or ranks[:2] == [2, 2]


def play(session):
    session.start()
    session.launch()
    session.wait_for_table()
    faces = card_faces(session.options.assets)
    start = session.screen(keep="start")
    back = session.card_area(start, 0)
    bet_one, credit_49 = session.table_area(start, BET_BOX), session.table_area(start, CREDIT_BOX)

    def shot_until(ready, what, seconds=20):
        return session.wait_for(lambda: (lambda s: s if ready(s) else None)(session.screen()), what, seconds)

    # Bet Up takes one more credit into the stake; Bet Down gives it back.
    session.click_table(BET_UP)
    up = shot_until(lambda s: session.table_area(s, BET_BOX) != bet_one, "the stake to rise")
    check(session.table_area(up, CREDIT_BOX) != credit_49, "Bet Up takes from the credit")
    bet_two = session.table_area(up, BET_BOX)
    session.click_table(BET_DOWN)
    shot_until(lambda s: session.table_area(s, BET_BOX) == bet_one and session.table_area(s, CREDIT_BOX) == credit_49,
               "Bet Down to give the credit back")

    def backs(s):
        return all(session.card_area(s, i) == back for i in range(5))

    def round_once(keep=None):
        """Deal, hold, draw, collect; gives (paid, the credit boxes seen during the collect)."""
        session.click_table(DRAW)
        dealt = shot_until(lambda s: all(session.card_area(s, i) != back for i in range(5)), "the deal")
        codes = [faces.get(session.card_area(dealt, i, inner=True)) for i in range(5)]
        check(None not in codes and len(set(codes)) == 5, "five distinct faces dealt: %r" % codes)
        held = holds_for(codes)
        for i in held:
            session.click_table((CARD_LEFTS[i] + 35, CARD_TOP + 48))
        marked = shot_until(lambda s: all(session.hold_shown(s, i) for i in held), "the HOLD marks")
        check(not any(session.hold_shown(marked, i) for i in range(5) if i not in held), "HOLD only where clicked")
        session.click_table(DRAW)
        drawn = shot_until(lambda s: all(session.card_area(s, i) != session.card_area(dealt, i)
                                         for i in range(5) if i not in held), "the draw")
        final = [faces.get(session.card_area(drawn, i, inner=True)) for i in range(5)]
        check(all(final[i] == codes[i] for i in held), "the held cards stay")
        check(None not in final and len(set(final) | set(codes)) == 10 - len(held), "no card of the round again")
        paid = pays(final)
        if keep:
            session.screen(keep=keep)
        before = session.table_area(drawn, CREDIT_BOX)
        session.click_table(DRAW)
        # The count-up, one credit a tick with the message beep (Beep OFF is unchecked), and
        # the next round: the cards face down again.
        seen = [before]
        deadline = time.time() + 120
        while True:
            s = session.screen()
            credit = session.table_area(s, CREDIT_BOX)
            if credit != seen[-1]:
                seen.append(credit)
            if backs(s):
                # The credit less the next stake is painted with the backs, or just after.
                s = session.screen()
                if session.table_area(s, CREDIT_BOX) != seen[-1]:
                    seen.append(session.table_area(s, CREDIT_BOX))
                break
            check(session.process.poll() is None, "the program ended during the collect")
            check(time.time() < deadline, "the collect did not end")
        return paid, seen, s

    # Bet Lock keeps the stake from one round to the next.
    session.click_table(BET_LOCK)
    session.click_table(BET_UP)
    shot_until(lambda s: session.table_area(s, BET_BOX) == bet_two, "the stake of two")
    _, _, after = round_once(keep="round-locked")
    check(session.table_area(after, BET_BOX) == bet_two, "with Bet Lock the next round stakes two again")
    session.click_table(BET_LOCK)
    _, _, after = round_once()
    check(session.table_area(after, BET_BOX) == bet_one, "without Bet Lock the next round stakes one")

    # Rounds until one pays: its win counted into the credit, the program still answering.
    for n in range(40):
        paid, seen, after = round_once(keep="round-win" if n else "round")
        if paid:
            # Counted one by one: the credit before, each step up (two at least), the credit
            # less the next stake. Added at once it would show three states at most.
            print("a paying hand in round %d: %d states of the credit seen" % (n + 1, len(seen)))
            check(len(seen) >= 4, "the credit counted up (%d states seen)" % len(seen))
            session.screen(keep="after-win")
            break
    else:
        raise Failure("no paying hand in 40 rounds")

    # New Game: 49 credits and a stake of one, the cards face down.
    session.choose(0, 0, 2)
    shot_until(lambda s: session.table_area(s, BET_BOX) == bet_one and session.table_area(s, CREDIT_BOX) == credit_49
               and backs(s), "a new game")
    session.screen(keep="new-game")


def odds_and_exit(session):
    session.start()
    session.launch()
    session.wait_for_table()
    # Help > Odds...: the Odds window beside the table.
    known = set(session.others())
    session.choose(2, 1, 2)
    odds = session.wait_for(lambda: [w for w in session.windows("^Odds$") if w not in known], "the Odds window")[0]
    session.screen(keep="odds")
    # Help > Version: its box.
    session.choose(2, 0, 2)
    box = session.wait_for(lambda: [w for w in session.others({odds}) if session.window_name(w) == "Drawlet"],
                           "the Version box")[0]
    title, text, buttons = box_message(session.box_text(box))
    session.screen(keep="version")
    check((title, text, buttons) == ("Drawlet", "[Mildanor Game v2]", "OK"), "the Version box: %r" % [title, text])
    session.close_box(box)
    # GAME > Exit: the program ends at once with status 0.
    session.choose(0, 1, 2)
    try:
        code = session.process.wait(30)
    except Exception:
        raise Failure("the program did not end on Exit")
    check(code == 0, "Exit ends with status 0, not %s" % code)


CASES = {f.__name__: f for f in (first_run, failures_at_start_up, unwritable_key, titles, play, odds_and_exit)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--zip", required=True)
    parser.add_argument("--wine", required=True)
    parser.add_argument("--registry-lock", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--screenshots", required=True)
    parser.add_argument("--prefix", default=os.environ.get("DRAWLET_WINEPREFIX"))
    options = parser.parse_args()
    if not options.prefix:
        print("failed: no Wine prefix (DRAWLET_WINEPREFIX)")
        return 1
    session = WineSession(options, options.case)
    try:
        CASES[options.case](session)
    except Failure as failure:
        try:
            print("failed: %s (screenshot %s)" % (failure, session.screen(keep="failure").path))
        except Exception:
            print("failed: %s" % failure)
        return 1
    finally:
        session.stop()
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
