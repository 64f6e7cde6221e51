// What the engine's parts share inside it: binomials and the common multiple that keeps every
// value a whole number, the count tables' layout, the counts of no card and of one card, and
// running jobs on threads.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

#include "odds.h"
#include "odds_detail.h"

namespace drawlet::odds {

// N(X) for every X of four, three and two cards, by the colex rank of X's card indices
// (sum of C(x[i], i + 1) over the ascending indices), and the classes of deals.
class Tables {
 public:
  std::vector<std::array<std::uint8_t, 16>> four;  // at most 48 each
  std::vector<std::array<std::uint16_t, detail::kLanes>> three;
  std::vector<detail::Counts> two;
  std::vector<detail::DealClass> classes;  // the deals up to suit relabelling
};

namespace detail {

// C(n, k) for n <= 52, k <= 5, for colex ranks; C(47, k) is kDraws.
constexpr std::array<std::array<std::uint32_t, 6>, 53> MakeBinomials() {
  std::array<std::array<std::uint32_t, 6>, 53> b{};
  for (int n = 0; n <= 52; ++n) {
    b[n][0] = 1;
    for (int k = 1; k <= 5; ++k) b[n][k] = n == 0 ? 0 : b[n - 1][k - 1] + b[n - 1][k];
  }
  return b;
}
inline constexpr auto kBinom = MakeBinomials();

// The common multiple of kDraws: 3 * 5 * 11 * 23 * 43 * 47. A hold's value times this is a
// whole number, so values compare and add exactly.
inline constexpr std::int64_t kLcm = 7669695;
constexpr std::array<std::int64_t, 6> MakeLcmFactors() {  // by cards drawn
  std::array<std::int64_t, 6> f{};
  for (int d = 0; d <= 5; ++d) f[d] = kLcm / static_cast<std::int64_t>(kDraws[d]);
  return f;
}
inline constexpr auto kLcmPerDraw = MakeLcmFactors();
static_assert(kLcmPerDraw[5] * 1533939 == kLcm && kLcmPerDraw[4] * 178365 == kLcm && kLcmPerDraw[3] * 16215 == kLcm &&
              kLcmPerDraw[2] * 1081 == kLcm);
inline constexpr std::int64_t kDeals = 2598960;

// Sizes 0 and 1 (the latter depends on the card's rank alone), counted once per process.
struct SmallCounts {
  Counts none;
  std::array<Counts, 13> byRank;
};
const SmallCounts& Small();

// Sum over the categories of count * pay, written out whole (no loop to carry).
template <typename Row, std::size_t... C>
std::int64_t DotOf(const Row& row, const Payouts& pays, std::index_sequence<C...>) {
  return ((static_cast<std::int64_t>(row[C]) * pays[C]) + ...);
}
template <typename Row>
std::int64_t Dot(const Row& row, const Payouts& pays) {
  return DotOf(row, pays, std::make_index_sequence<kCategories>{});
}

inline int ThreadCount(int threads) {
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

}  // namespace detail
}  // namespace drawlet::odds
