// The player's money: the stake, Bet Up and Bet Down, the pay table at the current stake.
#include "game.h"

namespace drawlet {

void Game::UpdatePayTable() {
  for (int i = 0; i < kPayRows; ++i) {
    state.WinAmount[i] = Credits{state.PayRate[i]} * state.PlayerBet;
    table_.ShowPayAmount(i, state.WinAmount[i]);
  }
  state.RoundPhase = AwaitDeal;
}

bool Game::Pays(int handCode) const {
  return handCode >= 1 && handCode <= kPayRows && state.PayRate[handCode - 1] > 0;
}

void Game::ShowBetThenCredit() {
  table_.ShowBet(state.PlayerBet);
  table_.ShowCredit(state.PlayerCredit, false);
}

void Game::BETUPClick() {
  if (state.PlayerBet >= kMaxBet || state.PlayerCredit <= 0) return;
  state.PlayerCredit -= 1;
  state.PlayerBet += 1;
  ShowBetThenCredit();
  UpdatePayTable();
}

void Game::BETDOWNClick() {
  if (state.PlayerBet <= 1) return;
  state.PlayerCredit += 1;
  state.PlayerBet -= 1;
  ShowBetThenCredit();
  UpdatePayTable();
}

void Game::TakeStake() {
  // The previous stake is spent by now: lost, or won on with the win added on top.
  if (!table_.BetLockChecked()) state.PlayerBet = 1;
  if (state.PlayerCredit < state.PlayerBet) {
    state.PlayerBet = static_cast<int>(state.PlayerCredit);  // all that is left, maybe nothing
    state.PlayerCredit = 0;
  } else {
    state.PlayerCredit -= state.PlayerBet;
  }
  table_.ShowCredit(state.PlayerCredit, false);
  table_.ShowBet(state.PlayerBet);
  UpdatePayTable();
}

void Game::StartUp() {
  const auto names = NamesOf(pays_);
  for (int code = 1; code < kHandCodes; ++code) state.HandNames[code] = std::string(names[code]);
  state.PayRate = RatesOf(pays_);
  state.PlayerCredit = kNewGameCredits - 1;
  state.PlayerBet = 1;
  ShowBetThenCredit();
  UpdatePayTable();
  ShowCardBacks();
}

}  // namespace drawlet
