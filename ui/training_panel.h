// The Odds window's training mode: the check box, the Hint button, and the line that says
// why a Draw was held back. While training is on, the Draw that replaces cards is asked here
// first; a hold that gives away more than the margin is held back once.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <span>

#include "chart_lines.h"
#include "gate.h"
#include "game_state.h"
#include "odds.h"

class QCheckBox;
class QDoubleSpinBox;
class QPushButton;

namespace drawlet::ui {

class TrainingPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TrainingPanel(QWidget* parent = nullptr);
  ~TrainingPanel() override;

  bool On() const;
  void SetOn(bool on);  // as if the player ticked the box (no signal when unchanged)
  QCheckBox* Box() const { return box_; }
  QPushButton* HintButton() const { return hint_; }
  QDoubleSpinBox* MarginBox() const { return margin_; }  // credits a Draw may give away unheld
  QString Line() const;
  QLabel* LineLabel() const { return line_; }  // what training says; placed by the window

  // The round on the table: its hand and hold while it waits for the draw (holds: the hand's
  // 32 holds, or nullptr while they are not worked out), nothing otherwise.
  void ShowRound(const GameState& state, const std::array<odds::HoldValue, 32>* holds);
  void SetChart(coach::ChartReader chart) { chart_ = std::move(chart); }

  // Before the Draw that replaces cards: false when this Draw is held back.
  bool AllowDraw(const GameState& state, const std::array<odds::HoldValue, 32>& holds);

  // The Hint, one step per press: the line that decides the hand, then the cards to hold.
  void Hint();

 signals:
  void toggled(bool on);
  void holdWanted(std::uint8_t mask);  // the hint's last step: these cards, held on the table
  void hinted();                       // a hint was given for the hand on the table

 private:
  QCheckBox* box_ = nullptr;
  QPushButton* hint_ = nullptr;
  QDoubleSpinBox* margin_ = nullptr;
  QPointer<QLabel> line_;  // the window that places it owns it; until then, this panel
  coach::TrainingGate gate_;
  coach::ChartReader chart_;
  bool drawing_ = false;  // the round waits for the draw
  std::array<CardCode, kHandSize> hand_{};
  std::uint8_t hold_ = 0;
  const std::array<odds::HoldValue, 32>* holds_ = nullptr;
  int hintStep_ = 0;
};

}  // namespace drawlet::ui
