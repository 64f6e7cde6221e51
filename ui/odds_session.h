// The Odds window's panel of the session's figures: what was played and won, and what the
// engine expected of the player's holds and of best play on the same hands. Each figure
// reads to a screen reader as its caption and its value.
#pragma once

#include <QWidget>
#include <optional>

#include "odds_figures.h"

class QLabel;
class QPushButton;

namespace drawlet::ui {

class SessionPanel : public QWidget {
  Q_OBJECT
 public:
  explicit SessionPanel(QWidget* parent = nullptr);

  // expected: false while the engine's figures of some rounds are still to come.
  void Show(const session::SessionFigures& figures, bool expected);

 signals:
  void resetClicked();

 private:
  struct Figure {
    QLabel* value = nullptr;
    QString name;  // what a screen reader says before the value
  };
  Figure AddFigure(const char* objectName, const QString& caption, const QString& name, int row, int column, int span);
  static void Set(const Figure& figure, const QString& text);

  Figure rounds_, staked_, won_, actual_, chosen_, best_, givenAway_;
};

}  // namespace drawlet::ui
