// Why one hold beats another: for each hold, the probability of every final hand and the
// share of the expected win that each final hand brings.
#pragma once

#include <array>

#include "odds.h"

namespace drawlet::coach {

struct HoldOutcome {
  std::uint8_t mask = 0;
  double value = 0.0;                                  // expected payout per credit staked
  std::array<double, odds::kCategories> probability{};  // of ending in each category; sums to 1
  std::array<double, odds::kCategories> share{};        // of the expected payout; sums to 1 unless it is 0
};

HoldOutcome Outcome(const odds::HoldValue& hold, const odds::PayTable& table);

struct HoldComparison {
  HoldOutcome held;
  HoldOutcome best;
};
// `heldMask` among the hand's 32 holds (AnalyseHand order), against the best of them.
HoldComparison Compare(const std::array<odds::HoldValue, 32>& holds, std::uint8_t heldMask,
                       const odds::PayTable& table);

}  // namespace drawlet::coach
