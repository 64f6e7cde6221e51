// The game's charts as the program carries them: what the generator makes now, read back
// whole, handed out at once and read with no engine tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "carried.h"
#include "carried_explanation.h"
#include "chart_book.h"
#include "examples.h"
#include "game_charts.h"
#include "odds_figures.h"
#include "strategy.h"

namespace drawlet::test {
namespace {

using namespace drawlet::strategy;

// Compares two chart sets length by length: each chart's pay table, length and every line's
// patterns, words, ties, held text and lowerFirst flag, then each line's deal count and value from
// the score, and finally the score's two return fractions and misplayed count.
void ExpectSame(const ChartSet& a, const ChartSet& b) {
  for (const Length l : kLengths) {
    SCOPED_TRACE(std::string(LengthName(l)));
    const Chart& x = a.Get(l);
    const Chart& y = b.Get(l);
    EXPECT_EQ(x.table.pays, y.table.pays);
    EXPECT_EQ(x.length, y.length);
    // This assert returns from the whole helper, so later lengths go unchecked, but it keeps the
    // index loop below from reading past the shorter list of lines.
    ASSERT_EQ(x.lines.size(), y.lines.size());
    for (std::size_t i = 0; i < x.lines.size(); ++i) {
      EXPECT_EQ(x.lines[i].patterns, y.lines[i].patterns) << i;
      EXPECT_EQ(x.lines[i].words, y.lines[i].words) << i;
      EXPECT_EQ(x.lines[i].ties, y.lines[i].ties) << i;
      EXPECT_EQ(x.lines[i].held, y.lines[i].held) << i;
      EXPECT_EQ(x.lines[i].lowerFirst, y.lines[i].lowerFirst) << i;
      // The score's lines are read with the chart's line index, so each score is taken to hold one
      // entry per chart line.
      EXPECT_EQ(a.ScoreOf(l).lines[i].deals, b.ScoreOf(l).lines[i].deals) << i;
      EXPECT_EQ(a.ScoreOf(l).lines[i].value, b.ScoreOf(l).lines[i].value) << i;
    }
    // Numerator and denominator are compared as stored, so two fractions equal in value but
    // written with different terms count as different.
    EXPECT_TRUE(a.ScoreOf(l).numerator == b.ScoreOf(l).numerator && a.ScoreOf(l).denominator == b.ScoreOf(l).denominator);
    EXPECT_TRUE(a.ScoreOf(l).bestNumerator == b.ScoreOf(l).bestNumerator &&
                a.ScoreOf(l).bestDenominator == b.ScoreOf(l).bestDenominator);
    EXPECT_EQ(a.ScoreOf(l).misplayed, b.ScoreOf(l).misplayed);
  }
}

// The carried text is first compared as text with what the generator writes now. It is then read
// back and compared field by field, so a reader that drops or garbles a field fails even when the
// text matches.
TEST(GameCharts, AreWhatTheGeneratorMakesNow) {
  const ChartSet made = MakeCharts(session::GamePayTable(), odds::SharedTables());
  EXPECT_EQ(std::string(CarriedGameChartsText()), CarriedText(made))
      << "The game's carried charts are not what the generator makes: run cmake --build <build> "
         "--target update_game_charts and commit strategy/game_charts_data.cpp";
  // Reading takes the pay table; a later test shows that text made for another table reads as
  // nothing.
  const auto read = ReadCarried(CarriedGameChartsText(), session::GamePayTable());
  ASSERT_TRUE(read);
  ExpectSame(*read, made);
  // What explains them: what the walk over the deals finds now, read back whole.
  EXPECT_EQ(std::string(CarriedGameExplanationText()), CarriedExplanationText(made))
      << "The game's carried examples and words are not what the walk finds: run cmake --build <build> "
         "--target update_game_charts and commit strategy/game_charts_data.cpp";
  // Each length's explanation is read against that length's freshly made chart and compared with a
  // fresh Explain of the same chart.
  for (const Length l : kLengths) {
    SCOPED_TRACE(std::string(LengthName(l)));
    const auto read = ReadCarriedExplanation(CarriedGameExplanationText(), made.Get(l));
    ASSERT_TRUE(read);
    const ChartExplanation now = Explain(made.Get(l), session::GamePayTable());
    EXPECT_EQ(read->examples, now.examples);
    ASSERT_EQ(read->words.size(), now.words.size());
    for (std::size_t i = 0; i < now.words.size(); ++i) {
      EXPECT_EQ(read->words[i].word, now.words[i].word);
      EXPECT_EQ(read->words[i].meaning, now.words[i].meaning);
      EXPECT_EQ(read->words[i].example, now.words[i].example);
      EXPECT_EQ(read->words[i].shows, now.words[i].shows);
    }
  }
}

// The ready path hands out books without being given the engine's tables; the make path further
// down takes them and must agree.
TEST(GameCharts, ComeAtOnceAndReadHandsWithoutTheEnginesTables) {
  const coach::ChartMaker maker = coach::GameCharts();
  ASSERT_TRUE(maker.ready);
  const auto read = ReadCarried(CarriedGameChartsText(), session::GamePayTable());
  ASSERT_TRUE(read);
  for (const coach::ChartLength length : {coach::ChartLength::Short, coach::ChartLength::Standard, coach::ChartLength::Full}) {
    const auto book = maker.ready(length);
    ASSERT_TRUE(book);
    // The double cast assumes coach::ChartLength and Length list Short, Standard and Full in the
    // same order.
    const Chart& chart = read->Get(static_cast<Length>(static_cast<int>(length)));
    ASSERT_EQ(book->lines.size(), chart.lines.size());
    ASSERT_EQ(book->figures.size(), chart.lines.size());
    EXPECT_EQ(book->lines.back().words, chart.lines.back().words);
    EXPECT_FALSE(book->summary.empty());
    ASSERT_TRUE(book->reader.Ready());
  }
  // Four to a royal flush decides this hand and is the line of keeping it; a pair and a kicker
  // is on no line.
  const auto book = maker.ready(coach::ChartLength::Standard);
  const std::array<CardCode, kHandSize> hand = {*odds::ParseCard("AS"), *odds::ParseCard("KS"), *odds::ParseCard("QS"),
                                                *odds::ParseCard("JS"), *odds::ParseCard("JD")};
  const auto deciding = book->reader.deciding(hand);
  ASSERT_TRUE(deciding);
  // Bit i keeps card i. 0b01111 keeps AS KS QS JS, the royal draw, while 0b11001 keeps AS, JS and
  // JD: a pair of jacks with an ace kicker.
  EXPECT_EQ(book->reader.lineOf(hand, 0b01111), deciding);
  EXPECT_FALSE(book->reader.lineOf(hand, 0b11001));
  // The chart explained comes with the carried examples, one per line.
  const coach::ChartExplained& explained = coach::Explained(*book);
  ASSERT_EQ(explained.examples.size(), book->lines.size());
  // Each example entry is tested for truth, so an entry can be empty; the first line's entry must
  // be present.
  EXPECT_TRUE(explained.examples.front());
  EXPECT_FALSE(explained.words.empty());
  // The make path hands out the same charts.
  const coach::ChartBook made = maker(coach::ChartLength::Standard, odds::SharedTables());
  EXPECT_EQ(made.lines, book->lines);
}

// Round trip on another preset. Writing the read set again must give the same text, byte for byte.
TEST(Carried, ReadsBackWhatItWroteAndNothingElse) {
  const odds::PayTable jacks = *odds::Preset("jacks-9-6");
  const ChartSet made = MakeCharts(jacks, odds::SharedTables());
  const std::string text = CarriedText(made);
  const auto read = ReadCarried(text, jacks);
  ASSERT_TRUE(read);
  ExpectSame(*read, made);
  EXPECT_EQ(CarriedText(*read), text);
  // Another table's, cut short, a word changed, or more after the end: nothing.
  const std::string cases[] = {
      text.substr(0, text.size() / 2),
      text.substr(0, text.find("line")),
      std::string(text).replace(text.find("chart "), 6, "chard "),
      std::string(text).replace(text.find(" short "), 7, " full "),
      text + "line 0 1 1 1 1\n",
      "",
  };
  // Each of the six damaged texts must read as nothing. The trace shows the first 80 characters of
  // the text that failed.
  for (const std::string& bad : cases) EXPECT_FALSE(ReadCarried(bad, jacks)) << bad.substr(0, 80);
  // The untouched text is refused under a different pay table, so carried charts are bound to the
  // table they were made for.
  EXPECT_FALSE(ReadCarried(text, *odds::Preset("jacks-8-5")));
}

TEST(CarriedExplanation, IsReadWholeOrNotAtAll) {
  const auto made = ReadCarried(CarriedGameChartsText(), session::GamePayTable());
  ASSERT_TRUE(made);
  const Chart& standard = made->Get(Length::Standard);
  const std::string text = CarriedGameExplanationText();
  const auto read = ReadCarriedExplanation(text, standard);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->examples.size(), standard.lines.size());
  EXPECT_FALSE(read->words.empty());
  // "examples standard " is 18 characters long, so at + 18 lands on the standard chart's line
  // count, which the "a line fewer" case overwrites with 17.
  const std::size_t at = text.find("examples standard ");
  const std::size_t first = text.find(' ', at + 18) + 1;  // the standard chart's first example
  // An example's cards are separated by commas and followed by a colon, then the kept-cards
  // number. Writing 32 there marks a sixth card as kept.
  const std::size_t colon = text.find(':', first);
  const std::size_t comma = text.find(',', first);
  // This is the first example's second card, so writing it over the first card gives a hand with
  // one card twice.
  const std::string second = text.substr(comma + 1, text.find(',', comma + 1) - comma - 1);
  const std::size_t word = text.find("word standard ");
  // A tab separates a word's fields, so turning the first tab after the standard words header into
  // a space loses a field.
  const std::size_t tab = text.find('\t', word);
  const std::string cases[] = {
      text.substr(0, first + 3),                                                      // cut short
      std::string(text).replace(at, 9, "exemples "),                                  // a word changed
      std::string(text).replace(at + 18, 2, "17"),                                    // a line fewer
      std::string(text).replace(first, 2, "53"),                                      // no such card
      std::string(text).replace(first, comma - first, second),                        // its second card twice
      std::string(text).replace(colon, 1, ";"),                                       // no kept cards
      std::string(text).replace(colon + 1, text.find(' ', colon) - colon - 1, "32"),  // six cards kept
      std::string(text).replace(tab, 1, " "),                                         // a word's field lost
      std::string(text).erase(at, text.find('\n', at) + 1 - at),                      // words without examples
      text + "examples standard 0\n",                                                 // the chart twice
  };
  // The trace starts at the examples header, clamped to the text's size so substr cannot throw on
  // a short text. This shows the changed part rather than the file's start.
  for (const std::string& bad : cases) EXPECT_FALSE(ReadCarriedExplanation(bad, standard)) << bad.substr(std::min(at, bad.size()), 80);
  EXPECT_FALSE(ReadCarriedExplanation("", standard));
  // A copy with Windows line ends reads the same.
  std::string crlf;
  // Every '\n' becomes "\r\n"; nothing else changes.
  for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const auto readCrlf = ReadCarriedExplanation(crlf, standard);
  ASSERT_TRUE(readCrlf);
  EXPECT_EQ(readCrlf->examples, read->examples);
  ASSERT_EQ(readCrlf->words.size(), read->words.size());
  // The last word's final field sits just before a line end, where a stray '\r' left by the reader
  // would make it differ.
  EXPECT_EQ(readCrlf->words.back().shows, read->words.back().shows);
}

}  // namespace
}  // namespace drawlet::test
