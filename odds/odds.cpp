// The odds engine. Every count is exact: for a set X of cards, N(X)[c] is the number of
// five-card hands of the full deck that contain X and fall in category c. For a dealt hand D and
// a kept set H, the draws from the 47 unseen cards that end in c number
//   sum over S within D - H of (-1)^|S| N(H + S)[c]
// (inclusion-exclusion over the dealt cards thrown away), so the 32 lookups N(X), X within D,
// and one Moebius transform over the five-bit lattice give all 32 holds at once.
//
// N(X) is counted by rank: the completions of X are enumerated as multisets of ranks, each
// weighted by the number of ways to pick its cards among the unseen ones, classified by rank
// alone; then the completions that are flushes (all in X's one suit) are moved from their
// rank category to the flush ones. The tables hold N(X) for every X of up to four cards, indexed
// by the colex rank of X's card indices.
#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cstring>
#include <memory>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <utility>

#include "hand.h"  // kPayRates
#include "odds.h"
#include "odds_detail.h"

namespace drawlet::odds {

using detail::Counts;
using detail::kLanes;

namespace {

// --- Binomials, ranks and suits -------------------------------------------------------

constexpr std::array<std::array<std::uint32_t, 6>, 53> MakeBinomials() {
  std::array<std::array<std::uint32_t, 6>, 53> b{};
  for (int n = 0; n <= 52; ++n) {
    b[n][0] = 1;
    for (int k = 1; k <= 5; ++k) b[n][k] = n == 0 ? 0 : b[n - 1][k - 1] + b[n - 1][k];
  }
  return b;
}
constexpr auto kBinom = MakeBinomials();

constexpr int kUnseen = 47;
// The common multiple of C(47, k), k = 0..5: 3 * 5 * 11 * 23 * 43 * 47. A hold's value times
// this is a whole number, so values compare and add exactly.
constexpr std::int64_t kLcm = 7669695;
constexpr std::array<std::int64_t, 6> MakeLcmFactors() {  // by cards drawn
  std::array<std::int64_t, 6> f{};
  for (int d = 0; d <= 5; ++d) f[d] = kLcm / kBinom[kUnseen][d];
  return f;
}
constexpr auto kLcmPerDraw = MakeLcmFactors();
static_assert(kLcmPerDraw[5] * 1533939 == kLcm && kLcmPerDraw[4] * 178365 == kLcm && kLcmPerDraw[3] * 16215 == kLcm);
constexpr std::int64_t kDeals = 2598960;

constexpr std::array<std::uint8_t, 52> MakeRanks() {
  std::array<std::uint8_t, 52> r{};
  for (int i = 0; i < 52; ++i) r[i] = static_cast<std::uint8_t>(i % 13);
  return r;
}
constexpr auto kRank = MakeRanks();

// Set bits of a rank set or a hold (under 2^13), by table: the plain x86-64 target has no
// popcount instruction, and the library call costs more than the rest of a step.
constexpr std::array<std::uint8_t, 8192> MakeBitCounts() {
  std::array<std::uint8_t, 8192> b{};
  for (unsigned m = 1; m < 8192; ++m) b[m] = static_cast<std::uint8_t>(b[m >> 1] + (m & 1u));
  return b;
}
constexpr auto kBitCounts = MakeBitCounts();
constexpr int Bits(unsigned mask) { return kBitCounts[mask]; }

constexpr std::uint64_t kNibbleLows = 0x1111111111111ULL;  // bit 0 of each rank's nibble
// Bit 1 of the nibbles of ace, jack, queen and king: set when that rank is paired.
constexpr std::uint64_t kHighPairBits = (1ULL << 1) | (1ULL << 41) | (1ULL << 45) | (1ULL << 49);
constexpr unsigned kAllRanks = 0x1FFF;
constexpr unsigned kBroadway = 0x1E01;  // ten, jack, queen, king, ace

// Five distinct ranks in a row (ace low or high).
constexpr bool IsStraight(unsigned mask) { return mask == (mask & (0u - mask)) * 0x1Fu || mask == kBroadway; }

// The category of five cards that are not all of one suit, from their rank counts (one nibble
// per rank) and the set of their ranks.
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

Category ClassifyIndices(const int* c) {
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

// --- Counting completions ------------------------------------------------------------------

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

// Sizes 0 and 1 (the latter depends on the card's rank alone), counted once.
struct SmallCounts {
  Counts none;
  std::array<Counts, 13> byRank;
};
const SmallCounts& Small() {
  static const SmallCounts small = [] {
    SmallCounts s{};
    s.none = detail::CompletionCounts(nullptr, 0);
    for (int r = 0; r < 13; ++r) s.byRank[r] = detail::CompletionCounts(&r, 1);
    return s;
  }();
  return small;
}

int ThreadCount(int threads) {
  if (threads > 0) return threads;
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// Runs work(job) for job = 0..jobs-1 on `threads` threads (the caller's among them).
template <typename F>
void RunJobs(int jobs, int threads, F&& work) {
  std::atomic<int> next{0};
  auto loop = [&] {
    for (int j = next.fetch_add(1, std::memory_order_relaxed); j < jobs; j = next.fetch_add(1, std::memory_order_relaxed))
      work(j);
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < std::min(threads, jobs); ++t) pool.emplace_back(loop);
  loop();
  for (auto& t : pool) t.join();
}

// --- Exact fractions --------------------------------------------------------------------

using u128 = Uint128;
using i128 = Int128;

u128 Gcd(u128 a, u128 b) {
  while (b != 0) {
    const u128 t = a % b;
    a = b;
    b = t;
  }
  return a;
}

}  // namespace

// --- Tables ---------------------------------------------------------------------------

class Tables {
 public:
  // N(X) for every X of four, three and two cards, by the colex rank of X's indices.
  std::vector<std::array<std::uint8_t, 16>> four;  // at most 48 each
  std::vector<std::array<std::uint16_t, kLanes>> three;
  std::vector<Counts> two;
  std::vector<detail::DealClass> classes;  // the deals up to suit relabelling
};

namespace detail {

std::uint32_t Choose(int n, int k) { return kBinom[n][k]; }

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
  // The completions within X's one suit (any suit when X is empty) are flushes.
  if (suited && Bits(mask) == k) {
    const std::int32_t suits = k == 0 ? 4 : 1;
    ForEachSubset(kAllRanks & ~mask, need, 0u, [&](unsigned more) {
      const unsigned all = mask | more;
      out[IsStraight(all) ? Straight : Nothing] -= suits;
      out[SuitedCategory(all)] += suits;
    });
  }
  return out;
}

std::vector<DealClass> DealClasses(int part, int parts) {
  // A deal up to suit relabelling is the multiset of its four suits' rank sets. Rank sets are
  // ordered by (size, value), descending; each class is listed once with its suits in that
  // order, and stands for 4! / (product of the factorials of its repeated rank sets) deals.
  std::vector<std::vector<unsigned>> bySize(6);
  for (unsigned m = 0; m <= kAllRanks; ++m) {
    if (Bits(m) <= 5) bySize[Bits(m)].push_back(m);
  }
  std::vector<DealClass> classes;
  classes.reserve(134459 / parts + 1024);
  std::array<unsigned, 4> suit{};
  auto emit = [&] {
    DealClass d{};
    int n = 0;
    for (int s = 0; s < 4; ++s) {
      for (unsigned ranks = suit[s]; ranks != 0; ranks &= ranks - 1) {
        d.cards[n++] = static_cast<std::uint8_t>(s * 13 + std::countr_zero(ranks));
      }
    }
    int weight = 24;
    for (int s = 0; s < 4;) {
      int e = s;
      while (e < 4 && suit[e] == suit[s]) ++e;
      for (int f = 2; f <= e - s; ++f) weight /= f;
      s = e;
    }
    d.weight = static_cast<std::uint8_t>(weight);
    classes.push_back(d);
  };
  // key(size, value) must not rise from one suit to the next.
  int firstSets = 0;
  auto fill = [&](auto&& self, int s, int left, int maxSize, unsigned maxValue) -> void {
    if (s == 4) {
      if (left == 0) emit();
      return;
    }
    for (int size = std::min(left, maxSize); size >= 0; --size) {
      if (size * (4 - s) < left) break;  // the rest could not hold what is left
      for (const unsigned m : bySize[size]) {
        if (size == maxSize && m > maxValue) break;
        // The first suit's rank sets are dealt out among the parts in turn.
        if (s == 0 && firstSets++ % parts != part) continue;
        suit[s] = m;
        self(self, s + 1, left - size, size, m);
      }
    }
  };
  fill(fill, 0, 5, 5, kAllRanks);
  return classes;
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
  // The deal classes in parts, first: each part is among the longest jobs.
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
            const Counts c = detail::CompletionCounts(x, 4);
            auto& row = t->four[index++];
            for (int i = 0; i < kLanes; ++i) row[i] = static_cast<std::uint8_t>(c[i]);
          }
    } else if (job.size == 3) {
      x[2] = job.top;
      std::size_t index = kBinom[job.top][3];
      for (x[1] = 1; x[1] < x[2]; ++x[1])
        for (x[0] = 0; x[0] < x[1]; ++x[0]) {
          const Counts c = detail::CompletionCounts(x, 3);
          auto& row = t->three[index++];
          for (int i = 0; i < kLanes; ++i) row[i] = static_cast<std::uint16_t>(c[i]);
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
      Counts sum{};
      for (int c = 0; c < 52; ++c) {
        if (c == a || c == b) continue;
        const int lo = std::min(a, c), mid = c < b ? std::max(a, c) : b, hi = std::max(b, c);
        const auto& row = t->three[kBinom[lo][1] + kBinom[mid][2] + kBinom[hi][3]];
        for (int i = 0; i < kLanes; ++i) sum[i] += row[i];
      }
      for (int i = 0; i < kLanes; ++i) sum[i] /= 3;
      t->two[index++] = sum;
    }
  }
  return t;
}

namespace {

std::atomic<bool> sharedReady{false};

// The colex ranks of the 32 subsets of five ascending card indices, by subset mask (bit i: the
// i-th card).
void SubsetRanks(const int* sorted, std::array<std::uint32_t, 32>& rank) {
  rank[0] = 0;
  for (unsigned m = 1; m < 32; ++m) {
    const int top = 31 - std::countl_zero(m);
    rank[m] = rank[m & ~(1u << top)] + kBinom[sorted[top]][Bits(m)];
  }
}

// Subtracts, for every bit, the count of each set with it from the same set without it: then
// v[H] = sum over T containing H of (-1)^|T - H| v_before[T].
template <typename T>
void Moebius(T* v, int lanes) {
  for (unsigned bit = 1; bit < 32; bit <<= 1) {
    for (unsigned m = 0; m < 32; ++m) {
      if (m & bit) continue;
      for (int i = 0; i < lanes; ++i) v[m * lanes + i] -= v[(m | bit) * lanes + i];
    }
  }
}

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

// Sum over the categories of count * pay, written out whole (no loop to carry).
template <typename Row, std::size_t... C>
std::int64_t DotOf(const Row& row, const std::array<std::int64_t, kCategories>& pays, std::index_sequence<C...>) {
  return ((static_cast<std::int64_t>(row[C]) * pays[C]) + ...);
}
template <typename Row>
std::int64_t Dot(const Row& row, const std::array<std::int64_t, kCategories>& pays) {
  return DotOf(row, pays, std::make_index_sequence<kCategories>{});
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

// Orders the 32 holds by one key each, larger first: the value times kLcm, then more cards kept,
// then the lower mask, packed below it in eight bits.
template <typename Key>
std::array<HoldValue, 32> Order(const std::array<Counts, 32>& v, const std::array<std::int64_t, 32>& sums) {
  std::array<Key, 32> keys;
  for (unsigned m = 0; m < 32; ++m) {
    const int drawn = 5 - Bits(m);
    keys[m] = static_cast<Key>(static_cast<Key>(sums[m]) * kLcmPerDraw[drawn] * 256 + (255 - ((drawn << 5) | m)));
  }
  SortDescending(keys);
  std::array<HoldValue, 32> holds;
  for (int i = 0; i < 32; ++i) {
    // The low byte holds 255 - (drawn * 32 + mask) (a negative key's remainder needs care).
    const int low = static_cast<int>(((keys[i] % 256) + 256) % 256);
    const unsigned m = static_cast<unsigned>(255 - low) & 31u;
    HoldValue& h = holds[i];
    h.mask = static_cast<std::uint8_t>(m);
    h.drawn = 5 - Bits(m);
    h.draws = kBinom[kUnseen][h.drawn];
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

// The 32 holds from the 32 completion counts (by hold mask, already transformed), best first.
std::array<HoldValue, 32> Finish(const std::array<Counts, 32>& v, const PayTable& table) {
  std::array<std::int64_t, 32> sums;
  for (unsigned m = 0; m < 32; ++m) sums[m] = Dot(v[m], table.pays);
  // Payouts up to kMaxPayout keep every key below 2^61: 64 bits will do.
  const bool small = std::all_of(table.pays.begin(), table.pays.end(), [](std::int64_t p) { return p >= 0 && p <= kMaxPayout; });
  return small ? Order<std::int64_t>(v, sums) : Order<i128>(v, sums);
}

}  // namespace

const Tables& SharedTables() {
  static const std::shared_ptr<const Tables> shared = [] {
    auto t = BuildTables(0);
    sharedReady.store(true, std::memory_order_release);
    return t;
  }();
  return *shared;
}

bool SharedTablesReady() { return sharedReady.load(std::memory_order_acquire); }

// --- Categories, pay tables, cards --------------------------------------------------------

std::string_view CategoryName(Category category) {
  static constexpr std::array<std::string_view, kCategories> names = {
      "Royal flush", "Straight flush",  "Four of a kind", "Full house", "Flush",   "Straight",
      "Three of a kind", "Two pairs", "Jacks or better", "Low pair", "Nothing",
  };
  return category >= 0 && category < kCategories ? names[category] : std::string_view("?");
}

std::vector<std::string_view> PresetNames() { return {"drawlet", "jacks-9-6", "jacks-8-5"}; }

std::optional<PayTable> Preset(std::string_view name) {
  PayTable t;
  t.name = std::string(name);
  if (name == "drawlet") {
    // The game's own rates: royal flush .. two pairs, then its one pair row for both pairs.
    static_assert(kPayRows == 9);
    for (int i = 0; i < 8; ++i) t.pays[i] = kPayRates[i];
    t.pays[JacksOrBetter] = kPayRates[8];
    t.pays[LowPair] = kPayRates[8];
    t.pays[Nothing] = 0;
  } else if (name == "jacks-9-6") {
    t.pays = {800, 50, 25, 9, 6, 4, 3, 2, 1, 0, 0};
  } else if (name == "jacks-8-5") {
    t.pays = {800, 50, 25, 8, 5, 4, 3, 2, 1, 0, 0};
  } else {
    return std::nullopt;
  }
  return t;
}

std::optional<PayTable> ParsePayTable(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<PayTable> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (auto preset = Preset(text)) return preset;
  // A list has commas, or is a lone number (then of the wrong count); anything else is a name.
  const bool list = text.find(',') != std::string_view::npos ||
                    (!text.empty() && text.find_first_not_of("0123456789- ") == std::string_view::npos);
  if (!list) {
    std::string names;
    for (auto n : PresetNames()) names += (names.empty() ? "" : ", ") + std::string(n);
    return fail("unknown table '" + std::string(text) + "' (a preset: " + names +
                "; or eleven comma-separated payouts)");
  }
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    fields.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (fields.size() != kCategories) {
    return fail("a table is eleven comma-separated payouts, got " + std::to_string(fields.size()));
  }
  PayTable t;
  t.name = "custom";
  for (int i = 0; i < kCategories; ++i) {
    std::string_view f = fields[i];
    while (!f.empty() && f.front() == ' ') f.remove_prefix(1);
    while (!f.empty() && f.back() == ' ') f.remove_suffix(1);
    const std::string which = "payout " + std::to_string(i + 1) + " (" + std::string(CategoryName(Category(i))) + ")";
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), v);
    if (f.empty() || ec == std::errc::invalid_argument || end != f.data() + f.size()) {
      return fail(which + " is not a whole number: '" + std::string(f) + "'");
    }
    if (v < 0) return fail(which + " is negative: " + std::string(f));
    // Values are kept exactly in 64 bits: a payout of more than this could overflow them.
    if (ec == std::errc::result_out_of_range || v > kMaxPayout) {
      return fail(which + " is larger than " + std::to_string(kMaxPayout));
    }
    t.pays[i] = v;
  }
  return t;
}

namespace {

// Five card codes 1..52, all different (repeated or foreign codes would index past the tables).
void CheckHand(std::span<const CardCode, 5> cards, bool distinct) {
  std::uint64_t seen = 0;
  for (const CardCode c : cards) {
    if (c < 1 || c > kDeckSize) throw std::invalid_argument("odds: a card code is outside 1..52");
    if (distinct && (seen >> c & 1u)) throw std::invalid_argument("odds: a card is in the hand twice");
    seen |= std::uint64_t{1} << c;
  }
}

}  // namespace

Category Classify(std::span<const CardCode, 5> cards) {
  CheckHand(cards, false);
  int c[5];
  for (int i = 0; i < 5; ++i) c[i] = cards[i] - 1;
  return ClassifyIndices(c);
}

std::optional<CardCode> ParseCard(std::string_view text) {
  if (text.size() < 2 || text.size() > 3) return std::nullopt;
  auto upper = [](char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; };
  static constexpr std::string_view kSuits = "CDHS";
  const std::size_t suit = kSuits.find(upper(text.back()));
  if (suit == std::string_view::npos) return std::nullopt;
  const std::string_view r = text.substr(0, text.size() - 1);
  int rank = 0;
  if (r.size() == 2) {
    if (r != "10") return std::nullopt;
    rank = 10;
  } else {
    const char ch = upper(r[0]);
    if (ch >= '2' && ch <= '9') rank = ch - '0';
    else if (ch == 'A') rank = 1;
    else if (ch == 'T') rank = 10;
    else if (ch == 'J') rank = 11;
    else if (ch == 'Q') rank = 12;
    else if (ch == 'K') rank = 13;
    else return std::nullopt;
  }
  return MakeCard(static_cast<int>(suit), rank);
}

std::string CardText(CardCode code) {
  static constexpr std::array<std::string_view, 14> kRanks = {"?", "A", "2", "3", "4",  "5", "6",
                                                              "7", "8", "9", "10", "J", "Q", "K"};
  if (code < 1 || code > kDeckSize) return "??";
  return std::string(kRanks[RankOf(code)]) + "CDHS"[SuitOf(code)];
}

std::string DecimalText(Uint128 value) {
  std::string s;
  do {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value != 0);
  return s;
}

// --- Comparing holds --------------------------------------------------------------------

bool SameValue(const HoldValue& a, const HoldValue& b) {
  return static_cast<i128>(a.payoutSum) * static_cast<i128>(b.draws) ==
         static_cast<i128>(b.payoutSum) * static_cast<i128>(a.draws);
}

bool BetterValue(const HoldValue& a, const HoldValue& b) {
  return static_cast<i128>(a.payoutSum) * static_cast<i128>(b.draws) >
         static_cast<i128>(b.payoutSum) * static_cast<i128>(a.draws);
}

// --- One hand -------------------------------------------------------------------------

std::array<HoldValue, 32> AnalyseHand(std::span<const CardCode, 5> hand, const PayTable& table, const Tables* tables) {
  CheckHand(hand, true);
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
  const SmallCounts& small = Small();
  v[0] = small.none;
  for (unsigned sm = 1; sm < 32; ++sm) {
    Counts& out = v[byPosition[sm]];
    const int k = Bits(sm);
    if (k == 1) {
      out = small.byRank[kRank[sorted[std::countr_zero(sm)]]];
    } else if (k == 5) {
      out = Counts{};
      out[ClassifyIndices(sorted)] = 1;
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

std::array<HoldValue, 32> EnumerateHand(std::span<const CardCode, 5> hand, const PayTable& table) {
  CheckHand(hand, true);
  std::vector<int> unseen;
  for (int c = 0; c < 52; ++c) {
    if (std::find(hand.begin(), hand.end(), c + 1) == hand.end()) unseen.push_back(c);
  }
  std::array<Counts, 32> v{};
  for (unsigned m = 0; m < 32; ++m) {
    int cards[5];
    int kept = 0;
    for (int i = 0; i < 5; ++i) {
      if (m >> i & 1u) cards[kept++] = hand[i] - 1;
    }
    // Every draw of 5 - kept unseen cards, as ascending index tuples.
    const int drawn = 5 - kept;
    int pick[5];
    for (int i = 0; i < drawn; ++i) pick[i] = i;
    for (;;) {
      for (int i = 0; i < drawn; ++i) cards[kept + i] = unseen[pick[i]];
      v[m][ClassifyIndices(cards)] += 1;
      int i = drawn - 1;
      while (i >= 0 && pick[i] == kUnseen - drawn + i) --i;
      if (i < 0) break;
      ++pick[i];
      for (int j = i + 1; j < drawn; ++j) pick[j] = pick[j - 1] + 1;
    }
  }
  return Finish(v, table);
}

// --- A whole table ----------------------------------------------------------------------

TableReturn AnalyseTable(const PayTable& table, int threads, const std::function<void(double)>& progress) {
  return AnalyseTable(table, SharedTables(), threads, progress);
}

namespace {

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

// Best play over the deal classes [begin, end). Key holds a value times kLcm exactly.
template <typename Key>
Sums BestPlay(const Tables& tables, const SetPays& pays, const PayTable& table, std::size_t begin, std::size_t end) {
  const SmallCounts& small = Small();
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
    const Category dealt = ClassifyIndices(cards);
    f[31] = table.pays[dealt];
    Moebius(f, 1);
    // The best hold: largest value, then more cards kept, then the lower mask. Going down from
    // the whole hand, every later mask is lower: among equal values it takes over when it
    // keeps at least as many cards.
    unsigned best = 31;
    Key bestKey = static_cast<Key>(f[31]) * kLcmPerDraw[0];
    for (int m = 30; m >= 0; --m) {
      const unsigned um = static_cast<unsigned>(m);
      const Key key = static_cast<Key>(f[m]) * kLcmPerDraw[5 - Bits(um)];
      if (key > bestKey || (key == bestKey && Bits(um) >= Bits(best))) {
        best = um;
        bestKey = key;
      }
    }
    sums.value += static_cast<i128>(bestKey) * d.weight;
    // The best hold's category counts, by inclusion-exclusion over the cards it throws away.
    std::array<std::int64_t, kLanes> counts{};
    const unsigned away = 31u & ~best;
    for (unsigned sub = away;; sub = (sub - 1) & away) {
      const unsigned t = best | sub;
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
    const std::int64_t scale = kLcmPerDraw[5 - Bits(best)] * d.weight;
    for (int c = 0; c < kCategories; ++c) sums.cats[c] += counts[c] * scale;
  }
  return sums;
}

}  // namespace

TableReturn AnalyseTable(const PayTable& table, const Tables& tables, int threads,
                         const std::function<void(double)>& progress) {
  const int nthreads = ThreadCount(threads);
  auto dot = [&](const auto& row) { return Dot(row, table.pays); };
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
  const SmallCounts& small = Small();
  for (int r = 0; r < 13; ++r) pays.one[r] = dot(small.byRank[r]);
  pays.none = dot(small.none);

  // Payouts up to kMaxPayout keep every value times kLcm below 2^53: 64 bits will do.
  const bool fits = std::all_of(table.pays.begin(), table.pays.end(), [](std::int64_t p) { return p >= 0 && p <= kMaxPayout; });
  constexpr std::size_t kChunk = 2048;
  const std::size_t classes = tables.classes.size();
  const int chunks = static_cast<int>((classes + kChunk - 1) / kChunk);
  std::mutex merge;
  Sums total;
  std::atomic<int> done{0};
  RunJobs(chunks, nthreads, [&](int chunk) {
    const std::size_t begin = chunk * kChunk, end = std::min(classes, begin + kChunk);
    const Sums sums = fits ? BestPlay<std::int64_t>(tables, pays, table, begin, end)
                           : BestPlay<i128>(tables, pays, table, begin, end);
    {
      std::lock_guard lock(merge);
      total.value += sums.value;
      for (int c = 0; c < kCategories; ++c) total.cats[c] += sums.cats[c];
    }
    const int finished = done.fetch_add(1, std::memory_order_relaxed) + 1;
    if (progress) progress(static_cast<double>(finished) / chunks);
  });

  TableReturn r;
  const u128 denominator = static_cast<u128>(kDeals) * kLcm;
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
