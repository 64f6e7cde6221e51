// The category of five cards, inside the engine: the hot loops of the count tables and of one
// hand classify millions of times, so this is all inline, table look-ups and bit tests on two
// words, with no branch on a card's suit but the flush test. Card indices here are 0..51
// (code - 1): suit index / 13, rank index % 13 with 0 = ace, 10 = jack, 12 = king.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "odds.h"

namespace drawlet::odds::detail {

constexpr std::array<std::uint8_t, 52> MakeRanks() {
  std::array<std::uint8_t, 52> r{};
  for (int i = 0; i < 52; ++i) r[i] = static_cast<std::uint8_t>(i % 13);
  return r;
}
inline constexpr auto kRank = MakeRanks();

// Set bits of a rank set or a hold (under 2^13), by table: the plain x86-64 target has no
// popcount instruction, and the library call costs more than the rest of a step.
constexpr std::array<std::uint8_t, 8192> MakeBitCounts() {
  std::array<std::uint8_t, 8192> b{};
  for (unsigned m = 1; m < 8192; ++m) b[m] = static_cast<std::uint8_t>(b[m >> 1] + (m & 1u));
  return b;
}
inline constexpr auto kBitCounts = MakeBitCounts();
constexpr int Bits(unsigned mask) { return kBitCounts[mask]; }

// Five cards by rank are two words: the set of their ranks (bit r), and their rank counts, one
// nibble per rank (nibble r holds how many of rank r, 0..4), added to with 1 << 4r. A count
// of 2 or 3 sets the nibble's bit 1, a count of 1 or 3 its bit 0, a count of 4 its bit 2.
inline constexpr std::uint64_t kNibbleLows = 0x1111111111111ULL;  // bit 0 of each rank's nibble
// Bit 1 of the nibbles of ace, jack, queen and king: set when that rank is paired.
inline constexpr std::uint64_t kHighPairBits = (1ULL << 1) | (1ULL << 41) | (1ULL << 45) | (1ULL << 49);
inline constexpr unsigned kAllRanks = 0x1FFF;
inline constexpr unsigned kBroadway = 0x1E01;  // ten, jack, queen, king, ace

// Five distinct ranks in a row (ace low or high). m & -m is the lowest rank's bit, and that bit
// times 0x1F is the five bits from it up: the set is a run exactly when it equals them.
constexpr bool IsStraight(unsigned mask) { return mask == (mask & (0u - mask)) * 0x1Fu || mask == kBroadway; }

// The category of five cards that are not all of one suit, from their rank counts and the set
// of their ranks. The number of distinct ranks tells the shape: five, a straight or nothing;
// four, one pair (high when the paired nibble is an ace's or a picture's); three, trips or two
// pairs (trips: some nibble has bits 0 and 1, a count of 3); two, quads (some nibble's bit 2,
// a count of 4) or a full house.
constexpr Category RankCategory(std::uint64_t nibbles, unsigned mask) {
  switch (Bits(mask)) {
    case 5: return IsStraight(mask) ? Straight : Nothing;
    case 4: return (nibbles & kHighPairBits) ? JacksOrBetter : LowPair;
    case 3: return (nibbles & (nibbles >> 1) & kNibbleLows) ? ThreeOfAKind : TwoPairs;
    default: return ((nibbles >> 2) & kNibbleLows) ? FourOfAKind : FullHouse;
  }
}
// The category of five cards of one suit with these ranks.
constexpr Category SuitedCategory(unsigned mask) {
  if (!IsStraight(mask)) return Flush;
  return mask == kBroadway ? RoyalFlush : StraightFlush;
}

// The category of five distinct card indices.
inline Category ClassifyIndices(const int* c) {
  std::uint64_t nibbles = 0;
  unsigned mask = 0;
  for (int i = 0; i < 5; ++i) {
    nibbles += 1ULL << (4 * kRank[c[i]]);
    mask |= 1u << kRank[c[i]];
  }
  const int suit = c[0] / 13;
  if (c[1] / 13 == suit && c[2] / 13 == suit && c[3] / 13 == suit && c[4] / 13 == suit) return SuitedCategory(mask);
  return RankCategory(nibbles, mask);
}

// Five card codes 1..52, all different when `distinct` (repeated or foreign codes would index
// past the tables); throws std::invalid_argument.
void CheckHand(std::span<const CardCode, 5> cards, bool distinct);

}  // namespace drawlet::odds::detail
