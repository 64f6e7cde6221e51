// The drill in the Odds window: what it says of an answer (the lines, a cost never "0.00" for a
// hold below the best); the hand answered stays until Enter or Next, earlier hands come back;
// a hidden drill or one in a background window leaves Enter to the table; a lesson deals only
// its lines, a beginner's from the short chart; the grade and the lines worst first.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

#include "coach_section.h"
#include "drill_panel.h"
#include "odds.h"
#include "odds_holds.h"
#include "odds_window.h"
#include "window_fixture.h"

namespace drawlet::test {
namespace {

using ui::DrillPanel;
using ui::OddsWindow;

constexpr int kBound = 120000;  // ms: the engine's tables and the charts on a busy machine

coach::DrillHand HandOf(std::initializer_list<std::string_view> names) {
  coach::DrillHand h;
  const auto codes = Cards(names);
  std::copy(codes.begin(), codes.end(), h.cards.begin());
  h.holds = odds::AnalyseHand(h.cards, *odds::Preset("drawlet"));
  return h;
}

coach::DrillAnswer AnswerOf(const coach::DrillHand& h, std::uint8_t hold, std::optional<coach::ChartLine> heldLine,
                            std::optional<coach::ChartLine> bestLine, bool charted = true) {
  coach::DrillAnswer a;
  const int row = coach::RowOf(h.holds, hold);
  a.hold = hold;
  a.bestMask = h.holds[0].mask;
  a.cost = coach::Cost(h.holds[0], h.holds[static_cast<std::size_t>(row)], 1);
  a.best = a.cost.units <= 0;
  a.charted = charted;
  a.heldLine = heldLine;
  a.bestLine = bestLine;
  return a;
}

TEST(DrillAnswerText, NamesBothLinesAndACostThatTellsTheHoldsApart) {
  const coach::ChartLine three{17, "Three to a straight, 2 straights possible"};
  const coach::ChartLine two{18, "Any two suited cards"};
  // The two best holds of this hand differ by 0.00167 credits: two decimals would read "0.00",
  // the holds list tells them apart with three.
  const auto close = HandOf({"7D", "6S", "8S", "QH", "AD"});
  const auto pair = HandOf({"5S", "5H", "9C", "KD", "2S"});
  struct Case {
    const char* name;
    coach::DrillHand hand;
    coach::DrillAnswer answer;
    QString expected;
  } cases[] = {
      {"close call, lines", close, AnswerOf(close, 0b00111, three, two),
       QStringLiteral("7♦ 6♠ 8♠ cost 0.002 credits; the best hold was 6♠ 8♠\n"
                      "Your hold: line 17: Three to a straight, 2 straights possible\n"
                      "The best: line 18: Any two suited cards")},
      {"on no line", close, AnswerOf(close, 0, std::nullopt, two),
       QStringLiteral("nothing cost %1 credits; the best hold was 6♠ 8♠\nYour hold: no line: never the best hold\n"
                      "The best: line 18: Any two suited cards")
           .arg(ui::CreditsText(coach::Cost(close.holds[0], close.holds[static_cast<std::size_t>(coach::RowOf(close.holds, 0))], 1).Value(), 3))},
      {"best, one line", pair, AnswerOf(pair, 0b00011, coach::ChartLine{11, "Pair"}, coach::ChartLine{11, "Pair"}),
       QStringLiteral("5♠ 5♥: the best hold\nYour hold and the chart's: line 11: Pair")},
      {"no chart yet", close, AnswerOf(close, 0b00111, std::nullopt, std::nullopt, false),
       QStringLiteral("7♦ 6♠ 8♠ cost 0.002 credits; the best hold was 6♠ 8♠")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui::DrillAnswerText(c.hand, c.answer), c.expected) << c.name;
  }
}

class DrillTest : public WindowTest {
 protected:
  // The Odds window with the engine's tables, the standard chart and the table's keys; the
  // drill's tab shown and the drill started.
  void Start() {
    Open();
    form->mhelpoddsClick();
    w = form->oddsWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    QTRY_VERIFY_WITH_TIMEOUT(w->TablesReady(), kBound);
    w->Coach()->Tabs()->setCurrentWidget(w->Coach()->Chart());
    QTRY_VERIFY_WITH_TIMEOUT(w->Coach()->Chart()->Ready(), kBound);
    if (!w->findChild<QShortcut*>(QStringLiteral("keyCard1"))) form->AddTableKeys(*w);
    DrillPanel& drill = *w->Coach()->Drill();
    w->Coach()->Tabs()->setCurrentWidget(&drill);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    Click(drill.StartButton());
    QVERIFY(drill.Active());
    focus = w->Coach()->Tabs();
    focus->setFocus();
  }
  DrillPanel& StartDrill() {
    Start();
    EXPECT_NE(focus, nullptr);
    return *w->Coach()->Drill();
  }
  const coach::ChartReader& Reader() { return w->Coach()->Chart()->Book()->reader; }

  OddsWindow* w = nullptr;
  QWidget* focus = nullptr;
};

TEST_F(DrillTest, TheHandAnsweredStaysUntilNextAndEarlierHandsComeBack) {
  DrillPanel& drill = StartDrill();
  std::vector<std::array<CardCode, kHandSize>> hands;
  std::vector<QString> texts;
  for (int n = 0; n < 3; ++n) {
    const auto hand = drill.Engine()->Hand().cards;
    hands.push_back(hand);
    EXPECT_FALSE(drill.NextButton()->isEnabled());
    QTest::keyClick(focus, Qt::Key_1);
    QTest::keyClick(focus, Qt::Key_Return);
    ASSERT_TRUE(drill.Answered());
    EXPECT_EQ(drill.Engine()->Hand().cards, hand);
    // The lines as the chart reads them, the hold's and the deciding one.
    const QString text = drill.ResultLine();
    const QString held = QString::fromStdString(coach::LineText(Reader().lineOf(hand, 0b00001)));
    const QString deciding = QString::fromStdString(coach::LineText(Reader().deciding(hand)));
    EXPECT_TRUE(text.contains(held) && text.contains(deciding)) << text.toStdString();
    texts.push_back(text);
    // Holds change nothing now; Submit counts the hand once.
    QTest::keyClick(focus, Qt::Key_2);
    Click(drill.Card(2));
    Click(drill.findChild<QPushButton*>(QStringLiteral("drillSubmit")));
    EXPECT_EQ(drill.Engine()->Stats().decisions, n + 1);
    EXPECT_TRUE(drill.Card(0)->isChecked());
    EXPECT_FALSE(drill.Card(1)->isChecked());
    EXPECT_FALSE(drill.Card(2)->isChecked());
    for (int i = 0; i < kHandSize; ++i) {  // the best hold's cards marked
      const bool inBest = (drill.Engine()->Hand().holds[0].mask >> i) & 1u;
      EXPECT_EQ(drill.Card(i)->font().bold(), inBest) << i;
      EXPECT_EQ(drill.Card(i)->accessibleName().endsWith(QStringLiteral(", in the best hold")), inBest) << i;
    }
    if (n < 2) QTest::keyClick(focus, n == 0 ? Qt::Key_Enter : Qt::Key_Return);
    else Click(drill.NextButton());
    EXPECT_NE(drill.Engine()->Hand().cards, hand);
    EXPECT_EQ(drill.Hold(), 0);
    for (int i = 0; i < kHandSize; ++i) EXPECT_FALSE(drill.Card(i)->font().bold()) << "a new hand shows no best hold";
  }
  // Back through the three answered hands, and forth to the hand in play.
  const auto inPlay = drill.Engine()->Hand().cards;
  for (int back = 2; back >= 0; --back) {
    ASSERT_TRUE(drill.PreviousButton()->isEnabled());
    Click(drill.PreviousButton());
    EXPECT_TRUE(drill.ShowingEarlier());
    EXPECT_EQ(drill.Card(0)->text(), ui::ShortCardName(hands[static_cast<std::size_t>(back)][0]));
    EXPECT_TRUE(drill.ResultLine().contains(texts[static_cast<std::size_t>(back)])) << back;
  }
  EXPECT_FALSE(drill.PreviousButton()->isEnabled());
  QTest::keyClick(focus, Qt::Key_4);  // no hold on an earlier hand
  Click(drill.NextButton());
  EXPECT_EQ(drill.Card(0)->text(), ui::ShortCardName(hands[1][0]));
  QTest::keyClick(focus, Qt::Key_Return);
  QTest::keyClick(focus, Qt::Key_Return);
  EXPECT_FALSE(drill.ShowingEarlier());
  EXPECT_EQ(drill.Engine()->Hand().cards, inPlay);
  EXPECT_EQ(drill.Hold(), 0);
  EXPECT_EQ(drill.Engine()->Stats().decisions, 3);
}

// With the drill on and a hand waiting, Enter and 1..5 are the table's while another tab is
// shown, and nobody's while the Odds window is in the background; the drill's again on its tab.
TEST_F(DrillTest, AHiddenDrillLeavesTheKeysToTheTable) {
  DrillPanel& drill = StartDrill();
  const auto hand = drill.Engine()->Hand().cards;
  ASSERT_EQ(State().RoundPhase, AwaitDeal);
  // Another tab shown: Enter deals on the table, 2 holds its second card.
  w->Coach()->Tabs()->setCurrentWidget(w->Coach()->Chart());
  focus->setFocus();
  QTest::keyClick(focus, Qt::Key_Return);
  EXPECT_EQ(State().RoundPhase, AwaitDraw);
  QTest::keyClick(focus, Qt::Key_2);
  EXPECT_EQ(State().HoldFlags[1], 1);
  EXPECT_EQ(drill.Hold(), 0);
  EXPECT_EQ(drill.Engine()->Stats().decisions, 0);
  EXPECT_EQ(drill.Engine()->Hand().cards, hand);
  // The drill's tab, the table's window active: the keys are the table's (its shortcuts take
  // them), the drill counts nothing.
  w->Coach()->Tabs()->setCurrentWidget(&drill);
  form->activateWindow();
  QTRY_VERIFY(!w->isActiveWindow());
  QTest::keyClick(focus, Qt::Key_1);
  QTest::keyClick(focus, Qt::Key_Return);
  EXPECT_EQ(State().HoldFlags[0], 1);
  EXPECT_EQ(State().RoundPhase, AwaitCollect);
  EXPECT_EQ(drill.Hold(), 0);
  EXPECT_EQ(drill.Engine()->Stats().decisions, 0);
  // Active again: the drill's keys, the table's round as it was.
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  focus->setFocus();
  QTest::keyClick(focus, Qt::Key_1);
  QTest::keyClick(focus, Qt::Key_Return);
  EXPECT_EQ(drill.Engine()->Stats().decisions, 1);
  EXPECT_EQ(State().RoundPhase, AwaitCollect);
}

// A beginner's lesson starts on the short chart; every hand of it is decided by a line picked or
// is a close call against them; the figures are the grade, the lines below worst first.
TEST_F(DrillTest, ALessonDealsOnlyItsLinesAndTheGradeListsTheLinesWorstFirst) {
  DrillPanel& drill = StartDrill();
  drill.LessonList()->setCurrentIndex(static_cast<int>(DrillPanel::LessonKind::Chosen));
  ui::ChartPanel& chart = *w->Coach()->Chart();
  QTRY_VERIFY_WITH_TIMEOUT(chart.Ready() && chart.Length() == ui::ChartLength::Short, kBound);
  QTRY_COMPARE(drill.LessonLines()->count(), static_cast<int>(chart.Book()->lines.size()));
  EXPECT_TRUE(drill.LessonLines()->isVisible());
  EXPECT_EQ(drill.LessonLine(), QStringLiteral("Pick the lines to practise"));
  // Two lines by their check boxes: "Four to a straight, inside" and "Any three suited cards".
  std::vector<int> lesson;
  for (int i = 0; i < drill.LessonLines()->count(); ++i) {
    QListWidgetItem* item = drill.LessonLines()->item(i);
    if (item->text().contains(QStringLiteral("Four to a straight, inside")) ||
        item->text().contains(QStringLiteral("Any three suited cards"))) {
      item->setCheckState(Qt::Checked);
      lesson.push_back(item->data(Qt::UserRole).toInt());
    }
  }
  ASSERT_EQ(lesson.size(), 2u);
  EXPECT_EQ(drill.Engine()->Lesson(), lesson);
  EXPECT_TRUE(drill.LessonLine().startsWith(QStringLiteral("Hands of lines "))) << drill.LessonLine().toStdString();
  std::map<int, int> byLine;
  for (int n = 0; n < 16; ++n) {
    const coach::DrillHand& h = drill.Engine()->Hand();
    EXPECT_TRUE(drill.Engine()->Teaches(h)) << n;
    const auto line = Reader().deciding(h.cards);
    ASSERT_TRUE(line);
    ++byLine[line->number];
    // Throwing all away on the second line, right on every other.
    const std::uint8_t hold = line->number == lesson[1] ? 0 : h.holds[0].mask;
    for (int i = 0; i < kHandSize; ++i) {
      if ((hold >> i) & 1u) Click(drill.Card(i));
    }
    QTest::keyClick(focus, Qt::Key_Return);
    QTest::keyClick(focus, Qt::Key_Return);
  }
  for (int line : lesson) EXPECT_GT(byLine[line], 0) << line;
  // The grade, and one row per line dealt, worst first as the grades rank them.
  const coach::Grades& grades = drill.Engine()->LineGrades();
  EXPECT_EQ(grades.Whole().decisions, 16);
  EXPECT_TRUE(drill.FiguresLine().startsWith(QStringLiteral("16 decisions, %1 errors per 100, ")
                                                 .arg(QString::number(grades.Whole().ErrorsPer100(), 'f', 1))))
      << drill.FiguresLine().toStdString();
  EXPECT_TRUE(drill.FiguresLine().endsWith(QStringLiteral("% right")));
  const auto lines = grades.Lines();
  ASSERT_EQ(drill.GradeList()->topLevelItemCount(), static_cast<int>(lines.size()));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const QTreeWidgetItem* row = drill.GradeList()->topLevelItem(static_cast<int>(i));
    EXPECT_EQ(row->text(0), QString::fromStdString(coach::LineText(lines[i].line)));
    EXPECT_EQ(row->text(1), QString::number(lines[i].grade.decisions));
    EXPECT_EQ(row->text(2), QString::number(lines[i].grade.errors));
  }
  EXPECT_NE(drill.GradeList()->topLevelItem(0)->text(3).toDouble(), 0.0);
  // The same chart picked again: the grades go on.
  const coach::Grade whole = grades.Whole();
  chart.SetLength(ui::ChartLength::Short);
  EXPECT_EQ(drill.Engine()->LineGrades().Whole(), whole);
  EXPECT_EQ(drill.Engine()->Lesson(), lesson);
  // The weakest lines: the one got wrong.
  drill.SetLesson(DrillPanel::LessonKind::Weakest);
  EXPECT_EQ(drill.Engine()->Lesson(), std::vector<int>{lesson[1]});
  drill.SetLesson(DrillPanel::LessonKind::Free);
  EXPECT_FALSE(drill.Engine()->InLesson());
  EXPECT_FALSE(drill.LessonLines()->isVisible());
}

}  // namespace
}  // namespace drawlet::test
