// A chart explained: an example hand for each of its lines, dealt from the deals the line
// decides, and its words (points, straights possible, penalty cards, the umbrella lines) in
// plain words, each with a hand that shows it. Found by one walk over all 2,598,960 deals in a
// fixed order, so every run and every platform gets the same hands. Plain C++20, no Qt.
#pragma once

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "strategy.h"

namespace drawlet::strategy {

// A hand with the cards the chart keeps from it. The cards run from the highest rank down (aces
// high), clubs, diamonds, hearts, spades within a rank.
struct Example {
  std::array<CardCode, 5> hand{};
  unsigned kept = 0;  // bit i: hand[i]
  friend bool operator==(const Example&, const Example&) = default;
};

// "KH QH 10H 9S 4C: keep KH QH 10H"; "...: keep all five"; "...: keep nothing".
std::string ExampleText(const Example& example);
// The kept cards alone: "KH QH 10H", "nothing".
std::string KeptText(const Example& example);

// One example per line of the chart (as chart.lines), each a deal that line decides, with the
// chart's hold played on `on`; nullopt for a line that decides no deal. The deals are walked in
// one fixed order that looks like shuffled dealing; a line gets the first deal it decides.
std::vector<std::optional<Example>> LineExamples(const Chart& chart, const odds::PayTable& on,
                                                 const odds::Tables* tables = nullptr);

// The examples as `drawlet-odds strategy --examples` prints them after a chart: a heading, then
// "   2. 10S 9S 8S 7S 3H: keep 10S 9S 8S 7S" for each line that decides a deal, and a blank line.
void PrintExamples(const Chart& chart, const odds::PayTable& on, const odds::Tables* tables, std::ostream& out);

// One of the chart's words explained.
struct WordNote {
  std::string word;     // as the chart writes it: "penalty cards"
  std::string meaning;  // what it means, in plain words
  Example example;      // a hand that shows it, with the chart's hold
  std::string shows;    // what the example shows, in the same words
};

// The words the chart's lines and ties use, in the order a reader meets them: straights
// possible (with open and inside), high cards, points, the umbrella lines "Any N suited cards"
// and "royal flush draws included", penalty cards. `examples` are LineExamples(chart, on).
std::vector<WordNote> ChartWords(const Chart& chart, const std::vector<std::optional<Example>>& examples,
                                 const odds::PayTable& on, const odds::Tables* tables = nullptr);

// The cards thrown away from a draw that count as its penalty cards (bit i: hand[i]), as
// ChartWords says them: a card of a rank the kept cards lack that some straight they can still
// make would use, whatever its suit; and where the kept cards are of one suit, every card of
// that suit.
unsigned PenaltyMask(const Example& example);

}  // namespace drawlet::strategy
