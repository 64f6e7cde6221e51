// A strategy chart of one length as the Odds window shows and reads it, and what makes one.
// Plain C++20: the window's chart panel shows it, the coach reads it.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <string>
#include <vector>

#include "chart_lines.h"
#include "odds.h"

namespace drawlet::coach {

enum class ChartLength { Short = 0, Standard = 1, Full = 2 };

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

}  // namespace drawlet::coach
