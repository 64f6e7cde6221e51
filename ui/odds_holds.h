// The Odds window's panel of holds: the hand, the list of its 32 holds best first and the
// verdict on the player's hold. The list is a model of the holds of the hand shown and a
// delegate that draws each row as its rank, the five positions (held cards shown, the others
// left blank) and the value in credits.
#pragma once

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "hold_text.h"
#include "mistakes.h"
#include "odds_figures.h"
#include "round_analysis.h"
#include "round_log.h"

class QLabel;
class QListView;

namespace drawlet::ui {

class HoldsModel : public QAbstractListModel {
  Q_OBJECT
 public:
  enum Role { RankRole = Qt::UserRole + 1, ValueRole, MaskRole, ChosenRole };

  explicit HoldsModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

  // The holds of a hand at a stake, with the player's hold, if any, marked.
  void Show(const session::RankedHolds& holds, int bet, std::optional<std::uint8_t> chosen);
  void Clear();

  const session::RankedHolds& Holds() const { return holds_; }
  int ChosenRow() const { return chosen_ ? holds_.RowOf(*chosen_) : -1; }
  double Credits(int row) const;  // expected win at the stake shown
  int Decimals() const { return decimals_; }
  QString CreditsText(double credits) const { return ui::CreditsText(credits, decimals_); }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  QString Sentence(int row) const;

  session::RankedHolds holds_;
  int bet_ = 0;
  int decimals_ = 2;
  std::optional<std::uint8_t> chosen_;
};

class HoldDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class HoldsPanel : public QWidget {
  Q_OBJECT
 public:
  explicit HoldsPanel(QWidget* parent = nullptr);

  // The hand on the table while it waits for the draw, else the last hand drawn, as the
  // window's analysis of them has them.
  void Show(const GameState& state, const session::RoundLog& log, const coach::HandAnalysis& analysis);
  // Training mode: the hand on the table shows no ranks and no best hold until it is drawn.
  void SetTraining(bool on) { training_ = on; }
  // A mistake of the session: that hand's holds again, the hold drawn marked, until the next Show.
  void ShowMistake(const coach::Mistake& mistake, const session::RankedHolds& holds);

  HoldsModel* Model() const { return model_; }
  QListView* View() const { return view_; }

 signals:
  // A row of the hand on the table was clicked: hold exactly these positions.
  void holdClicked(std::uint8_t mask);

 private:
  HoldsModel* model_ = nullptr;
  QListView* view_ = nullptr;
  QLabel *handLine_ = nullptr, *verdictLine_ = nullptr;
  bool onTable_ = false;  // the list shows the hand on the table, not yet drawn
  bool training_ = false;
};

}  // namespace drawlet::ui
