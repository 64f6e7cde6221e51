// The table from the keyboard: every key does what the mouse does, from whatever control has
// the focus, only while its control is enabled; and the focus never falls into the credit or
// bet box, and is on Draw whenever a round is ready to be dealt.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>

#include "window_fixture.h"

namespace drawlet::test {
namespace {

// Where the round stands when the key is pressed.
enum class Phase { Start, Dealt, CountingUp };

struct KeyCase {
  const char* name;
  Phase phase;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  bool acts;                             // false: its control is disabled then
  std::function<bool(TForm1&)> effect;  // what the key does when it acts, seen on the window
};

bool Held(TForm1& f, int i) {
  return f.game().State().HoldFlags[static_cast<std::size_t>(i)] == 1 &&
         f.findChild<QLabel*>(QStringLiteral("Hold%1").arg(i))->text() == QStringLiteral("HOLD");
}
bool Dealt(TForm1& f) { return f.game().State().RoundPhase == AwaitDraw; }
bool Drawn(TForm1& f) { return f.game().State().RoundPhase == AwaitCollect; }
bool BetTwo(TForm1& f) { return f.bet->text() == QStringLiteral("2") && f.game().State().PlayerBet == 2; }
bool BetLocked(TForm1& f) { return f.CheckBox1->isChecked(); }
// The count-up stands at one credit left; a second collect would start it again from the win.
bool CollectedAgain(TForm1& f) { return f.game().State().PayoutLeft != 1; }
bool NewGameStarted(TForm1& f) {
  return f.credit->text() == QStringLiteral("49") && f.game().State().RoundPhase == AwaitDeal &&
         !f.Timer2->isActive() && f.DRAW->isEnabled() && f.BETUP->isEnabled();
}

const Qt::KeyboardModifiers kNone = Qt::NoModifier, kPad = Qt::KeypadModifier, kCtrl = Qt::ControlModifier;
auto HeldCard(int i) {
  return [i](TForm1& f) { return Held(f, i); };
}

const KeyCase kKeyCases[] = {
    // The cards take their keys in every phase.
    {"1 holds card 1 before the deal", Phase::Start, Qt::Key_1, kNone, true, HeldCard(0)},
    {"3 holds card 3 in the round", Phase::Dealt, Qt::Key_3, kNone, true, HeldCard(2)},
    {"keypad 5 holds card 5", Phase::Dealt, Qt::Key_5, kPad, true, HeldCard(4)},
    {"keypad 1 holds card 1 before the deal", Phase::Start, Qt::Key_1, kPad, true, HeldCard(0)},
    {"5 holds card 5 during the count-up", Phase::CountingUp, Qt::Key_5, kNone, true, HeldCard(4)},
    // Draw.
    {"Return deals", Phase::Start, Qt::Key_Return, kNone, true, Dealt},
    {"Enter deals", Phase::Start, Qt::Key_Enter, kNone, true, Dealt},
    {"keypad Enter deals", Phase::Start, Qt::Key_Enter, kPad, true, Dealt},
    {"Return draws", Phase::Dealt, Qt::Key_Return, kNone, true, Drawn},
    {"Return during the count-up", Phase::CountingUp, Qt::Key_Return, kNone, false, CollectedAgain},
    {"keypad Enter during the count-up", Phase::CountingUp, Qt::Key_Enter, kPad, false, CollectedAgain},
    // Betting: before the deal only.
    {"+ bets up", Phase::Start, Qt::Key_Plus, kNone, true, BetTwo},
    {"keypad + bets up", Phase::Start, Qt::Key_Plus, kPad, true, BetTwo},
    {"= bets up", Phase::Start, Qt::Key_Equal, kNone, true, BetTwo},
    {"+ in the round", Phase::Dealt, Qt::Key_Plus, kNone, false, BetTwo},
    {"= in the round", Phase::Dealt, Qt::Key_Equal, kNone, false, BetTwo},
    {"+ during the count-up", Phase::CountingUp, Qt::Key_Plus, kNone, false, BetTwo},
    {"L locks the bet", Phase::Start, Qt::Key_L, kNone, true, BetLocked},
    {"L in the round", Phase::Dealt, Qt::Key_L, kNone, false, BetLocked},
    // The menus' keys, in every phase.
    {"Ctrl+N in the round", Phase::Dealt, Qt::Key_N, kCtrl, true, NewGameStarted},
    {"Ctrl+N during the count-up", Phase::CountingUp, Qt::Key_N, kCtrl, true, NewGameStarted},
};

// Bet Down, from stake 2, by either minus key; and not in the round.
struct MinusCase {
  const char* name;
  Qt::KeyboardModifiers modifiers;
  bool dealt;
};
const MinusCase kMinusCases[] = {
    {"- bets down", kNone, false}, {"keypad - bets down", kPad, false}, {"- in the round", kNone, true}};

class KeysTest : public WindowTest {
 protected:
  TForm1& OpenActive() {
    form.reset();
    cards = ScriptedCards({}, kCardSeed);  // nothing left over from a window before
    TForm1& f = Open();
    f.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    return f;
  }
  void ReachPhase(Phase phase) {
    if (phase == Phase::Start) return;
    // Two pairs, cards 1 to 4 kept: the collect counts a win of 2.
    cards.Then(Cards({"2S", "2H", "9C", "9D", "JC", "5S"}));
    form->DRAWClick();
    if (phase == Phase::Dealt) return;
    for (auto handler : {&TForm1::Pcard1MouseDown, &TForm1::Pcard2MouseDown, &TForm1::pcard3MouseDown,
                         &TForm1::pcard4MouseDown}) {
      (form.get()->*handler)();
    }
    form->DRAWClick();
    form->DRAWClick();
    form->Timer2Timer();
    ASSERT_TRUE(form->Timer2->isActive());
    ASSERT_EQ(form->game().State().PayoutLeft, 1);
  }
  // A key as the window system delivers it: to the control with the focus, or to the window.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false) {
    QWidget* to = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : form.get();
    if (autoRepeat) {
      QTest::sendKeyEvent(QTest::KeyAction::Press, to, key, QString(), modifiers);  // the first
      QTest::simulateEvent(to, true, key, modifiers, QString(), true);             // then repeats
      QTest::sendKeyEvent(QTest::KeyAction::Release, to, key, QString(), modifiers);
    } else {
      QTest::keyClick(to, key, modifiers);
    }
  }
  QWidget* FocusedControl() { return QApplication::focusWidget(); }
  // The boxes show numbers and are only ever focused by the player.
  void ExpectBoxesUntouched() {
    for (QLineEdit* box : {form->credit, form->bet}) {
      EXPECT_FALSE(box->hasFocus()) << box->objectName().toStdString();
      EXPECT_FALSE(box->hasSelectedText()) << box->objectName().toStdString();
    }
  }
};

TEST_F(KeysTest, EveryKeyActsFromWhateverControlHasTheFocusAndOnlyWhileItsControlIsEnabled) {
  for (const KeyCase& c : kKeyCases) {
    // Every control that can have the focus at that moment, and the table itself.
    for (const char* focus : {"BETUP", "BETDOWN", "DRAW", "credit", "bet", "CheckBox1", "table"}) {
      TForm1& f = OpenActive();
      ReachPhase(c.phase);
      auto* target = f.findChild<QWidget*>(QLatin1String(focus));
      ASSERT_NE(target, nullptr) << focus;
      if (!target->isEnabled()) continue;
      target->setFocus(Qt::OtherFocusReason);
      SCOPED_TRACE(std::string(c.name) + ", the focus on " + focus);
      ASSERT_EQ(FocusedControl(), target);
      ASSERT_FALSE(c.effect(f));
      Press(c.key, c.modifiers);
      EXPECT_EQ(c.effect(f), c.acts);
    }
  }
  for (const MinusCase& c : kMinusCases) {
    SCOPED_TRACE(c.name);
    TForm1& f = OpenActive();
    f.BETUPClick();
    if (c.dealt) f.DRAWClick();
    f.credit->setFocus(Qt::OtherFocusReason);
    Press(Qt::Key_Minus, c.modifiers);
    EXPECT_EQ(f.bet->text(), c.dealt ? QStringLiteral("2") : QStringLiteral("1"));
  }
}

TEST_F(KeysTest, OneKeyPressIsOnePressAndAHeldKeyDoesNotRepeat) {
  TForm1& f = OpenActive();
  Press(Qt::Key_1);
  Press(Qt::Key_1);
  EXPECT_EQ(State().HoldFlags[0], 0) << "two presses, two toggles";
  Press(Qt::Key_1, Qt::NoModifier, true);
  EXPECT_EQ(State().HoldFlags[0], 1) << "the repeats of a held key are not presses";
  Press(Qt::Key_Plus, Qt::NoModifier, true);
  EXPECT_EQ(f.bet->text(), QStringLiteral("2"));
}

TEST_F(KeysTest, CtrlQExitsWithStatusZero) {
  TForm1& f = OpenActive();
  bool timedOut = false;
  QTimer::singleShot(0, &f, [&] { Press(Qt::Key_Q, Qt::ControlModifier); });
  QTimer::singleShot(10000, &f, [&] {
    timedOut = true;
    QCoreApplication::exit(1);
  });
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_FALSE(timedOut);
}

TEST_F(KeysTest, TheMenusKeepTheirCaptionsAndShowTheirKeysAndTheCardsTellTheirsInTheTooltip) {
  TForm1& f = Open();
  EXPECT_EQ(f.NewGame1->text(), QStringLiteral("NewGame"));
  EXPECT_EQ(f.NewGame1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
  EXPECT_EQ(f.mgameexit->text(), QStringLiteral("Exit"));
  EXPECT_EQ(f.mgameexit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
  const QString tips[] = {f.Pcard1->toolTip(), f.Pcard2->toolTip(), f.pcard3->toolTip(), f.pcard4->toolTip(),
                          f.pcard5->toolTip()};
  for (int i = 0; i < kHandSize; ++i) {
    EXPECT_EQ(tips[i], QStringLiteral("Click or press %1 to hold or release this card").arg(i + 1));
  }
  // No other item has a key, so none can clash with a table key.
  for (QAction* a : {f.mbeep, f.Mcount, f.mhelpversion}) EXPECT_TRUE(a->shortcut().isEmpty());
}

// One step of a game played from the keyboard, and where the focus must be after it.
struct FocusStep {
  const char* what;
  std::function<void()> act;
  const char* focus;  // object name of the control with the focus; "table": none of them
};

TEST_F(KeysTest, TheFocusNeverFallsIntoTheBoxesAndIsOnDrawWhenARoundIsReady) {
  TForm1& f = OpenActive();
  auto key = [this](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { return [this, k, m] { Press(k, m); }; };
  auto tick = [this] { form->Timer2Timer(); };
  // Scripted cards, then Return.
  auto deal = [this](std::initializer_list<std::string_view> names) {
    return [this, v = Cards(names)] {
      cards.Then(v);
      Press(Qt::Key_Return);
    };
  };
  const FocusStep steps[] = {
      {"the window opens", [] {}, "BETUP"},
      {"Return deals from Bet Up, which is disabled", deal({"2S", "2H", "9C", "9D", "JC", "5S"}), "DRAW"},
      {"1 to 4 hold two pairs", [this] {
         for (Qt::Key k : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4}) Press(k);
       }, "DRAW"},
      {"Return draws", key(Qt::Key_Return), "DRAW"},
      {"Return collects: Draw is disabled for the count-up", key(Qt::Key_Return), "table"},
      {"a credit is counted", tick, "table"},
      {"the second", tick, "table"},
      {"the tick after the last starts the next round", tick, "DRAW"},
      {"the player tabs into the credit box", key(Qt::Key_Tab), "credit"},
      {"Return deals from there", deal({"2C", "5D", "9H", "JS", "KC", "3D", "7H", "TC", "QS", "4H"}), "credit"},
      {"Return draws nothing", key(Qt::Key_Return), "credit"},
      {"Return collects a lost round: the next starts at once", key(Qt::Key_Return), "DRAW"},
      {"Shift+Tab back to Bet Down", key(Qt::Key_Backtab, Qt::ShiftModifier), "BETDOWN"},
      {"Return deals from Bet Down, which is disabled",
       deal({"2C", "5D", "9H", "JS", "KC", "3D", "7H", "TC", "QS", "4H"}), "DRAW"},
      {"Return draws", key(Qt::Key_Return), "DRAW"},
      {"Return collects", key(Qt::Key_Return), "DRAW"},
      {"Shift+Tab three times: round to Bet Lock", [this] {
         for (int i = 0; i < 3; ++i) Press(Qt::Key_Backtab, Qt::ShiftModifier);
       }, "CheckBox1"},
      {"Return deals from Bet Lock, which is disabled", deal({"2C", "5D", "9H", "JS", "KC"}), "DRAW"},
      {"Ctrl+N in the round: Draw was never disabled", key(Qt::Key_N, Qt::ControlModifier), "DRAW"},
      {"Return deals", deal({"2C", "5D", "9H", "JS", "KC", "3D", "7H", "TC", "QS", "4H"}), "DRAW"},
      {"Return draws", key(Qt::Key_Return), "DRAW"},
      {"Space on Draw collects", key(Qt::Key_Space), "DRAW"},
      {"Space deals two pairs", [this] {
         cards.Then(Cards({"2S", "2H", "9C", "9D", "JC", "5S"}));
         Press(Qt::Key_Space);
       }, "DRAW"},
      {"1 to 4 hold them, Space draws and collects: the count-up", [this] {
         for (Qt::Key k : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_Space, Qt::Key_Space}) Press(k);
       }, "table"},
      {"Ctrl+N during the count-up: Draw enabled again", key(Qt::Key_N, Qt::ControlModifier), "DRAW"},
  };
  for (const FocusStep& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    const QString expected = QLatin1String(step.focus);
    ASSERT_NE(FocusedControl(), nullptr);
    EXPECT_EQ(FocusedControl()->objectName(), expected);
    if (expected != QLatin1String("credit")) ExpectBoxesUntouched();
  }
  EXPECT_EQ(f.bet->text(), QStringLiteral("1"));
}

TEST_F(KeysTest, AtGameOverTheFocusStaysOnTheTableAndNewGameGivesItToDraw) {
  TForm1& f = OpenActive();
  QString focusBehindTheBox;
  BoxCloser closer([&](QMessageBox&) {
    focusBehindTheBox = f.focusWidget() != nullptr ? f.focusWidget()->objectName() : QStringLiteral("<none>");
    return true;
  });
  // Stake 10, locked, five lost rounds: the fifth collect ends the game.
  for (int i = 0; i < 9; ++i) Press(Qt::Key_Plus);
  Press(Qt::Key_L);
  ASSERT_TRUE(f.CheckBox1->isChecked());
  for (int round = 0; round < 5; ++round) {
    cards.Then(Cards({"2C", "5D", "9H", "JS", "KC", "3D", "7H", "TC", "QS", "4H"}));
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
  }
  ASSERT_EQ(closer.seen.size(), 1u);
  EXPECT_EQ(focusBehindTheBox, QStringLiteral("table"));
  // The box is gone and the window active again: Qt would now give the focus to the first
  // control of the Tab chain that can take it, the credit box, had the table not kept it.
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  ASSERT_NE(FocusedControl(), nullptr);
  EXPECT_EQ(FocusedControl()->objectName(), QStringLiteral("table"));
  ExpectBoxesUntouched();
  Press(Qt::Key_Return);  // Draw is disabled
  EXPECT_EQ(closer.seen.size(), 1u);
  Press(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(FocusedControl(), f.DRAW);
  EXPECT_EQ(f.credit->text(), QStringLiteral("49"));
  Press(Qt::Key_Space);
  EXPECT_EQ(State().RoundPhase, AwaitDraw);
}

// To a screen reader a card is checked exactly while its mark shows HOLD, also where the mark
// and the hold flag part ways (the backs of a new round, a HOLD kept through the deal).
TEST_F(KeysTest, ACardReadsCheckedExactlyWhileItsMarkShowsHold) {
  TForm1& f = OpenActive();
  auto expectChecked = [&](std::array<bool, kHandSize> expected, const char* when) {
    SCOPED_TRACE(when);
    for (int i = 0; i < kHandSize; ++i) {
      QAccessibleInterface* card = QAccessible::queryAccessibleInterface(f.PcardArray[i]);
      ASSERT_NE(card, nullptr);
      EXPECT_EQ(card->state().checked, expected[i]) << "card " << i + 1;
      EXPECT_EQ(card->state().checked, f.findChild<QLabel*>(QStringLiteral("Hold%1").arg(i))->text() == "HOLD");
    }
  };
  expectChecked({}, "at start");
  cards.Then(Cards({"2C", "5D", "9H", "JS", "KC", "3D", "7H", "TC"}));
  Press(Qt::Key_Return);
  Press(Qt::Key_1);
  Press(Qt::Key_2);
  expectChecked({true, true, false, false, false}, "two held");
  Press(Qt::Key_Return);
  Press(Qt::Key_Return);  // a lost round: the backs show no mark, the flags stay set
  expectChecked({}, "the next round's backs");
  Press(Qt::Key_3);
  expectChecked({false, false, true, false, false}, "the third held before the deal");
  Press(Qt::Key_Return);  // the deal clears its flag, the mark keeps showing HOLD
  EXPECT_EQ(State().HoldFlags[2], 0);
  expectChecked({false, false, true, false, false}, "after the deal");
  // Its Toggle action is a press.
  QAccessibleInterface* fifth = QAccessible::queryAccessibleInterface(f.pcard5);
  ASSERT_NE(fifth->actionInterface(), nullptr);
  fifth->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(State().HoldFlags[4], 1);
  expectChecked({false, false, true, false, true}, "the fifth toggled by its action");
}

}  // namespace
}  // namespace drawlet::test
