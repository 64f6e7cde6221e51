// The deals up to suit relabelling, for callers that score something over every deal: 134,459
// classes whose weights (the deals each stands for) sum to 2,598,960. Summing a suit-blind
// quantity over them, times the weights, is the same as summing it over all deals.
#pragma once

#include <array>
#include <vector>

#include "game_state.h"  // CardCode

namespace drawlet::odds {

struct DealClassCards {
  std::array<CardCode, 5> cards;  // card codes 1..52, ascending
  int weight;                     // deals it stands for: 1 .. 24
};

// Every class, listed once, built on first call (a few tens of milliseconds), thread-safely.
const std::vector<DealClassCards>& AllDealClasses();

}  // namespace drawlet::odds
