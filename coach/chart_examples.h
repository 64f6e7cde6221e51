// The example hands and the explained words of a strategy chart, as the chart panel shows and
// prints them.
#pragma once

#include "chart_book.h"
#include "strategy.h"

namespace drawlet::coach {

// Fills book.examples (one per line of `chart`) and book.words from the strategy library's
// walk over the deals (a few milliseconds), the holds played on `on`.
void AddExamples(ChartBook& book, const strategy::Chart& chart, const odds::PayTable& on, const odds::Tables& tables);

}  // namespace drawlet::coach
