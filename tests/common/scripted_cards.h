// Card generators for tests that play back chosen cards, and readable card names.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <random>
#include <string_view>
#include <vector>

#include "cards.h"
#include "game_state.h"

namespace drawlet::test {

// Plays back the given card codes, one per pick, then goes on from a fixed seed.
// A scripted card that is already in use is simply skipped by the deck, as a
// repeated random pick would be.
class ScriptedCards : public CardGenerator {
 public:
  explicit ScriptedCards(std::vector<CardCode> codes = {}, std::uint32_t seed = 12345)
      : script_(codes.begin(), codes.end()), rest_(seed) {}
  void Then(const std::vector<CardCode>& codes) { script_.insert(script_.end(), codes.begin(), codes.end()); }
  int Next(int n) override {
    if (!script_.empty()) {
      const int v = script_.front() - 1;
      script_.pop_front();
      return v;
    }
    return std::uniform_int_distribution<int>(0, n - 1)(rest_);
  }
  void Reseed() override {}  // the script and the seed go on as they are

 private:
  std::deque<CardCode> script_;
  std::mt19937 rest_;
};

// "AS" = ace of spades, "TD" = ten of diamonds, "7H", "KC".
inline CardCode Card(std::string_view name) {
  static constexpr std::string_view ranks = "A23456789TJQK", suits = "CDHS";
  return MakeCard(static_cast<int>(suits.find(name[1])), static_cast<int>(ranks.find(name[0])) + 1);
}
inline std::vector<CardCode> Cards(std::initializer_list<std::string_view> names) {
  std::vector<CardCode> out;
  for (auto n : names) out.push_back(Card(n));
  return out;
}

}  // namespace drawlet::test
