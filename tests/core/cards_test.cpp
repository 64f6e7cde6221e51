// The deck: distinct cards in a round, the deal, the draw, and the fairness of the picks.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "support.h"

namespace drawlet::test {
namespace {

std::set<int> Distinct(const GameState& s, int slots) { return {s.UsedCards.begin(), s.UsedCards.begin() + slots}; }


TEST(Deal, FiveDistinctCardsEmptyDiscardsHoldsClearedEachReported) {
  FakeTable table;
  SeededCardGenerator gen(1);
  Game game(table, gen);
  for (int round = 0; round < 2000; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    GameAccess::State(game).HoldFlags = {1, 0, 1, 1, 0};
    table.log.clear();
    GameAccess::DealHand(game);
    const auto& s = game.State();
    ASSERT_EQ(Distinct(s, 5).size(), 5u);
    for (int i = 0; i < 5; ++i) {
      ASSERT_GE(s.UsedCards[i], 1);
      ASSERT_LE(s.UsedCards[i], 52);
      ASSERT_EQ(s.UsedCards[5 + i], EmptySlot);
      ASSERT_EQ(s.HoldFlags[i], 0);
      ASSERT_EQ(table.card[i], s.UsedCards[i]);
    }
    ASSERT_EQ(table.log, (std::vector<std::string>{"card0", "card1", "card2", "card3", "card4"}));
  }
  EXPECT_EQ(gen.reseeds, 0) << "the deal never re-seeds";
}

TEST(Draw, ReplacesExactlyTheCardsNotHeldWithCardsNotSeenThisRound) {
  FakeTable table;
  SeededCardGenerator gen(2);
  Game game(table, gen);
  for (int round = 0; round < 32 * 200; ++round) {
    GameAccess::DealHand(game);
    const auto dealt = game.State().UsedCards;
    const int mask = round % 32;  // every hold pattern, all held and none held included
    SCOPED_TRACE("round " + std::to_string(round) + ", hold mask " + std::to_string(mask));
    for (int i = 0; i < 5; ++i) GameAccess::State(game).HoldFlags[i] = (mask >> i) & 1;
    table.log.clear();
    const int reseedsBefore = gen.reseeds;
    GameAccess::DrawCards(game);
    const auto& s = game.State();
    ASSERT_EQ(gen.reseeds, reseedsBefore + 1);
    std::vector<std::string> reported;
    int replaced = 0;
    for (int i = 0; i < 5; ++i) {
      if ((mask >> i) & 1) {
        ASSERT_EQ(s.UsedCards[i], dealt[i]);
        ASSERT_EQ(s.UsedCards[5 + i], EmptySlot);
      } else {
        ASSERT_EQ(s.UsedCards[5 + i], dealt[i]);
        ASSERT_EQ(table.card[i], s.UsedCards[i]);
        reported.push_back("card" + std::to_string(i));
        ++replaced;
      }
    }
    ASSERT_EQ(table.log, reported);
    // No card of the round repeats: hand, discards and the cards drawn for them.
    std::set<int> round;
    int cards = 0;
    for (int slot : s.UsedCards) {
      if (slot == EmptySlot) continue;
      round.insert(slot);
      ++cards;
    }
    ASSERT_EQ(cards, 5 + replaced);
    ASSERT_EQ(round.size(), static_cast<std::size_t>(cards));
  }
}

TEST(Deck, EveryCodeIsDealtAndDrawn) {
  FakeTable table;
  SeededCardGenerator gen(3);
  Game game(table, gen);
  std::set<int> dealt, drawn;
  for (int round = 0; round < 2000 && (dealt.size() < 52 || drawn.size() < 52); ++round) {
    GameAccess::DealHand(game);
    dealt.insert(game.State().UsedCards.begin(), game.State().UsedCards.begin() + 5);
    GameAccess::DrawCards(game);
    drawn.insert(game.State().UsedCards.begin(), game.State().UsedCards.begin() + 5);
  }
  EXPECT_EQ(dealt.size(), 52u);
  EXPECT_EQ(drawn.size(), 52u);
  EXPECT_EQ(*dealt.rbegin(), 52);
  EXPECT_EQ(*drawn.rbegin(), 52);
}

// A generator that, one time in a hundred, turns a pick of the king of spades into the ace of
// clubs: the kind of 1% fault the fairness check below must see.
class OnePercentBiased : public CardGenerator {
 public:
  explicit OnePercentBiased(std::uint32_t seed) : inner_(seed), coin_(seed + 1) {}
  int Next(int n) override {
    const int v = inner_.Next(n);
    return (v == 51 && std::uniform_int_distribution<int>(0, 99)(coin_) == 0) ? 0 : v;
  }
  void Reseed() override {}

 private:
  SeededCardGenerator inner_;
  std::mt19937 coin_;
};

// Pearson's chi-square of the card frequencies at each hand position over `deals` deals,
// and in [5] of all positions together.
std::array<double, 6> ChiSquare(CardGenerator& gen, int deals) {
  struct Quiet : FakeTable {
    void PlaceCard(int, CardCode) override {}
  } table;
  Game game(table, gen);
  std::vector<std::array<long, 53>> seen(6);
  for (int d = 0; d < deals; ++d) {
    GameAccess::DealHand(game);
    for (int i = 0; i < 5; ++i) {
      ++seen[i][game.State().UsedCards[i]];
      ++seen[5][game.State().UsedCards[i]];
    }
  }
  std::array<double, 6> chi{};
  for (int i = 0; i < 6; ++i) {
    const double expected = static_cast<double>(deals) * (i == 5 ? 5 : 1) / 52;
    for (int c = 1; c <= 52; ++c) chi[i] += std::pow(seen[i][c] - expected, 2) / expected;
  }
  return chi;
}

TEST(Deck, EachPositionIsUniformAndAOnePercentBiasWouldShow) {
  // 51 degrees of freedom: 88.0 is the 99.9% point. Moving 1% of one card's share to
  // another adds about 77 to the pooled statistic's mean of 51 over 4 million deals.
  constexpr int kDeals = 4'000'000;
  constexpr double kCritical = 88.0;
  SeededCardGenerator fair(4);
  const auto chi = ChiSquare(fair, kDeals);
  for (int i = 0; i < 6; ++i) EXPECT_LT(chi[i], kCritical) << (i < 5 ? "position " : "pooled ") << i;
  OnePercentBiased biased(4);
  EXPECT_GT(ChiSquare(biased, kDeals)[5], kCritical);
}

}  // namespace
}  // namespace drawlet::test
