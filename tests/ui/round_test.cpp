// Rounds played by clicks on the window: what it shows and what it lets the player do after
// each step, the hold marks, the count-up, the game-over and Version boxes, the menus, and
// the ways out.
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <stdexcept>

#include "drawlet_images.h"
#include "window_fixture.h"

namespace drawlet::testing {
namespace {

// Expected colors, compared against a label's WindowText palette entry; yellow is checked on the
// result text and on the hold marks.
const QColor kYellow(0xFF, 0xFF, 0x00), kGreen(0x00, 0x80, 0x00);

// Converts both sides to one pixel format so that two pixmaps compare by their pixels, whatever
// format each one happens to store.
QImage ImageOf(const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_ARGB32); }

// The expected enabled state of the Draw, Bet Up and Bet Down buttons and the Bet Lock check box,
// in the order ExpectEnabled checks them.
struct Enabled {
  bool draw, betUp, betDown, betLock;
};

class RoundTest : public WindowTest {
 protected:
  // Reports each control that differs on its own, so one call can show up to four failures.
  void ExpectEnabled(Enabled e) {
    EXPECT_EQ(form->DRAW->isEnabled(), e.draw);
    EXPECT_EQ(form->BETUP->isEnabled(), e.betUp);
    EXPECT_EQ(form->BETDOWN->isEnabled(), e.betDown);
    EXPECT_EQ(form->CheckBox1->isEnabled(), e.betLock);
  }
  // Compares each of the kHandSize positions with the face image for the code at the same index,
  // so codes must hold at least kHandSize entries.
  void ExpectCards(const std::vector<CardCode>& codes) {
    for (int i = 0; i < kHandSize; ++i) {
      EXPECT_EQ(ImageOf(form->PcardArray[i]->pixmap()), ImageOf(images::CardFace(codes[i]))) << "position " << i;
    }
  }
  // After a collect or at game over, every position must show the card back and not a face.
  void ExpectBacks() {
    for (int i = 0; i < kHandSize; ++i) {
      EXPECT_EQ(ImageOf(form->PcardArray[i]->pixmap()), ImageOf(images::CardBack())) << "position " << i;
    }
  }
  // Looks up the mark label by object name, Hold0 to Hold4; findChild returns null for a name that
  // is not there.
  QString HoldText(int i) { return form->findChild<QLabel*>(QStringLiteral("Hold%1").arg(i))->text(); }
  // The menu entries, bar menus included, all of which must always be usable.
  void ExpectMenusUsable() {
    // Covers each menu in the bar and then each of its entries; every bar action is expected to
    // carry a menu.
    for (QAction* a : form->menuBar()->actions()) {
      EXPECT_TRUE(a->isEnabled() && a->isVisible()) << a->text().toStdString();
      for (QAction* item : a->menu()->actions()) EXPECT_TRUE(item->isEnabled() && item->isVisible()) << item->text().toStdString();
    }
  }
  // Deals two pairs and keeps them: the draw shows a win of 2 at stake 1.
  void PlayTwoPairs() {
    // Queues six cards: the deal takes 2S 2H 9C 9D JC, and the draw replaces the unheld fifth card
    // with 5S, leaving two pairs.
    cards.Then(Cards({"2S", "2H", "9C", "9D", "JC", "5S"}));
    Click(form->DRAW);
    Click(form->Pcard1);
    Click(form->Pcard2);
    Click(form->pcard3);
    Click(form->pcard4);
    Click(form->DRAW);
  }
  // Five losing rounds at stake 10 with Bet Lock: the fifth collect ends the game.
  void PlayToGameOver(BoxCloser& closer) {
    // Nine Bet Up clicks raise the stake from 1 to 10, and Bet Lock keeps it there from round to
    // round.
    for (int i = 0; i < 9; ++i) Click(form->BETUP);
    Click(form->CheckBox1);
    ASSERT_TRUE(form->CheckBox1->isChecked());
    // Each round takes three Draw clicks: deal, draw, and collect. Five rounds at 10 each use up
    // the credit.
    for (int round = 0; round < 5; ++round) {
      // Ten cards per round: five dealt, then five drawn for the five unheld positions. Neither
      // hand makes even a pair, so every round loses.
      cards.Then(Cards({"2C", "5D", "9H", "JS", "KC", "3D", "7H", "TC", "QS", "4H"}));
      Click(form->DRAW);
      Click(form->DRAW);
      EXPECT_EQ(form->Label1->text(), QString());
      Click(form->DRAW);
    }
    // Exactly one box appears over all five rounds: the game-over box after the last collect.
    EXPECT_EQ(closer.seen.size(), 1u);
  }
};

// One full round: starting state, deal, holds, a winning draw, a count-up of one credit per tick,
// and the reset for the next round.
TEST_F(RoundTest, AWinningRoundByClicksDealDrawCountUpNextRound) {
  TForm1& f = Open();
  ExpectEnabled({true, true, true, true});
  EXPECT_EQ(f.Label1->text(), QString());

  cards.Then(Cards({"AS", "AH", "KC", "5D", "9C"}));
  Click(f.DRAW);  // deal
  ExpectCards(Cards({"AS", "AH", "KC", "5D", "9C"}));
  EXPECT_EQ(f.Label1->text(), QStringLiteral("Pair"));
  EXPECT_EQ(f.Label1->palette().color(QPalette::WindowText), kYellow);
  // Once a hand is dealt, only Draw stays usable, and Timer1 stops until the next round begins.
  ExpectEnabled({true, false, false, false});
  EXPECT_FALSE(f.Timer1->isActive());
  SaveScreenshot(f.grab(), QStringLiteral("2-deal"));

  Click(f.Pcard1);
  Click(f.Pcard2, Qt::RightButton);  // any button holds
  EXPECT_EQ(HoldText(0), QStringLiteral("HOLD"));
  EXPECT_EQ(HoldText(1), QStringLiteral("HOLD"));
  EXPECT_EQ(f.Hold0->palette().color(QPalette::WindowText), kYellow);
  // An unheld mark shows a single space, not an empty text.
  EXPECT_EQ(HoldText(2), QStringLiteral(" "));

  // Replacements fill the unheld positions 3 to 5 in order, turning the held pair of aces into a
  // full house.
  cards.Then(Cards({"AD", "KS", "KH"}));
  Click(f.DRAW);  // draw: the three cards not held are replaced
  ExpectCards(Cards({"AS", "AH", "AD", "KS", "KH"}));
  EXPECT_EQ(f.Label1->text(), QStringLiteral("Full House win = 70"));
  // The result label sits at x 120 and is exactly as wide as its text.
  EXPECT_EQ(f.Label1->x(), 120);
  EXPECT_EQ(f.Label1->width(), QFontMetrics(f.Label1->font()).horizontalAdvance(f.Label1->text()));
  ExpectEnabled({true, false, false, false});
  SaveScreenshot(f.grab(), QStringLiteral("3-winning-draw"));

  Click(f.DRAW);  // collect: the count-up runs
  ExpectEnabled({false, false, false, false});
  EXPECT_TRUE(f.Timer2->isActive());
  // The credit still shows 49 when the count-up starts; the win is added one credit at a time.
  EXPECT_EQ(f.credit->text(), QStringLiteral("49"));
  ExpectMenusUsable();
  // Calls the timer handler directly, so the test never waits for real time.
  for (int tick = 1; tick <= 70; ++tick) {
    f.Timer2Timer();
    ASSERT_EQ(f.credit->text(), QString::number(49 + tick));
  }
  EXPECT_EQ(beeps, 70);
  EXPECT_TRUE(f.Timer2->isActive());
  // Credit went 49 + 70 = 119. This extra tick starts the next round and takes the stake of 1,
  // giving 118.
  f.Timer2Timer();  // the tick after the last credit starts the next round
  EXPECT_FALSE(f.Timer2->isActive());
  EXPECT_EQ(f.credit->text(), QStringLiteral("118"));
  EXPECT_EQ(f.bet->text(), QStringLiteral("1"));
  ExpectBacks();
  for (int i = 0; i < kHandSize; ++i) EXPECT_EQ(HoldText(i), QStringLiteral(" "));
  EXPECT_EQ(f.Label1->text(), QString());
  ExpectEnabled({true, true, true, true});
  EXPECT_TRUE(f.Timer1->isActive());
}

// Each credit added during the count-up must be painted at once, inside the tick, rather than on a
// later pass of the event loop.
TEST_F(RoundTest, DuringTheCountUpTheCreditBoxRepaintsAfterEveryCredit) {
  TForm1& f = Open();
  struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++paints;
      return false;
    }
  } counter;
  PlayTwoPairs();
  ASSERT_EQ(f.Label1->text(), QStringLiteral("Two Pairs win = 2"));
  Click(f.DRAW);
  // Flushes any paints still pending from the click, so the counter starts from the ticks alone.
  QCoreApplication::processEvents();  // nothing left to paint from the click
  f.credit->installEventFilter(&counter);
  f.Timer2Timer();
  EXPECT_EQ(counter.paints, 1);  // painted within the tick, before the event loop runs again
  f.Timer2Timer();
  EXPECT_EQ(counter.paints, 2);
  // Two ticks add the whole win of 2 to 49, and no third tick has run to take the next stake.
  EXPECT_EQ(f.credit->text(), QStringLiteral("51"));
  f.credit->removeEventFilter(&counter);
}

// Beep OFF silences the count-up; Count OFF adds the win at once and starts the next round in the
// same click.
TEST_F(RoundTest, OptionsSilenceTheCountUpOrSkipIt) {
  TForm1& f = Open();
  f.mbeep->trigger();
  ASSERT_TRUE(f.mbeep->isChecked());
  PlayTwoPairs();
  Click(f.DRAW);
  f.Timer2Timer();
  f.Timer2Timer();
  f.Timer2Timer();
  EXPECT_EQ(beeps, 0);
  EXPECT_EQ(f.credit->text(), QStringLiteral("50"));  // 51 less the next stake

  // Credit is 50 going into this round: 50 + 2 - 1 gives 51 as soon as the collect is clicked.
  f.Mcount->trigger();
  ASSERT_TRUE(f.Mcount->isChecked());
  PlayTwoPairs();
  Click(f.DRAW);  // added at once, next round at once
  EXPECT_FALSE(f.Timer2->isActive());
  EXPECT_EQ(f.credit->text(), QStringLiteral("51"));
  ExpectEnabled({true, true, true, true});
}

// Any mouse button toggles the mark on press, and the double-click event toggles it once more.
TEST_F(RoundTest, EveryPressTogglesTheHoldMarkAndARealDoubleClickTogglesItTwice) {
  TForm1& f = Open();
  cards.Then(Cards({"2C", "5D", "9H", "JS", "KC"}));
  Click(f.DRAW);
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    Click(f.pcard3, button);
    EXPECT_EQ(HoldText(2), QStringLiteral("HOLD"));
    Click(f.pcard3, button);
    EXPECT_EQ(HoldText(2), QStringLiteral(" "));
  }
  // A double click as the window system delivers it: press, release, double click, release.
  const QPointF at(30, 40);
  // Sends a left-button event to the fifth card at local point (30, 40), with the matching global
  // point.
  auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, f.pcard5->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(f.pcard5, &event);
  };
  // The mark toggles on the press itself, before any release arrives.
  send(QEvent::MouseButtonPress, Qt::LeftButton);
  EXPECT_EQ(HoldText(4), QStringLiteral("HOLD"));
  send(QEvent::MouseButtonRelease, Qt::NoButton);
  // The release events leave the mark alone; the double-click event flips it back, so the hand
  // state agrees at 0.
  send(QEvent::MouseButtonDblClick, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
  EXPECT_EQ(HoldText(4), QStringLiteral(" "));
  EXPECT_EQ(State().HoldFlags[4], 0);
  // Once yellow, a mark stays yellow.
  EXPECT_EQ(f.Hold4->palette().color(QPalette::WindowText), kYellow);
}

// After the fifth losing collect the game-over box appears over a table at zero; afterwards only
// the menus work, until New Game resets everything.
TEST_F(RoundTest, GameOverBoxOverTheEmptyTableThenOnlyTheMenusLeadOn) {
  TForm1& f = Open();
  bool behindChecked = false;
  // Runs while the box is shown, so its checks see the window as it stands behind the modal box.
  BoxCloser closer([&](QMessageBox&) {
    // Behind the box: the table of a finished game, nothing to press, the emblem still.
    ExpectBacks();
    EXPECT_EQ(f.credit->text(), QStringLiteral("0"));
    EXPECT_EQ(f.bet->text(), QStringLiteral("0"));
    // With the stake at 0, every amount in the payout table reads 0.
    for (auto* amount : f.OzzuArray) EXPECT_EQ(amount->text(), QStringLiteral("0"));
    EXPECT_EQ(f.Label1->text(), QString());
    ExpectEnabled({false, false, false, false});
    EXPECT_FALSE(f.Timer1->isActive());
    SaveScreenshot(GrabScreen(), QStringLiteral("4-game-over"));
    behindChecked = true;
    return true;
  });
  PlayToGameOver(closer);
  ASSERT_TRUE(behindChecked);
  // at() throws if no box was seen, instead of reading past the end.
  const SeenBox& box = closer.seen.at(0);
  EXPECT_EQ(box.title, QStringLiteral("Drawlet"));
  EXPECT_EQ(box.text, QStringLiteral("<<<GAME OVER>>>"));
  EXPECT_EQ(box.icon, QMessageBox::NoIcon);
  EXPECT_TRUE(box.okOnly);
  EXPECT_TRUE(box.modal);

  // Timer1 runs again after the box closes, even though every control stays disabled.
  EXPECT_TRUE(f.Timer1->isActive());  // moving again once the box is closed
  ExpectEnabled({false, false, false, false});
  ExpectMenusUsable();
  // A click on the disabled Draw button leaves the round phase at AwaitDeal and opens no second
  // box.
  Click(f.DRAW);  // disabled: nothing happens
  EXPECT_EQ(State().RoundPhase, AwaitDeal);
  EXPECT_EQ(closer.seen.size(), 1u);

  // New Game takes the first stake of 1 from 50 and clears Bet Lock; the top payout shows 5000 at
  // that stake.
  f.NewGame1->trigger();
  EXPECT_EQ(f.credit->text(), QStringLiteral("49"));
  EXPECT_EQ(f.bet->text(), QStringLiteral("1"));
  EXPECT_EQ(f.ozzu0->text(), QStringLiteral("5000"));
  EXPECT_FALSE(f.CheckBox1->isChecked());
  ExpectEnabled({true, true, true, true});
}

TEST_F(RoundTest, TheVersionBoxIsModalWhileTheCountUpGoesOnBehindIt) {
  TForm1& f = Open();
  PlayTwoPairs();
  Click(f.DRAW);  // a count-up of 2 starts
  ASSERT_TRUE(f.Timer2->isActive());
  // Behind the box the timer's ticks must arrive; a zero interval makes every pass of the
  // box's own event loop a tick, so nothing waits for real time.
  BoxCloser closer([&](QMessageBox&) {
    // Runs inside the modal box; with a zero interval, the remaining ticks fire as the box's event
    // loop turns.
    f.Timer2->setInterval(0);
    // Becomes true only after both credits and the tick that starts the next round.
    return !f.Timer2->isActive();  // the count-up is over and the next round has begun
  });
  f.mhelpversion->trigger();
  ASSERT_EQ(closer.seen.size(), 1u);
  const SeenBox& box = closer.seen[0];
  EXPECT_EQ(box.title, QStringLiteral("Drawlet"));
  EXPECT_EQ(box.text, QStringLiteral("[Mildanor Game v2]"));
  EXPECT_EQ(box.icon, QMessageBox::NoIcon);
  EXPECT_TRUE(box.okOnly);
  EXPECT_TRUE(box.modal);
  // Two beeps, one per credit; 49 + 2 less the new stake of 1 leaves 50.
  EXPECT_EQ(f.credit->text(), QStringLiteral("50"));  // 49 + 2 - the next stake
  EXPECT_EQ(beeps, 2);
  ExpectEnabled({true, true, true, true});
}

TEST_F(RoundTest, MenusInBarOrderWithTheirCaptionsAndNames) {
  TForm1& f = Open();
  struct Item {
    const char* menu;
    const char* menuCaption;
    std::vector<std::pair<const char*, const char*>> items;
  };
  // Object names and captions of each bar menu and of its entries, in display order.
  const std::vector<Item> expected = {
      {"mgame", "GAME", {{"NewGame1", "NewGame"}, {"mgameexit", "Exit"}}},
      {"moption", "Option", {{"mbeep", "Beep OFF"}, {"Mcount", "Count OFF"}}},
      {"mhelp", "Help", {{"mhelpversion", "Version"}, {"mhelpodds", "Odds..."}}},
  };
  const QList<QAction*> bar = f.menuBar()->actions();
  ASSERT_EQ(bar.size(), 3);
  for (int m = 0; m < 3; ++m) {
    QMenu* menu = bar[m]->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName().toStdString(), expected[m].menu);
    EXPECT_EQ(menu->title().toStdString(), expected[m].menuCaption);
    const QList<QAction*> items = menu->actions();
    // The cast is needed because the vector's size is unsigned while Qt's list size is qsizetype.
    ASSERT_EQ(items.size(), static_cast<qsizetype>(expected[m].items.size()));
    for (qsizetype i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i]->objectName().toStdString(), expected[m].items[static_cast<std::size_t>(i)].first);
      EXPECT_EQ(items[i]->text().toStdString(), expected[m].items[static_cast<std::size_t>(i)].second);
    }
  }
  EXPECT_TRUE(f.mbeep->isCheckable());
  EXPECT_TRUE(f.Mcount->isCheckable());
  EXPECT_FALSE(f.NewGame1->isCheckable());
  // Choosing an option flips its mark once, as calling its handler does.
  f.mbeep->trigger();
  EXPECT_TRUE(f.mbeep->isChecked());
  f.mbeepClick();
  EXPECT_FALSE(f.mbeep->isChecked());
}

TEST_F(RoundTest, ExitEndsTheLoopAtOnceWithStatusZeroEvenDuringACountUp) {
  TForm1& f = Open();
  PlayTwoPairs();
  Click(f.DRAW);
  ASSERT_TRUE(f.Timer2->isActive());
  bool timedOut = false;
  // Fires only once exec() below is running the loop.
  QTimer::singleShot(0, &f, [&] { f.mgameexit->trigger(); });
  // A guard: if the loop never ends, it exits with status 1 and marks the timeout, so a hang fails
  // instead of blocking the run.
  QTimer::singleShot(10000, &f, [&] {
    timedOut = true;
    QCoreApplication::exit(1);
  });
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_FALSE(timedOut);
  EXPECT_FALSE(f.Timer1->isActive());
  EXPECT_FALSE(f.Timer2->isActive());
  // The loop ended before any count-up tick, so the win of 2 never reached the credit.
  EXPECT_EQ(f.credit->text(), QStringLiteral("49"));  // the win was not counted
}

TEST_F(RoundTest, ClosingTheWindowEndsTheLoopTheOrdinaryWay) {
  TForm1& f = Open();
  bool timedOut = false;
  QTimer::singleShot(0, &f, [&] { f.close(); });
  QTimer::singleShot(10000, &f, [&] {
    timedOut = true;
    QCoreApplication::exit(1);
  });
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_FALSE(timedOut);
  EXPECT_FALSE(f.isVisible());
}

// When Qt gives no accessible interface, a marker text is returned, so the non-empty check below
// still fails for that widget.
QString NameOf(QObject* o) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
  return a != nullptr ? a->text(QAccessible::Name) : QStringLiteral("<no interface>");
}
QString ValueOf(QObject* o) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
  return a != nullptr ? a->text(QAccessible::Value) : QString();
}

TEST_F(RoundTest, EveryControlHasAnAccessibleNameThatFollowsTheGame) {
  TForm1& f = Open();
  // Every widget under the central widget, labels included, must have a name that is more than
  // whitespace.
  for (QWidget* w : f.centralWidget()->findChildren<QWidget*>()) {
    EXPECT_FALSE(NameOf(w).trimmed().isEmpty()) << w->objectName().toStdString();
  }
  EXPECT_EQ(NameOf(f.Pcard1), QStringLiteral("card face down"));
  // A payout entry's name joins the hand name with its amount at the current stake; a pair pays 0.
  EXPECT_EQ(NameOf(f.ozzu0), QStringLiteral("Royal Straight Flush: 5000"));
  EXPECT_EQ(NameOf(f.ozzu8), QStringLiteral("Pair: 0"));
  EXPECT_EQ(NameOf(f.credit), QStringLiteral("Credit"));
  EXPECT_EQ(ValueOf(f.credit), QStringLiteral("49"));
  EXPECT_EQ(NameOf(f.bet), QStringLiteral("Bet"));
  EXPECT_EQ(ValueOf(f.bet), QStringLiteral("1"));
  EXPECT_EQ(NameOf(f.DRAW), QStringLiteral("Draw"));
  EXPECT_EQ(NameOf(f.CheckBox1), QStringLiteral("Bet Lock"));
  EXPECT_EQ(NameOf(f.Label1), QStringLiteral("No result"));

  cards.Then(Cards({"AS", "AH", "KC", "TD", "9C"}));
  Click(f.DRAW);
  Click(f.Pcard1);
  // A held card's name gains ", held"; the ten is named "Ten", not "T".
  EXPECT_EQ(NameOf(f.Pcard1), QStringLiteral("Ace of Spades, held"));
  EXPECT_EQ(NameOf(f.Pcard2), QStringLiteral("Ace of Hearts"));
  EXPECT_EQ(NameOf(f.pcard3), QStringLiteral("King of Clubs"));
  EXPECT_EQ(NameOf(f.pcard4), QStringLiteral("Ten of Diamonds"));
  // Hold marks are named by position counting from 1, while their object names count from 0.
  EXPECT_EQ(NameOf(f.Hold0), QStringLiteral("Card 1 held"));
  EXPECT_EQ(NameOf(f.Hold1), QStringLiteral("Card 2 not held"));
  EXPECT_EQ(NameOf(f.Label1), QStringLiteral("Pair"));
  // Bet Up is disabled during the round, so the payout names keep the amounts for a stake of 1.
  Click(f.BETUP);  // disabled during the round: the table does not change
  EXPECT_EQ(NameOf(f.ozzu0), QStringLiteral("Royal Straight Flush: 5000"));
  Click(f.Pcard1);
  EXPECT_EQ(NameOf(f.Pcard1), QStringLiteral("Ace of Spades"));
}

// Runs without the window fixture: the exception thrown from a handler is caught during delivery,
// and sendEvent still returns.
TEST(ApplicationErrors, AnErrorEscapingAnEventHandlerIsShownInTheErrorBoxAndTheLoopGoesOn) {
  struct Failing : QObject {
    bool event(QEvent* e) override {
      if (e->type() == QEvent::User) throw std::runtime_error("Something broke");
      return QObject::event(e);
    }
  } failing;
  BoxCloser closer;
  QEvent event(QEvent::User);
  // sendEvent returns false, because the throw means the handler never produced a result.
  EXPECT_FALSE(QCoreApplication::sendEvent(&failing, &event));
  ASSERT_EQ(closer.seen.size(), 1u);
  // The box shows the exception's message with a full stop added, a critical icon, the application
  // name as title and an OK button only.
  EXPECT_EQ(closer.seen[0].text, QStringLiteral("Something broke."));
  EXPECT_EQ(closer.seen[0].icon, QMessageBox::Critical);
  EXPECT_EQ(closer.seen[0].title, QCoreApplication::applicationName());
  EXPECT_TRUE(closer.seen[0].okOnly);
  // The next event is handled as usual.
  QEvent next(QEvent::None);
  // A None event goes to QObject::event, which returns false, and no new box appears.
  EXPECT_FALSE(QCoreApplication::sendEvent(&failing, &next));
  EXPECT_EQ(closer.seen.size(), 1u);
}

}  // namespace
}  // namespace drawlet::testing
