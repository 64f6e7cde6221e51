// What each hand is called and what it pays: the one pay table that the hand names, the
// pay rates, the credits, the settle step and the result line all come from.
#pragma once

#include <array>
#include <string_view>

#include "game_state.h"

namespace drawlet {

struct PayRow {
  int handCode;           // 1..9, best first
  std::string_view name;  // as the pay table and the result line show it
  int rate;               // credits paid per credit staked; 0: the hand is named but pays nothing
};
using PayRows = std::array<PayRow, kPayRows>;  // row = HandCode - 1

inline constexpr PayRows kPayTable = {{
    {1, "Royal Straight Flush", 5000},
    {2, "Straight Flush", 1000},
    {3, "Four of a kind", 400},
    {4, "Full House", 70},
    {5, "Flush", 50},
    {6, "Straight", 25},
    {7, "Three of a Kind", 5},
    {8, "Two Pairs", 2},
    {9, "Pair", 0},
}};

// A table is well formed when row i holds hand code i + 1 and no rate is negative.
constexpr bool WellFormed(const PayRows& rows) {
  for (int i = 0; i < kPayRows; ++i) {
    if (rows[static_cast<std::size_t>(i)].handCode != i + 1 || rows[static_cast<std::size_t>(i)].rate < 0) return false;
  }
  return true;
}
static_assert(WellFormed(kPayTable));

constexpr std::array<std::string_view, kHandCodes> NamesOf(const PayRows& rows) {
  std::array<std::string_view, kHandCodes> names{};  // [0]: no hand, no name
  for (const PayRow& row : rows) names[static_cast<std::size_t>(row.handCode)] = row.name;
  return names;
}
constexpr std::array<int, kPayRows> RatesOf(const PayRows& rows) {
  std::array<int, kPayRows> rates{};
  for (const PayRow& row : rows) rates[static_cast<std::size_t>(row.handCode - 1)] = row.rate;
  return rates;
}

// By HandCode, [0] empty; and by HandCode - 1. Both read the table above.
inline constexpr std::array<std::string_view, kHandCodes> kHandNames = NamesOf(kPayTable);
inline constexpr std::array<int, kPayRows> kPayRates = RatesOf(kPayTable);

}  // namespace drawlet
