// A chart explained, by speed: the example hand of every line of the full chart, and the notes
// on its words (whose searches give up after a fixed number of deals where no hand shows a word
// as wanted), on this game's table and on Jacks or Better 9/6. The charts are made once, outside
// the timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "examples.h"
#include "odds.h"
#include "strategy.h"

namespace {

using namespace drawlet;

double Least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

const char* const kTables[] = {"drawlet", "jacks-9-6"};

const strategy::ChartSet& Charts(int table) {
  static const strategy::ChartSet sets[] = {strategy::MakeCharts(*odds::Preset(kTables[0]), odds::SharedTables()),
                                            strategy::MakeCharts(*odds::Preset(kTables[1]), odds::SharedTables())};
  return sets[table];
}

void BM_LineExamples(benchmark::State& state) {
  const strategy::Chart& chart = Charts(static_cast<int>(state.range(0))).Get(strategy::Length::Full);
  for (auto _ : state) benchmark::DoNotOptimize(strategy::LineExamples(chart, chart.table, &odds::SharedTables()));
  state.SetLabel(kTables[state.range(0)]);
}
BENCHMARK(BM_LineExamples)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("least", Least);

void BM_ChartWords(benchmark::State& state) {
  const strategy::Chart& chart = Charts(static_cast<int>(state.range(0))).Get(strategy::Length::Full);
  const auto examples = strategy::LineExamples(chart, chart.table, &odds::SharedTables());
  for (auto _ : state) benchmark::DoNotOptimize(strategy::ChartWords(chart, examples, chart.table, &odds::SharedTables()));
  state.SetLabel(kTables[state.range(0)]);
}
BENCHMARK(BM_ChartWords)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("least", Least);

}  // namespace

BENCHMARK_MAIN();
