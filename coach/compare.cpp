// The side-by-side of two holds.
#include "compare.h"

#include "credits.h"

namespace drawlet::coach {

HoldOutcome Outcome(const odds::HoldValue& hold, const odds::PayTable& table) {
  HoldOutcome o;
  o.mask = hold.mask;
  o.value = hold.Value();
  // A hold with no draws leaves every probability and every share at 0.
  if (hold.draws == 0) return o;
  for (int c = 0; c < odds::kCategories; ++c) {
    const auto count = hold.counts[static_cast<std::size_t>(c)];
    // Each probability is the category's count over all draws: 3 of 1,081 draws gives about
    // 0.0028.
    o.probability[static_cast<std::size_t>(c)] = static_cast<double>(count) / static_cast<double>(hold.draws);
    // Each share weighs the count by the table's pay and divides by payoutSum; when there is no
    // payout at all, every share stays 0.
    if (hold.payoutSum > 0) {
      const auto paid = static_cast<std::int64_t>(count) * table.pays[static_cast<std::size_t>(c)];
      o.share[static_cast<std::size_t>(c)] = static_cast<double>(paid) / static_cast<double>(hold.payoutSum);
    }
  }
  return o;
}

HoldComparison Compare(const std::array<odds::HoldValue, 32>& holds, std::uint8_t heldMask,
                       const odds::PayTable& table) {
  HoldComparison c;
  c.best = Outcome(holds[0], table);
  const int row = RowOf(holds, heldMask);
  // A mask that matches no hold (RowOf returns -1) is shown as the best hold.
  c.held = Outcome(holds[static_cast<std::size_t>(row < 0 ? 0 : row)], table);
  return c;
}

}  // namespace drawlet::coach
