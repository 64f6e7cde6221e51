// The charts the Odds window shows: the strategy library's three charts of the game's pay
// table, as the chart panel and the coach read them.
#pragma once

#include "chart_book.h"

namespace drawlet::coach {

// The game's charts. The game's pay table is fixed, so they were made ahead of time and come
// with the program (game_charts_data.cpp): handed out at once, read without the engine's
// tables. Kept to the end of the run and never freed, so work still reading them as the
// program ends touches nothing that is going. Should the carried charts not be the game's
// table's, they are made from the engine's tables off the window's thread instead.
ChartMaker GameCharts();

// The carried charts as the generator wrote them (strategy::CarriedText), in
// game_charts_data.cpp, which drawlet_write_game_charts writes.
const char* CarriedGameChartsText();

}  // namespace drawlet::coach
