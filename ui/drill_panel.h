// The Odds window's drill: practice hands of its own, never the table's. The player holds
// cards by click or the keys 1..5 (while the Odds window has the focus and the drill is on),
// submits with Enter, and sees at once whether it was the best hold and what it cost.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "drill.h"

class QLabel;
class QPushButton;

namespace drawlet::ui {

class DrillPanel : public QWidget {
  Q_OBJECT
 public:
  // seed: the drill's own generator's seed; nullopt seeds it from std::random_device.
  explicit DrillPanel(std::optional<std::uint64_t> seed = std::nullopt, QWidget* parent = nullptr);
  ~DrillPanel() override;

  bool Active() const;
  void SetActive(bool on);  // as the Drill button does
  void SetTables(const odds::Tables* tables);
  void SetKind(coach::HandKind kind);

  void Toggle(int position);  // 0..4
  void Submit();

  const coach::Drill* Engine() const { return drill_.get(); }
  std::uint8_t Hold() const { return hold_; }
  QPushButton* StartButton() const { return start_; }
  QPushButton* Card(int position) const { return cards_[static_cast<std::size_t>(position)]; }
  QString ResultLine() const;
  QString FiguresLine() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void DealNext();
  void ShowHand();
  bool OwnKey(int key) const;  // 1..5 or Enter while the drill is on

  std::uint64_t seed_;
  const odds::Tables* tables_ = nullptr;
  coach::HandKind kind_;
  std::unique_ptr<coach::Drill> drill_;  // made when the drill is first started
  std::uint8_t hold_ = 0;
  QPushButton* start_ = nullptr;
  std::array<QPushButton*, 5> cards_{};
  QPushButton* submit_ = nullptr;
  QLabel* result_ = nullptr;
  QLabel* figures_ = nullptr;
  bool filtering_ = false;
};

}  // namespace drawlet::ui
