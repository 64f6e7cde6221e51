// The training gate.
#include "gate.h"

#include <algorithm>

namespace drawlet::coach {

GateAnswer TrainingGate::BeforeDraw(std::span<const CardCode, kHandSize> hand, std::uint8_t hold,
                                    const std::array<odds::HoldValue, 32>& holds, int bet) {
  // A different hand clears declined_, so a hold held back on an earlier deal can be held back
  // again on this one.
  if (!std::equal(hand.begin(), hand.end(), hand_.begin())) {
    std::copy(hand.begin(), hand.end(), hand_.begin());
    declined_ = 0;
  }
  GateAnswer answer;
  answer.best = holds[0].mask;
  // Only the low five bits name a hold. A hold RowOf cannot find still gets `best` filled in, but
  // is never held back.
  const int row = RowOf(holds, static_cast<std::uint8_t>(hold & 31u));
  if (row < 0) return answer;
  answer.givenAway = Cost(holds[0], holds[static_cast<std::size_t>(row)], bet);
  // Bit m of declined_ stands for hold mask m (0..31), so one 32-bit word covers every hold of the
  // hand.
  const std::uint32_t bit = 1u << (hold & 31u);
  if (answer.givenAway.MoreThanCents(marginCents_) && (declined_ & bit) == 0) {
    declined_ |= bit;
    answer.holdBack = true;
  }
  return answer;
}

}  // namespace drawlet::coach
