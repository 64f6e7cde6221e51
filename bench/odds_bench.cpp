// The odds engine's speed: a whole pay table (its tables built afresh, both cores), the tables
// alone, one hand's 32 holds with the tables and from nothing, and the plain enumerator of every
// draw beside them for the ratio. The whole-table runs count the CPU time of all their threads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <vector>

#include "enumerate_hand.h"
#include "odds.h"
#include "odds_detail.h"

namespace {

using namespace drawlet::odds;

// The least of the repetitions: on a shared machine, the run the other work disturbed least.
double Least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// A fixed spread of deals, cycled through so that no one hand stays in the caches.
std::vector<std::array<drawlet::CardCode, 5>> SomeDeals(int n) {
  std::mt19937 random(8);
  std::vector<std::array<drawlet::CardCode, 5>> deals;
  std::vector<drawlet::CardCode> deck(52);
  for (int i = 0; i < n; ++i) {
    std::iota(deck.begin(), deck.end(), 1);
    std::shuffle(deck.begin(), deck.end(), random);
    deals.push_back({deck[0], deck[1], deck[2], deck[3], deck[4]});
  }
  return deals;
}

void BM_WholeTableWithItsTables(benchmark::State& state) {
  const PayTable table = *Preset("jacks-9-6");
  for (auto _ : state) {
    const auto tables = BuildTables(static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(AnalyseTable(table, *tables, static_cast<int>(state.range(0))));
  }
}
BENCHMARK(BM_WholeTableWithItsTables)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->ComputeStatistics("least", Least);

void BM_BuildTables(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BuildTables(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_BuildTables)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->ComputeStatistics("least", Least);

void BM_WholeTableTablesBuilt(benchmark::State& state) {
  const PayTable table = *Preset("jacks-9-6");
  const auto tables = BuildTables(2);
  for (auto _ : state) benchmark::DoNotOptimize(AnalyseTable(table, *tables, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_WholeTableTablesBuilt)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->ComputeStatistics("least", Least);

// One hand per iteration, cycling through `count` deals.
template <typename Analyse>
void OneHandEach(benchmark::State& state, int count, Analyse analyse) {
  const auto deals = SomeDeals(count);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(analyse(deals[i]));
    i = (i + 1) % deals.size();
  }
}

void BM_OneHandWithTables(benchmark::State& state) {
  const PayTable table = *Preset("jacks-9-6");
  const Tables& tables = SharedTables();
  OneHandEach(state, 4096, [&](const auto& deal) { return AnalyseHand(deal, table, &tables); });
}
BENCHMARK(BM_OneHandWithTables)->Unit(benchmark::kMicrosecond)->ComputeStatistics("least", Least);

void BM_OneHandFromNothing(benchmark::State& state) {
  const PayTable table = *Preset("jacks-9-6");
  OneHandEach(state, 256, [&](const auto& deal) { return AnalyseHand(deal, table); });
}
BENCHMARK(BM_OneHandFromNothing)->Unit(benchmark::kMicrosecond)->ComputeStatistics("least", Least);

// What the very first call from nothing adds: the counts of no card and of one card of each rank,
// worked out once per process.
void BM_FirstCallExtra(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(drawlet::odds::detail::CompletionCounts(nullptr, 0));
    for (int r = 0; r < 13; ++r) benchmark::DoNotOptimize(drawlet::odds::detail::CompletionCounts(&r, 1));
  }
}
BENCHMARK(BM_FirstCallExtra)->Unit(benchmark::kMicrosecond)->ComputeStatistics("least", Least);

void BM_OneHandPlainEnumeration(benchmark::State& state) {
  const PayTable table = *Preset("jacks-9-6");
  OneHandEach(state, 16, [&](const auto& deal) { return test::EnumerateHand(deal, table); });
}
BENCHMARK(BM_OneHandPlainEnumeration)->Unit(benchmark::kMillisecond)->ComputeStatistics("least", Least);

}  // namespace

BENCHMARK_MAIN();
