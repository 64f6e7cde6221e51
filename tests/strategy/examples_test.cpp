// A chart explained: every line's example hand is a deal that line decides, the same on every
// run; the words' notes say what the chart does (penalty cards as its ties count them, points
// as its lines rank them).
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "examples.h"
#include "odds.h"
#include "strategy.h"

namespace drawlet::test {
namespace {

using namespace drawlet::strategy;

std::array<CardCode, 5> Hand(const std::string& text) {
  std::array<CardCode, 5> hand{};
  std::istringstream words(text);
  for (auto& c : hand) {
    std::string w;
    words >> w;
    c = *odds::ParseCard(w);
  }
  return hand;
}

const ChartSet& ChartsOf(const std::string& name) {
  static std::map<std::string, ChartSet> made;
  auto it = made.find(name);
  if (it == made.end()) it = made.emplace(name, MakeCharts(*odds::Preset(name), odds::SharedTables())).first;
  return it->second;
}

int HighRank(CardCode c) { return (c - 1) % 13 == 0 ? 14 : (c - 1) % 13 + 1; }

TEST(LineExamples, EachIsADealItsLineDecidesWithTheChartsHold) {
  for (const char* name : {"drawlet", "jacks-9-6"}) {
    const odds::PayTable table = *odds::Preset(name);
    for (const Length length : kLengths) {
      SCOPED_TRACE(std::string(name) + " " + std::string(LengthName(length)));
      const Chart& chart = ChartsOf(name).Get(length);
      const auto examples = LineExamples(chart, table, &odds::SharedTables());
      ASSERT_EQ(examples.size(), chart.lines.size());
      for (std::size_t l = 0; l < examples.size(); ++l) {
        // Every line of these charts decides some deals, so each has its example.
        ASSERT_GT(ChartsOf(name).ScoreOf(length).lines[l].deals, 0);
        ASSERT_TRUE(examples[l].has_value()) << "line " << l + 1;
        const Example& e = *examples[l];
        const Decision d = Decide(chart, e.hand, table, &odds::SharedTables());
        EXPECT_EQ(d.line, static_cast<int>(l)) << ExampleText(e);
        EXPECT_EQ(d.mask, e.kept) << ExampleText(e);
        EXPECT_EQ(LineOfHold(chart, e.hand, e.kept), static_cast<int>(l)) << ExampleText(e);
        // Five distinct cards, from the highest rank down.
        EXPECT_TRUE(std::is_sorted(e.hand.begin(), e.hand.end(), [](CardCode a, CardCode b) { return HighRank(a) > HighRank(b); }))
            << ExampleText(e);
        std::array<CardCode, 5> sorted = e.hand;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << ExampleText(e);
      }
      // The same hands on every call: a walk in a fixed order, no clock or random device.
      EXPECT_EQ(LineExamples(chart, table, &odds::SharedTables()), examples);
    }
  }
}

TEST(LineExamples, ALineThatDecidesNothingGetsNone) {
  // Lines below "Any two suited cards", which every deal has, decide nothing; the walk goes
  // through every deal for them and stops.
  Chart chart = ChartsOf("drawlet").Get(Length::Short);
  const std::size_t lines = chart.lines.size();
  chart.lines.push_back(MakeLine({Pattern{Kind::DrawFive, 0, 0, 0}}, chart.rules));
  chart.lines.push_back(MakeLine({Pattern{Kind::Flush, 5, 0, 0}}, chart.rules));
  const auto examples = LineExamples(chart, chart.table, &odds::SharedTables());
  ASSERT_EQ(examples.size(), lines + 2);
  EXPECT_FALSE(examples[lines].has_value());
  EXPECT_FALSE(examples[lines + 1].has_value());
  for (std::size_t l = 0; l < lines; ++l) EXPECT_TRUE(examples[l].has_value()) << "line " << l + 1;
}

TEST(LineExamples, ReadAsTheCardsAndTheHold) {
  EXPECT_EQ(ExampleText({Hand("KH QH 10H 9S 4C"), 0b00111}), "KH QH 10H 9S 4C: keep KH QH 10H");
  EXPECT_EQ(ExampleText({Hand("AD JD 10D 6D 3D"), 0b11111}), "AD JD 10D 6D 3D: keep all five");
  EXPECT_EQ(ExampleText({Hand("KC 9D 7H 4S 2C"), 0}), "KC 9D 7H 4S 2C: keep nothing");
}

// The cards the notes call penalty cards, as a table: the disputed one is a card of another
// suit thrown from a straight flush draw whose rank would fill one of its straights.
TEST(PenaltyCards, AreTheThrownCardsTheNotesName) {
  struct Case {
    const char* hand;
    unsigned kept;
    const char* penalty;  // the thrown cards that count, in hand order
  };
  const Case cases[] = {
      {"9S 8S 5S 7D 2C", 0b00111, "7D"},     // straight flush draw: a 7 fills 5 to 9, whatever its suit
      {"9S 8S KS 7D 2C", 0b00011, "KS 7D"},  // the draw's suit counts; 2C neither
      {"QD JD AS 5S 2D", 0b00011, "AS 2D"},  // royal draw: the ace is in 10 to A; 2D is a diamond
      {"2S 7S KS 4D 9C", 0b00111, ""},       // a flush draw: no straight left, no diamond or club counts
      {"2S 7S KS 4S 9C", 0b00111, "4S"},     // ... but a spade thrown does
      {"5C 6D 7H 8S 4C", 0b01111, "4C"},     // straight draw: a 4 fills 4 to 8
      {"5C 6D 7H 8S 8C", 0b01111, ""},       // ... a second 8 fills nothing the draw lacks
      {"5C 6D 7H 8S 2H", 0b01111, ""},       // unsuited: a heart thrown is no penalty card
      {"KH 9D 8C 4H 2S", 0b00001, "9D 4H"},  // one card: the ranks of 9 to K and 10 to A, and its suit
  };
  for (const Case& c : cases) {
    const Example e{Hand(c.hand), c.kept};
    std::string named;
    const unsigned penalty = PenaltyMask(e);
    for (int i = 0; i < 5; ++i) {
      if (penalty >> i & 1u) named += (named.empty() ? "" : " ") + odds::CardText(e.hand[i]);
    }
    EXPECT_EQ(named, c.penalty) << c.hand;
  }
}

// Between two holds of one pattern in one hand the chart's ties put the one with fewer penalty
// cards first: the order the notes describe is the order the chart plays, over every draw of
// many deals.
TEST(PenaltyCards, OrderHoldsAsTheChartsTiesDo) {
  for (const char* name : {"drawlet", "jacks-9-6"}) {
    const PatternRules rules = PatternRules::For(*odds::Preset(name));
    std::mt19937 random(25);
    int compared = 0;
    for (int deal = 0; deal < 20000; ++deal) {
      std::array<CardCode, 52> deck{};
      for (int i = 0; i < 52; ++i) deck[i] = static_cast<CardCode>(i + 1);
      for (int i = 0; i < 5; ++i) std::swap(deck[i], deck[i + random() % (52 - i)]);
      const std::array<CardCode, 5> hand{deck[0], deck[1], deck[2], deck[3], deck[4]};
      std::map<int, std::vector<std::pair<std::uint32_t, int>>> byPattern;  // first, penalty cards
      for (unsigned mask = 1; mask < 31; ++mask) {
        std::array<Match, kMaxMatches> matches;
        if (Matches(hand, mask, rules, matches) == 0) continue;
        const Kind k = matches[0].pattern.kind;
        if (k < Kind::ToRoyalFlush || k > Kind::SingleCard) continue;  // draws only
        byPattern[matches[0].pattern.Code()].push_back({matches[0].first, std::popcount(PenaltyMask({hand, mask}))});
      }
      for (const auto& [code, holds] : byPattern) {
        for (const auto& a : holds) {
          for (const auto& b : holds) {
            ++compared;
            ASSERT_EQ(a.first > b.first, a.second < b.second) << name << " deal " << deal;
          }
        }
      }
    }
    EXPECT_GT(compared, 100000);
  }
}

const WordNote* NoteOf(const std::vector<WordNote>& notes, const std::string& word) {
  for (const WordNote& n : notes) {
    if (n.word == word) return &n;
  }
  return nullptr;
}

TEST(ChartWords, ExplainEveryWordTheChartUsesWithAHandThatShowsIt) {
  const odds::Tables& tables = odds::SharedTables();
  for (const char* name : {"drawlet", "jacks-9-6"}) {
    const odds::PayTable table = *odds::Preset(name);
    for (const Length length : kLengths) {
      SCOPED_TRACE(std::string(name) + " " + std::string(LengthName(length)));
      const Chart& chart = ChartsOf(name).Get(length);
      const auto notes = ChartWords(chart, LineExamples(chart, table, &tables), table, &tables);
      std::string text;  // every line's words and ties
      for (const Line& l : chart.lines) text += l.words + "\n" + l.ties + "\n";
      for (const auto& [word, said] : std::vector<std::pair<std::string, std::string>>{
               {"points", "points"},
               {"penalty cards", "penalty card"},
               {"Any two, three or four suited cards", "suited cards"},
               {"royal flush draws included", "royal flush draws included"}}) {
        EXPECT_EQ(NoteOf(notes, word) != nullptr, text.find(said) != std::string::npos) << word;
      }
      EXPECT_EQ(NoteOf(notes, "high cards") != nullptr, chart.rules.highCards);
      ASSERT_NE(NoteOf(notes, "straights possible"), nullptr);
      for (const WordNote& n : notes) {
        SCOPED_TRACE(n.word);
        EXPECT_FALSE(n.meaning.empty());
        // The example is a real deal with the chart's own hold.
        EXPECT_EQ(Decide(chart, n.example.hand, table, &tables).mask, n.example.kept) << ExampleText(n.example);
        EXPECT_NE(n.shows.find(KeptText(n.example)), std::string::npos) << n.shows;
      }
      // The points said are the points the chart ranks by.
      if (const WordNote* points = NoteOf(notes, "points")) {
        const Pattern p = PatternOf(points->example.hand, points->example.kept, chart.rules);
        EXPECT_NE(points->shows.find(": " + std::to_string(StraightFlushPoints(p, chart.rules)) + " points"), std::string::npos)
            << points->shows;
        EXPECT_EQ(points->meaning.find("high card") != std::string::npos, chart.rules.highCards);
      }
      if (const WordNote* suited = NoteOf(notes, "royal flush draws included")) {
        EXPECT_EQ(PatternOf(suited->example.hand, suited->example.kept, chart.rules).kind, Kind::ToRoyalFlush);
      }
    }
  }
  // This table's charts: a straight flush draw keeps the one with no penalty card over one
  // whose thrown card of another suit would fill its straight.
  const Chart& standard = ChartsOf("drawlet").Get(Length::Standard);
  const auto notes = ChartWords(standard, LineExamples(standard, standard.table, &tables), standard.table, &tables);
  const WordNote* penalty = NoteOf(notes, "penalty cards");
  ASSERT_NE(penalty, nullptr);
  EXPECT_NE(penalty->shows.find("rather than"), std::string::npos) << penalty->shows;
  EXPECT_NE(penalty->meaning.find("whatever its suit"), std::string::npos);
}

}  // namespace
}  // namespace drawlet::test
