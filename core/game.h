// The game: its state, and the event entries the window calls. Each entry runs to
// completion and answers through the Table; nothing here waits or keeps time itself.
#pragma once

#include <array>
#include <string_view>

#include "cards.h"
#include "game_state.h"
#include "hand.h"
#include "pay_table.h"
#include "table.h"

namespace drawlet {

inline constexpr std::string_view kGameOverMessage = "<<<GAME OVER>>>";

namespace test {
struct GameAccess;  // the tests' way to the game's own steps and to set up a state
}

class Game {
 public:
  // `pays`: the names and rates start-up fills in; the game's own table unless a test
  // plays with another.
  Game(Table& table, CardGenerator& generator, const PayRows& pays = kPayTable)
      : table_(table), generator_(generator), pays_(pays) {}
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // The whole state, to read: only the game's own steps change it.
  const GameState& State() const { return state; }

  // The game's share of the window's start-up, in order: the hand names, the pay
  // rates, credit 49 and stake 1 (shown bet first), the pay table, the card backs.
  void StartUp();

  // Event entries.
  void DRAWClick();
  void Pcard1MouseDown() { ToggleHold(0); }
  void Pcard2MouseDown() { ToggleHold(1); }
  void pcard3MouseDown() { ToggleHold(2); }
  void pcard4MouseDown() { ToggleHold(3); }
  void pcard5MouseDown() { ToggleHold(4); }
  void ToggleHold(int position);  // any mouse button on card 0..4, in every phase
  void Timer2Timer();             // the count-up tick
  void NewGame1Click();
  void BETUPClick();
  void BETDOWNClick();

  // The last evaluation's tallies.
  const HandScratch& Scratch() const { return scratch_; }
  // Whether a hand of this code pays anything: its rate is above 0. Decides what the
  // result line names after the draw and what the collect counts in.
  bool Pays(int handCode) const;

 private:
  friend struct test::GameAccess;

  // Cards and dealing.
  CardCode PickCard(int limit);  // a card unlike UsedCards[0..limit]
  void DealHand();
  void DrawCards();

  // Hand evaluation: classifies UsedCards[0..4] into HandCode.
  void EvaluateHand();

  // Pay table and credits.
  void UpdatePayTable();
  void TakeStake();  // the stake for a new round, with the Bet Lock rule

  // Round flow.
  void SettleRound();
  void StartNextRound();
  void ShowCardBacks();
  void ShowResultLine();  // after every evaluation, from HandCode and RoundPhase

  void ShowBetThenCredit();
  void EnableRoundControls();

  GameState state;
  Table& table_;
  CardGenerator& generator_;
  PayRows pays_;
  HandScratch scratch_{};
};

}  // namespace drawlet
