// Test doubles for the game: a Table that records what the window would show, and a
// started game on it that plays scripted cards (scripted_cards.h).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cards.h"
#include "scripted_cards.h"
#include "game.h"
#include "game_access.h"
#include "table.h"

namespace drawlet::test {

// Keeps what each control would show, and a log of the calls that matter for ordering.
class FakeTable : public Table {
 public:
  std::array<int, kHandSize> card{};  // 0 = back
  std::array<std::string, kHandSize> holdText{"", "", "", "", ""};
  std::array<Rgb, kHandSize> holdColour{};
  std::array<bool, kHandSize> holdShown{};  // the mark says held
  std::array<Credits, kPayRows> pay{};
  Credits credit = -1;
  int bet = -1;
  std::string result = "<unset>";
  Rgb resultBackground = 0, resultColour = 0;
  std::map<Control, bool> enabled{
      {Control::Draw, true}, {Control::BetUp, true}, {Control::BetDown, true}, {Control::BetLock, true}};
  bool betLock = false;
  std::map<Timer, bool> running{{Timer::Emblem, false}, {Timer::CountUp, false}};
  int gameOvers = 0;
  std::string gameOverMessage;
  int beeps = 0;
  int creditRepaints = 0;
  bool beepOff = false, countOff = false;
  std::vector<std::string> log;
  std::function<void()> onGameOver;  // runs while the "box" is open

  void PlaceCard(int position, CardCode code) override {
    card[position] = code;
    log.push_back("card" + std::to_string(position));
  }
  void ShowCardBack(int position) override { card[position] = 0; }
  void SetHoldMark(int position, bool held, std::string_view text, std::optional<Rgb> colour) override {
    holdShown[position] = held;
    holdText[position] = std::string(text);
    if (colour) holdColour[position] = *colour;
  }
  void ShowPayAmount(int row, Credits amount) override { pay[row] = amount; }
  void ShowCredit(Credits c, bool repaintNow) override {
    credit = c;
    creditRepaints += repaintNow;
    log.push_back("credit");
  }
  void ShowBet(int b) override {
    bet = b;
    log.push_back("bet");
  }
  void SetResultLine(std::string_view text, std::optional<Rgb> background, Rgb colour) override {
    result = std::string(text);
    if (background) resultBackground = *background;
    resultColour = colour;
  }
  void SetEnabled(Control c, bool on) override { enabled[c] = on; }
  bool BetLockChecked() override { return betLock; }
  void ClearBetLock() override { betLock = false; }
  void StartTimer(Timer t) override { running[t] = true; }
  void StopTimer(Timer t) override { running[t] = false; }
  void ShowGameOver(std::string_view message) override {
    ++gameOvers;
    gameOverMessage = std::string(message);
    log.push_back("gameover");
    if (onGameOver) onGameOver();
  }
  void Beep() override { ++beeps; }
  bool BeepOff() override { return beepOff; }
  bool CountOff() override { return countOff; }

  bool AnyEnabled() const {
    for (const auto& [c, on] : enabled) if (on) return true;
    return false;
  }
};

// A started game on a fake table with scripted cards.
struct Fixture {
  explicit Fixture(const PayRows& pays = kPayTable) : game(table, cards, pays) { game.StartUp(); }
  FakeTable table;
  ScriptedCards cards;
  Game game;
  // Deal `deal`, hold the positions in `hold`, draw with `draw` as the replacement cards.
  void PlayTo(std::vector<CardCode> deal, std::vector<int> hold, std::vector<CardCode> draw) {
    cards.Then(deal);
    game.DRAWClick();
    for (int i : hold) game.ToggleHold(i);
    cards.Then(draw);
    game.DRAWClick();
  }
  // Collects and runs the count-up to its end; returns the number of ticks it took.
  int CollectAll() {
    game.DRAWClick();
    int ticks = 0;
    while (table.running[Timer::CountUp]) {
      game.Timer2Timer();
      ++ticks;
    }
    return ticks;
  }
};

}  // namespace drawlet::test
