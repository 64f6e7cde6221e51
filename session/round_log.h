// The rounds of this run as the Odds window reads them: for each draw, the hand as dealt,
// the cards held, the final hand and the stake, packed into eight bytes and kept in blocks
// that never move; and running totals of what was staked and won. Kept by the table window from the start; nothing else is
// worked out here and nothing is stored.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game_state.h"

namespace drawlet::session {

// The cards held on the table as a mask: bit i set when the card at position i is held.
inline std::uint8_t HeldMask(const GameState& state) {
  std::uint8_t mask = 0;
  for (int i = 0; i < kHandSize; ++i) {
    if (state.HoldFlags[static_cast<std::size_t>(i)] != 0) mask |= static_cast<std::uint8_t>(1u << i);
  }
  return mask;
}

// The five cards on the table, positions 0..4 (as dealt while the round waits for the draw).
inline std::array<CardCode, kHandSize> TableHand(const GameState& state) {
  std::array<CardCode, kHandSize> hand{};
  for (int i = 0; i < kHandSize; ++i) hand[static_cast<std::size_t>(i)] = state.UsedCards[static_cast<std::size_t>(i)];
  return hand;
}

// One draw: five cards of 6 bits, the hold mask, the final hand (0..9) and the stake (1..10).
class RoundRecord {
 public:
  RoundRecord() = default;
  RoundRecord(const std::array<CardCode, kHandSize>& dealt, std::uint8_t hold, int handCode, int bet);

  std::array<CardCode, kHandSize> Dealt() const;  // positions 0..4 as dealt
  std::uint8_t Hold() const { return static_cast<std::uint8_t>(bits_ >> kHoldShift & 0x1F); }  // bit i: position i held
  int HandCode() const { return static_cast<int>(bits_ >> kCodeShift & 0xF); }  // the final hand, 0..9
  int Bet() const { return static_cast<int>(bits_ >> kBetShift & 0xF); }        // the stake on the round
  bool operator==(const RoundRecord&) const = default;

 private:
  static constexpr int kCardBits = 6, kHoldShift = kHandSize * kCardBits, kCodeShift = kHoldShift + 5,
                       kBetShift = kCodeShift + 4;
  std::uint64_t bits_ = 0;
};
static_assert(sizeof(RoundRecord) == 8);

inline RoundRecord::RoundRecord(const std::array<CardCode, kHandSize>& dealt, std::uint8_t hold, int handCode,
                                int bet) {
  for (int i = 0; i < kHandSize; ++i) {
    bits_ |= static_cast<std::uint64_t>(dealt[static_cast<std::size_t>(i)] & 0x3F) << (i * kCardBits);
  }
  bits_ |= static_cast<std::uint64_t>(hold & 0x1F) << kHoldShift;
  bits_ |= static_cast<std::uint64_t>(handCode & 0xF) << kCodeShift;
  bits_ |= static_cast<std::uint64_t>(bet & 0xF) << kBetShift;
}

inline std::array<CardCode, kHandSize> RoundRecord::Dealt() const {
  std::array<CardCode, kHandSize> cards{};
  for (int i = 0; i < kHandSize; ++i) cards[static_cast<std::size_t>(i)] = static_cast<CardCode>(bits_ >> (i * kCardBits) & 0x3F);
  return cards;
}

// What the rounds add up to without the engine: counted as they come, so that the figures of
// any stretch of the log are one subtraction away.
struct PlayTotals {
  int rounds = 0;
  Credits staked = 0;
  Credits won = 0;
  std::array<int, kHandCodes> got{};  // final hands by HandCode (0 = no hand)

  void Add(const RoundRecord& round, Credits win) {
    ++rounds;
    staked += round.Bet();
    won += win;
    ++got[static_cast<std::size_t>(round.HandCode())];
  }
  // What was added since `earlier`, a copy of these totals taken before.
  PlayTotals Since(const PlayTotals& earlier) const {
    PlayTotals d;
    d.rounds = rounds - earlier.rounds;
    d.staked = staked - earlier.staked;
    d.won = won - earlier.won;
    for (std::size_t c = 0; c < got.size(); ++c) d.got[c] = got[c] - earlier.got[c];
    return d;
  }
  bool operator==(const PlayTotals&) const = default;
};

// Rounds of the log in blocks: a round once written never changes, so work off the window's
// thread can read a stretch of them while the log goes on growing, without a copy.
inline constexpr std::size_t kRoundBlock = 4096;
using RoundBlock = std::array<RoundRecord, kRoundBlock>;

// The rounds [first, first + count) of the log, holding their blocks.
struct RoundStretch {
  std::vector<std::shared_ptr<const RoundBlock>> blocks;  // from the block of `first` on
  std::size_t first = 0;
  std::size_t count = 0;
  template <typename F>
  void ForEach(F&& f) const {
    for (std::size_t i = first; i < first + count; ++i) f((*blocks[i / kRoundBlock - first / kRoundBlock])[i % kRoundBlock]);
  }
};

class RoundLog {
 public:
  // Around the Draw button: a draw is the press made while the round waits for it.
  struct Pending {
    bool drawing = false;
    std::array<CardCode, kHandSize> dealt{};
    std::uint8_t hold = 0;
    int bet = 0;
  };
  static Pending BeforeDraw(const GameState& state) {
    Pending p;
    p.drawing = state.RoundPhase == AwaitDraw;
    if (!p.drawing) return p;
    p.dealt = TableHand(state);
    p.hold = HeldMask(state);
    p.bet = state.PlayerBet;
    return p;
  }
  void AfterDraw(const Pending& pending, const GameState& state) {
    if (!pending.drawing || state.RoundPhase != AwaitCollect) return;
    payRates_ = state.PayRate;
    Add(RoundRecord(pending.dealt, pending.hold, state.HandCode, pending.bet));
  }
  // A round as a draw records it, at the pay rates last seen.
  void Add(const RoundRecord& round) {
    if (size_ % kRoundBlock == 0) blocks_.push_back(std::make_shared<RoundBlock>());
    (*blocks_.back())[size_ % kRoundBlock] = round;
    ++size_;
    totals_.Add(round, WinOf(round));
  }
  void SetPayRates(const std::array<int, kPayRows>& rates) { payRates_ = rates; }

  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  const RoundRecord& operator[](std::size_t i) const { return (*blocks_[i / kRoundBlock])[i % kRoundBlock]; }
  const RoundRecord& Back() const { return (*this)[size_ - 1]; }
  // The rounds from `first` to the last, for work on another thread: what it holds stays as it
  // is while rounds are added, and outlives the log.
  RoundStretch From(std::size_t first) const {
    RoundStretch s;
    s.first = first;
    s.count = first < size_ ? size_ - first : 0;
    if (s.count > 0) s.blocks.assign(blocks_.begin() + static_cast<std::ptrdiff_t>(first / kRoundBlock), blocks_.end());
    return s;
  }
  std::size_t BytesHeld() const { return blocks_.size() * sizeof(RoundBlock); }
  const PlayTotals& Totals() const { return totals_; }  // of every round logged
  const std::array<int, kPayRows>& PayRates() const { return payRates_; }
  // What the round's final hand paid at its stake.
  Credits WinOf(const RoundRecord& round) const { return WinOf(round, payRates_); }
  static Credits WinOf(const RoundRecord& round, const std::array<int, kPayRows>& rates) {
    const int code = round.HandCode();
    return code >= 1 && code <= kPayRows ? Credits{rates[static_cast<std::size_t>(code - 1)]} * round.Bet() : 0;
  }

 private:
  std::vector<std::shared_ptr<RoundBlock>> blocks_;
  std::size_t size_ = 0;
  PlayTotals totals_;
  std::array<int, kPayRows> payRates_{};
};

}  // namespace drawlet::session
