// The Odds window's list of holds: a model of the 32 holds of the hand shown, best first,
// and the delegate that draws each row as its rank, the five positions (held cards shown,
// the others left blank) and the value in credits.
#pragma once

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <cstdint>
#include <optional>

#include "odds_figures.h"

namespace drawlet::ui {

// "A♠", "10♥": a card's short name.
QString ShortCardName(CardCode code);
// "A♠ K♠" for the held cards of a hand, "nothing" for none.
QString ShortHoldText(std::span<const CardCode, kHandSize> hand, std::uint8_t mask);
// "Ace of Spades, King of Spades", or "nothing (draw five)".
QString LongHoldText(std::span<const CardCode, kHandSize> hand, std::uint8_t mask);
// Credits with two decimals; "-" for a negative sign is the minus sign.
QString CreditsText(double credits);
// "1", or "1=" for a rank shared by holds of exactly the same value.
QString RankText(const session::RankedHolds& holds, int row);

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

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  QString Sentence(int row) const;

  session::RankedHolds holds_;
  int bet_ = 0;
  std::optional<std::uint8_t> chosen_;
};

class HoldDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace drawlet::ui
