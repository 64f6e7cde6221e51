// The Odds window beside the table: the holds of a scripted hand ranked and valued, the
// player's hold followed at every toggle, the verdict after the draw, the session against a
// replay of its rounds, and a game that deals the same cards with the window open or closed.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QCheckBox>
#include <QListView>
#include <QScrollBar>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <future>
#include <numeric>
#include <random>
#include <memory>

#include "hand.h"
#include "odds.h"
#include "odds_holds.h"
#include "odds_place.h"
#include "odds_window.h"
#include "window_fixture.h"

namespace drawlet::test {
namespace {

using ui::HoldsModel;
using ui::OddsWindow;

constexpr int kBound = 120000;  // ms: the engine's first tables on a busy machine

class OddsWindowTest : public WindowTest {
 protected:
  OddsWindow& OpenOdds() {
    form->mhelpoddsClick();
    OddsWindow* w = form->oddsWindow();
    EXPECT_NE(w, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    return *w;
  }
  // The engine's tables built: from then on every hand is worked out at once.
  void WaitForTables(OddsWindow& w) { QTRY_VERIFY_WITH_TIMEOUT(w.TablesReady(), kBound); }
  void Deal(std::initializer_list<std::string_view> hand) {
    cards.Then(Cards(hand));
    form->DRAWClick();
  }
  HoldsModel& Model(OddsWindow& w) { return *w.Model(); }
};

// Ten to king of spades and the ten of hearts: four to a royal flush and a low pair. Holding
// the four spades draws one of 47 cards: the ace of spades (5000), the nine (1000), seven
// more spades (50 each), three aces and three nines of other suits (25 each).
constexpr double kFourToTheRoyal = (5000 + 1000 + 7 * 50 + 6 * 25) / 47.0;

TEST_F(OddsWindowTest, AScriptedDealShowsItsBestHoldAndValueAtTheStake) {
  Open();
  form->BETUPClick();  // stake 2
  OddsWindow& w = OpenOdds();
  Deal({"TS", "JS", "QS", "KS", "TH"});

  HoldsModel& m = Model(w);
  ASSERT_EQ(m.rowCount(), 32);
  EXPECT_EQ(m.data(m.index(0), HoldsModel::MaskRole).toInt(), 0b01111);
  EXPECT_EQ(m.data(m.index(0), HoldsModel::RankRole).toString(), QStringLiteral("1"));
  EXPECT_NEAR(m.Credits(0), 2 * kFourToTheRoyal, 1e-9);
  EXPECT_EQ(m.data(m.index(0), Qt::DisplayRole).toString(),
            QStringLiteral("Hold Ten of Spades, Jack of Spades, Queen of Spades, King of Spades: 276.596 credits, rank 1"));
  EXPECT_TRUE(w.Text("handLine").contains(QStringLiteral("Best: hold 10\u2660 J\u2660 Q\u2660 K\u2660 for 276.596 credits")))
      << w.Text("handLine").toStdString();
  // The engine's ordering holds below the best as well: every value is at most the one above.
  for (int row = 1; row < 32; ++row) EXPECT_LE(m.Credits(row), m.Credits(row - 1) + 1e-9) << row;
  // Nothing held yet: the player's hold is drawing five, and the list says so.
  const int chosen = m.ChosenRow();
  ASSERT_GE(chosen, 0);
  EXPECT_EQ(m.data(m.index(chosen), HoldsModel::MaskRole).toInt(), 0);
  EXPECT_TRUE(m.data(m.index(chosen), Qt::DisplayRole).toString().startsWith(QStringLiteral("Hold nothing (draw five): ")));
}

TEST_F(OddsWindowTest, EveryToggleMovesTheHighlightAndTheGivenAwayFigureAtOnce) {
  Open();
  OddsWindow& w = OpenOdds();
  Deal({"TS", "JS", "QS", "KS", "TH"});
  HoldsModel& m = Model(w);
  auto chosenMask = [&] { return m.data(m.index(m.ChosenRow()), HoldsModel::MaskRole).toInt(); };
  auto highlighted = [&] {
    int n = 0;
    for (int row = 0; row < m.rowCount(); ++row) n += m.data(m.index(row), HoldsModel::ChosenRole).toBool();
    return n;
  };

  // Each step is checked straight after the handler, with no pass of the event loop between.
  form->Pcard1MouseDown();
  EXPECT_EQ(chosenMask(), 0b00001);
  form->Pcard2MouseDown();
  form->pcard3MouseDown();
  form->pcard4MouseDown();
  EXPECT_EQ(m.ChosenRow(), 0);
  EXPECT_EQ(highlighted(), 1);
  EXPECT_TRUE(w.Text("verdictLine").endsWith(QStringLiteral("the best hold."))) << w.Text("verdictLine").toStdString();

  // Keeping the pair of tens instead gives away the difference to the best.
  form->Pcard2MouseDown();
  form->pcard3MouseDown();
  form->pcard4MouseDown();
  form->pcard5MouseDown();
  EXPECT_EQ(chosenMask(), 0b10001);
  EXPECT_EQ(highlighted(), 1);
  const int row = m.ChosenRow();
  EXPECT_GT(row, 0);
  const QString givenAway = m.CreditsText(m.Credits(0) - m.Credits(row));
  EXPECT_TRUE(w.Text("verdictLine").contains(QStringLiteral("rank %1 of 32").arg(ui::RankText(m.Holds(), row))));
  EXPECT_TRUE(w.Text("verdictLine").contains(QStringLiteral("gives away %1 against the best").arg(givenAway)))
      << w.Text("verdictLine").toStdString();
  EXPECT_TRUE(m.data(m.index(row), Qt::DisplayRole).toString().endsWith(QStringLiteral(", your hold")));

  // The draw keeps the pair; the verdict names what it cost.
  cards.Then(Cards({"2C", "3D", "4H"}));
  form->DRAWClick();
  EXPECT_EQ(w.Text("verdictLine"),
            QStringLiteral("You held 10\u2660 10\u2665 (rank %1): it cost %2 expected credits against 10\u2660 J\u2660 Q\u2660 K\u2660.")
                .arg(ui::RankText(m.Holds(), row), givenAway));
  // Toggling after the draw changes the table's marks, not what was drawn.
  form->Pcard2MouseDown();
  EXPECT_EQ(chosenMask(), 0b10001);
}

TEST_F(OddsWindowTest, EqualBestHoldsShareTheirRank) {
  Open();
  OddsWindow& w = OpenOdds();
  WaitForTables(w);
  // Nothing pays below two pairs: with no draw to anything, many holds come out equal.
  Deal({"2C", "7D", "9H", "JS", "4C"});
  HoldsModel& m = Model(w);
  for (int row = 1; row < 32; ++row) {
    const bool same = odds::SameValue(m.Holds().holds[row], m.Holds().holds[row - 1]);
    EXPECT_EQ(ui::RankText(m.Holds(), row) == ui::RankText(m.Holds(), row - 1), same) << row;
    if (same) {
      EXPECT_TRUE(ui::RankText(m.Holds(), row).endsWith(QLatin1Char('='))) << row;
    }
  }
}

// Enough decimals to tell every two different values apart, and a hold below the best never
// gives away "0.00", over many random deals at every stake; equal values read the same.
TEST(OddsValues, DifferentValuesNeverReadAlike) {
  std::mt19937 random(99);
  std::vector<CardCode> deck(kDeckSize);
  HoldsModel m;
  for (int deal = 0; deal < 300; ++deal) {
    std::iota(deck.begin(), deck.end(), 1);
    std::shuffle(deck.begin(), deck.end(), random);
    const std::array<CardCode, kHandSize> hand = {deck[0], deck[1], deck[2], deck[3], deck[4]};
    const int bet = 1 + deal % kMaxBet;
    m.Show(session::RankHolds(hand, nullptr), bet, std::nullopt);
    const session::RankedHolds& h = m.Holds();
    for (int row = 1; row < 32; ++row) {
      SCOPED_TRACE(testing::Message() << "deal " << deal << ", row " << row);
      const bool same = odds::SameValue(h.holds[row], h.holds[row - 1]);
      EXPECT_EQ(m.CreditsText(m.Credits(row)) == m.CreditsText(m.Credits(row - 1)), same);
      if (!odds::SameValue(h.holds[row], h.Best())) {
        EXPECT_NE(m.CreditsText(m.Credits(0) - m.Credits(row)).toDouble(), 0.0);
      }
    }
  }
}

TEST_F(OddsWindowTest, ARowReadsAsItsHoldAndValueToAScreenReader) {
  Open();
  OddsWindow& w = OpenOdds();
  Deal({"TS", "JS", "QS", "KS", "TH"});
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(w.HoldsView());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Holds of this hand, best first"));
  QStringList rows;
  for (int i = 0; i < list->childCount(); ++i) {
    if (QAccessibleInterface* child = list->child(i)) rows << child->text(QAccessible::Name);
  }
  EXPECT_TRUE(rows.contains(QStringLiteral(
      "Hold Ten of Spades, Jack of Spades, Queen of Spades, King of Spades: 138.298 credits, rank 1")))
      << rows.join(QStringLiteral(" | ")).toStdString();
}

// The table's keys from the Odds window with the focus in its list, and a click on a row holds
// its cards through the cards' own handlers: the table's marks and the game agree.
TEST_F(OddsWindowTest, TheTablesKeysWorkFromTheOddsWindowAndARowClickHoldsItsCards) {
  Open();
  OddsWindow& w = OpenOdds();
  QListView* list = w.HoldsView();
  w.activateWindow();
  QApplication::setActiveWindow(&w);
  list->setFocus(Qt::OtherFocusReason);
  ASSERT_EQ(QApplication::focusWidget(), list);
  auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  };
  auto marks = [&] {
    std::array<bool, kHandSize> held{};
    for (int i = 0; i < kHandSize; ++i) {
      const bool mark = form->findChild<QLabel*>(QStringLiteral("Hold%1").arg(i))->text() == QStringLiteral("HOLD");
      EXPECT_EQ(mark, State().HoldFlags[i] == 1) << i;
      held[static_cast<std::size_t>(i)] = mark;
    }
    return held;
  };
  press(Qt::Key_Plus);
  EXPECT_EQ(State().PlayerBet, 2);
  cards.Then(Cards({"TS", "JS", "QS", "KS", "TH"}));
  press(Qt::Key_Return);
  ASSERT_EQ(State().RoundPhase, AwaitDraw);
  // The best holds are in sight at the deal, though nothing held ranks far below them.
  HoldsModel& m = Model(w);
  EXPECT_GT(m.ChosenRow(), 10);
  EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(m.index(0))));
  press(Qt::Key_5);
  EXPECT_EQ(marks(), (std::array<bool, kHandSize>{false, false, false, false, true}));

  auto clickRow = [&](int row) {
    list->scrollTo(m.index(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(m.index(row)).center());
  };
  clickRow(0);  // the four spades
  EXPECT_EQ(marks(), (std::array<bool, kHandSize>{true, true, true, true, false}));
  EXPECT_EQ(m.ChosenRow(), 0);
  int nothing = 0;
  while (m.data(m.index(nothing), HoldsModel::MaskRole).toInt() != 0) ++nothing;
  clickRow(nothing);
  EXPECT_EQ(marks(), (std::array<bool, kHandSize>{}));
  clickRow(0);
  press(Qt::Key_Enter);  // the draw, from the Odds window
  EXPECT_EQ(State().RoundPhase, AwaitCollect);
  // After the draw the list is the last hand's: a click on it holds nothing more.
  clickRow(nothing);
  EXPECT_EQ(marks(), (std::array<bool, kHandSize>{true, true, true, true, false}));

  // GAME > Exit's key from here too.
  bool timedOut = false;
  QTimer::singleShot(0, &w, [&] { press(Qt::Key_Q, Qt::ControlModifier); });
  QTimer::singleShot(10000, &w, [&] {
    timedOut = true;
    QCoreApplication::exit(1);
  });
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_FALSE(timedOut);
}

// Each figure of the session reads as its caption and its value.
TEST_F(OddsWindowTest, EverySessionFigureReadsWithItsCaption) {
  Open();
  OddsWindow& w = OpenOdds();
  WaitForTables(w);
  form->DRAWClick();
  form->DRAWClick();
  for (const char* name : {"rounds", "staked", "won", "actualReturn", "chosenReturn", "bestReturn", "givenAway"}) {
    const auto* label = w.findChild<QLabel*>(QLatin1String(name));
    ASSERT_NE(label, nullptr) << name;
    EXPECT_FALSE(label->text().isEmpty()) << name;
    EXPECT_TRUE(label->accessibleName().endsWith(QStringLiteral(": ") + label->text())) << label->accessibleName().toStdString();
    EXPECT_GT(label->accessibleName().size(), label->text().size() + 4) << name;
  }
  EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("rounds"))->accessibleName(), QStringLiteral("Rounds played: 1"));
}

// What the engine says of each round, added up by the test itself.
struct Replay {
  int rounds = 0;
  Credits staked = 0, won = 0;
  double chosen = 0, best = 0;
  int notBest = 0;
  std::array<int, kHandCodes> got{};
};

TEST_F(OddsWindowTest, TheSessionEqualsAReplayOfItsRoundsAndOnlyResetStartsItAgain) {
  Open();
  form->Mcount->setChecked(true);  // a win is added at once: no count-up to tick through
  form->CheckBox1->setChecked(true);
  State().PlayerCredit = 1'000'000;  // the game never ends here
  const odds::PayTable table = *odds::Preset("drawlet");
  Replay replay;
  auto play = [&](int round) {
    if (round % 5 == 0) form->BETUPClick();
    if (round % 7 == 0) form->BETDOWNClick();
    form->DRAWClick();
    std::array<CardCode, kHandSize> dealt{};
    std::copy_n(State().UsedCards.begin(), kHandSize, dealt.begin());
    const auto holds = odds::AnalyseHand(dealt, table, nullptr);
    // Every fourth round the best hold, else a hold of the round's number.
    const int mask = round % 4 == 0 ? holds[0].mask : (round * 7 + 3) % 32;
    for (int i = 0; i < kHandSize; ++i) {
      if (mask >> i & 1) form->game().ToggleHold(i);
    }
    form->DRAWClick();
    const int bet = State().PlayerBet;
    const auto& drawn = *std::find_if(holds.begin(), holds.end(), [&](const auto& h) { return h.mask == mask; });
    ++replay.rounds;
    replay.staked += bet;
    replay.won += State().HandCode >= 1 ? kPayRates[State().HandCode - 1] * bet : 0;
    replay.chosen += drawn.Value() * bet;
    replay.best += holds[0].Value() * bet;
    replay.notBest += odds::BetterValue(holds[0], drawn);
    ++replay.got[State().HandCode];
    form->DRAWClick();  // collect
  };
  // Rounds before the window first opens belong to the session too: more than it ranks at
  // once, so that they are ranked off its thread while the rounds after it go on.
  constexpr int kBefore = static_cast<int>(OddsWindow::kRankAtOnce) + 150, kRounds = kBefore + 150;
  for (int round = 0; round < kBefore; ++round) play(round);
  OddsWindow& w = OpenOdds();
  QSignalSpy backlog(&w, &OddsWindow::backlogDone);
  for (int round = kBefore; round < kRounds; ++round) play(round);
  QTRY_VERIFY_WITH_TIMEOUT(w.SessionComplete(), kBound);
  EXPECT_GE(backlog.count(), 1);
  form->NewGame1Click();  // a new game goes on with the same session
  w.Refresh();

  const session::SessionFigures& s = w.Session();
  EXPECT_EQ(s.rounds, kRounds);
  EXPECT_EQ(s.staked, replay.staked);
  EXPECT_EQ(s.won, replay.won);
  EXPECT_EQ(s.got, replay.got);
  EXPECT_EQ(s.notBest, replay.notBest);
  EXPECT_NEAR(s.chosen.Value(), replay.chosen, 1e-6);
  EXPECT_NEAR(s.best.Value(), replay.best, 1e-6);
  EXPECT_NEAR(s.GivenAway(), replay.best - replay.chosen, 1e-6);
  EXPECT_GT(replay.notBest, 0);
  EXPECT_EQ(w.Text("rounds"), QString::number(kRounds));
  EXPECT_EQ(w.Text("staked"), QString::number(replay.staked));
  EXPECT_EQ(w.Text("won"), QString::number(replay.won));
  EXPECT_EQ(w.Text("chosenReturn"), QString::number(100.0 * replay.chosen / replay.staked, 'f', 2) + QLatin1Char('%'));
  EXPECT_EQ(w.Text("givenAway"), QStringLiteral("%1 credits in %2 of %3 rounds")
                                     .arg(ui::CreditsText(replay.best - replay.chosen))
                                     .arg(replay.notBest)
                                     .arg(kRounds));

  // The chart's expected counts come with the table's return: rounds times the best-play odds.
  QTRY_VERIFY_WITH_TIMEOUT(w.TableFigures().has_value(), kBound);
  EXPECT_TRUE(w.findChild<QWidget*>(QStringLiteral("handChart"))->accessibleDescription().contains(
      QStringLiteral("No hand: got %1, best play expects").arg(replay.got[0])));

  w.ResetSession();
  EXPECT_EQ(w.Session().rounds, 0);
  EXPECT_EQ(w.Text("rounds"), QStringLiteral("0"));
  play(kRounds);
  EXPECT_EQ(w.Session().rounds, 1);
}

TEST(RoundLog, ARoundIsEightBytesAndReadsBackAsRecorded) {
  EXPECT_EQ(sizeof(session::RoundRecord), 8u);
  const session::RoundRecord r({52, 1, 13, 40, 27}, 0b10110, 9, 10);
  EXPECT_EQ(r.Dealt(), (std::array<CardCode, kHandSize>{52, 1, 13, 40, 27}));
  EXPECT_EQ(r.Hold(), 0b10110);
  EXPECT_EQ(r.HandCode(), 9);
  EXPECT_EQ(r.Bet(), 10);

  // Across its blocks, a stretch of the log reads back every round in order, and keeps what
  // it read when more are added.
  session::RoundLog log;
  auto round = [](std::size_t i) {
    return session::RoundRecord({static_cast<CardCode>(1 + i % 52), 2, 3, 4, 5}, static_cast<std::uint8_t>(i % 32),
                                static_cast<int>(i % 10), 1 + static_cast<int>(i % 10));
  };
  for (std::size_t i = 0; i < 2 * session::kRoundBlock + 5; ++i) log.Add(round(i));
  const session::RoundStretch stretch = log.From(session::kRoundBlock - 3);
  for (std::size_t i = log.Size(); i < 3 * session::kRoundBlock; ++i) log.Add(round(i));
  std::size_t next = session::kRoundBlock - 3, seen = 0;
  stretch.ForEach([&](const session::RoundRecord& r) {
    EXPECT_EQ(r, round(next)) << next;
    ++next;
    ++seen;
  });
  EXPECT_EQ(seen, session::kRoundBlock + 8);
  EXPECT_EQ(log.Size(), 3 * session::kRoundBlock);
  EXPECT_EQ(log.Back(), round(3 * session::kRoundBlock - 1));
}

// The engine's work, held at its start until the test lets it go.
struct HeldWork {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> finished;
  session::EngineWork Work() {
    return [released = released, finished = &finished](const session::EngineReport& report) {
      released.wait();
      session::RunEngineWork(report);  // reports to a window that has gone
      finished->set_value();
    };
  }
};

TEST_F(OddsWindowTest, ClosingTheWindowNeverWaitsForItsWork) {
  Open();
  HeldWork held;
  auto w = std::make_unique<OddsWindow>(*form, held.Work());
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  Deal({"TS", "JS", "QS", "KS", "TH"});
  EXPECT_FALSE(w->TablesReady());
  w->close();
  w.reset();  // returns while the work is still held
  held.release.set_value();
  held.finished.get_future().wait();
  QCoreApplication::processEvents();  // what it sent is dropped with the window
  EXPECT_EQ(State().RoundPhase, AwaitDraw);
}

// One game's cards, deal and draw, over rounds that hold by a fixed rule.
std::vector<CardCode> PlayFromSeed(bool withOdds) {
  SeededCardGenerator generator(20261216);
  TForm1 form(generator);
  form.SetAlertSound([] {});
  form.Mcount->setChecked(true);
  GameAccess::State(form.game()).PlayerCredit = 1'000'000;
  form.show();
  if (withOdds) form.mhelpoddsClick();
  std::vector<CardCode> seen;
  for (int round = 0; round < 60; ++round) {
    form.DRAWClick();
    for (int i = 0; i < kHandSize; ++i) {
      if ((round + i) % 3 == 0) form.game().ToggleHold(i);
    }
    form.DRAWClick();
    seen.insert(seen.end(), form.game().State().UsedCards.begin(), form.game().State().UsedCards.end());
    form.DRAWClick();
    // Let the engine's results come back while the game goes on.
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(form.oddsWindow() != nullptr, withOdds);
  return seen;
}

TEST(OddsWindowSeed, TheCardsDealtAreTheSameWithTheWindowOpenOrClosed) {
  SettingsFolder settings;
  const std::vector<CardCode> closed = PlayFromSeed(false);
  const std::vector<CardCode> open = PlayFromSeed(true);
  ASSERT_EQ(closed.size(), 600u);
  EXPECT_EQ(closed, open);
}

TEST_F(OddsWindowTest, OpensBesideTheTableWithoutCoveringItAndClosingItChangesNothing) {
  Open();
  const QRect table = form->frameGeometry();
  EXPECT_EQ(form->oddsWindow(), nullptr) << "made before it was asked for";
  QAction* odds = form->findChild<QAction*>(QStringLiteral("mhelpodds"));
  ASSERT_NE(odds, nullptr);
  EXPECT_EQ(odds->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
  EXPECT_EQ(form->mhelp->actions().last(), odds);

  odds->trigger();
  OddsWindow* w = form->oddsWindow();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Odds"));
  EXPECT_FALSE(w->isModal());
  // Clear of the table's client area, wherever that has gone, and on the screen.
  const QRect area = form->screen()->availableGeometry();
  const QRect clientNow(form->centralWidget()->mapToGlobal(QPoint(0, 0)), form->centralWidget()->size());
  EXPECT_FALSE(w->frameGeometry().intersects(clientNow));
  EXPECT_TRUE(area.contains(w->frameGeometry())) << w->frameGeometry().x() << "," << w->frameGeometry().y();
  EXPECT_EQ(form->frameGeometry().size(), table.size());
  const QRect tableNow = form->frameGeometry();

  // Before the first deal: an empty list without a scroll bar, and no verdict line.
  EXPECT_EQ(w->Model()->rowCount(), 0);
  EXPECT_FALSE(w->HoldsView()->verticalScrollBar()->isVisible());
  EXPECT_FALSE(w->findChild<QLabel*>(QStringLiteral("verdictLine"))->isVisible());
  Deal({"TS", "JS", "QS", "KS", "TH"});
  EXPECT_TRUE(w->findChild<QLabel*>(QStringLiteral("verdictLine"))->isVisible());
  // At least ten holds in sight; the rest scroll.
  EXPECT_GE(w->HoldsView()->viewport()->height(), 10 * w->HoldsView()->sizeHintForRow(0));
  form->Pcard1MouseDown();
  const GameState before = State();
  w->close();
  EXPECT_EQ(State().HoldFlags, before.HoldFlags);
  EXPECT_EQ(State().RoundPhase, before.RoundPhase);
  EXPECT_EQ(State().UsedCards, before.UsedCards);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->frameGeometry(), tableNow) << "closing it moved the table";
  // Opened again: the same window, showing the hand as it is now.
  form->pcard3MouseDown();
  odds->trigger();
  EXPECT_EQ(form->oddsWindow(), w);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  EXPECT_EQ(w->Model()->data(w->Model()->index(w->Model()->ChosenRow()), HoldsModel::MaskRole).toInt(), 0b00101);
}

TEST_F(OddsWindowTest, ClosingTheTableEndsTheProgramWithTheOddsWindowStillOpen) {
  Open();
  OddsWindow& w = OpenOdds();
  ASSERT_TRUE(w.isVisible());
  bool timedOut = false;
  QTimer::singleShot(0, form.get(), [&] { form->close(); });
  QTimer::singleShot(10000, form.get(), [&] {
    timedOut = true;
    QCoreApplication::exit(1);
  });
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_FALSE(timedOut);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->oddsWindow(), &w);  // the table's owner destroys it with the table
}

TEST(OddsWindowPlace, BesideTheTableClearOfItAndOnTheScreen) {
  const QSize want(400, 700), least(330, 260);
  struct Case {
    const char* name;
    QRect area;
    QRect table;
    ui::OddsPlacement expected;
    bool covers = false;  // no room beside the table for even its least width
  };
  const Case cases[] = {
      {"room on the right: the table stays", QRect(0, 0, 1280, 1024), QRect(100, 100, 430, 380),
       {QPoint(100, 100), QRect(538, 100, 400, 700)}},
      {"only room on the left", QRect(0, 0, 1280, 1024), QRect(800, 50, 430, 380), {QPoint(800, 50), QRect(392, 50, 400, 700)}},
      {"low on the screen: moved up to fit", QRect(0, 0, 1280, 1024), QRect(100, 500, 430, 380),
       {QPoint(100, 500), QRect(538, 324, 400, 700)}},
      {"1024 x 768, the table in the middle: it moves aside", QRect(0, 0, 1024, 768), QRect(297, 194, 430, 380),
       {QPoint(186, 194), QRect(624, 68, 400, 700)}},
      {"a panel on the left of the screen", QRect(60, 0, 964, 768), QRect(327, 194, 430, 380),
       {QPoint(186, 194), QRect(624, 68, 400, 700)}},
      {"800 x 600: the table to the left edge, the window narrower and as tall as the screen", QRect(0, 0, 800, 600),
       QRect(185, 110, 430, 380), {QPoint(0, 110), QRect(438, 0, 362, 600)}},
      {"1280 x 1024 at scale 2: no room worth it either way, its least width over the table's right side",
       QRect(0, 0, 640, 512), QRect(105, 66, 430, 380), {QPoint(0, 66), QRect(310, 0, 330, 512)}, true},
      {"wide and low: below the table", QRect(0, 0, 700, 1200), QRect(135, 410, 430, 380),
       {QPoint(135, 0), QRect(0, 388, 400, 700)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ui::OddsPlacement p = ui::PlaceOdds(c.area, c.table, want, least);
    EXPECT_EQ(p.table, c.expected.table);
    EXPECT_EQ(p.odds, c.expected.odds);
    const QRect table(p.table, c.table.size());
    EXPECT_EQ(p.odds.intersects(table), c.covers);
    EXPECT_GE(p.odds.width(), std::min(least.width(), c.area.width()));
    EXPECT_TRUE(c.area.contains(p.odds));
    EXPECT_TRUE(c.area.contains(table));
  }
}

}  // namespace
}  // namespace drawlet::test
