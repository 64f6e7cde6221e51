// The charts the Odds window shows: the strategy library's three charts of the game's pay
// table, as the chart panel and the coach read them.
#pragma once

#include "chart_book.h"

namespace drawlet::coach {

// Makes (once a run, on the calling thread, which must not be the window's) the charts of the
// game's pay table and hands out the one of each length. What it makes is kept to the end of
// the run and never freed, so a chart still being made as the program ends touches nothing
// that is going.
ChartMaker GameCharts();

}  // namespace drawlet::coach
