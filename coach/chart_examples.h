// The example hands and the explained words of a strategy chart, as the chart panel shows and
// prints them.
#pragma once

#include <memory>
#include <optional>

#include "carried_explanation.h"
#include "chart_book.h"
#include "strategy.h"

namespace drawlet::coach {

// Gives book.explained: the example hands and the words of chart `l` of `set`, from the strategy
// library's walk over the deals, the holds played on `*on` (which outlives the book). Worked out
// once, when first asked for, without the engine's tables; or `carried`, where given: the same,
// made ahead of time.
void ExplainLater(ChartBook& book, std::shared_ptr<const strategy::ChartSet> set, strategy::Length l,
                  const odds::PayTable* on, std::optional<strategy::ChartExplanation> carried = std::nullopt);

}  // namespace drawlet::coach
