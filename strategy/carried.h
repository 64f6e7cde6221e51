// A table's three charts as text a program can carry, and read back without the engine: each
// line by its patterns and tie rule (its words are made again from them), each chart's exact
// figures. What a program made ahead of time stays exactly what the generator made.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "strategy.h"

namespace drawlet::strategy {

// The charts in a few lines of plain words and numbers, the same on every machine.
std::string CarriedText(const ChartSet& set);

// The charts back from CarriedText, for `table` (nullopt when the text is not whole, or was
// made for another table).
std::optional<ChartSet> ReadCarried(std::string_view text, const odds::PayTable& table);

}  // namespace drawlet::strategy
