// A table's three charts explained, as text a program can carry and read back: each line's
// example hand (what LineExamples finds by its walk over the deals) and the chart's words with
// theirs (ChartWords), made ahead of time for the game's own charts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "examples.h"
#include "strategy.h"

namespace drawlet::strategy {

struct ChartExplanation {
  std::vector<std::optional<Example>> examples;  // as LineExamples gives them
  std::vector<WordNote> words;                   // as ChartWords gives them
};

// The explanation of `chart` with its holds played on `on`, worked out now (a walk over the
// deals).
ChartExplanation Explain(const Chart& chart, const odds::PayTable& on);

// For each chart a line "examples <length> <lines>" with, for each line, "-" (it decides no deal)
// or its five card codes and the cards kept, "40,27,14,1,52:15"; then one line per word,
// "word <length> <its example>", a tab, the word, a tab, its meaning, a tab, what the example
// shows.
std::string CarriedExplanationText(const ChartSet& set);

// Chart `chart`'s explanation back from CarriedExplanationText (nullopt when the text is not
// whole, or holds another count of lines for that chart).
std::optional<ChartExplanation> ReadCarriedExplanation(std::string_view text, const Chart& chart);

// The game's own charts explained, made ahead of time with the charts (game_charts_data.cpp).
const char* CarriedGameExplanationText();

}  // namespace drawlet::strategy
