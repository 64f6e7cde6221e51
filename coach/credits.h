// Credits as the coach counts them: exact sums of expected payouts. Every hold's expected
// payout is a whole number of units of one credit divided by the engine's common multiple of
// the draw counts C(47, 0) .. C(47, 5), so values, costs and their sums stay exact integers.
#pragma once

#include <compare>
#include <cstdint>

#include "counting.h"
#include "odds.h"

namespace drawlet::coach {

inline constexpr std::int64_t kUnitsPerCredit = odds::detail::kLcm;

struct ExactCredits {
  std::int64_t units = 0;

  double Value() const { return static_cast<double>(units) / static_cast<double>(kUnitsPerCredit); }
  // True when strictly more than `cents` hundredths of a credit.
  bool MoreThanCents(std::int64_t cents) const { return units * 100 > cents * kUnitsPerCredit; }
  ExactCredits& operator+=(ExactCredits other) {
    units += other.units;
    return *this;
  }
  friend ExactCredits operator-(ExactCredits a, ExactCredits b) { return {a.units - b.units}; }
  auto operator<=>(const ExactCredits&) const = default;
};

// The expected payout of a hold at a stake of `bet` credits.
ExactCredits Expected(const odds::HoldValue& hold, int bet);
// What `held` gives away against `best` at that stake (negative if `held` is worth more).
ExactCredits Cost(const odds::HoldValue& best, const odds::HoldValue& held, int bet);

// The row of `mask` among a hand's 32 holds, or -1.
int RowOf(const std::array<odds::HoldValue, 32>& holds, std::uint8_t mask);

}  // namespace drawlet::coach
