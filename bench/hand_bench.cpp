// How long one hand evaluation takes, over every five-card hand of the deck.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "hand.h"

namespace {

// Builds every five-card hand once, as cards 1..52 in strictly rising order, so each set of five
// cards appears exactly once: C(52,5) = 2,598,960 hands.
std::vector<std::array<int, 5>> AllHands() {
  std::vector<std::array<int, 5>> hands;
  hands.reserve(2598960);
  std::array<int, 5> h{};
  // Each card starts one above the one before it, and its upper bound leaves room for the cards
  // after it: h[0] stops at 48 so that 49..52 remain for the other four.
  for (h[0] = 1; h[0] <= 48; ++h[0])
    for (h[1] = h[0] + 1; h[1] <= 49; ++h[1])
      for (h[2] = h[1] + 1; h[2] <= 50; ++h[2])
        for (h[3] = h[2] + 1; h[3] <= 51; ++h[3])
          for (h[4] = h[3] + 1; h[4] <= 52; ++h[4]) hands.push_back(h);
  return hands;
}

void BM_EvaluateHandAllHands(benchmark::State& state) {
  const auto hands = AllHands();
  drawlet::HandScratch scratch;
  for (auto _ : state) {
    int sum = 0;
    // The sum, passed to DoNotOptimize, keeps the evaluations from being dropped as unused.
    for (const auto& h : hands) sum += drawlet::EvaluateHand(h, scratch);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(hands.size()));
  // Hands evaluated, as an inverted rate, gives the elapsed time divided by the hands, which is
  // the time of one hand.
  state.counters["ns_per_hand"] = benchmark::Counter(static_cast<double>(state.iterations()) * hands.size(),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                     benchmark::Counter::kIs1000);
}
BENCHMARK(BM_EvaluateHandAllHands)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
