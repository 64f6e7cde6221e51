// The Odds window's bar chart: for each final hand, how many the player got this session
// against how many best play expects over as many rounds.
#pragma once

#include <QWidget>
#include <array>
#include <optional>

#include "game_state.h"

namespace drawlet::ui {

class HandChart : public QWidget {
  Q_OBJECT
 public:
  explicit HandChart(QWidget* parent = nullptr);

  // got and expected by HandCode (0 = no hand); expected is empty until it is known.
  void SetCounts(const std::array<int, kHandCodes>& got, const std::optional<std::array<double, kHandCodes>>& expected);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;  // narrower than that, the bars are shorter

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::array<int, kHandCodes> got_{};
  std::optional<std::array<double, kHandCodes>> expected_;
};

// The chart's rows from the top: the named hands best first, then no hand.
inline constexpr std::array<int, kHandCodes> kChartOrder = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};

}  // namespace drawlet::ui
