// A strategy chart of one length as the Odds window shows and reads it, and what makes one.
// Plain C++20: the window's chart panel shows it, the coach reads it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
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
// A chart explained: an example hand per line (none for a line that decides no deal), and the
// words the chart uses.
struct ChartExplained {
  std::vector<std::optional<ChartExample>> examples;  // empty, or one per line
  std::vector<ChartWord> words;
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
  // Where the maker gives it, the chart explained: worked out the first time it is asked for
  // (a few milliseconds, on the asking thread, which may be any) and kept.
  std::function<const ChartExplained&()> explained;
};
// What gives the window its charts: `ready` hands out at once the charts made ahead of time
// (nullptr for a length it has not), `make` makes one from the engine's tables. `make` runs
// off the window's thread and is never waited for, so it must touch no widget and nothing
// that goes before the program ends. Made from a callable, it is that callable's `make`.
struct ChartMaker {
  using Make = std::function<ChartBook(ChartLength, const odds::Tables& tables)>;
  using Ready = std::function<std::shared_ptr<const ChartBook>(ChartLength)>;

  ChartMaker() = default;
  template <typename F>
    requires std::is_invocable_r_v<ChartBook, const F&, ChartLength, const odds::Tables&>
  ChartMaker(F make) : make(std::move(make)) {}  // NOLINT: a maker from a callable, as before
  ChartMaker(Make make, Ready ready) : make(std::move(make)), ready(std::move(ready)) {}

  Make make;
  Ready ready;

  explicit operator bool() const { return static_cast<bool>(make) || static_cast<bool>(ready); }
  ChartBook operator()(ChartLength length, const odds::Tables& tables) const { return make(length, tables); }
};

// book.explained(), or nothing where the maker gives none.
inline const ChartExplained& Explained(const ChartBook& book) {
  static const ChartExplained none;
  return book.explained ? book.explained() : none;
}

}  // namespace drawlet::coach
