// The mistakes list and its CSV, the side-by-side of two holds, the verdict's words.
#include <gtest/gtest.h>

#include <numeric>

#include "compare.h"
#include "mistakes.h"
#include "support.h"
#include "verdict.h"

namespace drawlet::test {
namespace {

using coach::ChartLine;
using coach::ExactCredits;

// A stand-in chart with words a CSV must quote: every hold is on line mask + 1, and the hand is
// decided by its best hold's line.
coach::ChartReader QuotingChart() {
  coach::ChartReader chart;
  chart.lineOf = [](std::span<const CardCode, kHandSize>, std::uint8_t mask) -> std::optional<ChartLine> {
    if (mask == 0) return std::nullopt;
    return ChartLine{mask + 1, "keep \"these\", " + std::to_string(mask)};
  };
  chart.deciding = [](std::span<const CardCode, kHandSize> hand) -> std::optional<ChartLine> {
    const Cards cards{hand[0], hand[1], hand[2], hand[3], hand[4]};
    const auto mask = Holds(cards)[0].mask;
    return ChartLine{mask + 1, "keep \"these\", " + std::to_string(mask)};
  };
  return chart;
}

struct Drawn {
  const char* hand;
  const char* held;
  int bet;
};

// A scripted session: its list is the replay's mistakes, most costly first.
TEST(MistakeList, KeepsTheCostlyHoldsOfASessionSortedByCost) {
  const Drawn session[] = {
      {"AS KS QS JS 2C", "", 1},       // threw away four to a royal
      {"AS AC AD AH 2C", "1234", 5},   // as good as the best: no mistake
      {"5H 5D 9C 9S KH", "12", 2},     // broke two pairs
      {"AS KS QS JS 2C", "", 1},       // the same mistake again: same cost, later
      {"2C 7D 9H 4S KD", "5", 10},
      {"AS KS QS JS 2C", "1234", 4},   // the best hold
  };
  coach::MistakeList list;
  std::vector<coach::Mistake> replay;
  for (const Drawn& d : session) {
    const Cards cards = HandOf(d.hand);
    const auto holds = Holds(cards);
    if (auto m = coach::MistakeOf(cards, HoldOf(d.held), d.bet, holds, {})) list.Add(*m);
    // The replay, from the engine's values alone.
    const auto& held = holds[static_cast<std::size_t>(coach::RowOf(holds, HoldOf(d.held)))];
    if (odds::BetterValue(holds[0], held)) {
      coach::Mistake m;
      m.hand = cards;
      m.held = HoldOf(d.held);
      m.best = holds[0].mask;
      m.bet = d.bet;
      m.cost = coach::Cost(holds[0], held, d.bet);
      m.order = replay.size() + 1;
      replay.push_back(m);
      EXPECT_NEAR(m.cost.Value(), (holds[0].Value() - held.Value()) * d.bet, 1e-9);
    }
  }
  std::stable_sort(replay.begin(), replay.end(), [](const auto& a, const auto& b) { return a.cost > b.cost; });
  EXPECT_EQ(list.Entries(), replay);
  ASSERT_EQ(list.Entries().size(), 4u);
  for (std::size_t i = 1; i < list.Entries().size(); ++i) {
    EXPECT_GE(list.Entries()[i - 1].cost, list.Entries()[i].cost);
  }
  list.Reset();
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(list.Csv(), "Hand,Stake,Held,Best hold,Cost (credits),Line of the hold,Line that decides\r\n");
}

TEST(MistakeList, CsvQuotesWhatItMustAndRoundTripsTheCost) {
  coach::MistakeList list;
  const auto chart = QuotingChart();
  for (const char* held : {"", "123"}) {
    const Cards cards = HandOf("AS KS QS 10S 2C");
    list.Add(*coach::MistakeOf(cards, HoldOf(held), 2, Holds(cards), chart));
  }
  const auto& entries = list.Entries();
  ASSERT_EQ(entries.size(), 2u);
  ASSERT_EQ(entries[0].held, 0);  // throwing away everything costs more
  EXPECT_FALSE(entries[0].heldLine.has_value());
  const std::string csv = list.Csv();
  const std::string expected =
      "Hand,Stake,Held,Best hold,Cost (credits),Line of the hold,Line that decides\r\n"
      "AS KS QS 10S 2C,2,nothing,AS KS QS 10S," + coach::CostText(entries[0].cost) +
      ",no line: never the best hold,\"line 16: keep \"\"these\"\", 15\"\r\n"
      "AS KS QS 10S 2C,2,AS KS QS,AS KS QS 10S," + coach::CostText(entries[1].cost) +
      ",\"line 8: keep \"\"these\"\", 7\",\"line 16: keep \"\"these\"\", 15\"\r\n";
  EXPECT_EQ(csv, expected);
  EXPECT_EQ(std::stod(coach::CostText(entries[1].cost)), entries[1].cost.Value());
}

// Entries taken before the chart was there get their lines once it is, and only those.
TEST(MistakeList, LinesComeWithTheChartForEntriesTakenWithoutIt) {
  const Cards cards = HandOf("AS KS QS 10S 2C");
  const auto holds = Holds(cards);
  coach::MistakeList list;
  list.Add(*coach::MistakeOf(cards, HoldOf(""), 1, holds, {}));
  EXPECT_FALSE(list.Entries()[0].charted);
  EXPECT_NE(list.Csv().find(",nothing,AS KS QS 10S,"), std::string::npos);
  EXPECT_EQ(list.Csv().substr(list.Csv().size() - 4), ",,\r\n");  // both line fields empty
  list.FillLines(QuotingChart());
  coach::MistakeList replay;
  replay.Add(*coach::MistakeOf(cards, HoldOf(""), 1, holds, QuotingChart()));
  EXPECT_EQ(list.Entries(), replay.Entries());
  EXPECT_EQ(list.Csv(), replay.Csv());
}

TEST(MistakeList, FieldsQuoteCommasQuotesAndLineBreaksOnly) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain words", "plain words"},   {"a,b", "\"a,b\""},         {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""}, {"cr\rhere", "\"cr\rhere\""}, {"", ""},
      {"Pair \xe3\x81\xae", "Pair \xe3\x81\xae"},  // UTF-8 passes untouched
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(coach::CsvField(in), out) << in;
}

TEST(HoldComparison, ProbabilitiesAndSharesOfEachFinalHand) {
  const Cards cards = HandOf("AS KS QS JS 2C");
  const auto holds = Holds(cards);
  const auto c = coach::Compare(holds, HoldOf("123"), GameTable());
  EXPECT_EQ(c.best.mask, HoldOf("1234"));
  EXPECT_EQ(c.held.mask, HoldOf("123"));
  EXPECT_DOUBLE_EQ(c.best.probability[odds::RoyalFlush], 1.0 / 47);
  EXPECT_EQ(c.held.probability[odds::RoyalFlush], 0.0);  // the jack of spades went with the discards
  for (const auto* o : {&c.best, &c.held}) {
    double p = 0, s = 0, value = 0;
    for (int k = 0; k < odds::kCategories; ++k) {
      p += o->probability[static_cast<std::size_t>(k)];
      s += o->share[static_cast<std::size_t>(k)];
      value += o->probability[static_cast<std::size_t>(k)] * static_cast<double>(GameTable().pays[static_cast<std::size_t>(k)]);
    }
    EXPECT_NEAR(p, 1.0, 1e-12);
    EXPECT_NEAR(s, 1.0, 1e-12);
    EXPECT_NEAR(value, o->value, 1e-9);
  }
  // A share belongs to hands that pay: a pair pays nothing here.
  EXPECT_GT(c.best.probability[odds::JacksOrBetter], 0.0);
  EXPECT_EQ(c.best.share[odds::JacksOrBetter], 0.0);
  // A hold that can win nothing has no shares at all.
  const auto nothing = coach::Outcome(odds::HoldValue{}, GameTable());
  EXPECT_EQ(nothing.share, (std::array<double, odds::kCategories>{}));
}

TEST(Verdict, InTheChartsWords) {
  const ChartLine pair{11, "a pair"}, flush{4, "Four to a flush"}, royal{1, "RF"};
  const ExactCredits cost{static_cast<std::int64_t>(7.82 * coach::kUnitsPerCredit)};
  const struct {
    std::optional<ChartLine> held;
    const char* words;
    std::optional<ChartLine> deciding;
    ExactCredits cost;
    const char* text;
  } cases[] = {
      {pair, "", flush, cost, "You held a pair (line 11); line 4, four to a flush, stands higher: it cost 7.82 credits"},
      {std::nullopt, "three cards", flush, {coach::kUnitsPerCredit},
       "You held three cards (no line: never the best hold); line 4, four to a flush, stands higher: it cost 1 credit"},
      {flush, "", flush, {}, "You held four to a flush (line 4): the best hold"},
      {royal, "", royal, {}, "You held RF (line 1): the best hold"},  // a word of capitals stays
      {pair, "", std::nullopt, {coach::kUnitsPerCredit / 2}, "You held a pair (line 11); a better hold stands higher: it cost 0.50 credits"},
      // A cost too small for two decimals still shows; a whole-looking figure that is not whole keeps them.
      {pair, "", flush, {coach::kUnitsPerCredit / 250}, "You held a pair (line 11); line 4, four to a flush, stands higher: it cost 0.004 credits"},
      {pair, "", flush, {7 * coach::kUnitsPerCredit + 7000}, "You held a pair (line 11); line 4, four to a flush, stands higher: it cost 7.00 credits"},
      // The line as what the player did, where the chart says it; its number inside a closing bracket.
      {ChartLine{11, "Pair", "held a pair"}, "", std::nullopt, {}, "You held a pair (line 11): the best hold"},
      {ChartLine{7, "Low pair (2s to 10s)", "held a low pair (2s to 10s)"}, "", std::nullopt, {}, "You held a low pair (2s to 10s; line 7): the best hold"},
      {ChartLine{3, "Full house or flush (hold all five)", "held a full house or flush (hold all five)"}, "", std::nullopt, {}, "You held a full house or flush (hold all five; line 3): the best hold"},
      {ChartLine{6, "Straight", "held a straight"}, "", std::nullopt, {}, "You held a straight (line 6): the best hold"},
      {ChartLine{2, "Four to a straight flush, 2 to 3 points (royal flush draws included)"}, "", std::nullopt, {},
       "You held four to a straight flush, 2 to 3 points (royal flush draws included; line 2): the best hold"},
      {ChartLine{12, "Any three suited cards", "held three suited cards"}, "", flush, {coach::kUnitsPerCredit},
       "You held three suited cards (line 12); line 4, four to a flush, stands higher: it cost 1 credit"},
      {ChartLine{30, "Draw five (hold nothing)", "drew five"}, "", ChartLine{22, "Two high cards, unsuited: queen and jack"}, {coach::kUnitsPerCredit / 10},
       "You drew five (line 30); line 22, two high cards, unsuited: queen and jack, stands higher: it cost 0.10 credits"},
  };
  for (const auto& c : cases) EXPECT_EQ(coach::Verdict(c.held, c.words, c.deciding, c.cost), c.text);
}

}  // namespace
}  // namespace drawlet::test
