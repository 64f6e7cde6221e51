// The coach in the Odds window: training mode hides the ranks and holds back a costly Draw
// once, and never changes a deal; the hint; the mistakes list and its CSV against a replay;
// the "why" table and the chart at every toggle; the drill's keys and figures.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

#include "coach_section.h"
#include "drill_panel.h"
#include "mistakes_panel.h"
#include "odds.h"
#include "odds_holds.h"
#include "odds_window.h"
#include "training_panel.h"
#include "why_panel.h"
#include "window_fixture.h"

namespace drawlet::test {
namespace {

using ui::OddsWindow;

constexpr int kBound = 120000;  // ms: the engine's tables and the charts on a busy machine

std::array<CardCode, kHandSize> TableHand(const GameState& s) {
  std::array<CardCode, kHandSize> h{};
  std::copy_n(s.UsedCards.begin(), kHandSize, h.begin());
  return h;
}

std::uint8_t TableHold(const GameState& s) {
  std::uint8_t mask = 0;
  for (int i = 0; i < kHandSize; ++i) mask |= static_cast<std::uint8_t>((s.HoldFlags[static_cast<std::size_t>(i)] != 0) << i);
  return mask;
}

// The engine's tables there; with `chart`, the chart's tab shown and its chart made.
void WaitReady(OddsWindow& w, bool chart = true) {
  QTRY_VERIFY_WITH_TIMEOUT(w.TablesReady(), kBound);
  if (!chart) return;
  w.Coach()->Tabs()->setCurrentWidget(w.Coach()->Chart());
  QTRY_VERIFY_WITH_TIMEOUT(w.Coach()->Chart()->Ready(), kBound);
}

class CoachTest : public WindowTest {
 protected:
  // The Odds window with the engine's tables and the standard chart there.
  OddsWindow& OpenReady(bool chart = true) {
    form->mhelpoddsClick();
    OddsWindow* w = form->oddsWindow();
    EXPECT_NE(w, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    WaitReady(*w, chart);
    return *w;
  }
  void Deal(std::initializer_list<std::string_view> hand) {
    cards.Then(Cards(hand));
    form->DRAWClick();
  }
  void Hold(std::uint8_t mask) {
    for (int i = 0; i < kHandSize; ++i) {
      if (((TableHold(State()) >> i) & 1u) != ((mask >> i) & 1u)) form->game().ToggleHold(i);
    }
    form->oddsWindow()->Refresh();
  }
  ui::TrainingPanel& Training(OddsWindow& w) { return *w.Coach()->Training(); }
};

TEST_F(CoachTest, TrainingHidesTheRanksAndHoldsBackACostlyDrawOnce) {
  Open();
  OddsWindow& w = OpenReady();
  ui::TrainingPanel& t = Training(w);
  EXPECT_FALSE(t.On());  // off by default: the holds show as always
  Deal({"TS", "JS", "QS", "KS", "TH"});
  EXPECT_EQ(w.Model()->rowCount(), 32);
  EXPECT_GE(w.Coach()->Chart()->HighlightedRow(), 0);
  form->DRAWClick();  // without training, a costly Draw draws at once
  EXPECT_EQ(State().RoundPhase, AwaitCollect);
  form->DRAWClick();

  Click(t.Box());
  ASSERT_TRUE(t.On());
  Deal({"TS", "JS", "QS", "KS", "TH"});  // a deal is never held back
  ASSERT_EQ(State().RoundPhase, AwaitDraw);
  EXPECT_EQ(w.Model()->rowCount(), 0);
  EXPECT_TRUE(w.Text("handLine").contains(QStringLiteral("Training"))) << w.Text("handLine").toStdString();
  EXPECT_FALSE(w.Text("handLine").contains(QStringLiteral("Best"))) << w.Text("handLine").toStdString();
  EXPECT_EQ(w.Text("verdictLine"), QStringLiteral("You hold nothing."));
  EXPECT_EQ(w.Coach()->Chart()->HighlightedRow(), -1);
  EXPECT_EQ(w.Coach()->Why()->Cell(0, 2), QString());  // the best hold's column stays empty too
  form->Pcard1MouseDown();
  EXPECT_EQ(w.Text("verdictLine"), QStringLiteral("You hold 10\u2660."));  // no rank

  const auto dealt = State().UsedCards;
  form->DRAWClick();  // held back: the game never saw it
  EXPECT_EQ(State().RoundPhase, AwaitDraw);
  EXPECT_EQ(State().UsedCards, dealt);
  EXPECT_TRUE(t.Line().startsWith(QStringLiteral("Held back: this hold gives away "))) << t.Line().toStdString();
  EXPECT_TRUE(t.Line().contains(QStringLiteral("breaks line "))) << t.Line().toStdString();
  // Another costly hold is held back once more; then Draw again draws anyway.
  form->Pcard2MouseDown();
  form->DRAWClick();
  EXPECT_EQ(State().RoundPhase, AwaitDraw);
  EXPECT_EQ(State().UsedCards, dealt);
  form->DRAWClick();
  EXPECT_EQ(State().RoundPhase, AwaitCollect);
  EXPECT_EQ(w.Model()->rowCount(), 32);  // drawn: the ranks show again
  EXPECT_TRUE(w.Coach()->Chart()->VerdictLine().startsWith(QStringLiteral("You held "))) << w.Coach()->Chart()->VerdictLine().toStdString();
  form->DRAWClick();  // collect: never held back
  EXPECT_EQ(State().RoundPhase, AwaitDeal);

  // The best hold draws at once.
  Deal({"TS", "JS", "QS", "KS", "TH"});
  Hold(0b01111);
  form->DRAWClick();
  EXPECT_EQ(State().RoundPhase, AwaitCollect);
  form->DRAWClick();

  // A margin above what the hold gives away lets it through at once.
  Deal({"2C", "7D", "9H", "4S", "KD"});
  Hold(0b10000);  // the king alone
  const auto holds = odds::AnalyseHand(TableHand(State()), *odds::Preset("drawlet"));
  const double cost = coach::Cost(holds[0], holds[static_cast<std::size_t>(coach::RowOf(holds, 0b10000))], 1).Value();
  ASSERT_GT(cost, 0.0);
  ASSERT_LT(cost, 99.0);
  t.MarginBox()->setValue(std::ceil(cost * 100.0) / 100.0);
  form->DRAWClick();
  EXPECT_EQ(State().RoundPhase, AwaitCollect);
  form->DRAWClick();
  t.MarginBox()->setValue(0.0);

  // Closed, the window holds nothing back, training or not.
  Deal({"TS", "JS", "QS", "KS", "TH"});
  w.close();
  form->DRAWClick();
  EXPECT_EQ(State().RoundPhase, AwaitCollect);
}

// With training on and every held-back Draw pressed again, the game deals and draws exactly
// the cards it deals with the window closed.
std::vector<CardCode> PlayFromSeed(bool training) {
  SeededCardGenerator generator(20261217);
  TForm1 form(generator);
  form.SetAlertSound([] {});
  form.Mcount->setChecked(true);
  GameAccess::State(form.game()).PlayerCredit = 1'000'000;
  form.show();
  if (training) {
    form.mhelpoddsClick();
    form.oddsWindow()->Coach()->Training()->SetOn(true);
    WaitReady(*form.oddsWindow());
  }
  std::vector<CardCode> seen;
  int heldBack = 0;
  for (int round = 0; round < 40; ++round) {
    form.DRAWClick();
    for (int i = 0; i < kHandSize; ++i) {
      if ((round + i) % 3 == 0) form.game().ToggleHold(i);
    }
    form.DRAWClick();
    if (form.game().State().RoundPhase == AwaitDraw) {
      ++heldBack;
      form.DRAWClick();
    }
    EXPECT_EQ(form.game().State().RoundPhase, AwaitCollect) << round;
    seen.insert(seen.end(), form.game().State().UsedCards.begin(), form.game().State().UsedCards.end());
    form.DRAWClick();
    QCoreApplication::processEvents();
  }
  if (training) {
    EXPECT_GT(heldBack, 10);
  }
  return seen;
}

TEST(CoachSeed, TrainingNeverChangesTheCardsDealt) {
  SettingsFolder settings;
  EXPECT_EQ(PlayFromSeed(false), PlayFromSeed(true));
}

TEST_F(CoachTest, TheChartShowsItsFiguresAndNoLineRunsOutOfSight) {
  Open();
  OddsWindow& w = OpenReady(false);
  // Dealt before the chart is there: the line that decides it is in sight once it comes.
  Deal({"2C", "7D", "9H", "JS", "4S"});
  WaitReady(w);
  ui::ChartPanel& chart = *w.Coach()->Chart();
  QListWidget* list = chart.List();
  ASSERT_GT(chart.HighlightedRow(), 4);
  EXPECT_TRUE(list->viewport()->rect().intersects(list->visualItemRect(list->item(chart.HighlightedRow()))));
  ASSERT_EQ(list->count(), static_cast<int>(chart.Book()->lines.size()));
  int withTies = 0;
  for (int row = 0; row < list->count(); ++row) {
    const QString tip = list->item(row)->toolTip();
    EXPECT_TRUE(tip.startsWith(QStringLiteral("Value "))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral(" per credit; decides "))) << tip.toStdString();
    withTies += tip.contains(QStringLiteral("\nTies: "));
    // Long words wrap inside the list's width.
    list->scrollToItem(list->item(row));
    EXPECT_LE(list->visualItemRect(list->item(row)).right(), list->viewport()->width()) << row;
  }
  EXPECT_GT(withTies, 0);
  EXPECT_TRUE(chart.SummaryLine().startsWith(QStringLiteral("Return "))) << chart.SummaryLine().toStdString();
  EXPECT_TRUE(chart.SummaryLine().endsWith(QStringLiteral("% of deals misplayed."))) << chart.SummaryLine().toStdString();
  chart.SetLength(ui::ChartLength::Full);
  QTRY_VERIFY_WITH_TIMEOUT(chart.Ready(), kBound);
  EXPECT_EQ(list->count(), static_cast<int>(chart.Book()->lines.size()));
  EXPECT_TRUE(chart.SummaryLine().startsWith(QStringLiteral("Return "))) << chart.SummaryLine().toStdString();
}

TEST_F(CoachTest, TheHintGivesTheDecidingLineThenHoldsTheCardsOnTheTable) {
  Open();
  OddsWindow& w = OpenReady();
  Deal({"TS", "JS", "QS", "KS", "TH"});
  auto* key = w.findChild<QShortcut*>(QStringLiteral("keyHint"));
  ASSERT_NE(key, nullptr);
  EXPECT_FALSE(key->isEnabled());  // without training, H is no key at all
  Training(w).SetOn(true);
  EXPECT_TRUE(key->isEnabled());
  EXPECT_EQ(key->key(), QKeySequence(Qt::Key_H));
  const auto deciding = w.Coach()->Chart()->Book()->reader.deciding(TableHand(State()));
  ASSERT_TRUE(deciding.has_value());
  key->activated();
  EXPECT_EQ(Training(w).Line(), QStringLiteral("Hint: line %1 decides this hand: %2")
                                    .arg(deciding->number)
                                    .arg(QString::fromStdString(deciding->words)));
  EXPECT_EQ(TableHold(State()), 0);
  Click(Training(w).HintButton());
  EXPECT_EQ(TableHold(State()), 0b01111);  // held on the table, through its card handlers
  EXPECT_EQ(form->Hold0->text(), QStringLiteral("HOLD"));
  EXPECT_EQ(form->Hold4->text(), QStringLiteral(" "));
  EXPECT_TRUE(Training(w).Line().startsWith(QStringLiteral("Hint: hold 10\u2660 J\u2660 Q\u2660 K\u2660")));
  form->DRAWClick();  // the hint's hold is the best: it draws
  EXPECT_EQ(State().RoundPhase, AwaitCollect);
}

// A scripted session's mistakes, most costly first, and the CSV saved, against a replay. The
// chart is made only once its tab or the mistakes' is shown; the rounds before get their lines then.
TEST_F(CoachTest, TheMistakesOfASessionAndTheirCsvEqualAReplay) {
  Open();
  form->Mcount->setChecked(true);
  State().PlayerCredit = 1'000'000;
  OddsWindow& w = OpenReady(false);
  const odds::PayTable table = *odds::Preset("drawlet");
  struct Drawn {
    std::array<CardCode, kHandSize> dealt;
    std::uint8_t hold;
    int bet;
  };
  std::vector<Drawn> drawn;
  auto play = [&](int round) {
    if (round % 5 == 0) form->BETUPClick();
    form->DRAWClick();
    const auto dealt = TableHand(State());
    const auto holds = odds::AnalyseHand(dealt, table, nullptr);
    const std::uint8_t mask = round % 3 == 0 ? holds[0].mask : static_cast<std::uint8_t>((round * 7 + 3) % 32);
    Hold(mask);
    drawn.push_back({dealt, mask, State().PlayerBet});
    form->DRAWClick();
    form->DRAWClick();
  };
  for (int round = 0; round < 20; ++round) play(round);
  // The game's charts come with the program: the mistakes have their lines from the first round.
  EXPECT_TRUE(w.Coach()->Chart()->Ready());
  EXPECT_FALSE(w.Coach()->Mistakes().Empty());
  EXPECT_TRUE(w.Coach()->Mistakes().Entries()[0].charted);
  w.Coach()->Tabs()->setCurrentWidget(w.Coach()->MistakesView());
  QTRY_VERIFY_WITH_TIMEOUT(w.Coach()->Chart()->Ready(), kBound);
  for (int round = 20; round < 30; ++round) play(round);
  form->NewGame1Click();  // a new game keeps the list
  State().PlayerCredit = 1'000'000;
  for (int round = 30; round < 40; ++round) play(round);

  const coach::ChartReader reader = w.Coach()->Chart()->Book()->reader;
  coach::MistakeList replay;
  for (const Drawn& d : drawn) {
    if (auto m = coach::MistakeOf(d.dealt, d.hold, d.bet, odds::AnalyseHand(d.dealt, table, nullptr), reader)) replay.Add(*m);
  }
  const coach::MistakeList& list = w.Coach()->Mistakes();
  EXPECT_EQ(list.Entries(), replay.Entries());
  ASSERT_GT(list.Entries().size(), 10u);
  QTreeWidget* view = w.Coach()->MistakesView()->List();
  ASSERT_EQ(view->topLevelItemCount(), static_cast<int>(replay.Entries().size()));
  EXPECT_EQ(view->topLevelItem(0)->text(3), ui::CreditsText(replay.Entries()[0].cost.Value()));
  for (const auto& m : list.Entries()) EXPECT_TRUE(m.charted && m.bestLine.has_value());

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("mistakes.csv"));
  ASSERT_TRUE(w.Coach()->MistakesView()->SaveTo(path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().toStdString(), replay.Csv());
  EXPECT_FALSE(w.Coach()->MistakesView()->SaveTo(dir.filePath(QStringLiteral("no/such/folder/m.csv"))));

  // Selecting one shows that hand's ranked holds again, with the hold drawn marked.
  const coach::Mistake& second = list.Entries()[1];
  view->setCurrentItem(view->topLevelItem(1));
  EXPECT_TRUE(std::equal(second.hand.begin(), second.hand.end(), w.Model()->Holds().hand.begin()));
  EXPECT_EQ(w.Model()->data(w.Model()->index(w.Model()->ChosenRow()), ui::HoldsModel::MaskRole).toInt(), second.held);

  // Reset clears it, like the session's other figures.
  w.ResetSession();
  EXPECT_TRUE(w.Coach()->Mistakes().Empty());
  EXPECT_EQ(view->topLevelItemCount(), 0);
  Deal({"TS", "JS", "QS", "KS", "TH"});  // a round after the reset counts again
  Hold(0);
  form->DRAWClick();
  ASSERT_EQ(w.Coach()->Mistakes().Entries().size(), 1u);
  EXPECT_EQ(w.Coach()->Mistakes().Entries()[0].held, 0);
}

TEST_F(CoachTest, TheWhyTableAndTheChartFollowEveryToggle) {
  Open();
  OddsWindow& w = OpenReady();
  Deal({"TS", "JS", "QS", "KS", "TH"});
  ui::WhyPanel& why = *w.Coach()->Why();
  // Rows: the game's hands, royal first; columns: yours (chance, share), best (chance, share).
  EXPECT_EQ(why.Cell(0, 2), QStringLiteral("2.1%"));  // the ace of spades: 1 in 47
  EXPECT_EQ(why.Cell(0, 0), QStringLiteral("0.000%"));  // drawing five: two royals of 1,533,939 draws
  const QString nothingHeld = why.Cell(0, 0);
  ui::ChartPanel& chart = *w.Coach()->Chart();
  const QString lineNothing = chart.HoldLine();
  const auto deciding = chart.Book()->reader.deciding(TableHand(State()));
  ASSERT_TRUE(deciding.has_value());
  EXPECT_EQ(chart.HighlightedRow(), deciding->number - 1);
  form->Pcard1MouseDown();
  form->Pcard2MouseDown();
  form->pcard3MouseDown();
  form->pcard4MouseDown();
  EXPECT_EQ(why.Cell(0, 0), why.Cell(0, 2));  // now the best hold itself
  EXPECT_NE(why.Cell(0, 0), nothingHeld);
  EXPECT_NE(chart.HoldLine(), lineNothing);
  EXPECT_TRUE(chart.HoldLine().contains(QStringLiteral("line %1: ").arg(deciding->number))) << chart.HoldLine().toStdString();
  form->pcard4MouseDown();  // the king let go, the ten of hearts held
  form->pcard5MouseDown();
  EXPECT_NE(why.Cell(0, 0), why.Cell(0, 2));
  form->DRAWClick();
  EXPECT_TRUE(chart.VerdictLine().contains(QStringLiteral("stands higher: it cost "))) << chart.VerdictLine().toStdString();
  // Short and full are a click away; the highlight follows.
  const int standard = chart.List()->count();
  Click(w.findChild<QRadioButton*>(QStringLiteral("chartFull")));
  QTRY_VERIFY_WITH_TIMEOUT(chart.Ready() && chart.Length() == ui::ChartLength::Full, kBound);
  EXPECT_GT(chart.List()->count(), standard);
  Click(w.findChild<QRadioButton*>(QStringLiteral("chartShort")));
  QTRY_VERIFY_WITH_TIMEOUT(chart.Ready() && chart.Length() == ui::ChartLength::Short, kBound);
  EXPECT_LT(chart.List()->count(), standard);
  EXPECT_LE(chart.List()->count(), 12);
}

TEST_F(CoachTest, TheDrillTakesTheKeysOnlyWhileOnAndNeverTouchesTheTable) {
  Open();
  OddsWindow& w = OpenReady();
  if (!w.findChild<QShortcut*>(QStringLiteral("keyCard1"))) form->AddTableKeys(w);  // the table's keys in the Odds window
  Deal({"TS", "JS", "QS", "KS", "TH"});
  ui::DrillPanel& drill = *w.Coach()->Drill();
  QWidget* focus = w.Coach()->Tabs();
  focus->setFocus();
  // Off: 1 is the table's key.
  QTest::keyClick(focus, Qt::Key_1);
  EXPECT_EQ(TableHold(State()), 0b00001);

  Click(drill.StartButton());
  ASSERT_TRUE(drill.Active());
  const GameState before = State();
  std::vector<std::pair<std::array<CardCode, kHandSize>, std::uint8_t>> played;
  for (int n = 0; n < 12; ++n) {
    const auto hand = drill.Engine()->Hand().cards;
    const int keys[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5};
    for (int i = 0; i < kHandSize; ++i) {
      if ((n + i) % 4 == 0) QTest::keyClick(focus, keys[i]);
    }
    if (n % 5 == 0) Click(drill.Card(2));  // a click holds as well
    played.emplace_back(hand, drill.Hold());
    QTest::keyClick(focus, n % 2 ? Qt::Key_Return : Qt::Key_Enter);
    EXPECT_NE(drill.Engine()->Hand().cards, hand);  // the next hand, at once
  }
  EXPECT_EQ(State().UsedCards, before.UsedCards);
  EXPECT_EQ(State().HoldFlags, before.HoldFlags);
  EXPECT_EQ(State().RoundPhase, AwaitDraw);
  // The figures against a replay of the decisions.
  coach::DrillStats replay;
  for (const auto& [hand, hold] : played) {
    const auto holds = odds::AnalyseHand(hand, *odds::Preset("drawlet"));
    const auto& chosen = holds[static_cast<std::size_t>(coach::RowOf(holds, hold))];
    ++replay.decisions;
    replay.best += odds::SameValue(chosen, holds[0]);
    replay.lost += coach::Cost(holds[0], chosen, 1);
  }
  EXPECT_EQ(drill.Engine()->Stats(), replay);
  EXPECT_TRUE(drill.FiguresLine().startsWith(QStringLiteral("12 decisions, "))) << drill.FiguresLine().toStdString();

  // Off again: the keys are the table's once more.
  Click(drill.StartButton());
  QTest::keyClick(focus, Qt::Key_2);
  EXPECT_EQ(TableHold(State()), 0b00011);
  QTest::keyClick(focus, Qt::Key_Return);
  EXPECT_EQ(State().RoundPhase, AwaitCollect);
}

}  // namespace
}  // namespace drawlet::test
