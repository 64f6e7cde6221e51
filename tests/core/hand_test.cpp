// Hand evaluation: every five-card hand of the deck, and the hands at the edges of the rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "hand.h"
#include "support.h"

namespace drawlet::test {
namespace {

int Classify(std::array<int, 5> cards) {
  HandScratch scratch;
  return EvaluateHand(cards, scratch);
}

TEST(HandEvaluation, EveryHandOfTheDeckFallsIntoTheStandardFrequencies) {
  // All 120 orders of five slots, cycled through the hands, so every order is tried
  // thousands of times and every hand in one order other than sorted.
  std::array<int, 5> order{0, 1, 2, 3, 4};
  std::vector<std::array<int, 5>> orders;
  do orders.push_back(order);
  while (std::next_permutation(order.begin(), order.end()));

  std::array<long, kHandCodes> count{};
  long hands = 0, orderMismatches = 0;
  HandScratch scratch;
  std::array<int, 5> h{}, shuffled{};
  for (h[0] = 1; h[0] <= 48; ++h[0])
    for (h[1] = h[0] + 1; h[1] <= 49; ++h[1])
      for (h[2] = h[1] + 1; h[2] <= 50; ++h[2])
        for (h[3] = h[2] + 1; h[3] <= 51; ++h[3])
          for (h[4] = h[3] + 1; h[4] <= 52; ++h[4]) {
            const int code = EvaluateHand(h, scratch);
            ++count[code];
            const auto& o = orders[hands++ % orders.size()];
            for (int i = 0; i < 5; ++i) shuffled[i] = h[o[i]];
            orderMismatches += EvaluateHand(shuffled, scratch) != code;
          }

  EXPECT_EQ(hands, 2598960);
  EXPECT_EQ(orderMismatches, 0);
  const std::array<long, kHandCodes> standard = {
      1302540,  // no hand
      4,        // royal straight flush
      36,       // other straight flushes
      624,      // four of a kind
      3744,     // full house
      5108,     // flush
      10200,    // straight
      54912,    // three of a kind
      123552,   // two pairs
      1098240,  // one pair
  };
  for (int code = 0; code < kHandCodes; ++code) EXPECT_EQ(count[code], standard[code]) << "HandCode " << code;
}

struct EdgeHand {
  const char* why;
  std::array<const char*, 5> cards;
  int code;
};

TEST(HandEvaluation, EdgeHands) {
  const EdgeHand table[] = {
      {"ace-low straight", {"5C", "4D", "3H", "2S", "AC"}, 6},
      {"royal straight flush", {"TD", "JD", "QD", "KD", "AD"}, 1},
      {"ace-high straight, one suit off", {"TD", "JS", "QD", "KD", "AD"}, 6},
      {"straight flush to the king", {"9H", "TH", "JH", "QH", "KH"}, 2},
      {"ace-low straight flush", {"AS", "2S", "3S", "4S", "5S"}, 2},
      {"no wrap-around past the king", {"QC", "KD", "AH", "2S", "3C"}, 0},
      {"wrap-around in one suit is a flush only", {"QC", "KC", "AC", "2C", "3C"}, 5},
      {"full house", {"7C", "7D", "7H", "KS", "KC"}, 4},
      {"four of a kind", {"7C", "7D", "7H", "7S", "KC"}, 3},
      {"two pairs", {"2C", "2D", "9H", "9S", "KC"}, 8},
      {"pair of twos", {"2C", "2D", "9H", "JS", "KC"}, 9},
      {"flush with no run", {"2C", "5C", "9C", "JC", "KC"}, 5},
      {"three of a kind", {"QC", "QD", "QH", "2S", "9C"}, 7},
      {"straight in the middle", {"6C", "7D", "8H", "9S", "TC"}, 6},
      {"four to a straight", {"6C", "7D", "8H", "9S", "JC"}, 0},
      {"run broken by a gap, then a longer run", {"AC", "3D", "4H", "5S", "6C"}, 0},
      {"king high, nothing", {"2C", "5D", "9H", "JS", "KC"}, 0},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.why);
    std::array<int, 5> cards{};
    for (int i = 0; i < 5; ++i) cards[i] = Card(row.cards[i]);
    EXPECT_EQ(Classify(cards), row.code);
  }
}

TEST(HandEvaluation, GameKeepsTheCodeAndTheScratchOfTheLastHand) {
  Fixture f;
  f.cards.Then(Cards({"7C", "7D", "7H", "KS", "KC"}));
  f.game.DRAWClick();
  EXPECT_EQ(f.game.State().HandCode, 4);
  const HandScratch& s = f.game.Scratch();
  EXPECT_EQ(s.RankCount[7], 3);
  EXPECT_EQ(s.RankCount[13], 2);
  EXPECT_EQ(s.PairCount, 1);
  EXPECT_EQ(s.HasThree, 1);
  EXPECT_EQ(s.HasFour, 0);
  EXPECT_EQ(s.SuitTally[0][0], 2);  // two clubs
  EXPECT_EQ(s.SuitTally[0][7], 1);
}

}  // namespace
}  // namespace drawlet::test
