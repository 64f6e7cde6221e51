// The final-hand categories: their names, and the category of five cards as the engine's
// public call. Nothing here is on a hot path: the engine's own loops use the inline forms in
// classify.h, which say why they are quick.
#include "classify.h"

#include <stdexcept>

namespace drawlet::odds {

std::string_view CategoryName(Category category) {
  static constexpr std::array<std::string_view, kCategories> names = {
      "Royal flush", "Straight flush",  "Four of a kind", "Full house", "Flush",   "Straight",
      "Three of a kind", "Two pairs", "Jacks or better", "Low pair", "Nothing",
  };
  return category >= 0 && category < kCategories ? names[category] : std::string_view("?");
}

void detail::CheckHand(std::span<const CardCode, 5> cards, bool distinct) {
  std::uint64_t seen = 0;
  for (const CardCode c : cards) {
    if (c < 1 || c > kDeckSize) throw std::invalid_argument("odds: a card code is outside 1..52");
    if (distinct && (seen >> c & 1u)) throw std::invalid_argument("odds: a card is in the hand twice");
    seen |= std::uint64_t{1} << c;
  }
}

Category Classify(std::span<const CardCode, 5> cards) {
  detail::CheckHand(cards, false);
  int c[5];
  for (int i = 0; i < 5; ++i) c[i] = cards[i] - 1;
  return detail::ClassifyIndices(c);
}

}  // namespace drawlet::odds
