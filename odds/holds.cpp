// One hand's 32 holds. For a dealt hand D and a kept set H, the draws from the 47 unseen cards
// that end in category c number
//   sum over S within D - H of (-1)^|S| N(H + S)[c]
// (inclusion-exclusion over the dealt cards thrown away: a hand of the full deck that holds H
// and none of D - H is exactly a draw to H). So the 32 look-ups N(X), X within D, and one
// Moebius transform over the five-bit lattice give all 32 holds at once.
//
// Why it takes about a microsecond: the look-ups are prefetched together, the transform and
// the widening are four lanes to a vector instruction, and the 32 holds are sorted by one
// integer key each through a fixed network of compare-exchanges, with no branch on the data.
#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>
#include <utility>

#include "classify.h"
#include "counting.h"

namespace drawlet::odds {

using detail::Bits;
using detail::Counts;
using detail::kBinom;
using detail::kLanes;
using detail::kLcmPerDraw;
using detail::kRank;

namespace {

// Four lanes of a count row as one vector (GCC and Clang vector extension), and moving them in
// and out of rows of any width without going through memory twice.
typedef std::int32_t Quad __attribute__((vector_size(16)));
static_assert(kLanes % 4 == 0);
constexpr int kQuads = kLanes / 4;

template <typename Lane>
Quad LoadQuad(const Lane* lanes) {
  typedef Lane Narrow __attribute__((vector_size(4 * sizeof(Lane))));
  Narrow n;
  std::memcpy(&n, lanes, sizeof n);
  if constexpr (std::is_same_v<Lane, std::int32_t>) {
    return n;
  } else {
    return __builtin_convertvector(n, Quad);
  }
}
void StoreQuad(std::int32_t* lanes, Quad q) { std::memcpy(lanes, &q, sizeof q); }

template <typename Lane, std::size_t N>
void CopyRow(Counts& out, const std::array<Lane, N>& row) {
  static_assert(N >= kLanes);
  for (int q = 0; q < kQuads; ++q) StoreQuad(&out[4 * q], LoadQuad(&row[4 * q]));
}

// The Moebius transform over all the lanes of 32 count rows, four lanes to a vector subtract.
void MoebiusCounts(std::array<Counts, 32>& v) {
  for (unsigned bit = 1; bit < 32; bit <<= 1) {
    for (unsigned base = 0; base < 32; base += 2 * bit) {
      for (unsigned m = base; m < base + bit; ++m) {
        for (int q = 0; q < kQuads; ++q) StoreQuad(&v[m][4 * q], LoadQuad(&v[m][4 * q]) - LoadQuad(&v[m | bit][4 * q]));
      }
    }
  }
}

// Batcher's odd-even merge sort of 32 items as a fixed list of compare-exchanges: no branch
// depends on the keys, so nothing is mispredicted.
struct Exchange {
  std::uint8_t a, b;
};
constexpr int kExchanges = 191;
constexpr std::array<Exchange, kExchanges> MakeSortNetwork() {
  std::array<Exchange, kExchanges> net{};
  int n = 0;
  for (int p = 1; p < 32; p += p)
    for (int k = p; k > 0; k /= 2)
      for (int j = k % p; j + k < 32; j += k + k)
        for (int i = 0; i < k && i + j + k < 32; ++i)
          if ((i + j) / (p + p) == (i + j + k) / (p + p))
            net[n++] = {static_cast<std::uint8_t>(i + j), static_cast<std::uint8_t>(i + j + k)};
  return net;
}
constexpr auto kSortNetwork = MakeSortNetwork();

template <typename Key, std::size_t... E>
void RunNetwork(std::array<Key, 32>& keys, std::index_sequence<E...>) {
  // Written out whole: every exchange's places are constants.
  auto exchange = [&keys](std::size_t a, std::size_t b) {
    const Key x = keys[a], y = keys[b];
    keys[a] = x > y ? x : y;
    keys[b] = x > y ? y : x;
  };
  (exchange(kSortNetwork[E].a, kSortNetwork[E].b), ...);
}
template <typename Key>
void SortDescending(std::array<Key, 32>& keys) {
  RunNetwork(keys, std::make_index_sequence<kExchanges>{});
}

// Orders the 32 holds best first. First by one key each, larger first, sorted by the network:
// the value times kLcm, with the low byte 255 - (drawn * 32 + mask), which puts more cards kept
// and then the lower mask first. Payouts are at most kMaxPayout, so a value times kLcm is under
// 2^53 and the key under 2^61. Then each run of holds of the same value and the same cards
// kept (the same key above its five mask bits) is put in order of their counts, compared from
// royal flush down, larger first; a stable insertion sort keeps the lower mask first among
// equal counts. The runs are short, and the scan for them is 31 compares.
std::array<HoldValue, 32> Finish(const std::array<Counts, 32>& v, const PayTable& table) {
  std::array<std::int64_t, 32> sums, keys;
  for (unsigned m = 0; m < 32; ++m) {
    const int drawn = 5 - Bits(m);
    sums[m] = detail::Dot(v[m], table.pays);
    keys[m] = sums[m] * kLcmPerDraw[drawn] * 256 + (255 - ((drawn << 5) | m));
  }
  SortDescending(keys);
  auto maskOf = [](std::int64_t key) { return 31u - static_cast<unsigned>(key & 31); };
  // Whether a's draws end more often in the better final hand. Most tied holds are the same
  // hold with the suits renamed and end exactly alike: four lanes at a time tell that first.
  auto endsBetter = [&v](unsigned a, unsigned b) {
    Quad differ = LoadQuad(&v[a][0]) ^ LoadQuad(&v[b][0]);
    for (int q = 1; q < kQuads; ++q) differ |= LoadQuad(&v[a][4 * q]) ^ LoadQuad(&v[b][4 * q]);
    std::uint64_t words[2];
    std::memcpy(words, &differ, sizeof words);
    if ((words[0] | words[1]) == 0) return false;
    for (int c = 0; c < kCategories; ++c) {
      if (v[a][c] != v[b][c]) return v[a][c] > v[b][c];
    }
    return false;
  };
  // Bit i: the i-th hold of the order ties the one before it on value and cards kept.
  std::uint32_t tied = 0;
  std::int64_t above = keys[0] >> 5;
  for (int i = 1; i < 32; ++i) {
    const std::int64_t group = keys[i] >> 5;
    tied |= static_cast<std::uint32_t>(group == above) << i;
    above = group;
  }
  for (std::uint32_t rest = tied; rest != 0; rest &= rest - 1) {
    const int i = std::countr_zero(rest);
    // The run's first hold is the last one below i that ties nothing before it.
    const int start = 31 - std::countl_zero(~tied & ((1u << i) - 1));
    const std::int64_t key = keys[i];
    int k = i;
    for (; k > start && endsBetter(maskOf(key), maskOf(keys[k - 1])); --k) keys[k] = keys[k - 1];
    keys[k] = key;
  }
  std::array<HoldValue, 32> holds;
  for (int i = 0; i < 32; ++i) {
    const unsigned m = maskOf(keys[i]);
    HoldValue& h = holds[i];
    h.mask = static_cast<std::uint8_t>(m);
    h.drawn = 5 - Bits(m);
    h.draws = kDraws[h.drawn];
    // Widened four lanes at a time; the last quad has one lane past the categories.
    typedef std::uint64_t Wide __attribute__((vector_size(32)));
    for (int q = 0; q < kQuads; ++q) {
      const Wide w = __builtin_convertvector(LoadQuad(&v[m][4 * q]), Wide);
      std::memcpy(&h.counts[4 * q], &w, sizeof(std::uint64_t) * std::min(4, kCategories - 4 * q));
    }
    h.payoutSum = sums[m];
  }
  return holds;
}

}  // namespace

bool SameValue(const HoldValue& a, const HoldValue& b) {
  return static_cast<Int128>(a.payoutSum) * static_cast<Int128>(b.draws) ==
         static_cast<Int128>(b.payoutSum) * static_cast<Int128>(a.draws);
}

bool BetterValue(const HoldValue& a, const HoldValue& b) {
  return static_cast<Int128>(a.payoutSum) * static_cast<Int128>(b.draws) >
         static_cast<Int128>(b.payoutSum) * static_cast<Int128>(a.draws);
}

std::array<HoldValue, 32> AnalyseHand(std::span<const CardCode, 5> hand, const PayTable& table, const Tables* tables) {
  detail::CheckHand(hand, true);
  // The cards ascending, and where each came from.
  int order[5] = {0, 1, 2, 3, 4};
  int sorted[5];
  for (int i = 0; i < 5; ++i) sorted[i] = hand[i] - 1;
  for (int i = 1; i < 5; ++i) {
    for (int j = i; j > 0 && sorted[j - 1] > sorted[j]; --j) {
      std::swap(sorted[j - 1], sorted[j]);
      std::swap(order[j - 1], order[j]);
    }
  }
  // Each subset's colex rank, and the same subset by hand position, by subset of sorted positions.
  std::array<std::uint32_t, 32> rank;
  std::array<std::uint8_t, 32> byPosition;
  rank[0] = 0;
  byPosition[0] = 0;
  for (unsigned sm = 1; sm < 32; ++sm) {
    const int top = 31 - std::countl_zero(sm);
    const unsigned rest = sm & ~(1u << top);
    rank[sm] = rank[rest] + kBinom[sorted[top]][Bits(sm)];
    byPosition[sm] = static_cast<std::uint8_t>(byPosition[rest] | (1u << order[top]));
  }

  if (tables != nullptr) {
    // The rows of three and four cards are far apart in a few megabytes: ask for them all first.
    for (unsigned sm = 7; sm < 31; ++sm) {
      if (Bits(sm) == 4) __builtin_prefetch(&tables->four[rank[sm]]);
      else if (Bits(sm) == 3) __builtin_prefetch(&tables->three[rank[sm]]);
    }
  }
  alignas(64) std::array<Counts, 32> v;
  const detail::SmallCounts& small = detail::Small();
  v[0] = small.none;
  for (unsigned sm = 1; sm < 32; ++sm) {
    Counts& out = v[byPosition[sm]];
    const int k = Bits(sm);
    if (k == 1) {
      out = small.byRank[kRank[sorted[std::countr_zero(sm)]]];
    } else if (k == 5) {
      out = Counts{};
      out[detail::ClassifyIndices(sorted)] = 1;
    } else if (tables == nullptr) {
      int x[4];
      int n = 0;
      for (unsigned bits = sm; bits; bits &= bits - 1) x[n++] = sorted[std::countr_zero(bits)];
      out = detail::CompletionCounts(x, k);
    } else if (k == 4) {
      CopyRow(out, tables->four[rank[sm]]);
    } else if (k == 3) {
      CopyRow(out, tables->three[rank[sm]]);
    } else {
      out = tables->two[rank[sm]];
    }
  }
  MoebiusCounts(v);
  return Finish(v, table);
}
}  // namespace drawlet::odds
