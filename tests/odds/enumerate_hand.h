// The reference the engine is checked against: one hand's 32 holds by plain enumeration of
// every draw (2,598,960 hands classified), put in order by the rule written out as a plain
// comparison. Tens of milliseconds. Used by the tests and, for the ratio, the benchmarks.
#pragma once

#include <array>
#include <span>

#include "odds.h"

namespace drawlet::odds::test {

// Whether hold a comes before hold b: the larger value, then more cards kept, then the draws
// that end more often in the better final hand (counts from royal flush down), then the lower
// mask.
bool ComesFirst(const HoldValue& a, const HoldValue& b);

std::array<HoldValue, 32> EnumerateHand(std::span<const CardCode, 5> hand, const PayTable& table);

}  // namespace drawlet::odds::test
