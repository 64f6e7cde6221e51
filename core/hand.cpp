// Hand evaluation: tally by suit and rank, then the ladder from royal straight flush down to pair.
#include <algorithm>

#include "game.h"
#include "hand.h"

namespace drawlet {

namespace {

// Length of the first run of consecutive present ranks, scanning ace (1) up to king (13).
// The ace is low here; ace-high straights are caught separately.
template <typename Present>
int RunScan(Present present) {
  int run = 0;
  for (int r = 1; r <= 13; ++r) {
    if (present(r)) {
      ++run;
    } else if (run != 0) {
      break;
    }
  }
  return run;
}

}  // namespace

int EvaluateHand(std::span<const int, kHandSize> cards, HandScratch& t) {
  for (auto& suit : t.SuitTally) std::fill(std::begin(suit), std::end(suit), 0);
  for (const CardCode c : cards) {
    const int s = SuitOf(c);
    t.SuitTally[s][0] += 1;
    t.SuitTally[s][RankOf(c)] = 1;
  }
  for (int s = 0; s < 4; ++s) t.SuitRun[s] = RunScan([&](int r) { return t.SuitTally[s][r] == 1; });

  t.PairCount = t.HasThree = t.HasFour = 0;
  t.RankCount[0] = 0;
  for (int r = 1; r <= 13; ++r) {
    const int n = t.SuitTally[0][r] + t.SuitTally[1][r] + t.SuitTally[2][r] + t.SuitTally[3][r];
    t.RankCount[r] = n;
    if (n == 2) ++t.PairCount;
    if (n == 3) t.HasThree = 1;
    if (n == 4) t.HasFour = 1;
  }
  t.StraightRun = RunScan([&](int r) { return t.RankCount[r] >= 1; });
  if (t.RankCount[1] && t.RankCount[10] && t.RankCount[11] && t.RankCount[12] && t.RankCount[13]) {
    t.StraightRun = 5;  // ten to ace
  }

  int code = 0;
  t.HasFlush = 0;
  for (int s = 0; s < 4; ++s) {
    if (t.SuitTally[s][0] != 5) continue;
    t.HasFlush = 1;
    const int* k = t.SuitTally[s];
    if (k[1] && k[10] && k[11] && k[12] && k[13]) code = 1;
    break;
  }
  if (code != 0) return code;

  const bool suitedRun = std::any_of(std::begin(t.SuitRun), std::end(t.SuitRun), [](int n) { return n == 5; });
  if (t.HasFlush && suitedRun) return 2;
  if (t.HasFour) return 3;
  if (t.HasThree && t.PairCount == 1) return 4;
  if (t.HasFlush) return 5;
  if (t.StraightRun == 5) return 6;
  if (t.HasThree) return 7;
  if (t.PairCount == 2) return 8;
  if (t.PairCount == 1) return 9;
  return 0;
}

void Game::EvaluateHand() {
  state.HandCode = drawlet::EvaluateHand(std::span<const int, kHandSize>(state.UsedCards.data(), kHandSize), scratch_);
}

}  // namespace drawlet
