// Hand evaluation: a tally of the five cards by suit and rank, then a fixed ladder of tests.
#pragma once

#include <array>
#include <span>

#include "game_state.h"
#include "pay_table.h"  // the names and rates of the codes this returns

namespace drawlet {

// The evaluation's working tallies, rebuilt from nothing on every call.
struct HandScratch {
  int SuitTally[4][14];  // [s][0]: cards of suit s; [s][r]: 1 when rank r of suit s is held
  int RankCount[14];     // [r], r = 1..13: cards of rank r
  int PairCount;         // ranks held exactly twice
  int HasThree;
  int HasFour;
  int HasFlush;
  int StraightRun;  // first run of consecutive ranks, all suits together
  int SuitRun[4];   // first run of consecutive ranks within each suit
};

// Returns the HandCode (0 = no hand, 1..9) of five distinct cards.
int EvaluateHand(std::span<const int, kHandSize> cards, HandScratch& scratch);

}  // namespace drawlet
