// The panel of holds: the hand, the list and how a row is drawn, the verdict.
#include "odds_fit.h"
#include "odds_holds.h"

#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>


namespace drawlet::ui {

namespace {

// A list row is at least 22 px high, each kept card is drawn as a 26 × 20 miniature 3 px from the
// next, and the list's minimum height shows ten rows.
constexpr int kRowHeight = 22;
constexpr int kMiniWidth = 26, kMiniHeight = 20, kMiniGap = 3;
constexpr int kVisibleHolds = 10;

// Bit i of a mask stands for hand position i: 0x05 keeps positions 0 and 2, and 0x1F keeps all
// five.
bool Held(std::uint8_t mask, int position) { return (mask >> position & 1u) != 0; }

// The rank column: room for the widest rank, "32=", in bold, and a gap before the first card.
int RankWidth(const QFont& font) {
  QFont bold = font;
  bold.setBold(true);
  return QFontMetrics(bold).horizontalAdvance(QStringLiteral("32=")) + 10;
}

}  // namespace

// A different hand, or an invalid one on either side, resets the model, so the view drops its rows
// and its scroll. The same hand keeps the rows and only refreshes them.
void HoldsModel::Show(const session::RankedHolds& holds, int bet, std::optional<std::uint8_t> chosen) {
  if (!holds_.valid || !holds.valid || holds_.hand != holds.hand) {
    beginResetModel();
    holds_ = holds;
    bet_ = bet;
    decimals_ = session::DistinctDecimals(holds_, bet_);
    chosen_ = chosen;
    endResetModel();
    return;
  }
  // The same hand: only the stake and the marked hold can have changed.
  bet_ = bet;
  // It is given the stake, so it is recomputed whenever the stake may have changed.
  decimals_ = session::DistinctDecimals(holds_, bet_);
  chosen_ = chosen;
  // Every row's credits scale with the stake, so all rows are refreshed.
  emit dataChanged(index(0), index(session::kHolds - 1));
}

// An invalid analysis leaves rowCount at zero; the stake and decimals stay until the next Show.
void HoldsModel::Clear() {
  beginResetModel();
  holds_ = {};
  chosen_.reset();
  endResetModel();
}

// The hold's Value() scaled by the stake; row must be within kHolds.
double HoldsModel::Credits(int row) const {
  return holds_.holds[static_cast<std::size_t>(row)].Value() * static_cast<double>(bet_);
}

// A flat list: no children, and no rows until a valid analysis is shown.
int HoldsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !holds_.valid ? 0 : session::kHolds;
}

// The spoken and tooltip form. The " shared" and ", your hold" endings appear only for tied rows
// and for the player's row.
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
  // Rows outside the current count answer nothing, and so does every row while the model is empty.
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

// The rank column, five miniatures with their gaps, and 90 px for the credits; the height grows
// past 22 px with the font.
QSize HoldDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return {RankWidth(option.font) + kHandSize * (kMiniWidth + kMiniGap) + 90,
          std::max(kRowHeight, option.fontMetrics.height() + 6)};
}

void HoldDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const auto* model = qobject_cast<const HoldsModel*>(index.model());
  // Only rows of a HoldsModel are drawn, since the delegate reads the ranked holds straight from
  // it.
  if (model == nullptr) return;
  const session::RankedHolds& holds = model->Holds();
  const int row = index.row();
  const bool chosen = index.data(HoldsModel::ChosenRole).toBool();
  // Rank 1 covers every hold tied with the best, so each of them is bold with green credits.
  const bool best = holds.rank[static_cast<std::size_t>(row)] == 1;
  const std::uint8_t mask = holds.holds[static_cast<std::size_t>(row)].mask;
  const QRect r = option.rect;
  const int rankWidth = RankWidth(option.font);

  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  // The player's hold stands out; the rows in between alternate faintly.
  QColor background = row % 2 ? option.palette.color(QPalette::AlternateBase) : option.palette.color(QPalette::Base);
  // The player's row overrides the alternation with yellow and gets a 2 px border inset by 1 px,
  // so the pen stays inside the row.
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
  painter->drawText(QRect(r.left() + 4, r.top(), rankWidth - 10, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                    RankText(holds, row));

  // The five positions in the order of the table; the cards kept are small white cards.
  QFont cardFont = option.font;
  cardFont.setBold(true);
  // Cards are centred in the row; the half-pixel offsets put the 1 px antialiased outlines on
  // pixel centres.
  const int top = r.top() + (r.height() - kMiniHeight) / 2;
  for (int i = 0; i < kHandSize; ++i) {
    const QRectF card(r.left() + rankWidth + i * (kMiniWidth + kMiniGap) + 0.5, top + 0.5, kMiniWidth, kMiniHeight);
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
      // Positions not kept show as dotted empty outlines, so the five slots keep their places.
      painter->setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1, Qt::DotLine));
      painter->setBrush(Qt::NoBrush);
      painter->drawRoundedRect(card, 3, 3);
    }
  }

  painter->setFont(font);
  painter->setPen(best ? QColor(0x00, 0x70, 0x00) : ink);
  // The credits take what is left after the cards, right-aligned 6 px short of the row's edge.
  const int valueLeft = r.left() + rankWidth + kHandSize * (kMiniWidth + kMiniGap) + 4;
  painter->drawText(QRect(valueLeft, r.top(), r.right() - valueLeft - 6, r.height()), Qt::AlignVCenter | Qt::AlignRight,
                    model->CreditsText(index.data(HoldsModel::ValueRole).toDouble()));
  painter->restore();
}

namespace {

// Plain-text labels that wrap from the top left; WrapLabel keeps its size answers until its text
// or font changes.
QLabel* Line(const char* name, QWidget* parent) {
  auto* label = new WrapLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}


}  // namespace

HoldsPanel::HoldsPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("holdsPanel"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  handLine_ = Line("handLine", this);
  layout->addWidget(handLine_);

  model_ = new HoldsModel(this);
  view_ = new QListView(this);
  view_->setObjectName(QStringLiteral("holds"));
  view_->setAccessibleName(QStringLiteral("Holds of this hand, best first"));
  view_->setModel(model_);
  view_->setItemDelegate(new HoldDelegate(view_));
  view_->setSelectionMode(QAbstractItemView::NoSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setUniformItemSizes(true);
  view_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  view_->setToolTip(QStringLiteral("Click a hold to hold those cards on the table"));
  {
    QStyleOptionViewItem option;
    option.initFrom(view_);
    // Sized from a default delegate's row hint in the view's own font and style. The height is ten
    // rows plus the frame, and the width is a row plus the frame and a scroll bar, so the bar
    // never covers the credits.
    const QSize row = HoldDelegate().sizeHint(option, {});
    const int frame = 2 * view_->frameWidth();
    view_->setMinimumHeight(kVisibleHolds * row.height() + frame);
    view_->setMinimumWidth(row.width() + frame + view_->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  }
  connect(view_, &QListView::clicked, this, [this](const QModelIndex& index) {
    // A click holds cards only while the list shows the hand on the table awaiting the draw; the
    // last draw and old mistakes set onTable_ to false.
    if (onTable_ && index.isValid()) emit holdClicked(static_cast<std::uint8_t>(index.data(HoldsModel::MaskRole).toInt()));
  });
  layout->addWidget(view_, 1);
  verdictLine_ = Line("verdictLine", this);
  layout->addWidget(verdictLine_);
}

void HoldsPanel::Show(const GameState& state, const session::RoundLog& log, const coach::HandAnalysis& analysis) {
  // While awaiting the draw, the panel shows the analysis of the hand on the table; otherwise it
  // shows that of the last hand drawn.
  onTable_ = state.RoundPhase == AwaitDraw;
  const session::RankedHolds* shown = onTable_ ? analysis.OnTable() : analysis.LastDrawn();
  const HoldsModel& m = *model_;
  // No analysis: an empty list, clicks disabled, and the verdict hidden until there is one.
  if (shown == nullptr || !shown->valid) {
    onTable_ = false;
    model_->Clear();
    handLine_->setText(QStringLiteral("Deal a hand to see what every hold of it is worth."));
    verdictLine_->clear();
    verdictLine_->hide();
    return;
  }
  verdictLine_->show();
  const session::RankedHolds& holds = *shown;
  // Taken before model_->Show replaces the model's holds, which it compares against.
  const bool newHand = !model_->Holds().valid || model_->Holds().hand != holds.hand;
  if (onTable_ && training_) {
    // Training: the ranks and the best hold stay hidden until the draw; the player's own hold shows.
    model_->Clear();
    handLine_->setText(QStringLiteral("Dealt %1 at stake %2. Training: the ranked holds show after the draw.")
                           .arg(ShortHoldText(holds.hand, 0x1F))
                           .arg(state.PlayerBet));
    verdictLine_->setText(QStringLiteral("You hold %1.").arg(ShortHoldText(holds.hand, session::HeldMask(state))));
  } else if (onTable_) {
    // Dealt and not yet drawn: the holds of the hand on the table, the player's marked.
    const std::uint8_t mask = session::HeldMask(state);
    model_->Show(holds, state.PlayerBet, mask);
    const int row = model_->ChosenRow();
    // A new hand shows its best holds; then the list follows the player's hold.
    if (newHand) {
      view_->scrollToTop();
    } else {
      view_->scrollTo(model_->index(row), QAbstractItemView::EnsureVisible);
    }
    // Row 0 is the top-ranked hold, so Credits(0) is the best expectation at this stake.
    handLine_->setText(QStringLiteral("Dealt %1 at stake %2. Best: hold %3 for %4 credits.")
                           .arg(ShortHoldText(holds.hand, 0x1F))
                           .arg(state.PlayerBet)
                           .arg(BestHoldsText(holds), m.CreditsText(m.Credits(0))));
    // Compared by value, so a hold tied with the best counts as best; shared[0] then chooses
    // between "as good as the best" and "the best hold".
    const bool best = odds::SameValue(holds.holds[static_cast<std::size_t>(row)], holds.Best());
    const QString rank = RankText(holds, row);
    // The shortfall is the best row's credits less the player's: 2.5 against 1.75 gives away 0.75.
    verdictLine_->setText(
        best ? QStringLiteral("You hold %1: rank %2 of 32, %3 credits, %4.")
                   .arg(ShortHoldText(holds.hand, mask), rank, m.CreditsText(m.Credits(row)),
                        holds.shared[0] ? QStringLiteral("as good as the best") : QStringLiteral("the best hold"))
             : QStringLiteral("You hold %1: rank %2 of 32, %3 credits, gives away %4 against the best.")
                   .arg(ShortHoldText(holds.hand, mask), rank, m.CreditsText(m.Credits(row)),
                        m.CreditsText(m.Credits(0) - m.Credits(row))));
  } else {
    // Drawn: the verdict on the hold of the last draw, beside its holds.
    const session::RoundRecord& last = log.Back();
    // The verdict uses the round's own dealt cards, stake and hold from the log, not the current
    // stake.
    const std::array<CardCode, kHandSize> dealt = last.Dealt();
    model_->Show(holds, last.Bet(), last.Hold());
    // A new hand first resets to the top; then, in either case, the player's row is brought into
    // view.
    if (newHand) view_->scrollToTop();
    const int row = model_->ChosenRow();
    view_->scrollTo(model_->index(row), QAbstractItemView::EnsureVisible);
    const bool best = odds::SameValue(holds.holds[static_cast<std::size_t>(row)], holds.Best());
    handLine_->setText(QStringLiteral("Last hand: dealt %1 at stake %2.").arg(ShortHoldText(dealt, 0x1F)).arg(last.Bet()));
    verdictLine_->setText(best ? QStringLiteral("You held %1: the best hold, %2 credits expected.")
                                     .arg(ShortHoldText(dealt, last.Hold()), m.CreditsText(m.Credits(row)))
                               : QStringLiteral("You held %1 (rank %2): it cost %3 expected credits against %4.")
                                     .arg(ShortHoldText(dealt, last.Hold()), RankText(holds, row),
                                          m.CreditsText(m.Credits(0) - m.Credits(row)), BestHoldsText(holds)));
  }
}

// An invalid analysis leaves the panel as it was.
void HoldsPanel::ShowMistake(const coach::Mistake& mistake, const session::RankedHolds& holds) {
  if (!holds.valid) return;
  onTable_ = false;  // an old hand: a row click holds nothing on the table
  const HoldsModel& m = *model_;
  model_->Show(holds, mistake.bet, mistake.held);
  const int row = model_->ChosenRow();
  view_->scrollTo(model_->index(row), QAbstractItemView::EnsureVisible);
  handLine_->setText(QStringLiteral("A mistake: dealt %1 at stake %2.").arg(ShortHoldText(mistake.hand, 0x1F)).arg(mistake.bet));
  // Shown again because Show may have hidden it for an empty table.
  verdictLine_->show();
  verdictLine_->setText(QStringLiteral("You held %1 (rank %2): it cost %3 expected credits against %4.")
                            .arg(ShortHoldText(mistake.hand, mistake.held), RankText(holds, row),
                                 m.CreditsText(m.Credits(0) - m.Credits(row)), BestHoldsText(holds)));
}

}  // namespace drawlet::ui
