// The pattern language of strategy charts: what a hold is, in the words a player uses ("Four to
// a flush", "Low pair (2s to 10s)", "Three to a straight flush, 2 straights possible"). Each of
// the 32 holds of a hand has one pattern, or none (a hold no chart names, such as a pair and
// a kicker). What a pattern tells apart follows the pay table: high cards are counted only
// where a high pair pays more than a low one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "game_state.h"  // CardCode
#include "kinds.h"
#include "odds.h"

namespace drawlet::strategy {

// A kind with its counts. Fields a kind does not use are 0.
struct Pattern {
  Kind kind = Kind::None;
  std::uint8_t cards = 0;      // cards kept
  std::uint8_t straights = 0;  // straights the kept cards can still make (straight draws, high cards)
  std::uint8_t high = 0;       // high cards kept (draws, where high cards matter)

  friend bool operator==(const Pattern&, const Pattern&) = default;
  // A dense code, below kPatternCodes; 0 for Kind::None.
  int Code() const { return ((static_cast<int>(kind) * 6 + cards) * 11 + straights) * 6 + high; }
  static Pattern FromCode(int code);
};
inline constexpr int kPatternCodes = kKinds * 6 * 11 * 6;

// What the pay table makes a pattern tell apart.
struct PatternRules {
  bool highCards = false;  // a high pair (jacks or better) pays more than a low one
  static PatternRules For(const odds::PayTable& table);
  friend bool operator==(const PatternRules&, const PatternRules&) = default;
};

// The pattern of keeping the cards of `mask` (bit i: hand[i]).
Pattern PatternOf(std::span<const CardCode, 5> hand, unsigned mask, const PatternRules& rules);
// The same for five card indices 0..51 (code - 1), the form the generator works in.
Pattern PatternOfIndices(const int* cards, unsigned mask, const PatternRules& rules);

// The points of a royal or straight flush draw: one per straight its cards can still make, one
// per high card where high cards count, and one more for a royal flush draw. A royal draw is
// worth about one straight more than a straight flush draw of its size; one count says both.
int StraightFlushPoints(const Pattern& draw, const PatternRules& rules);

// The patterns a hold belongs to: its own, and for 2 to 4 suited cards also Kind::Suited (and
// Kind::AnyStraightFlush, Kind::AnyStraightFlushByStraights and Kind::AnyStraightFlushByPoints
// for royal and straight flush draws). With each, what goes first between
// two holds of that pattern in one hand, before their ranks: larger first. For draws, fewer
// penalty cards (the thrown cards of the kept cards' suit where they are of one suit, and the
// thrown cards of any suit whose rank is in one of the straights they can still make); for the two umbrellas, royal draws, then straight flush draws with more
// straights, then more high cards, then fewer penalty cards; 0 for made hands.
struct Match {
  Pattern pattern;
  std::uint32_t first = 0;
};
inline constexpr int kMaxMatches = 5;
int MatchesOfIndices(const int* cards, unsigned mask, const PatternRules& rules, std::array<Match, kMaxMatches>& out);
int Matches(std::span<const CardCode, 5> hand, unsigned mask, const PatternRules& rules, std::array<Match, kMaxMatches>& out);

// Among holds of one pattern, the one a chart keeps: the higher cards first (ranks compared
// from the highest down, ace high). Larger key = kept first.
std::uint32_t HigherCardsKey(std::span<const CardCode, 5> hand, unsigned mask);
std::uint32_t HigherCardsKeyOfIndices(const int* cards, unsigned mask);

// For each of the 32 holds of five card indices (by mask): its matches and its key of higher
// cards, as MatchesOfIndices and HigherCardsKeyOfIndices give them, found for all at once.
struct HoldMatches {
  int count = 0;
  std::array<Match, kMaxMatches> matches;
  std::uint32_t higher = 0;
};
void AllHoldMatches(const int* cards, const PatternRules& rules, std::array<HoldMatches, 32>& out);

// The pattern of umbrella `umbrella` over a hold of pattern `below`, or nullopt where it does not
// cover it (a count of points, where high cards count, is no one count of high cards).
std::optional<Pattern> UmbrellaOver(Kind umbrella, const Pattern& below, const PatternRules& rules);

}  // namespace drawlet::strategy
