// The Odds window's grades and Mistakes tab in live play: the grades by chart line against a
// replay of a scripted session (hints counted as help, never as right), the mistakes of a
// line picked, a hand ranked once however often the window reads the game, and the faults
// once found here: a sideways scroll bar on an empty list, costs that read "0.00", a tie
// called "Best", and a save on a full disk said to have worked.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QAbstractItemView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "coach_section.h"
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

void WaitReady(OddsWindow& w) {
  QTRY_VERIFY_WITH_TIMEOUT(w.TablesReady(), kBound);
  w.Coach()->Tabs()->setCurrentWidget(w.Coach()->Chart());
  QTRY_VERIFY_WITH_TIMEOUT(w.Coach()->Chart()->Ready(), kBound);
}

class MistakesViewTest : public WindowTest {
 protected:
  // The Odds window with the engine's tables and the standard chart there, credits to spare.
  OddsWindow& OpenReady() {
    Open();
    form->Mcount->setChecked(true);
    State().PlayerCredit = 1'000'000;
    form->mhelpoddsClick();
    OddsWindow* w = form->oddsWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    WaitReady(*w);
    return *w;
  }
  void Hold(std::uint8_t mask) {
    for (int i = 0; i < kHandSize; ++i) {
      if (((session::HeldMask(State()) >> i) & 1u) != ((mask >> i) & 1u)) form->game().ToggleHold(i);
    }
    form->oddsWindow()->Refresh();
  }
  // Draws, drawing again if training held the Draw back.
  void Draw() {
    form->DRAWClick();
    if (State().RoundPhase == AwaitDraw) form->DRAWClick();
    ASSERT_EQ(State().RoundPhase, AwaitCollect);
  }
  ui::MistakesPanel& Panel(OddsWindow& w) { return *w.Coach()->MistakesView(); }
};

TEST_F(MistakesViewTest, GradesByLineEqualAReplayAndAHintedDecisionIsNeverRight) {
  OddsWindow& w = OpenReady();
  w.Coach()->Training()->SetOn(true);
  const coach::ChartReader reader = w.Coach()->Chart()->Book()->reader;
  const odds::PayTable table = *odds::Preset("drawlet");
  coach::Grades replay;
  coach::MistakeList mistakes;
  int hinted = 0, hintedBest = 0;
  for (int round = 0; round < 36; ++round) {
    if (round % 7 == 0) form->BETUPClick();
    form->DRAWClick();
    const auto dealt = session::TableHand(State());
    const auto holds = odds::AnalyseHand(dealt, table, nullptr);
    // The best hold every third round, else a hold of the round's number; a hint every fourth.
    const std::uint8_t mask = round % 3 == 0 ? holds[0].mask : static_cast<std::uint8_t>((round * 7 + 3) % 32);
    const bool hint = round % 4 == 1;
    if (hint) {
      w.Coach()->Training()->Hint();  // the line that decides: the hold stays the player's
      ++hinted;
      hintedBest += odds::SameValue(holds[static_cast<std::size_t>(coach::RowOf(holds, mask))], holds[0]);
    }
    Hold(mask);
    const int bet = State().PlayerBet;
    Draw();
    replay.Add(coach::DecisionOf(holds, mask, reader.deciding(dealt), hint));
    if (auto m = coach::MistakeOf(dealt, mask, bet, holds, reader)) mistakes.Add(*m);
    form->DRAWClick();  // collect
  }
  ASSERT_GT(hintedBest, 0) << "a best hold after a hint shows it is not counted right";
  const coach::Grades& live = w.Walk().LiveGrades();
  EXPECT_EQ(live.Whole(), replay.Whole());
  EXPECT_EQ(live.Lines(), replay.Lines());
  EXPECT_EQ(live.Whole().assisted, hinted);
  EXPECT_EQ(live.Whole().Right(), 36 - live.Whole().errors - live.Whole().assisted + live.Whole().assistedErrors);
  EXPECT_EQ(w.Coach()->Mistakes().Entries(), mistakes.Entries());

  ui::MistakesPanel& panel = Panel(w);
  const coach::Grade& g = replay.Whole();
  EXPECT_EQ(panel.GradeLine(), QStringLiteral("Your grade: %1 errors per 100 hands, %2 credits given away per 100 hands at "
                                              "stake 1, %3 of decisions right (36 hands, %4 after a hint, never counted right)")
                                   .arg(QString::number(g.ErrorsPer100(), 'f', 1), ui::CreditsText(g.GivenAwayPer100()),
                                        ui::Percent(100.0 * g.ShareRight()))
                                   .arg(hinted));

  // The lines, worst first, after "All lines"; picking one lists its mistakes, most costly first.
  const auto lines = replay.Lines();
  ASSERT_EQ(panel.Lines()->topLevelItemCount(), static_cast<int>(lines.size()) + 1);
  EXPECT_EQ(panel.Lines()->topLevelItem(1)->text(0), QString::fromStdString(coach::LineText(lines[0].line)));
  EXPECT_EQ(panel.Lines()->topLevelItem(1)->text(2), QString::number(lines[0].grade.errors));
  ASSERT_GT(lines[0].grade.errors, 0);
  panel.Lines()->setCurrentItem(panel.Lines()->topLevelItem(1));
  std::vector<coach::Mistake> own;
  for (const auto& m : mistakes.Entries()) {
    if (m.bestLine == lines[0].line) own.push_back(m);
  }
  QAbstractItemModel* model = panel.List()->model();
  ASSERT_EQ(model->rowCount(), static_cast<int>(own.size()));
  for (int row = 0; row < model->rowCount(); ++row) {
    EXPECT_EQ(panel.Model()->At(row), own[static_cast<std::size_t>(row)]);
    EXPECT_EQ(model->index(row, ui::MistakesModel::DecidingColumn).data().toString(),
              QString::fromStdString(coach::LineText(lines[0].line)));
  }
  // A round on another line leaves this list as it is; back to all lines, every mistake.
  panel.Lines()->setCurrentItem(panel.Lines()->topLevelItem(0));
  EXPECT_EQ(model->rowCount(), static_cast<int>(mistakes.Size()));

  // The cost column sorts both ways; the row picked stays picked.
  panel.List()->setCurrentIndex(model->index(1, 0));
  const coach::Mistake picked = panel.Model()->At(1);
  panel.List()->horizontalHeader()->sectionClicked(ui::MistakesModel::CostColumn);
  EXPECT_FALSE(panel.Model()->MostCostlyFirst());
  EXPECT_EQ(panel.Model()->At(0), mistakes.At(mistakes.Size() - 1));
  EXPECT_EQ(panel.Model()->At(panel.List()->currentIndex().row()), picked);

  // A click on a row picks it, and the holds list shows that hand again.
  w.Coach()->Tabs()->setCurrentWidget(&panel);
  QTest::qWait(0);
  panel.List()->scrollToTop();
  const QRect first = panel.List()->visualRect(model->index(0, ui::MistakesModel::HeldColumn));
  const QPoint at(first.center().x(), first.top() + 2);
  ASSERT_TRUE(panel.List()->viewport()->rect().contains(at)) << panel.List()->viewport()->height() << " high";
  QTest::mouseClick(panel.List()->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(panel.List()->currentIndex().row(), 0);
  EXPECT_EQ(w.Model()->Holds().hand, panel.Model()->At(0).hand);
}

// The hand on the table and the last hand drawn are ranked once each, whatever reads them:
// the window's refreshes (the count-up's ticks among them) rank nothing more.
TEST_F(MistakesViewTest, AHandIsRankedOnceHoweverOftenTheWindowReadsTheGame) {
  OddsWindow& w = OpenReady();
  const std::size_t before = w.Analysis().HandsRanked();
  form->DRAWClick();  // a deal
  for (int tick = 0; tick < 10; ++tick) w.Refresh();
  EXPECT_EQ(w.Analysis().HandsRanked(), before + 1);
  form->DRAWClick();  // the draw: the round logged is the hand that was on the table
  for (int tick = 0; tick < 10; ++tick) w.Refresh();
  form->DRAWClick();  // collect
  w.Refresh();
  EXPECT_EQ(w.Analysis().HandsRanked(), before + 1);
  EXPECT_EQ(w.Walk().Taken(), form->oddsWindow()->Walk().Taken());
  EXPECT_EQ(w.Walk().LiveGrades().Whole().decisions, 1);
}

TEST_F(MistakesViewTest, AnEmptyListAfterResetHasNoSidewaysScrollBar) {
  OddsWindow& w = OpenReady();
  w.Coach()->Tabs()->setCurrentWidget(w.Coach()->MistakesView());
  for (int round = 0; round < 4; ++round) {
    form->DRAWClick();
    Hold(0);  // drawing five: a mistake nearly always
    Draw();
    form->DRAWClick();
  }
  QAbstractItemView* list = Panel(w).List();
  ASSERT_GT(list->model()->rowCount(), 0);
  w.ResetSession();
  QApplication::processEvents();
  EXPECT_EQ(list->model()->rowCount(), 0);
  EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
  EXPECT_EQ(Panel(w).StatusLine(), QStringLiteral("No mistakes yet"));
  EXPECT_EQ(Panel(w).GradeLine(), QStringLiteral("Your grade: once a hand is drawn"));
}

// 7D 6S 8S QH AD: the two best holds differ by 0.00167 credits at stake 1, "0.00" at two decimals.
TEST_F(MistakesViewTest, ACostBelowOneCentNeverReadsAsNothing) {
  OddsWindow& w = OpenReady();
  w.Coach()->Training()->SetOn(true);
  cards.Then(Cards({"7D", "6S", "8S", "QH", "AD"}));
  form->DRAWClick();
  ASSERT_EQ(State().PlayerBet, 1);
  const session::RankedHolds* holds = w.Analysis().OnTable();
  ASSERT_NE(holds, nullptr);
  Hold(holds->holds[1].mask);
  form->DRAWClick();  // held back
  ASSERT_EQ(State().RoundPhase, AwaitDraw);
  const QString line = w.Coach()->Training()->Line();
  // As the holds list shows them: three decimals tell this hand's holds apart.
  EXPECT_TRUE(line.startsWith(QStringLiteral("Held back: this hold gives away 0.002 credits"))) << line.toStdString();
  form->DRAWClick();  // drawn anyway
  EXPECT_EQ(w.Model()->Decimals(), 3);
  const QString cost = Panel(w).List()->model()->index(0, ui::MistakesModel::CostColumn).data().toString();
  EXPECT_EQ(cost, QStringLiteral("0.002"));
}

TEST_F(MistakesViewTest, WhySaysAHoldThatTiesForTheBestTies) {
  OddsWindow& w = OpenReady();
  // 2C JC AH QD 6H: two best holds worth exactly as much.
  cards.Then(Cards({"2C", "JC", "AH", "QD", "6H"}));
  form->DRAWClick();
  ASSERT_NE(w.Analysis().OnTable(), nullptr);
  const session::RankedHolds tie = *w.Analysis().OnTable();
  ASSERT_EQ(tie.rank[1], 1);
  ui::WhyPanel& why = *w.Coach()->Why();
  why.Show(tie.hand, tie.holds, tie.holds[1].mask, session::GamePayTable());
  const QString title = why.findChild<QLabel*>(QStringLiteral("whyTitle"))->text();
  EXPECT_TRUE(title.contains(QStringLiteral("as good as the best: it ties with"))) << title.toStdString();
  EXPECT_FALSE(title.contains(QStringLiteral("Best:"))) << title.toStdString();
  EXPECT_EQ(why.Table()->horizontalHeaderItem(2)->text(), QStringLiteral("Tied: chance"));
  EXPECT_EQ(why.Cell(0, 0), why.Cell(0, 2));  // the same chances: the holds tie
  why.Show(tie.hand, tie.holds, tie.holds[5].mask, session::GamePayTable());
  EXPECT_EQ(why.Table()->horizontalHeaderItem(2)->text(), QStringLiteral("Best: chance"));
}

// A save that cannot be finished says what failed and leaves the file it would replace as it
// was: here the disk is full (/dev/full takes the writes), as a small full disk would be.
TEST_F(MistakesViewTest, ASaveOnAFullDiskSaysSoAndKeepsTheOldFile) {
  OddsWindow& w = OpenReady();
  for (int round = 0; round < 3; ++round) {
    form->DRAWClick();
    Hold(0);
    Draw();
    form->DRAWClick();
  }
  ASSERT_FALSE(w.Coach()->Mistakes().Empty());
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("mistakes.csv"));
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the old list\r\n");
  }
  const coach::MistakeSnapshot snapshot = w.Coach()->Mistakes().Snapshot();
  EXPECT_EQ(ui::SaveMistakesCsv(snapshot, path, QStringLiteral("/dev/full")), QStringLiteral("No space left on device"));
  QFile kept(path);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("the old list\r\n"));
  kept.close();

  // A save that works replaces the old file whole, off the window's thread.
  ui::MistakesPanel& panel = Panel(w);
  QSignalSpy saved(&panel, &ui::MistakesPanel::saved);
  panel.SaveInBackground(path);
  QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, kBound);
  EXPECT_TRUE(saved.at(0).at(0).toBool());
  EXPECT_EQ(panel.StatusLine(), QStringLiteral("Saved to %1").arg(path));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll().toStdString(), w.Coach()->Mistakes().Csv());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("mistakes.csv")});  // no file left behind
  // A folder where the file should be: nothing written, and said so.
  EXPECT_FALSE(panel.SaveTo(dir.path()));
  EXPECT_TRUE(panel.StatusLine().startsWith(QStringLiteral("Could not save "))) << panel.StatusLine().toStdString();
}

}  // namespace
}  // namespace drawlet::test
