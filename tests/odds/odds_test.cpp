// The odds engine against the game's own evaluation, published returns, and plain enumeration.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <unordered_map>
#include <random>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "categories.h"
#include "enumerate_hand.h"
#include "hand.h"
#include "odds.h"
#include "odds_detail.h"

namespace drawlet::odds {
namespace {

// Walks all 2,598,960 five-card hands, and the engine's category must map to the game's hand code.
// The game has a single pair code, so a pair is then checked to be JacksOrBetter exactly when the
// paired rank is the ace (rank 1) or 11 and up.
TEST(Classify, AgreesWithTheGameOnEveryHand) {
  HandScratch scratch;
  std::array<int, 5> h{};
  int mismatches = 0;
  for (h[0] = 1; h[0] <= 48; ++h[0])
    for (h[1] = h[0] + 1; h[1] <= 49; ++h[1])
      for (h[2] = h[1] + 1; h[2] <= 50; ++h[2])
        for (h[3] = h[2] + 1; h[3] <= 51; ++h[3])
          for (h[4] = h[3] + 1; h[4] <= 52; ++h[4]) {
            const Category c = Classify(h);
            bool ok = HandCodeOf(c) == EvaluateHand(h, scratch);
            if (ok && (c == JacksOrBetter || c == LowPair)) {
              // The paired rank decides: jack, queen, king or ace.
              int paired = 0;
              for (int i = 0; i < 5; ++i)
                for (int j = i + 1; j < 5; ++j)
                  if (RankOf(h[i]) == RankOf(h[j])) paired = RankOf(h[i]);
              ok = (c == JacksOrBetter) == (paired == 1 || paired >= 11);
            }
            // Only the first five failures are printed, but every one is still counted.
            if (!ok && ++mismatches <= 5) {
              ADD_FAILURE() << CardText(h[0]) << ' ' << CardText(h[1]) << ' ' << CardText(h[2]) << ' '
                            << CardText(h[3]) << ' ' << CardText(h[4]) << ": " << CategoryName(c);
            }
          }
  EXPECT_EQ(mismatches, 0);
}

// With nothing held, the completion counts are the frequencies of all dealt hands in the engine's
// eleven categories. The two pair rows, 337,920 + 760,320, add up to the game's 1,098,240 one-pair
// hands.
TEST(CompletionCounts, OfNothingAreTheDeckHandCounts) {
  const detail::Counts n = detail::CompletionCounts(nullptr, 0);
  const std::array<int, kCategories> expected = {4,      36,     624,    3744,   5108,   10200,
                                                 54912,  123552, 337920, 760320, 1302540};
  for (int c = 0; c < kCategories; ++c) EXPECT_EQ(n[c], expected[c]) << CategoryName(Category(c));
}

// For each of the 270,725 four-card sets, in 0-based codes, the 48 possible fifth cards are
// classified one by one and tallied, and CompletionCounts must give the same tally.
TEST(CompletionCounts, OfEveryFourCardsMatchTheirFortyEightFifthCards) {
  int x[5];
  int bad = 0;
  for (x[3] = 3; x[3] < 52; ++x[3])
    for (x[2] = 2; x[2] < x[3]; ++x[2])
      for (x[1] = 1; x[1] < x[2]; ++x[1])
        for (x[0] = 0; x[0] < x[1]; ++x[0]) {
          // Sized to the engine's lane count so that the two arrays can be compared whole.
          std::array<int, detail::kLanes> brute{};
          for (int c = 0; c < 52; ++c) {
            if (c == x[0] || c == x[1] || c == x[2] || c == x[3]) continue;
            // Classify takes 1-based codes, hence the + 1.
            const std::array<CardCode, 5> h = {x[0] + 1, x[1] + 1, x[2] + 1, x[3] + 1, c + 1};
            ++brute[Classify(h)];
          }
          if (brute != detail::CompletionCounts(x, 4) && ++bad <= 3) {
            ADD_FAILURE() << "four cards " << x[0] << ' ' << x[1] << ' ' << x[2] << ' ' << x[3];
          }
        }
  EXPECT_EQ(bad, 0);
}

// The precomputed tables must give the same completion counts as direct computation for every
// ascending set of two, three and four 0-based cards: 1,326, 22,100 and 270,725 sets.
TEST(Tables, HoldTheCompletionCountsOfEverySetOfTwoToFourCards) {
  const Tables& tables = SharedTables();
  int bad = 0;
  auto check = [&](const int* x, int k) {
    if (detail::TableCounts(tables, x, k) != detail::CompletionCounts(x, k) && ++bad <= 3) {
      ADD_FAILURE() << k << " cards from " << x[0] << ", " << x[1];
    }
  };
  int x[4];
  // Each pair is checked, then extended by every higher third card, and each triple by every
  // higher fourth.
  for (x[1] = 1; x[1] < 52; ++x[1])
    for (x[0] = 0; x[0] < x[1]; ++x[0]) {
      check(x, 2);
      for (x[2] = x[1] + 1; x[2] < 52; ++x[2]) {
        check(x, 3);
        for (x[3] = x[2] + 1; x[3] < 52; ++x[3]) check(x, 4);
      }
    }
  EXPECT_EQ(bad, 0);
}

// There are 134,459 deal classes, each carrying the number of deals it stands for. The weights
// must total 2,598,960 and must match a recount of every deal by its key.
TEST(DealClasses, CoverEveryDealOnceUpToSuitRelabelling) {
  const auto classes = detail::DealClasses();
  ASSERT_EQ(classes.size(), 134459u);
  // A deal's canonical form: its four suits' rank sets, sorted.
  auto key = [](const std::array<int, 5>& cards) {
    std::array<unsigned, 4> suits{};
    for (const int c : cards) suits[c / 13] |= 1u << (c % 13);
    std::sort(suits.begin(), suits.end());
    // Each rank set fits in 13 bits, so the four sorted sets pack into 52 bits with no overlap.
    return (std::uint64_t{suits[0]} << 39) | (std::uint64_t{suits[1]} << 26) | (std::uint64_t{suits[2]} << 13) | suits[3];
  };
  std::unordered_map<std::uint64_t, int> weights;
  std::int64_t total = 0;
  for (const auto& d : classes) {
    const std::array<int, 5> cards = {d.cards[0], d.cards[1], d.cards[2], d.cards[3], d.cards[4]};
    // emplace fails on a key already present, which would mean two classes for the same deal
    // shape.
    EXPECT_TRUE(weights.emplace(key(cards), d.weight).second) << "a class listed twice";
    total += d.weight;
  }
  EXPECT_EQ(total, 2598960);
  std::unordered_map<std::uint64_t, int> seen;
  std::array<int, 5> h{};
  for (h[0] = 0; h[0] < 48; ++h[0])
    for (h[1] = h[0] + 1; h[1] < 49; ++h[1])
      for (h[2] = h[1] + 1; h[2] < 50; ++h[2])
        for (h[3] = h[2] + 1; h[3] < 51; ++h[3])
          for (h[4] = h[3] + 1; h[4] < 52; ++h[4]) ++seen[key(h)];
  // Equal maps mean the same keys with the same counts: no class missing, none extra, every weight
  // right.
  EXPECT_EQ(seen, weights);
}

// Declared here so the tests above its definition can use it.
std::array<CardCode, 5> Cards(std::initializer_list<const char*> texts);

// --- Whole tables --------------------------------------------------------------------

struct ReturnCase {
  const char* table;
  const char* exact;
};
class TableReturns : public testing::TestWithParam<ReturnCase> {};

// The preset's return must equal the listed fraction exactly. Its category shares must add up to
// one, and when paid out they must give the return again.
TEST_P(TableReturns, AreExactAndConsistent) {
  const PayTable table = *Preset(GetParam().table);
  const TableReturn r = AnalyseTable(table);
  EXPECT_EQ(DecimalText(r.numerator) + "/" + DecimalText(r.denominator), GetParam().exact);
  // The category probabilities add up, and paid out they give the return again.
  Uint128 sum = 0, paid = 0;
  for (int c = 0; c < kCategories; ++c) {
    sum += r.categoryNumerators[c];
    paid += r.categoryNumerators[c] * static_cast<Uint128>(table.pays[c]);
  }
  EXPECT_EQ(sum, r.categoryDenominator);
  // Cross-multiplied so the check stays in whole numbers: paid / categoryDenominator = numerator /
  // denominator.
  EXPECT_EQ(paid * r.denominator, r.numerator * r.categoryDenominator);
}

// The jacks-9-6 fraction is about 0.99544 and the jacks-8-5 one about 0.97298.
INSTANTIATE_TEST_SUITE_P(
    Presets, TableReturns,
    testing::Values(ReturnCase{"jacks-9-6", "1653526326983/1661102543100"},
                    ReturnCase{"jacks-8-5", "1616226757427/1661102543100"},
                    ReturnCase{"drawlet", "6862418111/1755922350"}),
    [](const auto& info) {
      // Test names may not contain '-', so it becomes '_'.
      std::string n = info.param.table;
      std::replace(n.begin(), n.end(), '-', '_');
      return n;
    });

// A table that pays the same for everything makes every hold equal: the tie rule keeps all five
// cards, so the final hands are the dealt ones.
TEST(TableReturns, OfAFlatTableKeepEveryDeal) {
  // Eleven equal payouts of 3 make every hold worth 3, so the return is 3/1.
  const TableReturn r = AnalyseTable(*ParsePayTable("3,3,3,3,3,3,3,3,3,3,3", nullptr));
  EXPECT_EQ(DecimalText(r.numerator) + "/" + DecimalText(r.denominator), "3/1");
  const detail::Counts dealt = detail::CompletionCounts(nullptr, 0);
  for (int c = 0; c < kCategories; ++c) {
    // The cross-multiplied form of categoryNumerator / categoryDenominator = dealt count /
    // 2,598,960.
    EXPECT_EQ(r.categoryNumerators[c] * 2598960, dealt[c] * r.categoryDenominator) << CategoryName(Category(c));
  }
}

// The whole table again, one class at a time through the one-hand analysis: the same best
// holds (ties included) and so the same return and final-hand counts.
class EveryDealClass : public testing::TestWithParam<const char*> {};

// Rebuilds the table's return from the best hold of each class. Each hold's sums are over its own
// number of draws, so they are scaled to the lcm of the draw counts in kDraws and then by the
// class weight. That gives one common denominator, 2,598,960 × lcm.
TEST_P(EveryDealClass, AgreesWithTheBestHoldOfTheHand) {
  const PayTable table = *ParsePayTable(GetParam(), nullptr);
  const TableReturn r = AnalyseTable(table, SharedTables());
  std::uint64_t lcm = 1;
  for (const std::uint64_t draws : kDraws) lcm = std::lcm(lcm, draws);
  Uint128 value = 0;
  std::array<Uint128, kCategories> cats{};
  for (const auto& d : detail::DealClasses()) {
    const std::array<CardCode, 5> hand = {d.cards[0] + 1, d.cards[1] + 1, d.cards[2] + 1, d.cards[3] + 1, d.cards[4] + 1};
    const HoldValue best = AnalyseHand(hand, table, &SharedTables())[0];
    // For example, a best hold that draws nothing has 1 draw and is scaled by the whole lcm.
    const Uint128 scale = Uint128{lcm / best.draws} * d.weight;
    value += static_cast<Uint128>(best.payoutSum) * scale;
    for (int c = 0; c < kCategories; ++c) cats[c] += best.counts[c] * scale;
  }
  const Uint128 denominator = Uint128{2598960} * lcm;
  EXPECT_EQ(value * r.denominator, r.numerator * denominator);
  for (int c = 0; c < kCategories; ++c) {
    EXPECT_EQ(cats[c] * r.categoryDenominator, r.categoryNumerators[c] * denominator) << CategoryName(Category(c));
  }
}

// A deal as its class: the four suits' rank sets, sorted (what renaming the suits keeps).
std::uint64_t ClassKey(const std::array<CardCode, 5>& hand) {
  // Same packing as the key in the deal-class test, but from 1-based codes; RankOf gives 1 for the
  // ace, hence the − 1.
  std::array<unsigned, 4> suits{};
  for (const CardCode c : hand) suits[SuitOf(c)] |= 1u << (RankOf(c) - 1);
  std::sort(suits.begin(), suits.end());
  return (std::uint64_t{suits[0]} << 39) | (std::uint64_t{suits[1]} << 26) | (std::uint64_t{suits[2]} << 13) | suits[3];
}

// Compares how two holds end. It leaves out the mask, which depends on where the cards sit, and
// the draw total, which follows from the number drawn.
void ExpectEndsAlike(const HoldValue& got, const HoldValue& want) {
  EXPECT_EQ(got.drawn, want.drawn);
  EXPECT_EQ(got.payoutSum, want.payoutSum);
  EXPECT_EQ(got.counts, want.counts);
}

// The whole table plays each class of deals once, weighted by the deals it stands for. That is
// the sum of the first rows over all 2,598,960 deals exactly when every deal's first row ends
// like its class's, whatever the suits are called and whatever order the cards come in: here
// on real deals, shuffled and with their suits renamed at random.
TEST_P(EveryDealClass, StandsForItsDealsInAnyOrderAndAnySuits) {
  const PayTable table = *ParsePayTable(GetParam(), nullptr);
  // One representative hand per class, found by its key.
  std::unordered_map<std::uint64_t, std::array<CardCode, 5>> classes;
  for (const auto& d : detail::DealClasses()) {
    const std::array<CardCode, 5> hand = {d.cards[0] + 1, d.cards[1] + 1, d.cards[2] + 1, d.cards[3] + 1, d.cards[4] + 1};
    classes.emplace(ClassKey(hand), hand);
  }
  std::mt19937 random(20261217);
  std::vector<CardCode> deck(52);
  std::array<int, 4> suits = {0, 1, 2, 3};
  int differ = 0;
  // Up to 20,000 random deals, stopping early after five that differ so a failing engine does not
  // flood the output.
  for (int n = 0; n < 20000 && differ < 5; ++n) {
    std::iota(deck.begin(), deck.end(), 1);
    std::shuffle(deck.begin(), deck.end(), random);
    // A random renaming of the four suits for this deal.
    std::shuffle(suits.begin(), suits.end(), random);
    const std::array<CardCode, 5> deal = {deck[0], deck[1], deck[2], deck[3], deck[4]};
    std::array<CardCode, 5> renamed;
    for (int i = 0; i < 5; ++i) renamed[i] = MakeCard(suits[SuitOf(deal[i])], RankOf(deal[i]));
    // The class's representative gives the expected ending; at() throws if the deal's key has no
    // class.
    const HoldValue want = AnalyseHand(classes.at(ClassKey(deal)), table, &SharedTables())[0];
    for (const auto& hand : {deal, renamed}) {
      const HoldValue got = AnalyseHand(hand, table, &SharedTables())[0];
      if (got.counts != want.counts || got.drawn != want.drawn || got.payoutSum != want.payoutSum) {
        ++differ;
        ADD_FAILURE() << CardText(hand[0]) << ' ' << CardText(hand[1]) << ' ' << CardText(hand[2]) << ' '
                      << CardText(hand[3]) << ' ' << CardText(hand[4]) << " ends unlike its class";
      }
    }
  }
}

// Ours, the two published ones, and one where only flushes and better pay (so many holds draw
// to nothing alike).
INSTANTIATE_TEST_SUITE_P(Tables, EveryDealClass, testing::Values("drawlet", "jacks-9-6", "jacks-8-5", "9,5,4,0,1,0,0,0,0,0,0"),
                         [](const auto& info) {
                           // The fourth table is given by its payout list, whose commas cannot go
                           // into a test name.
                           std::string n = info.index == 3 ? "flushes_only" : info.param;
                           std::replace(n.begin(), n.end(), '-', '_');
                           return n;
                         });

// In ours, holding 3D 4C 5D with the ace and with the seven is worth the same (a straight pays
// the same either way), but only the ace's draws can end in a pair of jacks or better: that
// hold comes first however the cards are ordered or the suits named.
TEST(OneHand, TiedHoldsGoToTheBetterFinalHandsInAnyOrderAndAnySuits) {
  // Either hold completes to a straight with four cards (a 2 for the ace-low run, a 6 for the
  // seven-high one), but only the ace can also pair. The expected best hold draws one card.
  const PayTable table = *Preset("drawlet");
  std::array<CardCode, 5> hand = Cards({"7C", "3D", "4C", "AH", "5D"});
  const HoldValue want = AnalyseHand(hand, table)[0];
  EXPECT_EQ(want.drawn, 1);
  // Sorted so next_permutation walks all 120 orders, and inside them all 24 suit renamings, 2,880
  // hands in all. The inner loop leaves suits sorted again when it ends, ready for the next order.
  std::sort(hand.begin(), hand.end());
  std::array<int, 4> suits = {0, 1, 2, 3};
  do {
    do {
      std::array<CardCode, 5> renamed;
      for (int i = 0; i < 5; ++i) renamed[i] = MakeCard(suits[SuitOf(hand[i])], RankOf(hand[i]));
      const HoldValue got = AnalyseHand(renamed, table, &SharedTables())[0];
      SCOPED_TRACE(CardText(renamed[0]) + ' ' + CardText(renamed[1]) + ' ' + CardText(renamed[2]) + ' ' +
                   CardText(renamed[3]) + ' ' + CardText(renamed[4]));
      ExpectEndsAlike(got, want);
      // The kept cards are the ace, three, four and five.
      int kept = 0;
      // The kept ranks sum to 1 + 3 + 4 + 5 = 13 for the ace hold but to 3 + 4 + 5 + 7 = 19 for
      // the seven hold.
      for (int i = 0; i < 5; ++i) kept += (got.mask >> i & 1u) ? RankOf(renamed[i]) : 0;
      EXPECT_EQ(kept, 1 + 3 + 4 + 5);
    } while (std::next_permutation(suits.begin(), suits.end()));
  } while (std::next_permutation(hand.begin(), hand.end()));
}

// A tolerance of 6e-7 allows for the six-place rounding, and low pairs and nothing are compared as
// one sum.
TEST(TableReturns, JacksNineSixFinalHandsAreThePublishedOnes) {
  const TableReturn r = AnalyseTable(*Preset("jacks-9-6"));
  // Probabilities under best play as published to six places; the two lowest rows together.
  const std::pair<Category, double> published[] = {
      {RoyalFlush, 0.000025},   {StraightFlush, 0.000109}, {FourOfAKind, 0.002363}, {FullHouse, 0.011512},
      {Flush, 0.011015},        {Straight, 0.011229},      {ThreeOfAKind, 0.074449}, {TwoPairs, 0.129279},
      {JacksOrBetter, 0.214585},
  };
  for (const auto& [c, p] : published) EXPECT_NEAR(r.CategoryProbability(c), p, 6e-7) << CategoryName(c);
  EXPECT_NEAR(r.CategoryProbability(LowPair) + r.CategoryProbability(Nothing), 0.545435, 6e-7);
}

// The counters are atomic so the check holds if the callback runs on several threads, and last is
// only ever raised to a larger p.
TEST(TableReturns, ReportProgressUpToOne) {
  std::atomic<int> calls{0};
  std::atomic<double> last{0};
  AnalyseTable(*Preset("jacks-9-6"), SharedTables(), 2, [&](double p) {
    ++calls;
    double seen = last.load();
    // On failure compare_exchange_weak reloads seen, so the loop ends once p is no longer larger
    // or the store succeeds.
    while (p > seen && !last.compare_exchange_weak(seen, p)) {
    }
  });
  EXPECT_GT(calls.load(), 1);
  EXPECT_DOUBLE_EQ(last.load(), 1.0);
  // Passing SharedTables() built the tables, so they report ready afterwards.
  EXPECT_TRUE(SharedTablesReady());
}

// --- One hand ------------------------------------------------------------------------

struct Deal {
  std::string name;
  std::array<CardCode, 5> cards;
};

// Lets gtest print a deal as its name followed by its cards.
void PrintTo(const Deal& deal, std::ostream* os) {
  *os << deal.name << ':';
  for (const CardCode c : deal.cards) *os << ' ' << CardText(c);
}

std::array<CardCode, 5> Cards(std::initializer_list<const char*> texts) {
  std::array<CardCode, 5> h{};
  int i = 0;
  for (const char* t : texts) h[i++] = *ParseCard(t);
  return h;
}

// Five hand shapes chosen for their holds, then five random deals drawn from a fixed seed, so the
// deals repeat from run to run.
std::vector<Deal> Deals() {
  std::vector<Deal> deals = {
      {"dealt_royal", Cards({"10H", "JH", "QH", "KH", "AH"})},
      {"four_to_a_royal_with_a_pair", Cards({"AS", "KS", "QS", "JS", "AD"})},
      {"low_pair_with_three_to_a_straight_flush", Cards({"5H", "5C", "6H", "7H", "KD"})},
      {"nothing_at_all", Cards({"2C", "5D", "8H", "10S", "QC"})},
      {"two_equal_pairs_of_holds", Cards({"2C", "2D", "7H", "9S", "KH"})},
  };
  std::mt19937 random(20261216);
  for (int n = 0; n < 5; ++n) {
    std::vector<CardCode> deck(52);
    std::iota(deck.begin(), deck.end(), 1);
    std::shuffle(deck.begin(), deck.end(), random);
    deals.push_back({"random_" + std::to_string(n), {deck[0], deck[1], deck[2], deck[3], deck[4]}});
  }
  return deals;
}

class OneHand : public testing::TestWithParam<Deal> {};

// Compares position by position, so the order of the holds must match as well as their values.
void ExpectSame(const std::array<HoldValue, 32>& got, const std::array<HoldValue, 32>& want) {
  for (int i = 0; i < 32; ++i) {
    SCOPED_TRACE("hold " + std::to_string(i) + " of the order");
    EXPECT_EQ(got[i].mask, want[i].mask);
    EXPECT_EQ(got[i].drawn, want[i].drawn);
    EXPECT_EQ(got[i].draws, want[i].draws);
    EXPECT_EQ(got[i].counts, want[i].counts);
    EXPECT_EQ(got[i].payoutSum, want[i].payoutSum);
  }
}

// The engine working from scratch and the engine using the precomputed tables must both equal
// brute force, hold for hold and in the same order.
TEST_P(OneHand, EveryHoldEqualsPlainEnumeration) {
  const PayTable table = *Preset("drawlet");
  const auto plain = test::EnumerateHand(GetParam().cards, table);
  {
    SCOPED_TRACE("from nothing");
    ExpectSame(AnalyseHand(GetParam().cards, table), plain);
  }
  {
    SCOPED_TRACE("with tables");
    ExpectSame(AnalyseHand(GetParam().cards, table, &SharedTables()), plain);
  }
}

// For every preset, each of the 32 masks must appear once, each hold's counts must add up to its
// draws, and neighbours must follow the order rule.
TEST_P(OneHand, HoldsComeBestFirstTiesByMoreKeptThenBetterHandsThenLowerMask) {
  for (const auto name : PresetNames()) {
    SCOPED_TRACE(std::string(name));
    const auto holds = AnalyseHand(GetParam().cards, *Preset(name), &SharedTables());
    std::uint32_t seen = 0;
    for (int i = 0; i < 32; ++i) {
      // Records which masks have appeared; 0xFFFFFFFF at the end means all 32.
      seen |= 1u << holds[i].mask;
      std::uint64_t draws = 0;
      for (auto c : holds[i].counts) draws += c;
      EXPECT_EQ(draws, holds[i].draws);
      if (i == 0) continue;
      const HoldValue& a = holds[i - 1];
      const HoldValue& b = holds[i];
      EXPECT_FALSE(BetterValue(b, a)) << "hold " << i;
      if (SameValue(a, b)) {
        // True when b's counts are lexicographically smaller, so that a has more draws in the
        // earliest category.
        const bool betterHands = std::lexicographical_compare(b.counts.begin(), b.counts.end(), a.counts.begin(), a.counts.end());
        EXPECT_TRUE(a.drawn < b.drawn || (a.drawn == b.drawn && (betterHands || (a.counts == b.counts && a.mask < b.mask))))
            << "hold " << i;
      }
    }
    EXPECT_EQ(seen, 0xFFFFFFFFu);
  }
}

INSTANTIATE_TEST_SUITE_P(Deals, OneHand, testing::ValuesIn(Deals()), [](const auto& info) { return info.param.name; });

TEST(OneHand, BestHoldsOfKnownShapes) {
  // Bit i of a mask keeps card i, so 0b01111 keeps the four spades and throws the ace of diamonds.
  const PayTable jacks = *Preset("jacks-9-6");
  // Four to a royal beats the pair of aces; a dealt royal is kept whole.
  EXPECT_EQ(AnalyseHand(Cards({"AS", "KS", "QS", "JS", "AD"}), jacks)[0].mask, 0b01111);
  const auto royal = AnalyseHand(Cards({"10H", "JH", "QH", "KH", "AH"}), *Preset("drawlet"));
  EXPECT_EQ(royal[0].mask, 0b11111);
  // Keeping all five has one draw, so the payout sum is just the royal's 5000.
  EXPECT_EQ(royal[0].payoutSum, 5000);
  // The two single deuces of a pair are worth the same: the lower mask comes first.
  const auto pair = AnalyseHand(Cards({"2C", "2D", "7H", "9S", "KH"}), jacks);
  // The position of a mask among the sorted holds.
  const auto at = [&](int mask) {
    return std::find_if(pair.begin(), pair.end(), [&](const HoldValue& h) { return h.mask == mask; }) - pair.begin();
  };
  EXPECT_TRUE(SameValue(pair[at(0b00001)], pair[at(0b00010)]));
  EXPECT_LT(at(0b00001), at(0b00010));
}

// A repeated code, a 0 and a 53 are each refused, with and without the tables.
TEST(OneHand, RefusesCardsThatAreNotFiveDistinctCodes) {
  const PayTable table = *Preset("drawlet");
  for (const auto& bad : {std::array<CardCode, 5>{1, 2, 3, 4, 4}, std::array<CardCode, 5>{0, 2, 3, 4, 5},
                          std::array<CardCode, 5>{1, 2, 3, 4, 53}}) {
    EXPECT_THROW(AnalyseHand(bad, table), std::invalid_argument);
    EXPECT_THROW(AnalyseHand(bad, table, &SharedTables()), std::invalid_argument);
  }
}

// --- Parsing -------------------------------------------------------------------------

TEST(ParseCard, ReadsRanksAndSuitsInAnyCase) {
  // MakeCard takes suit then rank: clubs 0, diamonds 1, hearts 2, spades 3. The ace is rank 1, and
  // the ten reads as 10 or T.
  EXPECT_EQ(ParseCard("AS"), MakeCard(3, 1));
  EXPECT_EQ(ParseCard("kh"), MakeCard(2, 13));
  EXPECT_EQ(ParseCard("10D"), MakeCard(1, 10));
  EXPECT_EQ(ParseCard("td"), MakeCard(1, 10));
  EXPECT_EQ(ParseCard("2c"), MakeCard(0, 2));
  EXPECT_EQ(ParseCard("Qs"), MakeCard(3, 12));
  // Every code's text parses back to the same code.
  for (CardCode c = 1; c <= 52; ++c) EXPECT_EQ(ParseCard(CardText(c)), c) << CardText(c);
  // Refused: missing parts, ranks out of range, leading zeros, a letter O in place of a zero, and
  // any space around the card.
  for (const char* bad : {"", "A", "S", "1S", "11H", "0S", "010S", "AX", "ZZ", "AS ", " AS", "100S", "10", "1OS"}) {
    EXPECT_EQ(ParseCard(bad), std::nullopt) << "'" << bad << "'";
  }
}

// Accepts a preset name or eleven comma-separated payouts, with spaces allowed around them. A list
// gets the name custom, and this one equals the jacks-9-6 preset.
TEST(ParsePayTable, TakesPresetsAndElevenPayouts) {
  std::string error;
  const auto drawlet = ParsePayTable("drawlet", &error);
  ASSERT_TRUE(drawlet);
  // Ours pays nothing for the last three categories, jacks or better included.
  const std::array<std::int64_t, kCategories> ours = {5000, 1000, 400, 70, 50, 25, 5, 2, 0, 0, 0};
  EXPECT_EQ(drawlet->pays, ours);
  EXPECT_EQ(ParsePayTable("jacks-8-5", &error)->pays[FullHouse], 8);
  const auto custom = ParsePayTable("800,50,25,9,6,4,3,2,1,0,0", &error);
  ASSERT_TRUE(custom);
  EXPECT_EQ(custom->name, "custom");
  EXPECT_EQ(custom->pays, Preset("jacks-9-6")->pays);
  EXPECT_TRUE(ParsePayTable(" 800, 50,25,9,6,4,3,2,1,0,0 ", &error));
}

// Each message is found as a substring. Payouts are numbered from 1 with their category's name. A
// twenty-digit value is reported as too large or as negative by its sign rather than as
// unreadable. A newline in the input appears escaped, so the message stays on one line.
TEST(ParsePayTable, NamesWhatIsWrong) {
  const std::pair<const char*, const char*> cases[] = {
      {"jacks", "unknown table 'jacks'"},
      {"", "unknown table ''"},
      {"800,50,25,9,6,4,3,2,1,0", "eleven comma-separated payouts, got 10"},
      {"800,50,25,9,6,4,3,2,1,0,0,0", "got 12"},
      {"7", "got 1"},
      {"800,50,25,9,6,4,3,2,-1,0,0", "payout 9 (Jacks or better) is negative"},
      {"800,50,25,9,6,4,3,2,1,0,x", "payout 11 (Nothing) is not a whole number: 'x'"},
      {"800,,25,9,6,4,3,2,1,0,0", "payout 2 (Straight flush) is not a whole number"},
      {"1.5,50,25,9,6,4,3,2,1,0,0", "payout 1 (Royal flush) is not a whole number"},
      {"800,50,25,9,6,4,3,2,1,0,99999999999999999999", "payout 11 (Nothing) is larger than 1000000000"},
      {"1000000001,50,25,9,6,4,3,2,1,0,0", "is larger than"},
      {"800,50,25,9,6,4,3,2,1,0,-99999999999999999999", "payout 11 (Nothing) is negative"},
      {"jacks\n", "unknown table 'jacks\\n'"},
  };
  for (const auto& [text, message] : cases) {
    std::string error;
    EXPECT_FALSE(ParsePayTable(text, &error)) << text;
    EXPECT_NE(error.find(message), std::string::npos) << "'" << text << "' gave: " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

// The bound is the type's: no array turns into payouts but through Checked.
static_assert(!std::is_constructible_v<Payouts, const Payouts::Array&>);
static_assert(!std::is_convertible_v<Payouts::Array, Payouts>);

TEST(Payouts, HoldOnlyPayoutsFromNoughtToTheBound) {
  // kMaxPayout itself is accepted, while one above it and −1 are refused; a default Payouts
  // compares equal to all zeros.
  Payouts::Array pays = {800, 50, 25, 9, 6, 4, 3, 2, 1, 0, kMaxPayout};
  ASSERT_TRUE(Payouts::Checked(pays));
  EXPECT_EQ(*Payouts::Checked(pays), pays);
  pays[10] = kMaxPayout + 1;
  EXPECT_FALSE(Payouts::Checked(pays));
  pays[10] = -1;
  EXPECT_FALSE(Payouts::Checked(pays));
  EXPECT_EQ(Payouts{}, Payouts::Array{});
}

// Rounds the exact fraction, not a double. 22230999773440 / 22231 is 999999989 remainder 17981,
// and 17981 / 22231 = 0.8088255…, which rounds up to .808826. A carry can reach the integer part,
// as 0.999999 gives 1.000, and an exact half rounds up, as 1/20000 = 0.00005 gives 0.0001.
TEST(FixedText, RoundsTheExactFractionHalfUp) {
  const struct {
    Uint128 numerator, denominator;
    int places;
    const char* text;
  } cases[] = {
      {22230999773440, 22231, 6, "999999989.808826"},  // a double's %.6f gives ...825
      {871, 47, 6, "18.531915"},
      {5000, 1, 6, "5000.000000"},
      {1, 2, 0, "1"},
      {2, 3, 2, "0.67"},
      {999999, 1000000, 3, "1.000"},
      {1, 40000, 4, "0.0000"},
      {1, 20000, 4, "0.0001"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FixedText(c.numerator, c.denominator, c.places), c.text);
  }
}

// Bytes a terminal would act on and invalid UTF-8 are escaped, while valid characters are kept.
// The text is cut after 40 characters with ... appended; each escape and each multi-byte character
// counts as one, so 41 × \x9B shows 40 escapes.
TEST(ArgumentText, EscapesEveryByteATerminalWouldActOnAndCutsLongText) {
  const std::pair<std::string, std::string> cases[] = {
      {"AS", "AS"},
      {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
      // C0 and DEL.
      {std::string("\x1B[2J\x7F\0x", 7), "\\x1B[2J\\x7F\\x00x"},
      // C1: raw bytes (not UTF-8 at all) and as characters (U+0080..U+009F).
      {"\x9B" "2J", "\\x9B2J"},
      {"\x80\x9F", "\\x80\\x9F"},
      {"\xC2\x9B" "2J \xC2\x80 \xC2\x9F", "\\u{9B}2J \\u{80} \\u{9F}"},
      {"\xC2\xA0\xC3\xA9", "\xC2\xA0\xC3\xA9"},  // U+00A0, U+00E9 are shown
      // Direction controls and line breaks of Unicode.
      {"\u202A\u202B\u202C\u202D\u202E", "\\u{202A}\\u{202B}\\u{202C}\\u{202D}\\u{202E}"},
      {"\u2066\u2067\u2068\u2069", "\\u{2066}\\u{2067}\\u{2068}\\u{2069}"},
      {"\u200E\u200F\u061C\u2028\u2029", "\\u{200E}\\u{200F}\\u{61C}\\u{2028}\\u{2029}"},
      {"\u2065\u206A\u2027", "\u2065\u206A\u2027"},  // their neighbours are shown
      // Not UTF-8: a stray continuation byte, a sequence cut short (also at the end), an
      // overlong form, a surrogate, beyond U+10FFFF, bytes that never start one.
      {"a\xBFz", "a\\xBFz"},
      {"\xE2\x80z", "\\xE2\\x80z"},
      {"z\xE2\x80", "z\\xE2\\x80"},
      {"\xC0\xAF\xE0\x80\xAF", "\\xC0\\xAF\\xE0\\x80\\xAF"},
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
      {"\xF8\xFF\xFE", "\\xF8\\xFF\\xFE"},
      {"10\u2660 \uFF21\uFF33 \U0001F0A1", "10\u2660 \uFF21\uFF33 \U0001F0A1"},
      // Cut after 40 characters, never inside one; an escape counts as one.
      {std::string(40, 'z'), std::string(40, 'z')},
      {std::string(41, 'z'), std::string(40, 'z') + "..."},
      {std::string(131071, 'z'), std::string(40, 'z') + "..."},
      {std::string(39, 'a') + "\u00e9", std::string(39, 'a') + "\u00e9"},
      {std::string(39, 'a') + "\u00e9" + "b", std::string(39, 'a') + "\u00e9..."},
      {std::string(41, '\x9B'), [] {
         // Forty escapes of \x9B, then the cut mark.
         std::string s;
         for (int i = 0; i < 40; ++i) s += "\\x9B";
         return s + "...";
       }()},
  };
  for (const auto& [text, shown] : cases) {
    // Traced by its first 60 bytes only, since some cases are very long.
    SCOPED_TRACE(text.substr(0, 60));
    EXPECT_EQ(ArgumentText(text), shown);
  }
}

// Text of 40 characters or fewer is quoted whole. Longer text keeps its first 40 and adds its
// length in bytes, and a short text that already ends in ... is left as it is.
TEST(QuotedText, GivesALongTextsLengthBesideItsStart) {
  EXPECT_EQ(QuotedText("AS"), "'AS'");
  EXPECT_EQ(QuotedText(""), "''");
  EXPECT_EQ(QuotedText(std::string(40, 'z')), "'" + std::string(40, 'z') + "'");
  EXPECT_EQ(QuotedText(std::string(10485760, 'z')), "'" + std::string(40, 'z') + "...' of 10485760 bytes");
  // A text that ends in "..." of its own is not cut.
  EXPECT_EQ(QuotedText("A..."), "'A...'");
}

TEST(JsonText, EscapesQuotesBackslashesAndControls) {
  EXPECT_EQ(JsonText("AS"), "\"AS\"");
  EXPECT_EQ(JsonText("'\\x9B' \"q\""), "\"'\\\\x9B' \\\"q\\\"\"");
  EXPECT_EQ(JsonText(std::string("\n\x1F\x7F", 3)), "\"\\u000A\\u001F\\u007F\"");
  EXPECT_EQ(JsonText("10\u2660"), "\"10\u2660\"");
}

}  // namespace
}  // namespace drawlet::odds
