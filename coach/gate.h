// Training mode's gate on the Draw that replaces cards: a hold that gives away more than the
// margin is held back once; the same Draw again, with the same hold, goes through.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "credits.h"
#include "game_state.h"
#include "odds.h"

namespace drawlet::coach {

struct GateAnswer {
  bool holdBack = false;
  ExactCredits givenAway;   // what the hold gives away at the stake; 0 for a best hold
  std::uint8_t best = 0;    // the best hold's mask
};

class TrainingGate {
 public:
  // marginCents: a hold is held back when it gives away more than this many hundredths of a
  // credit at the stake; 0, the default, holds back anything that gives away at all.
  explicit TrainingGate(std::int64_t marginCents = 0) : marginCents_(marginCents) {}

  // Asked before the Draw that replaces cards. `holds`: the hand's 32 holds (AnalyseHand).
  // A hold is held back at most once per hand; any other hold of the hand is judged afresh.
  GateAnswer BeforeDraw(std::span<const CardCode, kHandSize> hand, std::uint8_t hold,
                        const std::array<odds::HoldValue, 32>& holds, int bet);
  // A new deal: every hold may be held back again.
  void Forget() { declined_ = 0; }

  std::int64_t MarginCents() const { return marginCents_; }

 private:
  std::int64_t marginCents_;
  std::array<CardCode, kHandSize> hand_{};
  std::uint32_t declined_ = 0;  // bit m: hold m of hand_ was held back already
};

}  // namespace drawlet::coach
