// The Odds window's "why" panel: the player's hold and the best hold side by side, with the
// chance of every final hand and its share of the expected win.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <span>

#include "game_state.h"
#include "odds.h"

class QLabel;
class QTableWidget;

namespace drawlet::ui {

class WhyPanel : public QWidget {
  Q_OBJECT
 public:
  explicit WhyPanel(QWidget* parent = nullptr);

  // The hand's 32 holds (best first) and the player's hold among them.
  void Show(std::span<const CardCode, kHandSize> hand, const std::array<odds::HoldValue, 32>& holds,
            std::uint8_t held, const odds::PayTable& table);
  void Clear(const QString& why = {});  // empty, with a line saying why

  QTableWidget* Table() const { return table_; }
  QString Cell(int row, int column) const;  // for the tests: "" when empty

 private:
  QLabel* title_ = nullptr;
  QTableWidget* table_ = nullptr;
};

}  // namespace drawlet::ui
