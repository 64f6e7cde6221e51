// The "why" panel.
#include "why_panel.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "compare.h"
#include "credits.h"
#include "hold_text.h"
#include "odds_fit.h"
#include "pay_table.h"

namespace drawlet::ui {

namespace {

// The final hands as the game names them: its nine hands, then no hand. Both of the engine's
// pair categories are the game's one "Pair".
constexpr int kRows = kHandCodes;
// Maps an engine category to its table row: categories up to Two Pairs keep their own index, both
// JacksOrBetter and LowPair land on row 8, and any other category falls to row 9, "No hand".
int RowOfCategory(int category) {
  if (category <= odds::TwoPairs) return category;  // Royal .. Two Pairs: HandCode - 1
  if (category == odds::JacksOrBetter || category == odds::LowPair) return 8;
  return 9;
}
// Row r takes the name at kHandNames[r + 1], one past the row, and rows from kPayRows on are "No
// hand".
QString RowName(int row) {
  return row < kPayRows ? QString::fromUtf8(kHandNames[static_cast<std::size_t>(row + 1)].data(),
                                            static_cast<int>(kHandNames[static_cast<std::size_t>(row + 1)].size()))
                        : QStringLiteral("No hand");
}
// Chance shows three decimals below 0.1% and one otherwise, so p = 0.0005 gives "0.050%" and p =
// 0.25 gives "25.0%". Zero gives an empty cell rather than "0.0%".
QString Chance(double p) { return p > 0 ? QString::number(100.0 * p, 'f', p < 0.001 ? 3 : 1) + QLatin1Char('%') : QString(); }
QString Share(double s) { return s > 0 ? QString::number(100.0 * s, 'f', 1) + QLatin1Char('%') : QString(); }

}  // namespace

// Every cell item is created here, before Clear runs. Clear, Show and Cell call item() on every
// cell and never check for null.
WhyPanel::WhyPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("whyPanel"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  title_ = new WrapLabel(this);
  title_->setObjectName(QStringLiteral("whyTitle"));
  layout->addWidget(title_);
  table_ = new QTableWidget(kRows, 4, this);
  table_->setObjectName(QStringLiteral("why"));
  table_->setAccessibleName(QStringLiteral("Your hold against the best hold, by final hand"));
  table_->setHorizontalHeaderLabels({QStringLiteral("Yours: chance"), QStringLiteral("share of win"),
                                     QStringLiteral("Best: chance"), QStringLiteral("share of win")});
  QStringList rows;
  for (int r = 0; r < kRows; ++r) rows << RowName(r);
  table_->setVerticalHeaderLabels(rows);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Rows a line of text high; the table scrolls rather than make the window taller.
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Each row is a font line plus 3 pixels high. With the Ignored vertical policy, the layout may
  // shrink the table down to the four-row minimum, and the table scrolls the rest.
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 3);
  table_->setMinimumHeight(4 * (table_->fontMetrics().height() + 3));
  table_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < 4; ++c) {
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table_->setItem(r, c, item);
    }
  }
  layout->addWidget(table_);
  Clear();
}

// Keeps the items and blanks only their text. An empty why brings back the line that waits for the
// deal.
void WhyPanel::Clear(const QString& why) {
  title_->setText(why.isEmpty() ? QStringLiteral("Your hold against the best: once the cards are dealt") : why);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < 4; ++c) table_->item(r, c)->setText({});
  }
}

void WhyPanel::Show(std::span<const CardCode, kHandSize> hand, const std::array<odds::HoldValue, 32>& holds,
                    std::uint8_t held, const odds::PayTable& table) {
  // Compare supplies both holds' masks, values and per-category chance and share. RowOf finds
  // where the player's mask sits among the 32 holds.
  const coach::HoldComparison c = coach::Compare(holds, held, table);
  // A hold worth exactly as much as the best is a best hold too: the other is named as tying.
  const int row = coach::RowOf(holds, held);
  // A different mask with the same value as holds[0] counts as a tie. A negative row means the
  // hold was not found among the holds, and then it never ties.
  const bool ties = c.held.mask != c.best.mask && row >= 0 && odds::SameValue(holds[static_cast<std::size_t>(row)], holds[0]);
  title_->setText((ties ? QStringLiteral("Yours: %1 (%2 per credit), as good as the best: it ties with %3 (%4 per credit)")
                        : QStringLiteral("Yours: %1 (%2 per credit)   Best: %3 (%4 per credit)"))
                      .arg(ShortHoldText(hand, c.held.mask), QString::number(c.held.value, 'f', 4),
                           ShortHoldText(hand, c.best.mask), QString::number(c.best.value, 'f', 4)));
  table_->horizontalHeaderItem(2)->setText(ties ? QStringLiteral("Tied: chance") : QStringLiteral("Best: chance"));
  // The cells start at zero and are summed, because two engine categories share the Pair row. Rows
  // no category reaches stay 0 and so show empty.
  std::array<std::array<double, 4>, kRows> cells{};
  for (int k = 0; k < odds::kCategories; ++k) {
    auto& row = cells[static_cast<std::size_t>(RowOfCategory(k))];
    row[0] += c.held.probability[static_cast<std::size_t>(k)];
    row[1] += c.held.share[static_cast<std::size_t>(k)];
    row[2] += c.best.probability[static_cast<std::size_t>(k)];
    row[3] += c.best.share[static_cast<std::size_t>(k)];
  }
  for (int r = 0; r < kRows; ++r) {
    for (int col = 0; col < 4; ++col) {
      const double v = cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)];
      // Even columns hold chances and odd columns hold shares of the win, which matches the header
      // pairs.
      table_->item(r, col)->setText(col % 2 == 0 ? Chance(v) : Share(v));
    }
  }
}

// Relies on the constructor having created every item. Row and column must lie within kRows and 4.
QString WhyPanel::Cell(int row, int column) const { return table_->item(row, column)->text(); }

}  // namespace drawlet::ui
