// The figures the Odds window shows, worked out from the odds engine: the holds of one hand
// ranked, and the tally of a session's rounds. No widgets here.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "game_state.h"
#include "odds.h"
#include "round_log.h"

namespace drawlet::session {

inline constexpr int kHolds = 32;

// This game's pay table, as the engine knows it.
const odds::PayTable& GamePayTable();

// The 32 holds of one dealt hand, best first, with their ranks: a hold's rank is one more
// than the number of holds worth strictly more, so holds of equal value share a rank.
struct RankedHolds {
  bool valid = false;
  std::array<CardCode, kHandSize> hand{};
  std::array<odds::HoldValue, kHolds> holds{};
  std::array<int, kHolds> rank{};
  std::array<bool, kHolds> shared{};  // another hold has exactly the same value

  int RowOf(std::uint8_t mask) const;  // -1 when not valid
  const odds::HoldValue& Best() const { return holds[0]; }
};
// The fewest decimals, two at least, at which the values of `holds` (a hand's 32, best first)
// at `bet` credits tell apart every two holds of different exact value, and every hold below
// the best gives something away: the rule for every figure of one hand's holds.
int DistinctDecimals(const std::array<odds::HoldValue, kHolds>& holds, int bet);
inline int DistinctDecimals(const RankedHolds& holds, int bet) { return holds.valid ? DistinctDecimals(holds.holds, bet) : 2; }

// tables: the engine's shared tables once they are built, else nullptr (slower, no build).
// Not valid for anything but five distinct cards.
RankedHolds RankHolds(std::span<const CardCode, kHandSize> hand, const odds::Tables* tables);

// A sum of expected payouts in credits, kept exactly: per number of cards drawn, the sum of
// payoutSum * bet, all over the same C(47, drawn).
struct ExpectedCredits {
  std::array<std::int64_t, kHandSize + 1> byDrawn{};
  void Add(const odds::HoldValue& hold, int bet);
  ExpectedCredits& operator+=(const ExpectedCredits& other);
  double Value() const;
  bool operator==(const ExpectedCredits&) const = default;
};

// The rounds of a session and what the engine says of them.
struct SessionFigures {
  int rounds = 0;
  Credits staked = 0;
  Credits won = 0;
  std::array<int, kHandCodes> got{};  // final hands by HandCode (0 = no hand)
  ExpectedCredits chosen;              // expected payout of the holds drawn
  ExpectedCredits best;                // expected payout of the best hold of each hand
  int notBest = 0;                     // rounds whose hold was worth less than the best

  void Add(const RoundRecord& round, Credits win, const RankedHolds& holds) {
    AddPlay(round, win);
    AddHolds(round, holds);
  }
  // What needs no engine: the round, its stake, its win and its final hand.
  void AddPlay(const RoundRecord& round, Credits win);
  void SetPlay(const PlayTotals& totals);
  // What the engine says of the round's hold.
  void AddHolds(const RoundRecord& round, const RankedHolds& holds);
  void AddHolds(const SessionFigures& other);  // the engine's figures of other rounds

  double GivenAway() const { return best.Value() - chosen.Value(); }
  // Per cent of the credits staked; 0 with nothing staked.
  double Percent(double credits) const { return staked > 0 ? 100.0 * credits / static_cast<double>(staked) : 0.0; }
  bool operator==(const SessionFigures&) const = default;
};

}  // namespace drawlet::session
