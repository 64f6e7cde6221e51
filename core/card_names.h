// A card's names, said once: the long one a screen reader speaks ("Ten of Spades"), the short
// one the Odds window shows ("10♠"), and the plain one the command line reads and writes
// ("10S"). Each is a rank's name and a suit's, by RankOf - 1 and SuitOf.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game_state.h"

namespace drawlet {

inline constexpr std::array<std::string_view, 13> kRankNames = {
    "Ace", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten", "Jack", "Queen", "King"};
inline constexpr std::array<std::string_view, 13> kRankSymbols = {"A", "2", "3",  "4", "5", "6", "7",
                                                                  "8", "9", "10", "J", "Q", "K"};
inline constexpr std::array<std::string_view, 4> kSuitNames = {"Clubs", "Diamonds", "Hearts", "Spades"};
inline constexpr std::array<std::string_view, 4> kSuitSymbols = {"\u2663", "\u2666", "\u2665", "\u2660"};  // UTF-8
inline constexpr std::string_view kSuitLetters = "CDHS";

constexpr bool IsCard(CardCode code) { return code >= 1 && code <= kDeckSize; }

// "Ten of Spades"; empty for a code that is not a card.
inline std::string LongCardName(CardCode code) {
  if (!IsCard(code)) return {};
  return std::string(kRankNames[RankOf(code) - 1]) + " of " + std::string(kSuitNames[SuitOf(code)]);
}
// "10♠" in UTF-8; empty for a code that is not a card.
inline std::string SymbolCardName(CardCode code) {
  if (!IsCard(code)) return {};
  return std::string(kRankSymbols[RankOf(code) - 1]) + std::string(kSuitSymbols[SuitOf(code)]);
}
// "10S"; empty for a code that is not a card.
inline std::string PlainCardName(CardCode code) {
  if (!IsCard(code)) return {};
  return std::string(kRankSymbols[RankOf(code) - 1]) + kSuitLetters[SuitOf(code)];
}

}  // namespace drawlet
