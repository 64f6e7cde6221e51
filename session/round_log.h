// The rounds of this run as the Odds window reads them: for each draw, the hand as dealt,
// the cards held, the final hand and the stake. Plain records, kept by the table window from
// the start; nothing is worked out here and nothing is stored.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game_state.h"

namespace drawlet::session {

struct RoundRecord {
  std::array<CardCode, kHandSize> dealt{};  // positions 0..4 as dealt
  std::uint8_t hold = 0;                    // bit i: position i was held at the draw
  int handCode = 0;                         // the final hand, 0..9
  int bet = 0;                              // the stake on the round
  Credits win = 0;                          // what the final hand pays at that stake
};

class RoundLog {
 public:
  // Around the Draw button: a draw is the press made while the round waits for it.
  struct Pending {
    bool drawing = false;
    RoundRecord record;
  };
  static Pending BeforeDraw(const GameState& state) {
    Pending p;
    p.drawing = state.RoundPhase == AwaitDraw;
    if (!p.drawing) return p;
    for (int i = 0; i < kHandSize; ++i) {
      p.record.dealt[static_cast<std::size_t>(i)] = state.UsedCards[static_cast<std::size_t>(i)];
      if (state.HoldFlags[static_cast<std::size_t>(i)] != 0) p.record.hold |= static_cast<std::uint8_t>(1u << i);
    }
    p.record.bet = state.PlayerBet;
    return p;
  }
  void AfterDraw(Pending pending, const GameState& state) {
    if (!pending.drawing || state.RoundPhase != AwaitCollect) return;
    pending.record.handCode = state.HandCode;
    pending.record.win = state.HandCode >= 1 && state.HandCode <= kPayRows
                             ? state.WinAmount[static_cast<std::size_t>(state.HandCode - 1)]
                             : 0;
    rounds_.push_back(pending.record);
  }

  const std::vector<RoundRecord>& Rounds() const { return rounds_; }

 private:
  std::vector<RoundRecord> rounds_;
};

}  // namespace drawlet::session
