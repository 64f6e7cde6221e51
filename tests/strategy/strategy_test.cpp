// Strategy charts: the words of patterns, the charts replayed deal by deal against their
// class-based scoring, and what the charts of our table and of Jacks or Better 9/6 reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "deal_class_list.h"
#include "odds.h"
#include "strategy.h"
#include "table_data.h"

namespace drawlet::test {
namespace {

using namespace drawlet::strategy;
using odds::PayTable;

std::array<CardCode, 5> Hand(const std::string& text) {
  std::array<CardCode, 5> hand{};
  std::size_t at = 0;
  for (int i = 0; i < 5; ++i) {
    while (text[at] == ' ') ++at;
    const std::size_t end = std::min(text.find(' ', at), text.size());
    hand[i] = *odds::ParseCard(text.substr(at, end - at));
    at = end;
  }
  return hand;
}

// Every table's data and charts, made once per run.
struct Made {
  PayTable table;
  std::shared_ptr<const TableData> data;
  ChartSet set;
};
const Made& ChartsOf(const std::string& name) {
  static std::map<std::string, Made> made;
  auto it = made.find(name);
  if (it == made.end()) {
    Made m;
    m.table = *odds::Preset(name);
    m.data = BuildTableData(m.table, PatternRules::For(m.table), odds::SharedTables());
    m.set = MakeCharts(*m.data);
    it = made.emplace(name, std::move(m)).first;
  }
  return it->second;
}

TEST(Patterns, AreWhatAPlayerCallsThem) {
  struct Case {
    const char* table;
    const char* hand;
    unsigned mask;  // bit i: the i-th card kept
    const char* words;
  };
  const Case cases[] = {
      {"drawlet", "AS KS QS JS 2D", 0b01111, "Four to a royal flush"},
      {"drawlet", "5H 6H 7H 8H KC", 0b01111, "Four to a straight flush, open"},
      {"drawlet", "5H 6H 8H 9H KC", 0b01111, "Four to a straight flush, inside"},
      {"drawlet", "AH 2H 3H 4H KC", 0b01111, "Four to a straight flush, inside"},
      {"drawlet", "5S 6S 8S 2D KC", 0b00111, "Three to a straight flush, 2 straights possible"},
      {"drawlet", "QS JS 10S 2D 5C", 0b00111, "Three to a royal flush, 3 straights possible"},
      {"drawlet", "2S 7S KS 4D 9C", 0b00111, "Three to a flush"},
      {"drawlet", "5C 6D 7H 8S KC", 0b01111, "Four to a straight, open"},
      {"drawlet", "AC 2D 3H 4S 9C", 0b01111, "Four to a straight, inside"},
      {"drawlet", "JC QD KH AS 2C", 0b01111, "Four to a straight, inside"},
      {"drawlet", "9C 9D 4H 5S 2C", 0b00011, "Pair"},
      {"drawlet", "9C 9D 4H 4S 2C", 0b01111, "Two pairs"},
      {"drawlet", "9C 9D 9H 4S 2C", 0b00111, "Three of a kind"},
      {"drawlet", "9C 9D 9H 4S 4C", 0b11111, "Full house"},
      {"drawlet", "9C 9D 9H 9S 4C", 0b11111, "Four of a kind"},
      {"drawlet", "2H 7H 9H JH KH", 0b11111, "Flush"},
      {"drawlet", "10C JD QH KS AC", 0b11111, "Straight"},
      {"drawlet", "9H 10H JH QH KH", 0b11111, "Straight flush"},
      {"drawlet", "10H JH QH KH AH", 0b11111, "Royal flush"},
      {"drawlet", "9C 9D 9H 4S 2C", 0b00000, "Draw five (hold nothing)"},
      {"drawlet", "8C 3D 4H 5S 2C", 0b00001, "One card, 5 straights possible"},
      {"drawlet", "8C 3D 4H 5S 2C", 0b00100, "One card, 4 straights possible"},
      {"jacks-9-6", "9C 9D 4H 5S 2C", 0b00011, "Low pair (2s to 10s)"},
      {"jacks-9-6", "JC JD 4H 5S 2C", 0b00011, "High pair (jacks or better)"},
      {"jacks-9-6", "AH KH 2H 7H 9C", 0b01111, "Four to a flush, 2 high cards"},
      {"jacks-9-6", "KD QC 2H 7S 9C", 0b00011, "Two high cards, unsuited: king with queen or jack"},
      {"jacks-9-6", "QD JC 2H 7S 9C", 0b00011, "Two high cards, unsuited: queen and jack"},
      {"jacks-9-6", "KD QC JH 7S 2C", 0b00111, "Three high cards, unsuited: king, queen and jack"},
      {"jacks-9-6", "JD 2C 4H 7S 9C", 0b00001, "One high card: jack"},
      {"jacks-9-6", "KD QD 4H 7S 9C", 0b00011, "Two to a royal flush, 2 straights possible, 2 high cards"},
      {"jacks-9-6", "10D JD 4H 7S 9C", 0b00011, "Two to a royal flush, 4 straights possible, 1 high card"},
      {"jacks-9-6", "8D 9D JD 2S 4C", 0b00111, "Three to a straight flush, 2 straights possible, 1 high card"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + ": " + c.hand);
    const PatternRules rules = PatternRules::For(*odds::Preset(c.table));
    EXPECT_EQ(PatternWords(PatternOf(Hand(c.hand), c.mask, rules), rules), c.words);
  }
  // Holds no chart names: a pair with a kicker, four of a kind without its fifth card.
  const PatternRules rules = PatternRules::For(*odds::Preset("drawlet"));
  EXPECT_EQ(PatternOf(Hand("9C 9D 4H 5S 2C"), 0b00111, rules).kind, Kind::None);
  EXPECT_EQ(PatternOf(Hand("9C 9D 9H 9S 2C"), 0b01111, rules).kind, Kind::None);
  // Suited draws also count as "any suited cards", straight flush draws as any straight flush draw.
  std::array<Match, kMaxMatches> matches;
  EXPECT_EQ(Matches(Hand("5S 6S 8S 2D KC"), 0b00111, rules, matches), 5);
  EXPECT_EQ(matches[1].pattern.kind, Kind::Suited);
  EXPECT_EQ(matches[2].pattern.kind, Kind::AnyStraightFlush);
  EXPECT_EQ(matches[3].pattern.kind, Kind::AnyStraightFlushByStraights);
  EXPECT_EQ(matches[3].pattern.straights, 2);
  EXPECT_EQ(PatternWords(matches[3].pattern, rules), "Three to a straight flush, any (royal flush draws included), 2 straights possible");
  EXPECT_EQ(matches[4].pattern.kind, Kind::AnyStraightFlushByPoints);
  EXPECT_EQ(PatternWords(matches[4].pattern, rules), "Three to a straight flush, 2 points (royal flush draws included)");
  // Points: a straight possible each, a high card each where they count, one for a royal draw.
  const struct {
    const char* table;
    const char* hand;
    unsigned mask;
    int points;
  } pointCases[] = {
      {"drawlet", "5S 6S 8S 2D KC", 0b00111, 2},   // 4 to 8, 5 to 9
      {"drawlet", "JS QS KS 4D 9C", 0b00111, 3},   // 9 to K, 10 to A, and royal
      {"drawlet", "10H JH 2S 3D 5C", 0b00011, 5},  // 7 to J .. 10 to A, and royal
      {"jacks-9-6", "JS QS KS 4D 9C", 0b00111, 6},  // and 3 high cards
      {"jacks-9-6", "8D 9D JD 2S 4C", 0b00111, 3},  // 7 to J, 8 to Q, and the jack
  };
  for (const auto& c : pointCases) {
    SCOPED_TRACE(std::string(c.table) + ": " + c.hand);
    const PatternRules r = PatternRules::For(*odds::Preset(c.table));
    ASSERT_EQ(Matches(Hand(c.hand), c.mask, r, matches), 5);
    EXPECT_EQ(matches[4].pattern.straights, c.points);
    EXPECT_EQ(matches[4].pattern.high, 0);
  }
  EXPECT_EQ(Matches(Hand("2S 7S KS 4D 9C"), 0b00111, rules, matches), 2);
}

// A line as what a player did, as the coach's verdict says it after "You".
TEST(Lines, SayWhatWasHeld) {
  const PatternRules ours = PatternRules::For(*odds::Preset("drawlet"));
  const PatternRules jacks = PatternRules::For(*odds::Preset("jacks-9-6"));
  const struct {
    std::vector<Pattern> patterns;
    const PatternRules& rules;
    const char* held;
  } cases[] = {
      {{{Kind::Pair, 2, 0, 0}}, ours, "held a pair"},
      {{{Kind::LowPair, 2, 0, 0}}, jacks, "held a low pair (2s to 10s)"},
      {{{Kind::TwoPairs, 4, 0, 0}}, ours, "held two pairs"},
      {{{Kind::FourOfAKind, 5, 0, 0}}, ours, "held four of a kind"},
      {{{Kind::FullHouse, 5, 0, 0}, {Kind::Flush, 5, 0, 0}}, ours, "held a full house or flush (hold all five)"},
      {{{Kind::FourOfAKind, 5, 0, 0}, {Kind::FullHouse, 5, 0, 0}}, ours, "held four of a kind or full house (hold all five)"},
      {{{Kind::Suited, 3, 0, 0}}, ours, "held three suited cards"},
      {{{Kind::Suited, 2, 0, 1}, {Kind::Suited, 2, 0, 2}}, jacks, "held two suited cards, 1 to 2 high cards"},
      {{{Kind::ToFlush, 4, 0, 0}}, ours, "held four to a flush"},
      {{{Kind::DrawFive, 0, 0, 0}}, ours, "drew five"},
  };
  for (const auto& c : cases) {
    const Line line = MakeLine(c.patterns, c.rules);
    EXPECT_EQ(line.held, c.held) << line.words;
  }
}

// Penalty cards as the ties say them: for a straight flush draw the thrown cards of its suit,
// and the thrown cards of any suit of a rank one of its straights needs (not one it keeps).
TEST(Lines, PenaltyCardsAreWhatTheTiesSay) {
  const PatternRules rules = PatternRules::For(*odds::Preset("drawlet"));
  const struct {
    const char* hand;  // the first three kept
    int penalty;
  } cases[] = {
      {"5S 6S 7S 2H KD", 0},
      {"5S 6S 7S 2S KD", 1},  // of its suit
      {"5S 6S 7S 8H KD", 1},  // of another suit, its rank in 4 to 8
      {"5S 6S 7S 9D 4C", 2},
      {"5S 6S 7S 8S 9H", 2},  // counted once each
      {"5S 6S 7S 7H 6D", 0},  // ranks it keeps: no straight needs them
      {"5S 6S 7S 10H JD", 0},
  };
  for (const auto& c : cases) {
    std::array<Match, kMaxMatches> matches;
    ASSERT_EQ(Matches(Hand(c.hand), 0b00111, rules, matches), 5) << c.hand;
    EXPECT_EQ(matches[0].first, static_cast<std::uint32_t>(7 - c.penalty)) << c.hand;
  }
  const Line draw = MakeLine({{Kind::ToStraightFlush, 3, 3, 0}}, rules);
  EXPECT_EQ(draw.ties,
            "fewer penalty cards (thrown cards of its suit, and thrown cards of any suit of a rank one of its "
            "straights needs) first, then higher cards first");
  EXPECT_EQ(MakeLine({{Kind::ToFlush, 3, 0, 0}}, rules).ties, "fewer penalty cards (thrown cards of its suit) first, then higher cards first");
  EXPECT_EQ(MakeLine({{Kind::ToStraight, 4, 1, 0}}, rules).ties,
            "fewer penalty cards (thrown cards of a rank one of its straights needs, of any suit) first, then higher cards first");
}

// Whatever it is given, a line is made without reading outside what it was given.
TEST(Lines, AnyListIsTaken) {
  const PatternRules rules = PatternRules::For(*odds::Preset("jacks-9-6"));
  const Line empty = MakeLine({}, rules);
  EXPECT_TRUE(empty.patterns.empty());
  EXPECT_EQ(empty.words, "");
  EXPECT_EQ(empty.ties, "");
  const std::vector<Pattern> odd[] = {
      {Pattern{}},
      {{Kind::ToFlush, 9, 0, 0}},
      {{Kind::Suited, 0, 0, 0}, {Kind::Suited, 7, 0, 5}},
      {{static_cast<Kind>(200), 3, 10, 5}},
      {{Kind::HighCards, 5, 10, 5}, {Kind::ToStraight, 1, 0, 0}},
  };
  for (const auto& patterns : odd) {
    const Line line = MakeLine(patterns, rules);
    EXPECT_EQ(line.patterns, patterns);
    EXPECT_FALSE(line.words.empty());
  }
}

// The class of a deal: its four suits' rank sets, largest first.
std::uint64_t ClassKey(const std::array<CardCode, 5>& cards) {
  std::array<std::uint64_t, 4> suits{};
  for (const CardCode c : cards) suits[SuitOf(c)] |= 1u << (RankOf(c) - 1);
  auto before = [](std::uint64_t a, std::uint64_t b) {
    const int pa = std::popcount(a), pb = std::popcount(b);
    return pa != pb ? pa > pb : a > b;
  };
  std::sort(suits.begin(), suits.end(), before);
  return suits[0] | suits[1] << 13 | suits[2] << 26 | suits[3] << 39;
}

std::int64_t Scaled(const odds::HoldValue& h) { return h.payoutSum * (kValueScale / static_cast<std::int64_t>(h.draws)); }

// The chart played on one deal by plain means: every hold's patterns, the one in the highest
// line (and first inside it) wins; among holds of one pattern, the line's tie rule on their
// ranks, then the hold worth more. Its value comes from the engine.
std::int64_t Replay(const Chart& chart, const std::array<CardCode, 5>& hand, const PayTable& on) {
  std::array<odds::HoldValue, 32> byMask{};
  for (const auto& h : odds::AnalyseHand(hand, on, &odds::SharedTables())) byMask[h.mask] = h;
  struct Key {
    int line, place;
    std::uint32_t first;
    std::uint32_t ranks;
    std::int64_t value;
  };
  std::optional<Key> best;
  for (unsigned mask = 0; mask < 32; ++mask) {
    std::array<Match, kMaxMatches> matches;
    const int n = Matches(hand, mask, chart.rules, matches);
    for (int m = 0; m < n; ++m) {
      for (int l = 0; l < static_cast<int>(chart.lines.size()); ++l) {
        const auto& ps = chart.lines[l].patterns;
        const auto it = std::find(ps.begin(), ps.end(), matches[m].pattern);
        if (it == ps.end()) continue;
        std::uint32_t ranks = HigherCardsKey(hand, mask);
        if (chart.lines[l].lowerFirst) ranks = ~ranks;
        const Key k{l, static_cast<int>(it - ps.begin()), matches[m].first, ranks, Scaled(byMask[mask])};
        const bool better = !best || k.line < best->line ||
                            (k.line == best->line &&
                             (k.place < best->place ||
                              (k.place == best->place &&
                               (k.first > best->first ||
                                (k.first == best->first &&
                                 (k.ranks > best->ranks || (k.ranks == best->ranks && k.value > best->value)))))));
        if (better) best = k;
      }
    }
  }
  return best ? best->value : Scaled(byMask[0]);
}

std::vector<std::array<CardCode, 5>> Deals() {
  std::vector<std::array<CardCode, 5>> deals;
  for (const char* named : {"AS KS QS JS 2D", "AS KS QS JS 10S", "9C 9D 9H 9S 4C", "5H 6H 7H 8H 8C", "5H 6H 7H 8H 9C",
                            "2H 7H 9H JH KH", "KS KH QS QD JS", "QS JS 10S 3D 3C", "5C 6D 7H 8S KC", "AC 2D 3H 4S 9C",
                            "2S 7S KS 4D 9C", "5S 6S 9H 10H 2C", "9C 4D 7H JS 2C", "KD QC 2H 7S 9C", "AH KH 2H 7H 9C",
                            "JC JD 4H 5S 2C", "3C 3D 4H 5H 6H", "8C 3D 4H 5S 2C"}) {
    deals.push_back(Hand(named));
  }
  std::mt19937 random(20261217);
  std::vector<CardCode> deck(52);
  std::iota(deck.begin(), deck.end(), 1);
  for (int i = 0; i < 1500; ++i) {
    std::shuffle(deck.begin(), deck.end(), random);
    deals.push_back({deck[0], deck[1], deck[2], deck[3], deck[4]});
  }
  return deals;
}

class Replayed : public testing::TestWithParam<std::pair<const char*, Length>> {};

TEST_P(Replayed, DealByDealAgreesWithTheClassScoring) {
  const auto [name, length] = GetParam();
  const Made& m = ChartsOf(name);
  const Chart& chart = m.set.Get(length);
  const std::vector<ClassPlay> play = PlayClasses(chart, *m.data);
  std::unordered_map<std::uint64_t, std::size_t> classOf;
  const auto& classes = odds::AllDealClasses();
  for (std::size_t c = 0; c < classes.size(); ++c) classOf[ClassKey(classes[c].cards)] = c;
  int wrong = 0;
  for (const auto& deal : Deals()) {
    const std::int64_t replayed = Replay(chart, deal, m.table);
    const std::size_t c = classOf.at(ClassKey(deal));
    const Decision d = Decide(chart, deal, m.table, &odds::SharedTables());
    std::int64_t decided = 0;
    for (const auto& h : odds::AnalyseHand(deal, m.table, &odds::SharedTables())) {
      if (h.mask == d.mask) decided = Scaled(h);
    }
    if ((replayed != play[c].value || decided != replayed || d.line != play[c].line) && ++wrong <= 5) {
      ADD_FAILURE() << odds::CardText(deal[0]) << ' ' << odds::CardText(deal[1]) << ' ' << odds::CardText(deal[2])
                    << ' ' << odds::CardText(deal[3]) << ' ' << odds::CardText(deal[4]) << ": replayed " << replayed
                    << ", by class " << play[c].value << ", decided " << decided << " (line " << d.line << " against "
                    << play[c].line << ")";
    }
  }
  EXPECT_EQ(wrong, 0);
  // The score is the class values summed with their weights, and its lines cover every deal.
  const ChartScore s = ScoreChart(chart, *m.data);
  std::int64_t deals = 0;
  for (const auto& f : s.lines) deals += f.deals;
  EXPECT_EQ(deals, kDeals);
  odds::Int128 sum = 0;
  for (std::size_t c = 0; c < classes.size(); ++c) sum += static_cast<odds::Int128>(play[c].value) * classes[c].weight;
  EXPECT_EQ(static_cast<odds::Uint128>(sum) * s.denominator,
            s.numerator * static_cast<odds::Uint128>(kDeals) * static_cast<odds::Uint128>(kValueScale));
}

INSTANTIATE_TEST_SUITE_P(Charts, Replayed,
                         testing::Values(std::pair{"drawlet", Length::Short}, std::pair{"drawlet", Length::Full},
                                         std::pair{"jacks-9-6", Length::Standard},
                                         std::pair{"jacks-9-6", Length::Full}));

TEST(Charts, BestPlayIsTheEnginesReturn) {
  for (const char* name : {"drawlet", "jacks-9-6"}) {
    SCOPED_TRACE(name);
    const Made& m = ChartsOf(name);
    const odds::TableReturn r = odds::AnalyseTable(m.table);
    for (const Length l : kLengths) {
      const ChartScore& s = m.set.ScoreOf(l);
      EXPECT_EQ(s.bestNumerator, r.numerator);
      EXPECT_EQ(s.bestDenominator, r.denominator);
      EXPECT_LT(s.Percent(), s.BestPercent() + 1e-12);
    }
  }
}

TEST(Charts, KeepTheirLengthsAndDecideEveryDeal) {
  for (const char* name : {"drawlet", "jacks-9-6"}) {
    SCOPED_TRACE(name);
    const Made& m = ChartsOf(name);
    EXPECT_LE(m.set.Get(Length::Short).lines.size(), static_cast<std::size_t>(kShortLines));
    EXPECT_LE(m.set.Get(Length::Standard).lines.size(), static_cast<std::size_t>(kStandardLines));
    for (const Length l : kLengths) {
      const Chart& c = m.set.Get(l);
      ASSERT_FALSE(c.lines.empty());
      // Every deal is decided by a line (the last one is "Draw five", or any two suited cards,
      // which every deal has), and every line decides some.
      std::int64_t deals = 0;
      for (const auto& f : m.set.ScoreOf(l).lines) {
        EXPECT_GT(f.deals, 0);
        deals += f.deals;
      }
      EXPECT_EQ(deals, kDeals);
    }
    // Longer charts lose less.
    EXPECT_GE(m.set.ScoreOf(Length::Short).LossPercent(), m.set.ScoreOf(Length::Standard).LossPercent());
    EXPECT_GE(m.set.ScoreOf(Length::Standard).LossPercent(), m.set.ScoreOf(Length::Full).LossPercent());
  }
}

TEST(Charts, MeetTheirGoals) {
  struct Goal {
    const char* table;
    Length length;
    std::size_t lines;
    double loss;  // % of the stake
  };
  // Jacks or Better 9/6 has goals for its full chart only; its shorter ones are held to the
  // figures reached (0.4567 % and 0.0612 %), so that a change to the search that loses there
  // shows.
  const Goal goals[] = {
      {"drawlet", Length::Full, 25, 0.002},           {"drawlet", Length::Standard, kStandardLines, 0.03},
      {"drawlet", Length::Short, kShortLines, 0.7},   {"jacks-9-6", Length::Full, 30, 0.002},
      {"jacks-9-6", Length::Standard, kStandardLines, 0.0613}, {"jacks-9-6", Length::Short, kShortLines, 0.4568},
  };
  for (const Goal& g : goals) {
    SCOPED_TRACE(std::string(g.table) + " " + std::string(LengthName(g.length)));
    const Made& m = ChartsOf(g.table);
    EXPECT_LE(m.set.Get(g.length).lines.size(), g.lines);
    EXPECT_LE(m.set.ScoreOf(g.length).LossPercent(), g.loss);
  }
}

TEST(Charts, NameTheLinesOfAHoldAndOfTheHand) {
  const Made& m = ChartsOf("drawlet");
  const Chart& chart = m.set.Get(Length::Standard);
  // A pair held where four to a flush stands higher; the chart's own hold is on the deciding
  // line; a pair and a kicker is no line of any chart.
  const auto hand = Hand("9C 9D 2D 5D KD");
  const int pair = LineOfHold(chart, hand, 0b00011);
  ASSERT_GE(pair, 0);
  EXPECT_EQ(chart.lines[pair].words, "Pair");
  const Decision decided = Decide(chart, hand, m.table);
  EXPECT_LT(decided.line, pair);
  EXPECT_EQ(decided.mask, 0b11110u);
  EXPECT_EQ(LineOfHold(chart, hand, decided.mask), decided.line);
  std::array<double, 32> value{};
  for (const auto& h : odds::AnalyseHand(hand, m.table)) value[h.mask] = h.Value();
  EXPECT_GT(value[decided.mask] - value[0b00011], 5.0);
  EXPECT_EQ(LineOfHold(chart, hand, 0b00111), -1);
}

TEST(Charts, JacksHabitsCostOnOurTable) {
  const Made& jacks = ChartsOf("jacks-9-6");
  const PayTable ours = *odds::Preset("drawlet");
  const auto data = BuildTableData(ours, jacks.set.Get(Length::Full).rules, odds::SharedTables());
  const ChartScore s = ScoreChart(jacks.set.Get(Length::Full), *data);
  EXPECT_NEAR(s.BestPercent(), 390.8156, 1e-4);
  // Jacks-or-Better play here returns far less, and misplays a large share of deals.
  EXPECT_LT(s.Percent(), 360.0);
  EXPECT_GT(s.MisplayedPercent(), 30.0);
}

}  // namespace
}  // namespace drawlet::test
