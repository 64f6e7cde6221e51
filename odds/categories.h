// The engine's final-hand categories, and how they meet the game's hand codes: said once here
// for the engine, the Odds window and the tests.
#pragma once

#include <array>
#include <string_view>

#include "pay_table.h"  // kHandNames, kHandCodes

namespace drawlet::odds {

// The final-hand categories, best first. Order is the order of a pay table's payouts.
enum Category : int {
  RoyalFlush,
  StraightFlush,
  FourOfAKind,
  FullHouse,
  Flush,
  Straight,
  ThreeOfAKind,
  TwoPairs,
  JacksOrBetter,  // a pair of jacks, queens, kings or aces
  LowPair,        // a pair of twos to tens
  Nothing,
};
inline constexpr int kCategories = 11;
std::string_view CategoryName(Category category);  // "Royal flush", "Straight flush", ...

// The game's hand code (0 = no hand, 1..9) of each category: the same order, except that the
// game names and pays both pairs by its one pair row.
inline constexpr std::array<int, kCategories> kHandCodeOf = {1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 0};
constexpr int HandCodeOf(Category c) { return kHandCodeOf[c]; }
static_assert(kHandNames[HandCodeOf(RoyalFlush)] == "Royal Straight Flush" && kHandNames[HandCodeOf(TwoPairs)] == "Two Pairs" &&
              kHandNames[HandCodeOf(JacksOrBetter)] == "Pair" && kHandNames[HandCodeOf(LowPair)] == "Pair" &&
              HandCodeOf(Nothing) == 0 && kHandCodes == 10);

}  // namespace drawlet::odds
