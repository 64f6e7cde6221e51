// The engine's inner parts, for its tests and benchmarks: completion counts, the count tables'
// rows, the classes of deals up to suit relabelling. Card indices here are 0..51 (code - 1):
// suit index / 13, rank index % 13 with 0 = ace, 10 = jack, 12 = king.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "odds.h"

namespace drawlet::odds::detail {

// The categories padded to a width that vector adds like.
inline constexpr int kLanes = 12;
using Counts = std::array<std::int32_t, kLanes>;

// Per category, the five-card hands of the full 52-card deck that contain the k distinct cards
// x[0..k-1] (k = 0..5).
Counts CompletionCounts(const int* x, int k);

// The row the tables hold for the k = 2..4 ascending card indices x (what AnalyseHand reads).
Counts TableCounts(const Tables& tables, const int* x, int k);

// One class of deals up to suit relabelling: its cards (indices, ascending) and how many deals
// it stands for. There are 134,459 of them; the weights sum to 2,598,960.
struct DealClass {
  std::array<std::uint8_t, 5> cards;
  std::uint8_t weight;
};
// DealClasses(part, parts) lists one of `parts` disjoint parts of them, for building on threads.
std::vector<DealClass> DealClasses(int part = 0, int parts = 1);

}  // namespace drawlet::odds::detail
