// A whole pay table under best play. Each of the 134,459 classes of deals up to suit
// relabelling is played once and weighted by the deals it stands for; this is exact because
// the best hold's value, and by the tie rule its final hands, do not depend on the suits'
// names or the cards' order.
//
// Why it takes tens of milliseconds: a class needs only the pay of its 32 subsets' completions
// (one number each, from the tables dotted with the pays once per table, not per class) and a
// Moebius transform of those 32 numbers; the eleven counts are worked out for the best hold
// alone (and for tied holds that keep as many cards), and values compare as whole numbers,
// value times kLcm, so nothing is divided.
#include <algorithm>
#include <atomic>
#include <bit>
#include <mutex>

#include "classify.h"
#include "counting.h"

namespace drawlet::odds {

using detail::Bits;
using detail::kBinom;
using detail::kLanes;
using detail::kLcm;
using detail::kLcmPerDraw;
using detail::kRank;
using detail::RunJobs;
using detail::ThreadCount;

namespace {

using u128 = Uint128;
using i128 = Int128;

// The colex ranks of the 32 subsets of five ascending card indices, by subset mask (bit i: the
// i-th card).
void SubsetRanks(const int* sorted, std::array<std::uint32_t, 32>& rank) {
  rank[0] = 0;
  for (unsigned m = 1; m < 32; ++m) {
    const int top = 31 - std::countl_zero(m);
    rank[m] = rank[m & ~(1u << top)] + kBinom[sorted[top]][Bits(m)];
  }
}

// Subtracts, for every bit, the number of each set with it from the same set without it: then
// v[H] = sum over T containing H of (-1)^|T - H| v_before[T].
void Moebius(std::int64_t* v) {
  for (unsigned bit = 1; bit < 32; bit <<= 1) {
    for (unsigned base = 0; base < 32; base += 2 * bit) {
      for (unsigned m = base; m < base + bit; ++m) v[m] -= v[m | bit];
    }
  }
}

// What one run of deals adds up to.
struct Sums {
  i128 value = 0;                               // sum of weight * best value * kLcm
  std::array<std::int64_t, kCategories> cats{};  // sum of weight * counts * kLcm / draws
};

// The pay of every set's completions, sum over c of N(X)[c] * pays[c], by size and colex rank.
struct SetPays {
  std::vector<std::int64_t> four, three, two;
  std::array<std::int64_t, 13> one{};
  std::int64_t none = 0;
};

using Row = std::array<std::int64_t, kLanes>;

// The draws of one hold of a class that end in each category, by inclusion-exclusion over the
// cards it throws away.
void HoldCounts(const Tables& tables, const detail::SmallCounts& small, const int* cards,
                const std::array<std::uint32_t, 32>& rank, Category dealt, unsigned hold, Row& counts) {
  counts = Row{};
  const unsigned away = 31u & ~hold;
  for (unsigned sub = away;; sub = (sub - 1) & away) {
    const unsigned t = hold | sub;
    const std::int64_t sign = (Bits(sub) & 1) ? -1 : 1;
    switch (Bits(t)) {
      case 0: for (int c = 0; c < kLanes; ++c) counts[c] += sign * small.none[c]; break;
      case 1: {
        const auto& row = small.byRank[kRank[cards[std::countr_zero(t)]]];
        for (int c = 0; c < kLanes; ++c) counts[c] += sign * row[c];
        break;
      }
      case 2: for (int c = 0; c < kLanes; ++c) counts[c] += sign * tables.two[rank[t]][c]; break;
      case 3: for (int c = 0; c < kLanes; ++c) counts[c] += sign * tables.three[rank[t]][c]; break;
      case 4: for (int c = 0; c < kLanes; ++c) counts[c] += sign * tables.four[rank[t]][c]; break;
      default: counts[dealt] += sign; break;
    }
    if (sub == 0) break;
  }
}

// Whether a's draws end more often in the better final hand: counts compared from royal flush
// down.
bool EndsBetter(const Row& a, const Row& b) {
  for (int c = 0; c < kCategories; ++c) {
    if (a[c] != b[c]) return a[c] > b[c];
  }
  return false;
}

// Best play over the deal classes [begin, end). Payouts are at most kMaxPayout, so a value
// times kLcm is under 2^53: 64 bits hold it exactly.
Sums BestPlay(const Tables& tables, const SetPays& pays, const PayTable& table, std::size_t begin, std::size_t end) {
  const detail::SmallCounts& small = detail::Small();
  Sums sums;
  for (std::size_t ci = begin; ci < end; ++ci) {
    const detail::DealClass& d = tables.classes[ci];
    int cards[5];
    for (int i = 0; i < 5; ++i) cards[i] = d.cards[i];
    std::array<std::uint32_t, 32> rank;
    SubsetRanks(cards, rank);
    std::int64_t f[32];
    f[0] = pays.none;
    for (unsigned m = 1; m < 31; ++m) {
      switch (Bits(m)) {
        case 1: f[m] = pays.one[kRank[cards[std::countr_zero(m)]]]; break;
        case 2: f[m] = pays.two[rank[m]]; break;
        case 3: f[m] = pays.three[rank[m]]; break;
        default: f[m] = pays.four[rank[m]]; break;
      }
    }
    const Category dealt = detail::ClassifyIndices(cards);
    f[31] = table.pays[dealt];
    Moebius(f);
    // The best hold by the rule of AnalyseHand: the largest value, then more cards kept, then
    // the draws that end more often in the better final hand, then the lower mask. The first
    // two decide nearly always (twelve classes of the 134,459 tie on both under the 9/6
    // table), so the counts are worked out for the holds that tie there, and only then.
    // Going up, masks rise: the first of equal holds is the lowest mask.
    unsigned best = 0;
    std::int64_t bestKey = f[0] * kLcmPerDraw[5];
    int bestKept = 0, ties = 1;
    for (unsigned m = 1; m < 32; ++m) {
      const std::int64_t key = f[m] * kLcmPerDraw[5 - Bits(m)];
      if (key > bestKey || (key == bestKey && Bits(m) > bestKept)) {
        best = m;
        bestKey = key;
        bestKept = Bits(m);
        ties = 1;
      } else if (key == bestKey && Bits(m) == bestKept) {
        ++ties;
      }
    }
    Row bestCounts;
    HoldCounts(tables, small, cards, rank, dealt, best, bestCounts);
    for (unsigned m = best + 1; ties > 1 && m < 32; ++m) {
      if (f[m] * kLcmPerDraw[5 - Bits(m)] != bestKey || Bits(m) != bestKept) continue;
      --ties;
      // A later, higher mask takes over only when its draws end strictly better.
      Row counts;
      HoldCounts(tables, small, cards, rank, dealt, m, counts);
      if (EndsBetter(counts, bestCounts)) {
        best = m;
        bestCounts = counts;
      }
    }
    sums.value += static_cast<i128>(bestKey) * d.weight;
    const std::int64_t scale = kLcmPerDraw[5 - Bits(best)] * d.weight;
    for (int c = 0; c < kCategories; ++c) sums.cats[c] += bestCounts[c] * scale;
  }
  return sums;
}

}  // namespace

TableReturn AnalyseTable(const PayTable& table, int threads, const std::function<void(double)>& progress) {
  return AnalyseTable(table, SharedTables(), threads, progress);
}

TableReturn AnalyseTable(const PayTable& table, const Tables& tables, int threads,
                         const std::function<void(double)>& progress) {
  const int nthreads = ThreadCount(threads);
  auto dot = [&](const auto& row) { return detail::Dot(row, table.pays); };
  SetPays pays;
  pays.four.resize(tables.four.size());
  pays.three.resize(tables.three.size());
  pays.two.resize(tables.two.size());
  constexpr std::size_t kPayChunk = 1 << 15;
  const int payJobs = static_cast<int>((pays.four.size() + kPayChunk - 1) / kPayChunk) + 1;
  RunJobs(payJobs, nthreads, [&](int j) {
    if (j == payJobs - 1) {
      for (std::size_t i = 0; i < pays.three.size(); ++i) pays.three[i] = dot(tables.three[i]);
      for (std::size_t i = 0; i < pays.two.size(); ++i) pays.two[i] = dot(tables.two[i]);
      return;
    }
    const std::size_t end = std::min(pays.four.size(), (j + 1) * kPayChunk);
    for (std::size_t i = j * kPayChunk; i < end; ++i) pays.four[i] = dot(tables.four[i]);
  });
  const detail::SmallCounts& small = detail::Small();
  for (int r = 0; r < 13; ++r) pays.one[r] = dot(small.byRank[r]);
  pays.none = dot(small.none);

  constexpr std::size_t kChunk = 2048;
  const std::size_t classes = tables.classes.size();
  const int chunks = static_cast<int>((classes + kChunk - 1) / kChunk);
  std::mutex merge;
  Sums total;
  std::atomic<int> done{0};
  RunJobs(chunks, nthreads, [&](int chunk) {
    const std::size_t begin = chunk * kChunk, end = std::min(classes, begin + kChunk);
    const Sums sums = BestPlay(tables, pays, table, begin, end);
    {
      std::lock_guard lock(merge);
      total.value += sums.value;
      for (int c = 0; c < kCategories; ++c) total.cats[c] += sums.cats[c];
    }
    const int finished = done.fetch_add(1, std::memory_order_relaxed) + 1;
    if (progress) progress(static_cast<double>(finished) / chunks);
  });

  TableReturn r;
  const u128 denominator = static_cast<u128>(detail::kDeals) * kLcm;
  const u128 numerator = static_cast<u128>(total.value);
  const u128 g = Gcd(numerator, denominator);
  r.numerator = numerator / g;
  r.denominator = denominator / g;
  u128 cg = denominator;
  for (int c = 0; c < kCategories; ++c) cg = Gcd(cg, static_cast<u128>(total.cats[c]));
  for (int c = 0; c < kCategories; ++c) r.categoryNumerators[c] = static_cast<u128>(total.cats[c]) / cg;
  r.categoryDenominator = denominator / cg;
  return r;
}

}  // namespace drawlet::odds
