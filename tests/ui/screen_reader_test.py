# What a screen reader reads of the table through AT-SPI: the window's name, the menus and
# their items with their keys, the cards with their held state, the pay rows, the Credit and
# Bet values and the result line; then that a key press and a deal change what it reads, and
# that the result line's change is announced by an event.
import re

from desktop_session import FACE_DOWN, TITLE, check, run

PAY_ROWS = ["Royal Straight Flush: 5000", "Straight Flush: 1000", "Four of a kind: 400", "Full House: 70",
            "Flush: 50", "Straight: 25", "Three of a Kind: 5", "Two Pairs: 2", "Pair: 0"]
HANDS = ["Royal Straight Flush", "Straight Flush", "Four of a kind", "Full House", "Flush", "Straight",
         "Three of a Kind", "Two Pairs", "Pair"]
# Bar menu, then its items with the keys they show; items added later may follow.
MENUS = [("GAME", [("NewGame", "Ctrl+N"), ("Exit", "Ctrl+Q")]),
         ("Option", [("Beep OFF", ""), ("Count OFF", "")]),
         ("Help", [("Version", "")])]


def read_menus(s):
    bar = s.all("menu bar")
    check(len(bar) == 1, "one menu bar")
    menus = []
    for entry in bar[0]:
        items = []
        for popup in entry:
            for item in popup:
                action = item.queryAction()
                keys = action.getKeyBinding(0) if action.nActions else ""
                items.append((item.name, keys))
        menus.append((entry.name, items))
    return menus


def announced(s, role, name):
    return any(e[:3] == ("object:property-change:accessible-name", role, name) for e in s.events)


def main(s):
    check(s.frame.name == TITLE, "the window's name")

    menus = read_menus(s)
    check([m for m, _ in menus] == [m for m, _ in MENUS], "the bar's menus: %s" % menus)
    for (menu, items), (_, expected) in zip(menus, MENUS):
        check(items[:len(expected)] == expected, "the %s menu reads %s" % (menu, items))

    check(s.cards() == [FACE_DOWN] * 5, "five cards face down: %s" % s.cards())
    for i, card in enumerate(s.all("image", re.escape(FACE_DOWN))):
        check("press %d" % (i + 1) in card.description, "card %d tells its key: %r" % (i + 1, card.description))
    check(s.hold_marks() == ["Card %d not held" % i for i in range(1, 6)], "no card held: %s" % s.hold_marks())
    check(s.pay_rows() == PAY_ROWS, "the pay rows: %s" % s.pay_rows())
    check(s.value("Credit") == "49" and s.value("Bet") == "1", "credit 49, bet 1")
    check(s.result() == "No result", "an empty result line reads No result")
    check(s.focused() == ("push button", "Bet Up"), "Bet Up has the focus")

    check(s.held() == [False] * 5, "no card checked")

    # A key press on 1: the first card reads held, and the screen reader is told.
    s.events.clear()
    s.key("1")
    s.wait_for(lambda: s.cards()[0] == FACE_DOWN + ", held", "the first card to read held")
    check(s.held() == [True, False, False, False, False], "the first card checked: %s" % s.held())
    check(s.hold_marks()[0] == "Card 1 held", "its mark reads held")
    s.wait_for(lambda: announced(s, "image", FACE_DOWN + ", held"), "the change of the card's name announced")
    s.wait_for(lambda: ("object:state-changed:checked", "image", FACE_DOWN + ", held", 1) in s.events,
               "the change of its held state announced")
    s.key("1")
    s.wait_for(lambda: s.cards()[0] == FACE_DOWN and s.held() == [False] * 5, "the first card released")

    # A card's own action, as a screen reader offers it, is a press on the card.
    second = [a for a in s.all("image") if a.name != "Emblem"][1]
    action = second.queryAction()
    check([action.getName(i) for i in range(action.nActions)] == ["Toggle"], "a card's action is Toggle")
    action.doAction(0)
    s.wait_for(lambda: s.held()[1] and s.hold_marks()[1] == "Card 2 held", "Toggle to hold the second card")
    action.doAction(0)
    s.wait_for(lambda: not s.held()[1], "Toggle again to release it")

    # The stake, from the keyboard: the Bet value and the pay rows read the new stake.
    s.key("plus")
    s.wait_for(lambda: s.value("Bet") == "2" and s.value("Credit") == "48", "bet 2 after +")
    check(s.pay_rows()[0] == "Royal Straight Flush: 10000", "the pay rows at stake 2")
    s.key("minus")
    s.wait_for(lambda: s.value("Bet") == "1", "bet 1 after -")

    # Deals until one shows a hand: its name is on the result line and was announced.
    for attempt in range(1, 31):
        s.events.clear()
        s.key("Return")
        s.wait_for(lambda: FACE_DOWN not in " ".join(s.cards()), "a deal")
        result = s.result()
        if result != "No result":
            check(result in HANDS, "a hand's name on the result line: %r" % result)
            s.wait_for(lambda: announced(s, "label", result), "the result line's change announced")
            print("deal %d: %s, read and announced" % (attempt, result))
            break
        s.key("Return", "Return")  # draw and collect; a win is counted up before the next deal
        s.wait_for(lambda: s.cards() == [FACE_DOWN] * 5 and s.enabled("push button", "Draw"),
                   "the next round", 120)
    else:
        check(False, "no hand in 30 deals")
    s.screenshot("screen-reader-deal")

    # GAME > NewGame by its key, in the round: the table of a new game, Draw still focused.
    s.key("ctrl+n")
    s.wait_for(lambda: s.cards() == [FACE_DOWN] * 5 and s.value("Credit") == "49", "a new game after Ctrl+N")
    check(s.focused() == ("push button", "Draw"), "Draw has the focus in the new game")


if __name__ == "__main__":
    run(main)
