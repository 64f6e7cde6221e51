// The coach's work on the window's thread, per event, and the charts' work off it:
//   coach_bench [--benchmark_filter=...]
// Toggle: what one hold toggle asks of the chart and the engine (the deciding line, the hold's
// line, the two holds side by side, the mistake if it were drawn). Deal: one drill hand, with no
// chart, and with the standard chart free or in a lesson.
// Charts: the three charts of the game's table, made once (off the window's thread).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "compare.h"
#include "drill.h"
#include "mistakes.h"
#include "odds.h"
#include "strategy.h"

namespace {

using namespace drawlet;

const odds::PayTable& Table() {
  static const odds::PayTable table = *odds::Preset("drawlet");
  return table;
}
const odds::Tables& Tables() {
  static const std::shared_ptr<const odds::Tables> tables = odds::BuildTables(0);
  return *tables;
}
const strategy::ChartSet& Charts() {
  static const strategy::ChartSet charts = strategy::MakeCharts(Table(), Tables());
  return charts;
}

std::vector<std::array<CardCode, 5>> Hands(int n) {
  std::mt19937_64 engine(20261217);
  std::vector<std::array<CardCode, 5>> hands;
  for (int i = 0; i < n; ++i) {
    std::array<CardCode, 52> deck{};
    for (int c = 0; c < 52; ++c) deck[static_cast<std::size_t>(c)] = c + 1;
    std::shuffle(deck.begin(), deck.end(), engine);
    hands.push_back({deck[0], deck[1], deck[2], deck[3], deck[4]});
  }
  return hands;
}

// The standard chart as the coach reads it.
coach::ChartReader StandardReader() {
  const strategy::Chart& chart = Charts().Get(strategy::Length::Standard);
  coach::ChartReader reader;
  reader.deciding = [&chart](std::span<const CardCode, 5> hand) -> std::optional<coach::ChartLine> {
    const auto d = strategy::Decide(chart, hand, Table(), &Tables());
    if (d.line < 0) return std::nullopt;
    return coach::ChartLine{d.line + 1, chart.lines[static_cast<std::size_t>(d.line)].words};
  };
  reader.lineOf = [&chart](std::span<const CardCode, 5> hand, std::uint8_t mask) -> std::optional<coach::ChartLine> {
    const int line = strategy::LineOfHold(chart, hand, mask);
    if (line < 0) return std::nullopt;
    return coach::ChartLine{line + 1, chart.lines[static_cast<std::size_t>(line)].words};
  };
  return reader;
}

void BM_Toggle(benchmark::State& state) {
  const auto hands = Hands(1024);
  const coach::ChartReader reader = StandardReader();
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& hand = hands[i++ % hands.size()];
    const std::uint8_t mask = static_cast<std::uint8_t>(i % 32);
    const auto holds = odds::AnalyseHand(hand, Table(), &Tables());
    benchmark::DoNotOptimize(reader.deciding(hand));
    benchmark::DoNotOptimize(reader.lineOf(hand, mask));
    benchmark::DoNotOptimize(coach::Compare(holds, mask, Table()));
    benchmark::DoNotOptimize(coach::MistakeOf(hand, mask, 1, holds, reader));
  }
}
BENCHMARK(BM_Toggle)->Unit(benchmark::kMicrosecond);

void BM_DrillDeal(benchmark::State& state) {
  coach::Drill drill(7, Table(), 1, &Tables());
  for (auto _ : state) {
    const auto& h = drill.Deal();
    drill.Submit(h.holds[31].mask);
  }
}
BENCHMARK(BM_DrillDeal)->Unit(benchmark::kMicrosecond);

// A drill hand with the standard chart: the free drill (0), a lesson of its rarest line (line 1,
// about 1 deal in 4,000), of a common one (line 11, pairs) and of three of the low lines.
void BM_DrillChartDeal(benchmark::State& state) {
  coach::Drill drill(7, Table(), 1, &Tables());
  drill.SetChart(StandardReader());
  const int lesson = static_cast<int>(state.range(0));
  if (lesson == 1) drill.SetLesson({1});
  if (lesson == 11) drill.SetLesson({11});
  if (lesson == 15) drill.SetLesson({15, 16, 17});
  for (auto _ : state) {
    const auto& h = drill.Deal();
    drill.Submit(h.holds[31].mask);
  }
}
BENCHMARK(BM_DrillChartDeal)->Arg(0)->Arg(1)->Arg(11)->Arg(15)->Unit(benchmark::kMicrosecond);

void BM_MakeCharts(benchmark::State& state) {
  Tables();
  for (auto _ : state) benchmark::DoNotOptimize(strategy::MakeCharts(Table(), Tables()));
}
BENCHMARK(BM_MakeCharts)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
