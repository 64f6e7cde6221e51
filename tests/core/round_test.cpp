// Whole rounds through the event entries: deal, hold, draw, result line, collect, game over, New Game.
#include <gtest/gtest.h>

#include "support.h"

namespace drawlet::test {
namespace {

// Cards are dealt in the order listed. At stake 1 the full house pays 70 under the standard rates,
// and the pair of twos pays nothing.
const auto kRoyal = Cards({"TS", "JS", "QS", "KS", "AS"});
const auto kFullHouse = Cards({"7C", "7D", "7H", "KS", "KC"});
const auto kPairOfTwos = Cards({"2C", "2D", "9H", "JS", "KC"});
const auto kNothing = Cards({"2C", "5D", "9H", "JS", "KC"});

// A deal moves the round to AwaitDraw, stops the emblem timer and disables the three betting
// controls, while Draw stays enabled for the draw. The hand is named after the deal even when it
// pays nothing, as this pair does.
TEST(Round, DealDisablesBettingStopsTheEmblemAndNamesEvenAPair) {
  Fixture f;
  // Started by hand so the test can see the deal stop it.
  f.table.running[Timer::Emblem] = true;
  f.cards.Then(kPairOfTwos);
  f.game.DRAWClick();
  EXPECT_EQ(f.game.State().RoundPhase, AwaitDraw);
  EXPECT_FALSE(f.table.running[Timer::Emblem]);
  EXPECT_FALSE(f.table.enabled[Control::BetUp]);
  EXPECT_FALSE(f.table.enabled[Control::BetDown]);
  EXPECT_FALSE(f.table.enabled[Control::BetLock]);
  EXPECT_TRUE(f.table.enabled[Control::Draw]);
  EXPECT_EQ(f.table.result, "Pair");
  EXPECT_EQ(f.table.resultColour, kYellow);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(f.table.card[i], kPairOfTwos[i]);
}

// Each row deals, holds, draws and checks the result line at both points. After the deal a hand is
// named whether it pays or not; after the draw only a paying hand is shown, with rate × stake,
// e.g. four aces at stake 2 give 400 × 2 = 800 and two pairs at stake 3 give 2 × 3 = 6.
TEST(Round, ResultLineAfterDealAndDraw) {
  struct Row {
    const char* why;
    std::vector<CardCode> deal;
    std::vector<int> hold;
    std::vector<CardCode> draw;
    int bet;
    std::string afterDeal, afterDraw;
  };
  const Row rows[] = {
      {"full house at stake 1", kFullHouse, {0, 1, 2, 3, 4}, {}, 1, "Full House", "Full House win = 70"},
      {"royal at stake 1", kRoyal, {0, 1, 2, 3, 4}, {}, 1, "Royal Straight Flush", "Royal Straight Flush win = 5000"},
      {"royal at stake 10", kRoyal, {0, 1, 2, 3, 4}, {}, 10, "Royal Straight Flush",
       "Royal Straight Flush win = 50000"},
      {"a pair after the draw is not named", kPairOfTwos, {0, 1}, Cards({"3H", "6S", "8D"}), 1, "Pair", ""},
      {"nothing after the deal", kNothing, {}, Cards({"AC", "AD", "AH", "AS", "3C"}), 2, "",
       "Four of a kind win = 800"},
      {"two pairs drawn to", kPairOfTwos, {0, 1, 4}, Cards({"KD", "3H"}), 3, "Pair", "Two Pairs win = 6"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.why);
    Fixture f;
    // Raises the stake from 1 to bet, one credit per click.
    for (int i = 1; i < r.bet; ++i) f.game.BETUPClick();
    f.cards.Then(r.deal);
    f.game.DRAWClick();
    EXPECT_EQ(f.table.result, r.afterDeal);
    for (int i : r.hold) f.game.ToggleHold(i);
    f.cards.Then(r.draw);
    f.game.DRAWClick();
    EXPECT_EQ(f.table.result, r.afterDraw);
    EXPECT_EQ(f.table.resultColour, kYellow);
    // With no hand to name, the line shows its green background.
    if (r.afterDraw.empty()) {
      EXPECT_EQ(f.table.resultBackground, kGreen);
    }
    EXPECT_EQ(f.game.State().RoundPhase, AwaitCollect);
  }
}

// Hold marks toggle in any phase: before the first deal, while waiting to draw and after the draw.
// The flags held at the moment of the draw decide which cards it keeps.
TEST(Round, HoldMarksToggleInEveryPhase) {
  Fixture f;
  f.game.pcard3MouseDown();
  EXPECT_EQ(f.table.holdText[2], "HOLD");
  EXPECT_TRUE(f.table.holdShown[2]);
  EXPECT_EQ(f.table.holdColour[2], kYellow);
  f.game.pcard3MouseDown();
  EXPECT_EQ(f.table.holdText[2], " ");
  EXPECT_FALSE(f.table.holdShown[2]);
  EXPECT_EQ(f.table.holdColour[2], kYellow) << "the blank keeps its colour";
  EXPECT_EQ(f.game.State().HoldFlags[2], 0);
  f.cards.Then(kNothing);
  f.game.DRAWClick();
  f.game.Pcard1MouseDown();
  f.game.pcard5MouseDown();
  // Positions 1 and 5 are held, so the draw keeps their dealt cards and replaces the other three.
  EXPECT_EQ(f.game.State().HoldFlags, (std::array<int, 5>{1, 0, 0, 0, 1}));
  f.game.DRAWClick();
  EXPECT_EQ(f.game.State().UsedCards[0], kNothing[0]);
  EXPECT_EQ(f.game.State().UsedCards[4], kNothing[4]);
  f.game.Pcard2MouseDown();  // after the draw: no effect on the payout
  EXPECT_EQ(f.table.holdText[1], "HOLD");
}

// The full house pays 70 at stake 1. Each tick adds one credit, beeps unless Beep OFF is checked,
// and repaints the credit at once, so the credit climbs from 49 to 119 over 70 ticks while Draw
// stays disabled.
TEST(Round, CountUpTakesOneTickAndOneBeepPerCreditThenStartsTheNextRound) {
  for (bool beepOff : {false, true}) {
    SCOPED_TRACE(beepOff ? "Beep OFF checked" : "Beep OFF unchecked");
    Fixture f;
    f.table.beepOff = beepOff;
    f.PlayTo(kFullHouse, {0, 1, 2, 3, 4}, {});
    // This click collects; with Count Off unchecked it starts the count-up timer instead of adding
    // the win.
    f.game.DRAWClick();
    EXPECT_FALSE(f.table.enabled[Control::Draw]);
    ASSERT_TRUE(f.table.running[Timer::CountUp]);
    for (int tick = 1; tick <= 70; ++tick) {
      f.game.Timer2Timer();
      ASSERT_EQ(f.table.credit, 49 + tick);
      ASSERT_EQ(f.game.State().RoundPhase, AwaitCollect);
      ASSERT_FALSE(f.table.enabled[Control::Draw]);
    }
    EXPECT_EQ(f.table.creditRepaints, 70);
    EXPECT_EQ(f.table.beeps, beepOff ? 0 : 70);
    EXPECT_EQ(f.table.card[0], kFullHouse[0]) << "the round has not ended on the last credit";
    // Only this 71st tick ends the round. It stops the timer, shows the backs, takes the next
    // stake (119 − 1 = 118), clears the line, enables every control, restarts the emblem and
    // returns to AwaitDeal.
    f.game.Timer2Timer();  // the tick after the last credit
    EXPECT_FALSE(f.table.running[Timer::CountUp]);
    EXPECT_EQ(f.table.card, (std::array<int, 5>{0, 0, 0, 0, 0}));
    EXPECT_EQ(f.game.State().PlayerCredit, 49 + 70 - 1);
    EXPECT_EQ(f.game.State().PlayerBet, 1);
    EXPECT_EQ(f.table.result, "");
    EXPECT_TRUE(f.table.enabled[Control::Draw] && f.table.enabled[Control::BetUp] &&
                f.table.enabled[Control::BetDown] && f.table.enabled[Control::BetLock]);
    EXPECT_TRUE(f.table.running[Timer::Emblem]);
    EXPECT_EQ(f.game.State().RoundPhase, AwaitDeal);
  }
}

// With Count Off checked, the same collect adds all 70 and starts the next round in one click: 49
// + 70 − 1 = 118, with no beeps.
TEST(Round, CountOffAddsTheWinAtOnce) {
  Fixture f;
  f.table.countOff = true;
  f.PlayTo(kFullHouse, {0, 1, 2, 3, 4}, {});
  f.game.DRAWClick();
  EXPECT_FALSE(f.table.running[Timer::CountUp]);
  EXPECT_EQ(f.game.State().PlayerCredit, 49 + 70 - 1);
  EXPECT_EQ(f.table.beeps, 0);
  EXPECT_EQ(f.game.State().RoundPhase, AwaitDeal);
}

// A pair pays nothing under the standard rates, so the collect takes the next stake at once: 49 −
// 1 = 48.
TEST(Round, LosingHandsStartTheNextRoundOnCollect) {
  Fixture f;
  f.PlayTo(kPairOfTwos, {0, 1, 2, 3, 4}, {});
  f.game.DRAWClick();
  EXPECT_FALSE(f.table.running[Timer::CountUp]);
  EXPECT_EQ(f.game.State().PlayerCredit, 48);
  EXPECT_EQ(f.game.State().RoundPhase, AwaitDeal);
  EXPECT_TRUE(f.table.enabled[Control::Draw]);
}

// Nine Bet Up clicks make the stake 10, and the credit is then set to 0. After the losing hand the
// next stake finds no credit, so the stake becomes 0 and the game-over box opens.
TEST(Round, GameOverWhenNoCreditIsLeftForTheNextStake) {
  Fixture f;
  for (int i = 0; i < 9; ++i) f.game.BETUPClick();
  GameAccess::State(f.game).PlayerCredit = 0;  // everything on this last hand
  FakeTable& t = f.table;
  bool emblemWhileOpen = true;
  // Runs while the box is open, to check what the window shows behind it: no emblem, card backs,
  // zero credit, stake and pays, an empty line and no control enabled.
  t.onGameOver = [&] {
    emblemWhileOpen = t.running[Timer::Emblem];
    EXPECT_EQ(t.card, (std::array<int, 5>{0, 0, 0, 0, 0}));
    EXPECT_EQ(t.credit, 0);
    EXPECT_EQ(t.bet, 0);
    EXPECT_EQ(t.pay, (std::array<Credits, 9>{}));
    EXPECT_EQ(t.result, "");
    EXPECT_FALSE(t.AnyEnabled());
  };
  f.PlayTo(kNothing, {0, 1, 2, 3, 4}, {});
  f.game.DRAWClick();
  EXPECT_EQ(t.gameOvers, 1);
  EXPECT_EQ(t.gameOverMessage, "<<<GAME OVER>>>");
  EXPECT_FALSE(emblemWhileOpen);
  EXPECT_TRUE(t.running[Timer::Emblem]) << "the emblem moves again once the box is closed";
  // Closing the box does not give the controls back; only New Game does.
  EXPECT_FALSE(t.AnyEnabled());
  EXPECT_EQ(f.game.State().RoundPhase, AwaitDeal);

  // New Game restores 49 credits and a stake of 1.
  f.game.NewGame1Click();
  EXPECT_EQ(f.game.State().PlayerCredit, 49);
  EXPECT_EQ(f.game.State().PlayerBet, 1);
  EXPECT_TRUE(t.enabled[Control::Draw] && t.enabled[Control::BetUp] && t.enabled[Control::BetDown] &&
              t.enabled[Control::BetLock]);
}

// The stake is locked at 2 and a full house is played. New Game then comes either before the
// collect or 30 ticks into the count-up. Both times it stops the timer, unchecks Bet Lock, clears
// the payout left and starts over at 49 and 1.
TEST(NewGame, InMidRoundAndDuringTheCountUp) {
  for (bool duringCountUp : {false, true}) {
    SCOPED_TRACE(duringCountUp ? "during the count-up" : "in mid-round");
    Fixture f;
    f.table.betLock = true;
    f.game.BETUPClick();
    f.PlayTo(kFullHouse, {0, 1, 2, 3, 4}, {});
    if (duringCountUp) {
      f.game.DRAWClick();
      for (int i = 0; i < 30; ++i) f.game.Timer2Timer();
    }
    // Switched off so the test can see that New Game does not start it.
    f.table.running[Timer::Emblem] = false;
    f.game.NewGame1Click();
    EXPECT_FALSE(f.table.running[Timer::CountUp]);
    EXPECT_FALSE(f.table.running[Timer::Emblem]) << "the emblem waits for a completed round";
    EXPECT_FALSE(f.table.betLock);
    EXPECT_EQ(f.game.State().PlayerCredit, 49);
    EXPECT_EQ(f.game.State().PlayerBet, 1);
    EXPECT_EQ(f.game.State().PayoutLeft, 0);
    EXPECT_EQ(f.table.card, (std::array<int, 5>{0, 0, 0, 0, 0}));
    // The old line keeps the win at stake 2 (70 × 2 = 140), while the pay table is already back at
    // stake 1.
    EXPECT_EQ(f.table.result, "Full House win = 140") << "the result line stays";
    EXPECT_EQ(f.table.pay[3], 70);
    EXPECT_EQ(f.game.State().RoundPhase, AwaitDeal);
    EXPECT_TRUE(f.table.enabled[Control::Draw]);
    // The next round starts cleanly from there.
    f.cards.Then(kNothing);
    f.game.DRAWClick();
    EXPECT_EQ(f.game.State().RoundPhase, AwaitDraw);
    // New Game has already taken the first stake, so the deal leaves the credit at 49.
    EXPECT_EQ(f.game.State().PlayerCredit, 49);
  }
}

// Hold flags survive the collect of a lost round, although the marks are blanked. A toggle flips
// the flag, so on a position still flagged it clears the flag and leaves the mark blank. The next
// deal clears every flag but none of the marks.
TEST(Round, HoldFlagsOutliveTheRoundButNotTheNextDeal) {
  Fixture f;
  f.PlayTo(kPairOfTwos, {0, 1}, Cards({"3H", "6S", "8D"}));
  f.game.DRAWClick();  // collect: a lost round, the next one starts
  EXPECT_EQ(f.game.State().HoldFlags, (std::array<int, 5>{1, 1, 0, 0, 0}));
  EXPECT_EQ(f.table.holdText, (std::array<std::string, 5>{" ", " ", " ", " ", " "}));
  EXPECT_EQ(f.table.holdShown, (std::array<bool, 5>{})) << "the marks say what they show, not the flags";
  f.game.Pcard1MouseDown();  // flag still set: clears it, the label stays blank
  EXPECT_EQ(f.table.holdText[0], " ");
  EXPECT_FALSE(f.table.holdShown[0]);
  f.game.pcard3MouseDown();  // flag clear: shows HOLD
  EXPECT_EQ(f.table.holdText[2], "HOLD");
  f.cards.Then(kNothing);
  f.game.DRAWClick();
  EXPECT_EQ(f.game.State().HoldFlags, (std::array<int, 5>{0, 0, 0, 0, 0}));
  EXPECT_EQ(f.table.holdText[2], "HOLD") << "the deal clears the flag, not the label";
  EXPECT_TRUE(f.table.holdShown[2]);
  // Four aces and a three as replacements: the third position is marked HOLD but not flagged, so
  // it is replaced too.
  f.cards.Then(Cards({"AC", "AD", "AH", "AS", "3D"}));
  f.game.DRAWClick();
  EXPECT_NE(f.game.State().UsedCards[2], kNothing[2]) << "a HOLD label without its flag does not hold";
}

}  // namespace
}  // namespace drawlet::test
