// drawlet_write_game_charts FILE: makes the game's three charts with the chart generator and
// writes them, as the program carries them, into FILE (coach/game_charts_data.cpp).
#include <cstdio>
#include <fstream>
#include <iostream>

#include "carried.h"
#include "odds_figures.h"
#include "strategy.h"

namespace {

std::string Source(const std::string& carried) {
  return "// The game's three strategy charts, made ahead of time by the chart generator for the game's\n"
         "// pay table: written by drawlet_write_game_charts (cmake --build <build> --target\n"
         "// update_game_charts), never by hand. The tests hold them equal to what the generator makes.\n"
         "#include \"game_charts.h\"\n\n"
         "const char* drawlet::coach::CarriedGameChartsText() {\n"
         "  return R\"(" + carried + ")\";\n"
         "}\n";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace drawlet;
  if (argc != 2) {
    std::cerr << "usage: drawlet_write_game_charts FILE\n";
    return 2;
  }
  const strategy::ChartSet set = strategy::MakeCharts(session::GamePayTable(), odds::SharedTables());
  const std::string source = Source(strategy::CarriedText(set));
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << source;
  out.flush();
  if (!out) {
    std::cerr << "drawlet_write_game_charts: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
