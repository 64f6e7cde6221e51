// What the Odds window, and every panel of it, may know of the table window and ask of it.
// The table window implements it; the Odds window never sees the table window's own class.
//   - the game's state and the log of the run's draws, read-only;
//   - the table window itself, to place a window beside it;
//   - holding cards, and the table's keys, each through the handler a click on the table
//     reaches, so that the game cannot tell where the press came from.
// The table calls OddsWindow::Refresh after every game entry ("the round changed").
#pragma once

#include <QWidget>
#include <cstdint>

#include "game_state.h"
#include "round_log.h"

namespace drawlet::ui {

// Asked before the Draw that replaces cards reaches the game, while one is set: false holds
// that Draw back (the game never sees the press).
class DrawGate {
 public:
  virtual bool AllowDraw() = 0;

 protected:
  ~DrawGate() = default;
};

class TableLink {
 public:
  virtual const GameState& GameView() const = 0;
  virtual const session::RoundLog& Rounds() const = 0;
  virtual QWidget& TableWindow() = 0;
  // Holds exactly the positions of `mask` (bit i: position i): a press of each card whose
  // mark differs, through that card's handler.
  virtual void HoldCards(std::uint8_t mask) = 0;
  // The table's keys and menu shortcuts, also while `window` has the focus.
  virtual void AddTableKeys(QWidget& window) = 0;
  // The gate on the Draw that replaces cards, or nullptr for none (the table's own way). A
  // table without a Draw of its own (a benchmark's, say) has nothing to gate.
  virtual void SetDrawGate(DrawGate* gate) { (void)gate; }

 protected:
  ~TableLink() = default;
};

}  // namespace drawlet::ui
