// Training mode's gate: which Draw is held back, once, and what a hold gives away.
#include <gtest/gtest.h>

#include "gate.h"
#include "support.h"

namespace drawlet::test {
namespace {

using coach::ExactCredits;
using coach::TrainingGate;

const Cards kFourToRoyal = HandOf("AS KS QS JS 2C");  // best: keep the four spades
const Cards kFourAces = HandOf("AS AC AD AH 2C");     // keeping four or five is the same

TEST(TrainingGate, HoldsBackEachCostlyHoldOnceAndLetsTheBestThrough) {
  TrainingGate gate;
  const auto holds = Holds(kFourToRoyal);
  EXPECT_EQ(holds[0].mask, HoldOf("1234"));

  const auto first = gate.BeforeDraw(kFourToRoyal, HoldOf(""), holds, 3);
  EXPECT_TRUE(first.holdBack);
  EXPECT_EQ(first.best, HoldOf("1234"));
  EXPECT_EQ(first.givenAway, coach::Cost(holds[0], holds[static_cast<std::size_t>(coach::RowOf(holds, 0))], 3));
  EXPECT_GT(first.givenAway.Value(), 0.0);
  // Draw again with the same hold: it draws.
  EXPECT_FALSE(gate.BeforeDraw(kFourToRoyal, HoldOf(""), holds, 3).holdBack);
  // Another costly hold is judged afresh, once; the first stays let through.
  EXPECT_TRUE(gate.BeforeDraw(kFourToRoyal, HoldOf("123"), holds, 3).holdBack);
  EXPECT_FALSE(gate.BeforeDraw(kFourToRoyal, HoldOf("123"), holds, 3).holdBack);
  EXPECT_FALSE(gate.BeforeDraw(kFourToRoyal, HoldOf(""), holds, 3).holdBack);
  // The best hold never is held back, and gives away nothing.
  const auto best = gate.BeforeDraw(kFourToRoyal, HoldOf("1234"), holds, 3);
  EXPECT_FALSE(best.holdBack);
  EXPECT_EQ(best.givenAway, ExactCredits{});
}

TEST(TrainingGate, AHoldWorthAsMuchAsTheBestIsNeverHeldBack) {
  TrainingGate gate;
  const auto holds = Holds(kFourAces);
  EXPECT_EQ(holds[0].mask, HoldOf("12345"));
  const auto four = gate.BeforeDraw(kFourAces, HoldOf("1234"), holds, 1);
  EXPECT_FALSE(four.holdBack);
  EXPECT_EQ(four.givenAway.units, 0);
  EXPECT_TRUE(gate.BeforeDraw(kFourAces, HoldOf("123"), holds, 1).holdBack);  // three aces gives away
}

TEST(TrainingGate, ANewDealOrAnotherHandHoldsBackAgain) {
  TrainingGate gate;
  const auto royal = Holds(kFourToRoyal);
  const auto aces = Holds(kFourAces);
  EXPECT_TRUE(gate.BeforeDraw(kFourToRoyal, 0, royal, 1).holdBack);
  EXPECT_FALSE(gate.BeforeDraw(kFourToRoyal, 0, royal, 1).holdBack);
  gate.Forget();
  EXPECT_TRUE(gate.BeforeDraw(kFourToRoyal, 0, royal, 1).holdBack);
  EXPECT_TRUE(gate.BeforeDraw(kFourAces, 0, aces, 1).holdBack);
  EXPECT_TRUE(gate.BeforeDraw(kFourToRoyal, 0, royal, 1).holdBack);  // the hand changed in between
}

TEST(TrainingGate, TheMarginIsInHundredthsOfACreditAtTheStake) {
  const auto holds = Holds(kFourToRoyal);
  const std::uint8_t threeSpades = HoldOf("123");
  const ExactCredits cost = coach::Cost(holds[0], holds[static_cast<std::size_t>(coach::RowOf(holds, threeSpades))], 2);
  const auto cents = static_cast<std::int64_t>(cost.Value() * 100.0);  // just under the cost
  {
    TrainingGate gate(cents);
    EXPECT_TRUE(gate.BeforeDraw(kFourToRoyal, threeSpades, holds, 2).holdBack);
  }
  {
    TrainingGate gate(cents + 1);  // just over it
    EXPECT_FALSE(gate.BeforeDraw(kFourToRoyal, threeSpades, holds, 2).holdBack);
    EXPECT_TRUE(gate.BeforeDraw(kFourToRoyal, threeSpades, holds, 20).holdBack);  // ten times the stake
  }
  EXPECT_FALSE(ExactCredits{coach::kUnitsPerCredit}.MoreThanCents(100));
  EXPECT_TRUE(ExactCredits{coach::kUnitsPerCredit + 1}.MoreThanCents(100));
}

// The exact cost against the engine's own values, cross-multiplied over every hold of a few hands.
TEST(ExactCredits, CostsAreTheExactDifferenceOfExpectedPayouts) {
  for (const char* text : {"AS KS QS JS 2C", "2C 7D 9H 4S KD", "5H 5D 9C 9S KH", "3C 4D 5H 6S 8C"}) {
    SCOPED_TRACE(text);
    const auto holds = Holds(HandOf(text));
    for (const auto& held : holds) {
      const ExactCredits cost = coach::Cost(holds[0], held, 7);
      const odds::Int128 lhs = static_cast<odds::Int128>(cost.units) * holds[0].draws * held.draws;
      const odds::Int128 rhs = (static_cast<odds::Int128>(holds[0].payoutSum) * held.draws -
                                static_cast<odds::Int128>(held.payoutSum) * holds[0].draws) *
                               7 * coach::kUnitsPerCredit;
      EXPECT_TRUE(lhs == rhs) << int(held.mask);
      EXPECT_GE(cost.units, 0);
      EXPECT_EQ(cost.units == 0, odds::SameValue(holds[0], held)) << int(held.mask);
    }
  }
}

}  // namespace
}  // namespace drawlet::test
