// The count tables. For a set X of cards, N(X)[c] is the number of five-card hands of the full
// deck that contain X and fall in category c; the tables hold N(X) for every X of two to four
// cards, by the colex rank of X's card indices (5.7 MB with the classes of deals).
//
// Why building them takes a few tens of milliseconds: N(X) is counted by rank, not by card.
// The completions of X are enumerated as multisets of ranks, each weighted by the number of
// ways to pick its cards among the unseen ones and classified by rank alone (for three cards
// at most 91 pairs of ranks where card by card there would be 1,176 pairs of cards; for four,
// 13 ranks against 48 cards); then the completions that are flushes (all in X's one suit) are
// moved from their rank category to the flush ones. Sets of four and three are counted on
// every core; sets of two are summed from those of three.
#include <algorithm>
#include <atomic>
#include <memory>

#include "classify.h"
#include "counting.h"

namespace drawlet::odds {

using detail::Counts;
using detail::kBinom;
using detail::kLanes;
using detail::kRank;
using detail::Bits;
using detail::RankCategory;
using detail::RunJobs;
using detail::ThreadCount;

namespace {

// Adds, for every multiset of `need` more ranks from `r0` up (at most avail[r] of rank r), the
// number of ways to pick such cards to the rank category of the five.
void AddRankCompletions(int r0, int need, std::uint64_t nibbles, unsigned mask, std::int32_t ways,
                        const std::array<int, 13>& avail, Counts& out) {
  if (need == 0) {
    out[RankCategory(nibbles, mask)] += ways;
    return;
  }
  for (int r = r0; r < 13; ++r) {
    const int most = std::min(need, avail[r]);
    for (int m = 1; m <= most; ++m) {
      AddRankCompletions(r + 1, need - m, nibbles + (static_cast<std::uint64_t>(m) << (4 * r)), mask | (1u << r),
                         ways * static_cast<std::int32_t>(kBinom[avail[r]][m]), avail, out);
    }
  }
}

// Calls f(subset) for every `need`-element subset of the bits of `free`.
template <typename F>
void ForEachSubset(unsigned free, int need, unsigned chosen, F&& f) {
  if (need == 0) {
    f(chosen);
    return;
  }
  while (Bits(free) >= need) {
    const unsigned low = free & (0u - free);
    free ^= low;
    ForEachSubset(free, need - 1, chosen | low, f);
  }
}

std::atomic<bool> sharedReady{false};

}  // namespace

namespace detail {

const SmallCounts& Small() {
  static const SmallCounts small = [] {
    SmallCounts s{};
    s.none = CompletionCounts(nullptr, 0);
    for (int r = 0; r < 13; ++r) s.byRank[r] = CompletionCounts(&r, 1);
    return s;
  }();
  return small;
}

Counts TableCounts(const Tables& tables, const int* x, int k) {
  std::size_t rank = 0;
  for (int i = 0; i < k; ++i) rank += kBinom[x[i]][i + 1];
  Counts out{};
  for (int i = 0; i < kLanes; ++i) {
    out[i] = k == 4 ? tables.four[rank][i] : k == 3 ? tables.three[rank][i] : tables.two[rank][i];
  }
  return out;
}

Counts CompletionCounts(const int* x, int k) {
  Counts out{};
  std::array<int, 13> avail;
  avail.fill(4);
  std::uint64_t nibbles = 0;
  unsigned mask = 0;
  bool suited = true;
  for (int i = 0; i < k; ++i) {
    const int r = kRank[x[i]];
    nibbles += 1ULL << (4 * r);
    mask |= 1u << r;
    --avail[r];
    suited = suited && x[i] / 13 == x[0] / 13;
  }
  const int need = 5 - k;
  if (need == 1) {
    // One card more (most of the tables): each rank that is left, as many times as it is left.
    for (int r = 0; r < 13; ++r) {
      if (avail[r] != 0) out[RankCategory(nibbles + (1ULL << (4 * r)), mask | (1u << r))] += avail[r];
    }
  } else if (need == 2) {
    // Two more: a pair of one rank, or two different ranks.
    for (int r = 0; r < 13; ++r) {
      if (avail[r] == 0) continue;
      const std::uint64_t withR = nibbles + (1ULL << (4 * r));
      const unsigned maskR = mask | (1u << r);
      if (avail[r] >= 2) out[RankCategory(withR + (1ULL << (4 * r)), maskR)] += avail[r] * (avail[r] - 1) / 2;
      for (int r2 = r + 1; r2 < 13; ++r2) {
        if (avail[r2] != 0) out[RankCategory(withR + (1ULL << (4 * r2)), maskR | (1u << r2))] += avail[r] * avail[r2];
      }
    }
  } else {
    AddRankCompletions(0, need, nibbles, mask, 1, avail, out);
  }
  // The completions within X's one suit (any suit when X is empty) are flushes. Cards of one
  // suit have as many ranks as cards (Bits(mask) == k); a held pair is two suits and never gets
  // here, so a pair's flush rows keep the zero that counting by rank gave them, which is right:
  // no five cards with a pair are of one suit.
  if (suited && Bits(mask) == k) {
    const std::int32_t suits = k == 0 ? 4 : 1;
    ForEachSubset(detail::kAllRanks & ~mask, need, 0u, [&](unsigned more) {
      const unsigned all = mask | more;
      out[detail::IsStraight(all) ? Straight : Nothing] -= suits;
      out[detail::SuitedCategory(all)] += suits;
    });
  }
  return out;
}

}  // namespace detail

std::shared_ptr<const Tables> BuildTables(int threads) {
  auto t = std::make_shared<Tables>();
  t->four.resize(kBinom[52][4]);
  t->three.resize(kBinom[52][3]);
  t->two.resize(kBinom[52][2]);
  // Jobs: the sets of each size by their highest card, the largest first.
  struct Job {
    int size, top;
  };
  std::vector<Job> jobs;
  for (int top = 51; top >= 3; --top) jobs.push_back({4, top});
  for (int top = 51; top >= 2; --top) jobs.push_back({3, top});
  // The deal classes in parts, first: each part is among the longest jobs. A job of size 0 is
  // one of these parts (its `top` is the part's number), not a set of cards.
  constexpr int kClassParts = 8;
  std::array<std::vector<detail::DealClass>, kClassParts> classParts;
  for (int p = 0; p < kClassParts; ++p) jobs.insert(jobs.begin(), {0, p});
  RunJobs(static_cast<int>(jobs.size()), ThreadCount(threads), [&](int j) {
    const Job job = jobs[j];
    int x[4];
    if (job.size == 0) {
      classParts[job.top] = detail::DealClasses(job.top, kClassParts);
    } else if (job.size == 4) {
      x[3] = job.top;
      std::size_t index = kBinom[job.top][4];
      for (x[2] = 2; x[2] < x[3]; ++x[2])
        for (x[1] = 1; x[1] < x[2]; ++x[1])
          for (x[0] = 0; x[0] < x[1]; ++x[0]) {
            const detail::Counts c = detail::CompletionCounts(x, 4);
            auto& row = t->four[index++];
            for (int i = 0; i < detail::kLanes; ++i) row[i] = static_cast<std::uint8_t>(c[i]);
          }
    } else if (job.size == 3) {
      x[2] = job.top;
      std::size_t index = kBinom[job.top][3];
      for (x[1] = 1; x[1] < x[2]; ++x[1])
        for (x[0] = 0; x[0] < x[1]; ++x[0]) {
          const detail::Counts c = detail::CompletionCounts(x, 3);
          auto& row = t->three[index++];
          for (int i = 0; i < detail::kLanes; ++i) row[i] = static_cast<std::uint16_t>(c[i]);
        }
    }
  });
  t->classes.reserve(134459);
  for (const auto& part : classParts) t->classes.insert(t->classes.end(), part.begin(), part.end());
  // Sets of two from those of three: a hand that holds two cards holds three more, so it is
  // counted once in each of the three-card sets that add one of them.
  std::size_t index = 0;
  for (int b = 1; b < 52; ++b) {
    for (int a = 0; a < b; ++a) {
      detail::Counts sum{};
      for (int c = 0; c < 52; ++c) {
        if (c == a || c == b) continue;
        const int lo = std::min(a, c), mid = c < b ? std::max(a, c) : b, hi = std::max(b, c);
        const auto& row = t->three[kBinom[lo][1] + kBinom[mid][2] + kBinom[hi][3]];
        for (int i = 0; i < detail::kLanes; ++i) sum[i] += row[i];
      }
      for (int i = 0; i < detail::kLanes; ++i) sum[i] /= 3;
      t->two[index++] = sum;
    }
  }
  return t;
}

const Tables& SharedTables() {
  static const std::shared_ptr<const Tables> shared = [] {
    auto t = BuildTables(0);
    sharedReady.store(true, std::memory_order_release);
    return t;
  }();
  return *shared;
}

bool SharedTablesReady() { return sharedReady.load(std::memory_order_acquire); }

}  // namespace drawlet::odds
