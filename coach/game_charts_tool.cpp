// drawlet_write_game_charts FILE: makes the game's three charts with the chart generator and
// writes them and what explains them, as the programs carry them, into FILE
// (strategy/game_charts_data.cpp).
#include <cstdio>
#include <fstream>
#include <iostream>

#include "carried.h"
#include "carried_explanation.h"
#include "odds_figures.h"
#include "strategy.h"

namespace {

// Wraps both texts in C++ raw string literals. The explanation uses the delimiter "explained", so
// a `)"` inside it does not end its literal. The chart text uses the empty delimiter, so its
// literal ends at the first `)"` it holds.
std::string Source(const std::string& carried, const std::string& explained) {
  return "// The game's three strategy charts and what explains them (each line's example hand, the\n"
         "// words), made ahead of time by the chart generator for the game's pay table: written by\n"
         "// drawlet_write_game_charts (cmake --build <build> --target update_game_charts), never by\n"
         "// hand. The tests hold them equal to what the generator makes.\n"
         "#include \"carried.h\"\n"
         "#include \"carried_explanation.h\"\n\n"
         "const char* drawlet::strategy::CarriedGameChartsText() {\n"
         "  return R\"(" + carried + ")\";\n"
         "}\n\n"
         "const char* drawlet::strategy::CarriedGameExplanationText() {\n"
         "  return R\"explained(" + explained + ")explained\";\n"
         "}\n";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace drawlet;
  // A wrong call exits with 2, a failed write with 1, and success with 0.
  if (argc != 2) {
    std::cerr << "usage: drawlet_write_game_charts FILE\n";
    return 2;
  }
  // One chart set feeds both texts, so the explanation always describes the very charts written
  // beside it.
  const strategy::ChartSet set = strategy::MakeCharts(session::GamePayTable(), odds::SharedTables());
  const std::string source = Source(strategy::CarriedText(set), strategy::CarriedExplanationText(set));
  // trunc replaces any earlier file whole. Binary mode writes the "\n" line ends as they are, with
  // no carriage returns added.
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << source;
  // The flush makes a failed write show in the stream's state before the check below; the file
  // itself closes only when `out` leaves scope.
  out.flush();
  if (!out) {
    std::cerr << "drawlet_write_game_charts: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
