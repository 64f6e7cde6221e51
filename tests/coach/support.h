// Hands written as a player reads them, for the coach's tests.
#pragma once

#include <array>
#include <sstream>
#include <stdexcept>
#include <string>

#include "odds.h"

namespace drawlet::test {

using Cards = std::array<CardCode, kHandSize>;

// "AS KS QS JS 2C" -> the five card codes.
inline Cards HandOf(const std::string& text) {
  Cards cards{};
  std::istringstream in(text);
  std::string card;
  for (CardCode& c : cards) {
    in >> card;
    const auto code = odds::ParseCard(card);
    if (!code) throw std::invalid_argument(text);
    c = *code;
  }
  return cards;
}

// The hold of the positions named by a string of '1'..'5' ("1234"); "" holds nothing.
inline std::uint8_t HoldOf(const std::string& positions) {
  std::uint8_t mask = 0;
  for (char p : positions) mask |= static_cast<std::uint8_t>(1u << (p - '1'));
  return mask;
}

inline const odds::PayTable& GameTable() {
  static const odds::PayTable table = *odds::Preset("drawlet");
  return table;
}

inline std::array<odds::HoldValue, 32> Holds(const Cards& cards) { return odds::AnalyseHand(cards, GameTable()); }

}  // namespace drawlet::test
