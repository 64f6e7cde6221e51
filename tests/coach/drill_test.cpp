// The drill: its own generator, deterministic from its seed; more hands of the kinds the
// player gets wrong and of close calls; its figures against a replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

#include "drill.h"
#include "support.h"

namespace drawlet::test {
namespace {

using coach::Drill;

// A player who knows the best hold except for the hands `wrong` picks, where he throws all away.
template <typename Wrong>
std::vector<coach::DrillHand> Play(Drill& drill, int hands, Wrong wrong, std::vector<std::uint8_t>* held = nullptr) {
  std::vector<coach::DrillHand> dealt;
  for (int i = 0; i < hands; ++i) {
    const coach::DrillHand& h = drill.Deal();
    dealt.push_back(h);
    const std::uint8_t hold = wrong(h) ? h.holds[31].mask : h.holds[0].mask;
    if (held) held->push_back(hold);
    drill.Submit(hold);
  }
  return dealt;
}

bool Close(const coach::DrillHand& h) { return h.gap <= coach::ExactCredits{coach::kUnitsPerCredit / 50}; }

TEST(Drill, TheSameSeedDealsTheSameHandsAndAnotherSeedOthers) {
  auto sometimesWrong = [](const coach::DrillHand& h) { return h.cards[0] % 3 == 0; };
  Drill a(42, GameTable()), b(42, GameTable()), c(43, GameTable());
  const auto ha = Play(a, 40, sometimesWrong), hb = Play(b, 40, sometimesWrong), hc = Play(c, 40, sometimesWrong);
  int different = 0;
  for (std::size_t i = 0; i < ha.size(); ++i) {
    EXPECT_EQ(ha[i].cards, hb[i].cards) << i;
    different += ha[i].cards != hc[i].cards;
  }
  EXPECT_EQ(a.Stats(), b.Stats());
  EXPECT_GT(different, 35);
  for (const auto& h : ha) {  // five distinct cards, analysed
    std::array<bool, 53> seen{};
    for (CardCode card : h.cards) {
      ASSERT_TRUE(card >= 1 && card <= 52);
      EXPECT_FALSE(seen[static_cast<std::size_t>(card)]);
      seen[static_cast<std::size_t>(card)] = true;
    }
    const auto holds = Holds(h.cards);
    for (std::size_t i = 0; i < holds.size(); ++i) {
      EXPECT_EQ(h.holds[i].mask, holds[i].mask);
      EXPECT_EQ(h.holds[i].payoutSum, holds[i].payoutSum);
    }
  }
}

// Accuracy and credits lost equal what the engine says of the hands and holds played.
TEST(Drill, FiguresEqualAReplayOfTheDecisions) {
  Drill drill(7, GameTable(), 3);
  std::vector<std::uint8_t> held;
  const auto hands = Play(drill, 60, [](const coach::DrillHand& h) { return h.cards[1] % 2 == 0; }, &held);
  coach::DrillStats replay;
  for (std::size_t i = 0; i < hands.size(); ++i) {
    const auto holds = Holds(hands[i].cards);
    const auto& chosen = holds[static_cast<std::size_t>(coach::RowOf(holds, held[i]))];
    ++replay.decisions;
    replay.best += odds::SameValue(chosen, holds[0]);
    replay.lost += coach::Cost(holds[0], chosen, 3);
  }
  EXPECT_EQ(drill.Stats(), replay);
  EXPECT_GT(replay.best, 0);
  EXPECT_LT(replay.best, replay.decisions);
  EXPECT_DOUBLE_EQ(drill.Stats().Accuracy(), 100.0 * replay.best / 60);
  EXPECT_DOUBLE_EQ(drill.Stats().LostPer100(), 100.0 * replay.lost.Value() / 60);
  // A hand is submitted once; a second Submit counts nothing.
  drill.Submit(0);
  EXPECT_EQ(drill.Stats().decisions, 60);
  drill.Reset();
  EXPECT_EQ(drill.Stats(), coach::DrillStats{});
}

// The share of one kind among the hands dealt, in a drill where the player gets that kind wrong
// and in one where he gets everything right; and the share of close calls against plain deals.
TEST(Drill, DealsMoreOfTheKindsGotWrongAndOfCloseCalls) {
  constexpr int kHands = 300;
  Drill right(11, GameTable());
  const auto rightHands = Play(right, kHands, [](const coach::DrillHand&) { return false; });
  // The most frequent kind when all is right: the one the other player gets wrong.
  std::map<int, int> tally;
  for (const auto& h : rightHands) ++tally[h.kind];
  const int kind = std::max_element(tally.begin(), tally.end(), [](auto& x, auto& y) { return x.second < y.second; })->first;
  Drill wrong(11, GameTable());
  const auto wrongHands = Play(wrong, kHands, [kind](const coach::DrillHand& h) { return h.kind == kind; });
  auto share = [kind](const std::vector<coach::DrillHand>& hs) {
    double n = 0;
    for (const auto& h : hs) n += h.kind == kind;
    return n / static_cast<double>(hs.size());
  };
  EXPECT_GT(share(wrongHands), 1.4 * share(rightHands)) << share(rightHands);

  // Plain deals: five cards at random, every hand as likely.
  std::mt19937_64 engine(11);
  int plainClose = 0;
  for (int i = 0; i < kHands; ++i) {
    std::array<CardCode, 52> deck{};
    std::iota(deck.begin(), deck.end(), 1);
    std::shuffle(deck.begin(), deck.end(), engine);
    coach::DrillHand h;
    std::copy_n(deck.begin(), 5, h.cards.begin());
    h.holds = Holds(h.cards);
    h.gap = coach::Cost(h.holds[0], h.holds[1], 1);
    plainClose += Close(h);
  }
  int drillClose = 0;
  for (const auto& h : rightHands) drillClose += Close(h);
  EXPECT_GT(drillClose, 1.5 * plainClose) << plainClose;
}

TEST(Drill, WeightsRiseWithWrongAnswersAndCloseness) {
  Drill drill(1, GameTable());
  coach::DrillHand far;
  far.kind = 5;
  far.gap = coach::ExactCredits{coach::kUnitsPerCredit};
  coach::DrillHand close = far;
  close.gap = coach::ExactCredits{coach::kUnitsPerCredit / 100};
  EXPECT_DOUBLE_EQ(drill.Weight(far), 1.0);
  EXPECT_DOUBLE_EQ(drill.Weight(close), 3.0);
  // Drive kind 5 wrong through the drill's own Submit, with a custom kind that names every hand 5.
  drill.SetKind([](std::span<const CardCode, kHandSize>, const std::array<odds::HoldValue, 32>&) { return 5; });
  for (int i = 0; i < 8; ++i) {
    const auto& h = drill.Deal();
    drill.Submit(h.holds[31].mask == h.holds[0].mask ? h.holds[30].mask : h.holds[31].mask);
  }
  EXPECT_DOUBLE_EQ(drill.Weight(far), 1.0 + 3.0 * 8 / 10);
  EXPECT_LE(drill.Weight(close), Drill::kMaxWeight);
}

}  // namespace
}  // namespace drawlet::test
