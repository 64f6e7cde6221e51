// The strategy chart as the coach reads it: which line decides a hand, and which line a hold
// belongs to. The coach only asks; the chart itself lives elsewhere and is handed in.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "game_state.h"

namespace drawlet::coach {

struct ChartLine {
  ChartLine() = default;
  ChartLine(int number, std::string words, std::string held = {})
      : number(number), words(std::move(words)), held(std::move(held)) {}

  int number = 0;     // 1 = the top of the chart
  std::string words;  // the line as the chart says it: "Four to a flush"
  // The line as what a player did, after "You": "held a pair", "held three suited cards",
  // "drew five". Empty: the words are said as they are ("held four to a flush").
  std::string held;
  bool operator==(const ChartLine&) const = default;
};

struct ChartReader {
  // The line that decides the hand: the highest line that the hand has.
  std::function<std::optional<ChartLine>(std::span<const CardCode, kHandSize> hand)> deciding;
  // The line a hold of the hand belongs to; nullopt: no line, the hold is never the best.
  std::function<std::optional<ChartLine>(std::span<const CardCode, kHandSize> hand, std::uint8_t mask)> lineOf;

  bool Ready() const { return deciding && lineOf; }
};

// "line 4: four to a flush"; "no line: never the best hold" for a hold on no line.
std::string LineText(const std::optional<ChartLine>& line);

}  // namespace drawlet::coach
