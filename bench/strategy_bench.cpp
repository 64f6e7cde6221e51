// The strategy charts' speed: all three charts of a table from nothing (the engine's tables, the
// classes' values and the search), the classes' values alone, scoring one chart, and the whole
// `drawlet-odds strategy` command as it prints. Wall time; the runs that use threads count the CPU
// time of all of them too. The deal classes are listed once per process (a few tens of
// milliseconds), outside the first run's timing only in that it is then already done.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "deal_class_list.h"
#include "odds.h"
#include "strategy.h"
#include "strategy_command.h"
#include "table_data.h"

namespace {

using namespace drawlet;

double Least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

const char* const kTables[] = {"drawlet", "jacks-9-6"};

void BM_ThreeChartsFromNothing(benchmark::State& state) {
  const odds::PayTable table = *odds::Preset(kTables[state.range(0)]);
  odds::AllDealClasses();
  for (auto _ : state) {
    const auto tables = odds::BuildTables(2);
    benchmark::DoNotOptimize(strategy::MakeCharts(table, *tables, 2));
  }
  state.SetLabel(table.name);
}
BENCHMARK(BM_ThreeChartsFromNothing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(3)->Repetitions(3)->ComputeStatistics("least", Least);

void BM_ClassValues(benchmark::State& state) {
  const odds::PayTable table = *odds::Preset(kTables[state.range(0)]);
  const auto& tables = odds::SharedTables();
  odds::AllDealClasses();
  for (auto _ : state) {
    benchmark::DoNotOptimize(strategy::BuildTableData(table, strategy::PatternRules::For(table), tables, 2));
  }
  state.SetLabel(table.name);
}
BENCHMARK(BM_ClassValues)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->ComputeStatistics("least", Least);

void BM_ScoreOneChart(benchmark::State& state) {
  const odds::PayTable table = *odds::Preset(kTables[state.range(0)]);
  const auto data = strategy::BuildTableData(table, strategy::PatternRules::For(table), odds::SharedTables());
  const strategy::ChartSet set = strategy::MakeCharts(*data);
  for (auto _ : state) benchmark::DoNotOptimize(strategy::ScoreChart(set.Get(strategy::Length::Full), *data));
  state.SetLabel(table.name);
}
BENCHMARK(BM_ScoreOneChart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("least", Least);

// `drawlet-odds strategy --table T` with its tables already built (as the tool builds them first).
void BM_StrategyCommand(benchmark::State& state) {
  const std::vector<std::string_view> args = {"--table", kTables[state.range(0)]};
  odds::SharedTables();
  for (auto _ : state) {
    std::istringstream in;
    std::ostringstream out, err;
    if (strategy::RunStrategyCommand(args, in, out, err) != 0) state.SkipWithError("the command failed");
    benchmark::DoNotOptimize(out.str());
  }
  state.SetLabel(kTables[state.range(0)]);
}
BENCHMARK(BM_StrategyCommand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3)->ComputeStatistics("least", Least);

}  // namespace

BENCHMARK_MAIN();
