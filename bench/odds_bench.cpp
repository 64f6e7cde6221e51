// The odds engine's speed: a whole pay table (its tables built afresh, both cores), the tables
// alone, one hand's 32 holds with the tables and from nothing, and the plain enumerator of every
// draw beside them for the ratio.
#include <benchmark/benchmark.h>

#include <array>
#include <numeric>
#include <random>
#include <vector>

#include "odds.h"

namespace {

using namespace drawlet::odds;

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
BENCHMARK(BM_WholeTableWithItsTables)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildTables(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BuildTables(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_BuildTables)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WholeTableTablesBuilt(benchmark::State& state) {
  const PayTable table = *Preset("jacks-9-6");
  const auto tables = BuildTables(2);
  for (auto _ : state) benchmark::DoNotOptimize(AnalyseTable(table, *tables, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_WholeTableTablesBuilt)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OneHandWithTables(benchmark::State& state) {
  const PayTable table = *Preset("jacks-9-6");
  const Tables& tables = SharedTables();
  const auto deals = SomeDeals(4096);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(AnalyseHand(deals[i], table, &tables));
    i = (i + 1) % deals.size();
  }
}
BENCHMARK(BM_OneHandWithTables)->Unit(benchmark::kMicrosecond);

void BM_OneHandFromNothing(benchmark::State& state) {
  const PayTable table = *Preset("jacks-9-6");
  const auto deals = SomeDeals(256);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(AnalyseHand(deals[i], table));
    i = (i + 1) % deals.size();
  }
}
BENCHMARK(BM_OneHandFromNothing)->Unit(benchmark::kMicrosecond);

void BM_OneHandPlainEnumeration(benchmark::State& state) {
  const PayTable table = *Preset("jacks-9-6");
  const auto deals = SomeDeals(16);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(EnumerateHand(deals[i], table));
    i = (i + 1) % deals.size();
  }
}
BENCHMARK(BM_OneHandPlainEnumeration)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
