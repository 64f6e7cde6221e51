// A strategy chart of one length as the Odds window shows and reads it, and what makes one.
// Plain C++20: the window's chart panel shows it, the coach reads it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chart_lines.h"
#include "odds.h"

namespace drawlet::coach {

enum class ChartLength { Short = 0, Standard = 1, Full = 2 };

// A deal a line decides, with the cards the chart keeps from it; the cards from the highest
// rank down.
struct ChartExample {
  std::array<CardCode, kHandSize> hand{};
  std::uint8_t kept = 0;  // bit i: hand[i]
};
// One of the chart's words ("points", "penalty cards") in plain words, with a hand that shows it.
struct ChartWord {
  std::string word;
  std::string meaning;
  ChartExample example;
  std::string shows;  // what the example shows, cards written "KH", "10D"
};

// A chart of one length, ready to show and to read.
struct ChartBook {
  std::vector<ChartLine> lines;  // top line first
  ChartReader reader;
  // Beside each line, where the maker gives them: how two holds of the line in one hand go,
  // its mean value per credit and the share of deals it decides; and the chart's figures.
  struct Figures {
    std::string ties;
    double value = 0;
    double decidesPercent = 0;
  };
  std::vector<Figures> figures;  // empty, or one per line
  std::string summary;           // "Return 390.8012 % (best play ...": loss ..."; may be empty
  std::string brief;             // the same in short: "Loss 0.0144 %"
  // Where the maker gives them: an example hand per line (none for a line that decides no
  // deal), and the words the chart uses explained.
  std::vector<std::optional<ChartExample>> examples;  // empty, or one per line
  std::vector<ChartWord> words;
};
// Makes the chart of a length from the engine's tables; runs off the window's thread and is
// never waited for, so it must touch no widget and nothing that goes before the program ends.
using ChartMaker = std::function<ChartBook(ChartLength, const odds::Tables& tables)>;

}  // namespace drawlet::coach
