// Exact credits from the engine's hold values.
#include "credits.h"

#include <array>

namespace drawlet::coach {

ExactCredits Expected(const odds::HoldValue& hold, int bet) {
  // A draw count outside 0..5, or a hold with no draws, gives 0 credits.
  if (hold.drawn < 0 || hold.drawn > 5 || hold.draws == 0) return {};
  // kLcmPerDraw for this draw count turns the payout sum into kUnitsPerCredit units, and the bet
  // then scales it.
  return {hold.payoutSum * odds::detail::kLcmPerDraw[static_cast<std::size_t>(hold.drawn)] * bet};
}

ExactCredits Cost(const odds::HoldValue& best, const odds::HoldValue& held, int bet) {
  return Expected(best, bet) - Expected(held, bet);
}

int RowOf(const std::array<odds::HoldValue, 32>& holds, std::uint8_t mask) {
  for (std::size_t row = 0; row < holds.size(); ++row) {
    if (holds[row].mask == mask) return static_cast<int>(row);
  }
  // -1 means that no hold carries the mask.
  return -1;
}

}  // namespace drawlet::coach
