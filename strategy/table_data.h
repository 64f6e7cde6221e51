// The inside of TableData, for the generator, its tests and the benchmark.
#pragma once

#include <cstdint>
#include <vector>

#include "counting.h"
#include "strategy.h"

namespace drawlet::strategy {

// A hold's value times this is a whole number: the engine's common multiple of the draw counts.
inline constexpr std::int64_t kValueScale = odds::detail::kLcm;
inline constexpr std::int64_t kDeals = odds::detail::kDeals;

class TableData {
 public:
  odds::PayTable table;
  PatternRules rules;
  // The patterns that occur, by dense index, and the dense index of each pattern code (-1: none).
  std::vector<int> codes;
  std::vector<int> denseOf;
  int drawFive = -1;  // dense index of "Draw five"
  // The values (times kValueScale) of the holds of one pattern in one class a chart may keep:
  // the higher cards or the lower ones (the same ranks: the hold worth more). Each pair is kept
  // once per pattern: a pattern has some thousands of them for up to 134,459 classes (at most
  // 33,116 for any pay table: how many there can be depends on the rules, not on the payouts).
  struct Values {
    std::int64_t high = 0, low = 0;
    friend bool operator==(const Values&, const Values&) = default;
  };
  std::vector<std::vector<Values>> values;  // by dense pattern
  // Per deal class c: entries begin[c] .. begin[c + 1] - 1, one per pattern present (by dense
  // index: under 256, as the rules make at most 168 patterns), with the index of its values
  // among its pattern's.
  std::vector<std::uint32_t> begin;
  std::vector<std::uint8_t> pattern;
  std::vector<std::uint16_t> valuesOf;
  std::vector<std::uint8_t> weight;  // per class
  std::vector<std::int64_t> best;    // per class: the best hold's value times kValueScale
  std::size_t Classes() const { return weight.size(); }
  std::size_t Entries() const { return pattern.size(); }
  std::int64_t High(std::size_t e) const { return values[pattern[e]][valuesOf[e]].high; }
  std::int64_t Low(std::size_t e) const { return values[pattern[e]][valuesOf[e]].low; }
};

// The chart played on every class: the value (times kValueScale) of the hold it keeps, and the
// line that decides (-1: none, the chart has no "Draw five" and holds nothing).
struct ClassPlay {
  std::int64_t value;
  int line;
};
std::vector<ClassPlay> PlayClasses(const Chart& chart, const TableData& on);

}  // namespace drawlet::strategy
