// Grades by chart line: errors, hints and credits given away per line, and the whole.
#include <gtest/gtest.h>

#include "grades.h"
#include "support.h"

namespace drawlet::test {
namespace {

using coach::ChartLine;
using coach::ExactCredits;

// Lower line numbers sit higher on the chart, and that number breaks ties in the order Lines
// gives.
const ChartLine kRoyal{1, "Four to a royal flush"}, kTwoPair{5, "Two pair"}, kHigh{20, "One high card"};

// One decision of a session: the hand, the held positions, the deciding line (none before a chart)
// and whether a hint came first.
struct Played {
  const char* hand;
  const char* held;
  std::optional<ChartLine> line;
  bool assisted;
};

// Sums exactly from a default (zero) ExactCredits, so the totals below compare with EXPECT_EQ and
// need no tolerance.
ExactCredits Sum(std::initializer_list<ExactCredits> parts) {
  ExactCredits sum;
  for (ExactCredits p : parts) sum += p;
  return sum;
}

// Costs at a stake of 1, from the engine alone.
ExactCredits CostOf(const char* hand, const char* held) {
  const auto holds = Holds(HandOf(hand));
  // RowOf finds the held mask among the 32 holds, and Cost prices it against the best, row 0.
  return coach::Cost(holds[0], holds[static_cast<std::size_t>(coach::RowOf(holds, HoldOf(held)))], 1);
}

TEST(Grades, ByLineWorstFirstAndTheWholeAsAPlayerReadsIt) {
  const Played session[] = {
      {"AS KS QS JS 2C", "", kRoyal, false},       // error
      {"AS KS QS JS 2C", "1234", kRoyal, false},   // right
      {"AS KS QS JS 2C", "1234", kRoyal, true},    // the best, after a hint: not right
      {"5H 5D 9C 9S KH", "12", kTwoPair, false},   // error
      {"5H 5D 9C 9S KH", "12", kTwoPair, true},    // error after a hint
      {"2C 7D 9H 4S KD", "25", kHigh, false},      // the best
      {"2C 7D 9H 4S KD", "1", std::nullopt, false},  // before a chart: error
      {"AS AC AD AH 2C", "1234", std::nullopt, false},
  };
  coach::Grades grades;
  for (const Played& p : session) {
    // Four aces held as four is worth the same as all five, so the last row is right though it is
    // not the best mask.
    grades.Add(coach::DecisionOf(Holds(HandOf(p.hand)), HoldOf(p.held), p.line, p.assisted));
  }
  const ExactCredits royal = CostOf("AS KS QS JS 2C", ""), twoPair = CostOf("5H 5D 9C 9S KH", "12"),
                     unlined = CostOf("2C 7D 9H 4S KD", "1");
  // Lines sort by credits given away, so royal (one error) must outweigh two pair's two errors to
  // come first.
  ASSERT_GT(royal, Sum({twoPair, twoPair}));  // the order below rests on it
  ASSERT_GT(unlined.units, 0);
  ASSERT_LT(unlined, twoPair);

  const coach::Grade& whole = grades.Whole();
  EXPECT_EQ(whole.decisions, 8);
  EXPECT_EQ(whole.errors, 4);
  EXPECT_EQ(whole.assisted, 2);
  // Rows 2, 6 and 8 are right; the hinted best (row 3) is neither right nor an error.
  EXPECT_EQ(whole.Right(), 3);
  EXPECT_EQ(whole.givenAway, Sum({royal, twoPair, twoPair, unlined}));
  // Four errors in eight decisions: 4 * 100 / 8 = 50.
  EXPECT_DOUBLE_EQ(whole.ErrorsPer100(), 50.0);
  EXPECT_DOUBLE_EQ(whole.ShareRight(), 3.0 / 8);
  EXPECT_NEAR(whole.GivenAwayPer100(), (Sum({royal, twoPair, twoPair, unlined})).Value() * 100 / 8, 1e-12);

  const auto lines = grades.Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].line, kRoyal);
  EXPECT_EQ(lines[0].grade, (coach::Grade{3, 1, 1, 0, royal}));
  EXPECT_EQ(lines[1].line, kTwoPair);
  EXPECT_EQ(lines[1].grade, (coach::Grade{2, 2, 1, 1, Sum({twoPair, twoPair})}));
  EXPECT_EQ(lines[1].grade.Right(), 0);
  // Decisions without a line share one entry, rows 7 and 8, placed by its credits between two pair
  // and the free high card.
  EXPECT_FALSE(lines[2].line.has_value());
  EXPECT_EQ(lines[2].grade, (coach::Grade{2, 1, 0, 0, unlined}));
  EXPECT_EQ(lines[3].line, kHigh);
  EXPECT_EQ(lines[3].grade.Right(), 1);
  EXPECT_EQ(grades.Of(kTwoPair), lines[1].grade);
  EXPECT_EQ(grades.Of(ChartLine{9, "nothing here"}), coach::Grade{});

  grades.Reset();
  EXPECT_EQ(grades.Whole(), coach::Grade{});
  EXPECT_TRUE(grades.Lines().empty());
  // With no decisions the share is 0, not a division by zero.
  EXPECT_EQ(grades.Whole().ShareRight(), 0.0);
}

// Equal credits: more errors first, then the line higher on the chart; no chart comes last.
TEST(Grades, TiesGoByErrorsThenByLine) {
  coach::Grades grades;
  const ExactCredits one{coach::kUnitsPerCredit};
  grades.Add({ChartLine{7, "b"}, one, false});
  grades.Add({std::nullopt, {}, false});
  grades.Add({ChartLine{3, "a"}, one, false});
  grades.Add({ChartLine{9, "c"}, {}, false});
  grades.Add({ChartLine{9, "c"}, {}, false});
  grades.Add({ChartLine{2, "d"}, {}, false});
  std::vector<std::optional<int>> order;
  for (const auto& g : grades.Lines()) order.push_back(g.line ? std::optional(g.line->number) : std::nullopt);
  // 3 and 7 tie on one credit and one error, so the line number decides; 2 and 9 give nothing
  // away, and the entry with no line comes last.
  EXPECT_EQ(order, (std::vector<std::optional<int>>{3, 7, 2, 9, std::nullopt}));
}

}  // namespace
}  // namespace drawlet::test
