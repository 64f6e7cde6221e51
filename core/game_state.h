// The game's shared types and the one object that holds its state for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace drawlet {

// A card, 1..52. Suit (code - 1) / 13: clubs, diamonds, hearts, spades.
// Rank (code - 1) % 13 + 1: 1 = ace, 11 = jack, 12 = queen, 13 = king.
using CardCode = int;
inline constexpr int EmptySlot = 99;  // a slot of UsedCards that holds no card
inline constexpr int kDeckSize = 52;
inline constexpr int kHandSize = 5;
inline constexpr int kUsedSlots = 10;

constexpr int SuitOf(CardCode code) { return (code - 1) / 13; }
constexpr int RankOf(CardCode code) { return (code - 1) % 13 + 1; }
constexpr CardCode MakeCard(int suit, int rank) { return suit * 13 + rank; }

// Credits are 64-bit: the credit has no upper limit, and a long lucky run must
// not overflow it. What is shown is the same plain decimal number.
using Credits = std::int64_t;

// What the round waits for (the value of RoundPhase).
enum Phase : int { AwaitDeal = 0, AwaitDraw = 1, AwaitCollect = 2 };

inline constexpr int kHandCodes = 10;  // 0 = no hand, 1..9 named hands
inline constexpr int kPayRows = 9;     // PayRate / WinAmount index = HandCode - 1
inline constexpr int kMaxBet = 10;
inline constexpr Credits kNewGameCredits = 50;

struct GameState {
  // Slots 0..4: the cards at hand positions 0..4 (left to right).
  // Slot 5 + i: the card that position i gave up on this round's draw, else EmptySlot.
  // All zero until the first deal.
  std::array<int, kUsedSlots> UsedCards{};
  std::array<int, kHandSize> HoldFlags{};  // 1 = the draw keeps the card at that position

  int HandCode = 0;                                 // result of the last evaluation
  std::array<std::string, kHandCodes> HandNames{};  // 1..9; [0] stays empty

  std::array<int, kPayRows> PayRate{};
  std::array<Credits, kPayRows> WinAmount{};  // PayRate[i] * PlayerBet
  Credits PlayerCredit = 0;                   // owned and not staked
  int PlayerBet = 0;                          // staked on this round: 1..10, 0 once the game is over

  Phase RoundPhase = AwaitDeal;
  Credits PayoutLeft = 0;  // credits of the current win not yet counted into PlayerCredit
};

}  // namespace drawlet
