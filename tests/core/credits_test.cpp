// The stake and the credit: Bet Up and Bet Down, the pay table, the stake of a new round.
#include <gtest/gtest.h>

#include "support.h"

namespace drawlet::test {
namespace {

// A new game holds 50 credits with one already moved onto the stake, hence 49 and 1; the pay table
// shown is each rate times that stake of 1, and all five positions show card backs.
TEST(StartValues, FortyNineCreditsOneStakedBetShownFirstPayTableAndBacks) {
  Fixture f;
  EXPECT_EQ(f.game.State().PlayerCredit, 49);
  EXPECT_EQ(f.game.State().PlayerBet, 1);
  // Startup shows the bet before the credit, while taking the next round's stake logs them the
  // other way round.
  EXPECT_EQ(f.table.log, (std::vector<std::string>{"bet", "credit"}));
  EXPECT_EQ(f.table.pay, (std::array<Credits, 9>{5000, 1000, 400, 70, 50, 25, 5, 2, 0}));
  EXPECT_EQ(f.table.card, (std::array<int, 5>{0, 0, 0, 0, 0}));
  EXPECT_EQ(f.table.holdText, (std::array<std::string, 5>{" ", " ", " ", " ", " "}));
  EXPECT_EQ(f.game.State().RoundPhase, AwaitDeal);
  EXPECT_EQ(f.game.State().HandNames[3], "Four of a kind");
  EXPECT_EQ(f.game.State().HandNames[7], "Three of a Kind");
}

TEST(Betting, NineBetUpsReachTheTopOfTheTable) {
  Fixture f;
  // Each accepted click moves one credit onto the stake. Nine clicks take the stake from 1 to 10
  // and the credit from 49 to 40, and each pay row is redrawn at the new stake, so the royal row
  // reads 5000 × 10 = 50000.
  for (int i = 0; i < 12; ++i) f.game.BETUPClick();  // the last three change nothing
  EXPECT_EQ(f.game.State().PlayerBet, 10);
  EXPECT_EQ(f.game.State().PlayerCredit, 40);
  EXPECT_EQ(f.table.bet, 10);
  EXPECT_EQ(f.table.credit, 40);
  EXPECT_EQ(f.table.pay, (std::array<Credits, 9>{50000, 10000, 4000, 700, 500, 250, 50, 20, 0}));
}

TEST(Betting, LimitsChangeNothingAtAll) {
  struct Row {
    const char* why;
    Credits credit;
    int bet;
    bool up;
    Credits creditAfter;
    int betAfter;
  };
  // The stake and credit of each row are set straight into the state. A click past a limit (up at
  // 10, down at 1, up with no credit) changes neither value; a click that is taken moves exactly
  // one credit, e.g. credit 1 and stake 3 going up give 0 and 4.
  const Row rows[] = {
      {"up with no credit", 0, 3, true, 0, 3},
      {"up at ten", 5, 10, true, 5, 10},
      {"down at one", 5, 1, false, 5, 1},
      {"up with one credit", 1, 3, true, 0, 4},
      {"down from two", 0, 2, false, 1, 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.why);
    Fixture f;
    GameAccess::State(f.game).PlayerCredit = r.credit;
    GameAccess::State(f.game).PlayerBet = r.bet;
    GameAccess::State(f.game).RoundPhase = AwaitDraw;  // shows whether the pay table was updated
    // Cleared so that only the repaints made by this one click are compared.
    f.table.log.clear();
    r.up ? f.game.BETUPClick() : f.game.BETDOWNClick();
    EXPECT_EQ(f.game.State().PlayerCredit, r.creditAfter);
    EXPECT_EQ(f.game.State().PlayerBet, r.betAfter);
    // In these rows a credit moves only when the stake moves, so a change of the bet alone tells
    // whether the click was taken; a taken click repaints bet, then credit, and leaves the phase
    // at AwaitDeal.
    const bool changed = r.betAfter != r.bet;
    const std::vector<std::string> shown = changed ? std::vector<std::string>{"bet", "credit"} : std::vector<std::string>{};
    EXPECT_EQ(f.table.log, shown);
    EXPECT_EQ(f.game.State().RoundPhase, changed ? AwaitDeal : AwaitDraw);
  }
}

// Rows for TakeStake, which starts the next round. Without Bet Lock the stake drops back to 1.
// With it the last stake is kept, but never more than the credit left, so 7 credits under a locked
// 10 give a stake of 7 and a credit of 0. No credit at all gives a stake of 0.
TEST(Betting, StakeOfTheNextRound) {
  struct Row {
    const char* why;
    bool lock;
    int lastBet;
    Credits credit;
    int bet;
    Credits creditAfter;
  };
  const Row rows[] = {
      {"unlocked goes back to one", false, 7, 30, 1, 29},
      {"locked keeps the stake", true, 7, 30, 7, 23},
      {"locked, fewer credits than the stake: all that is left", true, 10, 7, 7, 0},
      {"locked, exactly the stake", true, 10, 10, 10, 0},
      {"unlocked, nothing left: game over", false, 3, 0, 0, 0},
      {"locked, nothing left: game over", true, 3, 0, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.why);
    Fixture f;
    // Bet Lock is read from the table at the moment the stake is taken.
    f.table.betLock = r.lock;
    GameAccess::State(f.game).PlayerBet = r.lastBet;
    GameAccess::State(f.game).PlayerCredit = r.credit;
    f.table.log.clear();
    GameAccess::TakeStake(f.game);
    EXPECT_EQ(f.game.State().PlayerBet, r.bet);
    EXPECT_EQ(f.game.State().PlayerCredit, r.creditAfter);
    EXPECT_EQ(f.table.log, (std::vector<std::string>{"credit", "bet"}));
    // The pay table is redrawn for the new stake, so a stake of 0 zeroes every row.
    EXPECT_EQ(f.table.pay[0], 5000 * r.bet);
    EXPECT_EQ(f.table.pay[8], 0);
  }
}

// 2,147,483,000 plus a royal at stake 10 (5000 × 10 = 50,000) is 2,147,533,000, and less the next
// stake of 1 it is 2,147,532,999. That is beyond 2,147,483,647, the largest 32-bit signed value.
TEST(Money, CreditBeyondThirtyTwoBitsIsKeptAndShownExactly) {
  // A long enough run of big wins passes 2^31 credits; the sum must stay exact.
  Fixture f;
  // Count Off adds the win in one step, so the collect needs no timer ticks.
  f.table.countOff = true;
  GameAccess::State(f.game).PlayerCredit = 2'147'483'000;
  GameAccess::State(f.game).PlayerBet = 10;
  // The stake was written straight into the state, so the pay table is refreshed here for stake
  // 10, as a Bet Up click would have done.
  GameAccess::UpdatePayTable(f.game);
  f.PlayTo(Cards({"TS", "JS", "QS", "KS", "AS"}), {0, 1, 2, 3, 4}, {});
  f.CollectAll();
  EXPECT_EQ(f.game.State().PlayerCredit, Credits{2'147'483'000} + 50'000 - 1);  // the next stake is 1
  EXPECT_EQ(f.table.credit, f.game.State().PlayerCredit);
  EXPECT_GT(f.table.credit, Credits{2'147'483'647});
}

// Each row changes one rate of the standard rows and checks that the game uses it everywhere. At
// stake 3 a full house rated 90 pays 270. The credit ends at 47 (49 less the two clicks), plus 3 ×
// rate, less the next stake of 1: for 90 that is 316.
TEST(PayTable, OneChangedRateChangesThePayTableTheResultLineAndThePayoutAlike) {
  struct Row {
    const char* why;
    int row;  // HandCode - 1
    int rate;
    std::vector<CardCode> hand;  // dealt and held whole
    std::string afterDraw;
  };
  const Row rows[] = {
      {"a full house at 90", 3, 90, Cards({"7C", "7D", "7H", "KS", "KC"}), "Full House win = 270"},
      {"a pair that pays is named after the draw and paid", 8, 1, Cards({"2C", "2D", "9H", "JS", "KC"}),
       "Pair win = 3"},
      {"two pairs that pay nothing are neither named after the draw nor paid", 7, 0,
       Cards({"2C", "2D", "9H", "9S", "KC"}), ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.why);
    // A copy, so the shared standard rows stay unchanged for the other rows and tests.
    PayRows pays = kPayTable;
    pays[static_cast<std::size_t>(r.row)].rate = r.rate;
    Fixture f(pays);
    f.table.countOff = true;
    f.game.BETUPClick();
    f.game.BETUPClick();  // stake 3
    for (int i = 0; i < kPayRows; ++i) {
      EXPECT_EQ(f.game.State().PayRate[i], pays[static_cast<std::size_t>(i)].rate) << "row " << i;
      EXPECT_EQ(f.table.pay[i], 3 * pays[static_cast<std::size_t>(i)].rate) << "row " << i;
    }
    f.PlayTo(r.hand, {0, 1, 2, 3, 4}, {});
    // HandCode counts from 1 for the first pay row, which is why the row index is one less.
    EXPECT_EQ(f.game.State().HandCode, r.row + 1);
    // A zero rate keeps two pairs off the result line after the draw, and a rate of 1 makes a pair
    // show with its win of 1 × 3.
    EXPECT_EQ(f.table.result, r.afterDraw);
    f.CollectAll();
    EXPECT_EQ(f.game.State().PlayerCredit, 47 + 3 * r.rate - 1);  // won on top, then the next stake of 1
  }
}

}  // namespace
}  // namespace drawlet::test
