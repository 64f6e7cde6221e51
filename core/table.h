// Everything the game asks of the window that shows it. The window implements this;
// the tests implement it with a recording fake. The game only ever calls in here
// from one of its event entries, on the window's one thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "game_state.h"

namespace drawlet {

using Rgb = std::uint32_t;  // 0xRRGGBB
inline constexpr Rgb kGreen = 0x008000;
inline constexpr Rgb kYellow = 0xFFFF00;

enum class Control { Draw, BetUp, BetDown, BetLock };
enum class Timer { Emblem, CountUp };  // 800 ms and 100 ms; the window owns both

class Table {
 public:
  virtual ~Table() = default;

  // Cards and hold marks, position 0..4 from the left.
  virtual void PlaceCard(int position, CardCode code) = 0;  // show that card's face
  virtual void ShowCardBack(int position) = 0;
  // The hold mark under a card: whether it now marks the card as held, its text, and a
  // colour that, when given, becomes its text colour from now on (without one the mark
  // keeps the colour it had). `held` is what the mark shows, not the hold flag: the backs
  // of a new round show no mark while the last round's flags are still set.
  virtual void SetHoldMark(int position, bool held, std::string_view text, std::optional<Rgb> colour) = 0;

  // Numbers, plain decimal.
  virtual void ShowPayAmount(int row, Credits amount) = 0;  // row = HandCode - 1
  // repaintNow: paint the credit box at once, not at the end of the event (the count-up).
  virtual void ShowCredit(Credits credit, bool repaintNow) = 0;
  virtual void ShowBet(int bet) = 0;

  // The result line; a background, when given, replaces the one it had.
  virtual void SetResultLine(std::string_view text, std::optional<Rgb> background, Rgb textColour) = 0;

  virtual void SetEnabled(Control control, bool enabled) = 0;
  virtual bool BetLockChecked() = 0;
  virtual void ClearBetLock() = 0;

  virtual void StartTimer(Timer timer) = 0;
  virtual void StopTimer(Timer timer) = 0;

  // Modal: returns once the player has closed the box. Timers keep ticking meanwhile.
  virtual void ShowGameOver(std::string_view message) = 0;
  virtual void Beep() = 0;

  // The two options of the Option menu, read when they matter.
  virtual bool BeepOff() = 0;   // the count-up is silent
  virtual bool CountOff() = 0;  // a win is added at once
};

}  // namespace drawlet
