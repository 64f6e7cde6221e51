// A long random run: whatever a player could press at each moment, with the timers ticking,
// and the game's books checked after every single event.
#include <gtest/gtest.h>

#include <set>

#include "support.h"

namespace drawlet::test {
namespace {

TEST(RandomRun, InvariantsHoldAfterEveryEvent) {
  FakeTable t;
  SeededCardGenerator cards(2026);
  Game game(t, cards);
  game.StartUp();
  const GameState& s = game.State();
  std::mt19937 player(7);
  auto roll = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(player); };

  const std::array<Credits, 9> rates = {5000, 1000, 400, 70, 50, 25, 5, 2, 0};
  Credits expected = 50;  // credit + stake + win not yet counted, this game
  int stake = 0;          // the stake of the round now dealt
  bool dealtOnce = false;
  long events = 0, rounds = 0, games = 1, wins = 0, countUps = 0;

  for (; events < 400'000; ++events) {
    const Phase before = s.RoundPhase;
    const int gameOversBefore = t.gameOvers;
    bool roundEnded = false;

    if (t.running[Timer::CountUp] && roll(20) != 0) {
      game.Timer2Timer();
      roundEnded = !t.running[Timer::CountUp];
    } else {
      switch (roll(12)) {
        case 0: case 1: case 2: case 3:
          if (!t.enabled[Control::Draw]) break;
          if (before == AwaitDeal) stake = s.PlayerBet;
          if (before == AwaitCollect) {
            const int code = s.HandCode;
            if (code >= 1 && code <= 8) {
              expected += rates[code - 1] * stake;
              ++wins;
            }
          }
          game.DRAWClick();
          dealtOnce = true;
          if (before == AwaitCollect) {
            roundEnded = !t.running[Timer::CountUp];
            countUps += t.running[Timer::CountUp];
          }
          break;
        case 4: case 5: case 6:
          game.ToggleHold(roll(5));
          break;
        case 7:
          if (t.enabled[Control::BetUp]) game.BETUPClick();
          break;
        case 8:
          if (t.enabled[Control::BetDown]) game.BETDOWNClick();
          break;
        case 9:
          if (t.enabled[Control::BetLock]) t.betLock = !t.betLock;
          break;
        case 10:
          if (roll(3) == 0) t.beepOff = !t.beepOff; else t.countOff = !t.countOff;
          break;
        case 11:
          if (roll(40) != 0) break;  // New Game now and then, in any phase
          game.NewGame1Click();
          expected = 50;
          ++games;
          break;
      }
    }
    if (roundEnded) {
      expected -= stake;  // the stake is spent once the next one is taken
      ++rounds;
    }

    ASSERT_EQ(s.PlayerCredit + s.PlayerBet + s.PayoutLeft, expected) << "event " << events;
    ASSERT_GE(s.PlayerBet, 0);
    ASSERT_LE(s.PlayerBet, 10);
    ASSERT_GE(s.PlayerCredit, 0);
    if (dealtOnce) {
      const std::set<int> hand(s.UsedCards.begin(), s.UsedCards.begin() + 5);
      ASSERT_EQ(hand.size(), 5u) << "event " << events;
    }
    ASSERT_EQ(t.gameOvers - gameOversBefore, (roundEnded && s.PlayerBet == 0) ? 1 : 0) << "event " << events;

    const bool over = s.PlayerBet == 0;
    const bool counting = t.running[Timer::CountUp];
    const bool betting = s.RoundPhase == AwaitDeal && !over;
    ASSERT_EQ(t.enabled[Control::Draw], betting || (!counting && s.RoundPhase != AwaitDeal)) << "event " << events;
    ASSERT_EQ(t.enabled[Control::BetUp], betting) << "event " << events;
    ASSERT_EQ(t.enabled[Control::BetDown], betting);
    ASSERT_EQ(t.enabled[Control::BetLock], betting);
    ASSERT_EQ(t.running[Timer::Emblem], s.RoundPhase == AwaitDeal && t.running[Timer::Emblem]);
    if (counting) {
      ASSERT_EQ(s.RoundPhase, AwaitCollect);
    }
  }
  // The run must have gone everywhere it claims to check.
  EXPECT_GT(rounds, 10'000);
  EXPECT_GT(wins, 1000);
  EXPECT_GT(countUps, 100);
  EXPECT_GT(t.gameOvers, 10);
  EXPECT_GT(games, 100);
}

}  // namespace
}  // namespace drawlet::test
