// The deck: picking a card not yet seen this round, the deal and the draw.
#include <chrono>

#include "cards.h"
#include "game.h"

namespace drawlet {

namespace {

void SeedFromClock(std::mt19937& engine) {
  const auto ticks = static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
  std::seed_seq seq{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32)};
  engine.seed(seq);
}
}  // namespace

ClockCardGenerator::ClockCardGenerator() { SeedFromClock(engine_); }

int ClockCardGenerator::Next(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }

void ClockCardGenerator::Reseed() { SeedFromClock(engine_); }

CardCode Game::PickCard(int limit) {
  // At most ten of the 52 codes are ever excluded, so this ends quickly.
  for (;;) {
    const CardCode c = generator_.Next(kDeckSize) + 1;
    bool seen = false;
    for (int slot = 0; slot <= limit; ++slot) seen = seen || state.UsedCards[slot] == c;
    if (!seen) return c;
  }
}

void Game::DealHand() {
  state.UsedCards.fill(EmptySlot);
  state.HoldFlags.fill(0);
  for (int i = 0; i < kHandSize; ++i) {
    const CardCode c = PickCard(i);  // slot i is still empty here
    state.UsedCards[i] = c;
    table_.PlaceCard(i, c);
  }
}

void Game::DrawCards() {
  generator_.Reseed();
  for (int i = 0; i < kHandSize; ++i) {
    if (state.HoldFlags[i] != 0) continue;
    // Unlike every card of the round: dealt, kept, drawn or discarded, this one included.
    const CardCode c = PickCard(kUsedSlots - 1);
    state.UsedCards[kHandSize + i] = state.UsedCards[i];
    state.UsedCards[i] = c;
    table_.PlaceCard(i, c);
  }
}

}  // namespace drawlet
