// The tests' way into the game: the steps that only the game itself calls, and its state to
// set up a case that play would take long to reach.
#pragma once

#include "game.h"

namespace drawlet::test {

struct GameAccess {
  static GameState& State(Game& game) { return game.state; }
  static CardCode PickCard(Game& game, int limit) { return game.PickCard(limit); }
  static void DealHand(Game& game) { game.DealHand(); }
  static void DrawCards(Game& game) { game.DrawCards(); }
  static void EvaluateHand(Game& game) { game.EvaluateHand(); }
  static void UpdatePayTable(Game& game) { game.UpdatePayTable(); }
  static void TakeStake(Game& game) { game.TakeStake(); }
};

}  // namespace drawlet::test
