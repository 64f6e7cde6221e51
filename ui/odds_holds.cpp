// The list of holds and how a row is drawn.
#include "odds_holds.h"

#include <QPainter>
#include <QPainterPath>

#include "card_names.h"
#include "tform1.h"  // CardAccessibleName

namespace drawlet::ui {

namespace {

constexpr int kRowHeight = 22;
constexpr int kRankWidth = 34;
constexpr int kMiniWidth = 26, kMiniHeight = 20, kMiniGap = 3;

bool Held(std::uint8_t mask, int position) { return (mask >> position & 1u) != 0; }

}  // namespace

QString ShortCardName(CardCode code) { return QString::fromStdString(SymbolCardName(code)); }

QString ShortHoldText(std::span<const CardCode, kHandSize> hand, std::uint8_t mask) {
  QStringList names;
  for (int i = 0; i < kHandSize; ++i) {
    if (Held(mask, i)) names << ShortCardName(hand[static_cast<std::size_t>(i)]);
  }
  return names.isEmpty() ? QStringLiteral("nothing") : names.join(QLatin1Char(' '));
}

QString LongHoldText(std::span<const CardCode, kHandSize> hand, std::uint8_t mask) {
  QStringList names;
  for (int i = 0; i < kHandSize; ++i) {
    if (Held(mask, i)) names << CardAccessibleName(hand[static_cast<std::size_t>(i)], false);
  }
  return names.isEmpty() ? QStringLiteral("nothing (draw five)") : names.join(QStringLiteral(", "));
}

QString CreditsText(double credits) {
  QString text = QString::number(credits, 'f', 2);
  if (text.startsWith(QLatin1Char('-'))) text.replace(0, 1, QChar(u'\u2212'));
  return text;
}

QString RankText(const RankedHolds& holds, int row) {
  const auto i = static_cast<std::size_t>(row);
  return QString::number(holds.rank[i]) + (holds.shared[i] ? QStringLiteral("=") : QString());
}

void HoldsModel::Show(const RankedHolds& holds, int bet, std::optional<std::uint8_t> chosen) {
  if (!holds_.valid || !holds.valid || holds_.hand != holds.hand) {
    beginResetModel();
    holds_ = holds;
    bet_ = bet;
    chosen_ = chosen;
    endResetModel();
    return;
  }
  // The same hand: only the stake and the marked hold can have changed.
  bet_ = bet;
  chosen_ = chosen;
  emit dataChanged(index(0), index(kHolds - 1));
}

void HoldsModel::Clear() {
  beginResetModel();
  holds_ = {};
  chosen_.reset();
  endResetModel();
}

double HoldsModel::Credits(int row) const {
  return holds_.holds[static_cast<std::size_t>(row)].Value() * static_cast<double>(bet_);
}

int HoldsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !holds_.valid ? 0 : kHolds;
}

QString HoldsModel::Sentence(int row) const {
  const odds::HoldValue& hold = holds_.holds[static_cast<std::size_t>(row)];
  QString text = QStringLiteral("Hold %1: %2 credits, rank %3")
                     .arg(LongHoldText(holds_.hand, hold.mask), CreditsText(Credits(row)))
                     .arg(holds_.rank[static_cast<std::size_t>(row)]);
  if (holds_.shared[static_cast<std::size_t>(row)]) text += QStringLiteral(" shared");
  if (row == ChosenRow()) text += QStringLiteral(", your hold");
  return text;
}

QVariant HoldsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
  const int row = index.row();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
      return Sentence(row);
    case RankRole:
      return RankText(holds_, row);
    case ValueRole:
      return Credits(row);
    case MaskRole:
      return holds_.holds[static_cast<std::size_t>(row)].mask;
    case ChosenRole:
      return row == ChosenRow();
    default:
      return {};
  }
}

QSize HoldDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return {kRankWidth + kHandSize * (kMiniWidth + kMiniGap) + 90, std::max(kRowHeight, option.fontMetrics.height() + 6)};
}

void HoldDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const auto* model = qobject_cast<const HoldsModel*>(index.model());
  if (model == nullptr) return;
  const RankedHolds& holds = model->Holds();
  const int row = index.row();
  const bool chosen = index.data(HoldsModel::ChosenRole).toBool();
  const bool best = holds.rank[static_cast<std::size_t>(row)] == 1;
  const std::uint8_t mask = holds.holds[static_cast<std::size_t>(row)].mask;
  const QRect r = option.rect;

  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  // The player's hold stands out; the rows in between alternate faintly.
  QColor background = row % 2 ? option.palette.color(QPalette::AlternateBase) : option.palette.color(QPalette::Base);
  if (chosen) background = QColor(0xFF, 0xE0, 0x66);
  painter->fillRect(r, background);
  if (chosen) {
    painter->setPen(QPen(QColor(0xB0, 0x80, 0x00), 2));
    painter->drawRect(r.adjusted(1, 1, -1, -1));
  }

  QFont font = option.font;
  font.setBold(best || chosen);
  painter->setFont(font);
  const QColor ink = option.palette.color(QPalette::Text);
  painter->setPen(ink);
  painter->drawText(QRect(r.left() + 4, r.top(), kRankWidth - 6, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                    RankText(holds, row));

  // The five positions in the order of the table; the cards kept are small white cards.
  QFont cardFont = option.font;
  cardFont.setBold(true);
  const int top = r.top() + (r.height() - kMiniHeight) / 2;
  for (int i = 0; i < kHandSize; ++i) {
    const QRectF card(r.left() + kRankWidth + i * (kMiniWidth + kMiniGap) + 0.5, top + 0.5, kMiniWidth, kMiniHeight);
    if (Held(mask, i)) {
      const CardCode code = holds.hand[static_cast<std::size_t>(i)];
      painter->setPen(QColor(0x40, 0x40, 0x40));
      painter->setBrush(Qt::white);
      painter->drawRoundedRect(card, 3, 3);
      painter->setFont(cardFont);
      const int suit = SuitOf(code);
      painter->setPen(suit == 1 || suit == 2 ? QColor(0xC0, 0x00, 0x00) : QColor(Qt::black));
      painter->drawText(card, Qt::AlignCenter, ShortCardName(code));
    } else {
      painter->setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1, Qt::DotLine));
      painter->setBrush(Qt::NoBrush);
      painter->drawRoundedRect(card, 3, 3);
    }
  }

  painter->setFont(font);
  painter->setPen(best ? QColor(0x00, 0x70, 0x00) : ink);
  const int valueLeft = r.left() + kRankWidth + kHandSize * (kMiniWidth + kMiniGap) + 4;
  painter->drawText(QRect(valueLeft, r.top(), r.right() - valueLeft - 6, r.height()), Qt::AlignVCenter | Qt::AlignRight,
                    CreditsText(index.data(HoldsModel::ValueRole).toDouble()));
  painter->restore();
}

}  // namespace drawlet::ui
