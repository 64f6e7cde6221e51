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

#include "mistakes.h"
#include "odds_figures.h"
#include "round_log.h"

class QLabel;
class QListView;

namespace drawlet::ui {

// "A♠", "10♥": a card's short name.
QString ShortCardName(CardCode code);
// "A♠ K♠" for the held cards of a hand, "nothing" for none.
QString ShortHoldText(std::span<const CardCode, kHandSize> hand, std::uint8_t mask);
// "Ace of Spades, King of Spades", or "nothing (draw five)".
QString LongHoldText(std::span<const CardCode, kHandSize> hand, std::uint8_t mask);
// Credits with `decimals` decimals; "-" for a negative sign is the minus sign.
QString CreditsText(double credits, int decimals = 2);
// The fewest decimals, two at least, at which the holds' values at `bet` credits tell apart
// every two holds of different exact value, and every hold below the best gives something away.
int DistinctDecimals(const session::RankedHolds& holds, int bet);
// "1", or "1=" for a rank shared by holds of exactly the same value.
QString RankText(const session::RankedHolds& holds, int row);
// The best holds, "A♠ K♠", or "A♠ K♠ or A♠ K♠ Q♠" when several share the first rank.
QString BestHoldsText(const session::RankedHolds& holds);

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

  // The hand on the table while it waits for the draw, else the last hand drawn; `tables`:
  // the engine's tables once built (faster), else nullptr.
  void Show(const GameState& state, const session::RoundLog& log, const odds::Tables* tables);
  const session::RankedHolds& Analysed() const { return analysed_; }  // the last hand worked out
  // Training mode: the hand on the table shows no ranks and no best hold until it is drawn.
  void SetTraining(bool on) { training_ = on; }
  // A mistake of the session: that hand's holds again, the hold drawn marked, until the next Show.
  void ShowMistake(const coach::Mistake& mistake, const odds::Tables* tables);

  HoldsModel* Model() const { return model_; }
  QListView* View() const { return view_; }

 signals:
  // A row of the hand on the table was clicked: hold exactly these positions.
  void holdClicked(std::uint8_t mask);

 private:
  const session::RankedHolds& Analyse(std::span<const CardCode, kHandSize> hand, const odds::Tables* tables);

  HoldsModel* model_ = nullptr;
  QListView* view_ = nullptr;
  QLabel *handLine_ = nullptr, *verdictLine_ = nullptr;
  session::RankedHolds analysed_;
  bool onTable_ = false;  // the list shows the hand on the table, not yet drawn
  bool training_ = false;
};

}  // namespace drawlet::ui
