// The round: Draw deals, draws and collects; clicks hold cards; a win is counted into the credit.
#include <string>

#include "game.h"

namespace drawlet {

void Game::DRAWClick() {
  switch (state.RoundPhase) {
    case AwaitDeal:
      table_.StopTimer(Timer::Emblem);
      table_.SetEnabled(Control::BetUp, false);
      table_.SetEnabled(Control::BetDown, false);
      table_.SetEnabled(Control::BetLock, false);
      DealHand();
      EvaluateHand();
      ShowResultLine();
      state.RoundPhase = AwaitDraw;
      break;
    case AwaitDraw:
      DrawCards();
      EvaluateHand();
      ShowResultLine();
      state.RoundPhase = AwaitCollect;
      break;
    case AwaitCollect:
      table_.SetEnabled(Control::Draw, false);
      SettleRound();
      break;
  }
}

void Game::ToggleHold(int position) {
  if (position < 0 || position >= kHandSize) return;
  int& flag = state.HoldFlags[position];
  if (flag != 0) {
    flag = 0;
    table_.SetHoldMark(position, false, " ", std::nullopt);
  } else {
    flag = 1;
    table_.SetHoldMark(position, true, "HOLD", kYellow);
  }
}

void Game::ShowResultLine() {
  // RoundPhase is still the phase in which Draw was pressed: after the deal every hand is
  // named, a pair included; after the draw only the paying hands, with their win.
  const int code = state.HandCode;
  if (code == 0 || (state.RoundPhase == AwaitDraw && code == 9)) {
    table_.SetResultLine("", kGreen, kYellow);
  } else if (state.RoundPhase == AwaitDeal) {
    table_.SetResultLine(state.HandNames[code], std::nullopt, kYellow);
  } else {
    table_.SetResultLine(state.HandNames[code] + " win = " + std::to_string(state.WinAmount[code - 1]),
                         std::nullopt, kYellow);
  }
}

void Game::SettleRound() {
  const int code = state.HandCode;
  if (code < 1 || code > 8) {
    StartNextRound();
    return;
  }
  state.PayoutLeft = state.WinAmount[code - 1];
  if (table_.CountOff()) {
    state.PlayerCredit += state.PayoutLeft;
    state.PayoutLeft = 0;
    table_.ShowCredit(state.PlayerCredit, false);
    StartNextRound();
  } else {
    table_.StartTimer(Timer::CountUp);
  }
}

void Game::Timer2Timer() {
  if (state.PayoutLeft != 0) {
    state.PlayerCredit += 1;
    state.PayoutLeft -= 1;
    table_.ShowCredit(state.PlayerCredit, true);
    if (!table_.BeepOff()) table_.Beep();
  } else {
    // The tick after the last credit.
    table_.StopTimer(Timer::CountUp);
    StartNextRound();
  }
}

void Game::ShowCardBacks() {
  for (int i = 0; i < kHandSize; ++i) {
    table_.ShowCardBack(i);
    table_.SetHoldMark(i, false, " ", std::nullopt);
  }
}

void Game::EnableRoundControls() {
  table_.SetEnabled(Control::Draw, true);
  table_.SetEnabled(Control::BetUp, true);
  table_.SetEnabled(Control::BetDown, true);
  table_.SetEnabled(Control::BetLock, true);
}

void Game::StartNextRound() {
  ShowCardBacks();  // the hold flags stay as they are; the next deal clears them
  TakeStake();
  table_.SetResultLine("", kGreen, kYellow);
  if (state.PlayerBet != 0) {
    EnableRoundControls();
  } else {
    // Game over: nothing is enabled again, only the menus lead on.
    table_.ShowGameOver(kGameOverMessage);
  }
  state.RoundPhase = AwaitDeal;
  table_.StartTimer(Timer::Emblem);
}

void Game::NewGame1Click() {
  table_.StopTimer(Timer::CountUp);  // the credits it had not counted go with the old game
  state.PayoutLeft = 0;
  state.PlayerCredit = kNewGameCredits - 1;
  state.PlayerBet = 1;
  table_.ClearBetLock();
  ShowBetThenCredit();
  UpdatePayTable();
  ShowCardBacks();
  EnableRoundControls();
  state.RoundPhase = AwaitDeal;
}

}  // namespace drawlet
