/*
 * Builds the brute-force analysis of one dealt hand. For each of the 32 hold masks (bit i keeps
 * card i), it fills the other positions with every combination of the unseen cards, in ascending
 * index order. It classifies each final hand and tallies it by category; the payout sum is those
 * counts times the table's pays. ComesFirst then sorts the 32 holds.
 */
#include "enumerate_hand.h"

#include <algorithm>
#include <vector>

namespace drawlet::odds::test {

bool ComesFirst(const HoldValue& a, const HoldValue& b) {
  if (!SameValue(a, b)) return BetterValue(a, b);
  if (a.drawn != b.drawn) return a.drawn < b.drawn;
  if (a.counts != b.counts) {
    // The arguments are swapped, so a comes first when its counts are lexicographically larger,
    // meaning more draws end in the earliest category.
    return std::lexicographical_compare(b.counts.begin(), b.counts.end(), a.counts.begin(), a.counts.end());
  }
  return a.mask < b.mask;
}

std::array<HoldValue, 32> EnumerateHand(std::span<const CardCode, 5> hand, const PayTable& table) {
  std::vector<CardCode> unseen;
  for (CardCode c = 1; c <= kDeckSize; ++c) {
    if (std::find(hand.begin(), hand.end(), c) == hand.end()) unseen.push_back(c);
  }
  std::array<HoldValue, 32> holds;
  for (unsigned m = 0; m < 32; ++m) {
    std::array<CardCode, 5> cards{};
    int kept = 0;
    for (int i = 0; i < 5; ++i) {
      if (m >> i & 1u) cards[kept++] = hand[i];
    }
    HoldValue& h = holds[m];
    h.mask = static_cast<std::uint8_t>(m);
    h.drawn = 5 - kept;
    // Every draw of `drawn` unseen cards, as ascending index tuples.
    int pick[5];
    for (int i = 0; i < h.drawn; ++i) pick[i] = i;
    for (;;) {
      for (int i = 0; i < h.drawn; ++i) cards[kept + i] = unseen[pick[i]];
      ++h.counts[Classify(cards)];
      ++h.draws;
      int i = h.drawn - 1;
      while (i >= 0 && pick[i] == static_cast<int>(unseen.size()) - h.drawn + i) --i;
      if (i < 0) break;
      ++pick[i];
      for (int j = i + 1; j < h.drawn; ++j) pick[j] = pick[j - 1] + 1;
    }
    for (int c = 0; c < kCategories; ++c) h.payoutSum += static_cast<std::int64_t>(h.counts[c]) * table.pays[c];
  }
  std::sort(holds.begin(), holds.end(), ComesFirst);
  return holds;
}

}  // namespace drawlet::odds::test
