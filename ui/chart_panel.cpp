// The chart panel.
#include "chart_panel.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>
#include <bit>
#include <thread>

#include "credits.h"
#include "odds_holds.h"
#include "verdict.h"

namespace drawlet::ui {

ChartPanel::ChartPanel(ChartMaker maker, QWidget* parent)
    : QWidget(parent), maker_(std::move(maker)), background_(std::make_shared<Background>()) {
  setObjectName(QStringLiteral("chartPanel"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout;
  lengths_ = new QButtonGroup(this);
  const char* names[] = {"Short", "Standard", "Full"};
  for (int i = 0; i < 3; ++i) {
    auto* button = new QRadioButton(QString::fromLatin1(names[i]), this);
    button->setObjectName(QStringLiteral("chart%1").arg(QString::fromLatin1(names[i])));
    button->setFocusPolicy(Qt::TabFocus);
    lengths_->addButton(button, i);
    row->addWidget(button);
  }
  lengths_->button(static_cast<int>(length_))->setChecked(true);
  row->addStretch(1);
  // The chart's figures in short beside its lengths, in full on hovering them.
  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("chartSummary"));
  row->addWidget(summary_);
  layout->addLayout(row);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("chart"));
  list_->setAccessibleName(QStringLiteral("Strategy chart, top line first"));
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setFocusPolicy(Qt::TabFocus);
  list_->setMinimumHeight(3 * list_->fontMetrics().lineSpacing());
  list_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  // Long lines wrap rather than run out of sight.
  list_->setWordWrap(true);
  list_->setTextElideMode(Qt::ElideNone);
  list_->setResizeMode(QListView::Adjust);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  layout->addWidget(list_, 1);
  holdLine_ = new QLabel(this);
  holdLine_->setObjectName(QStringLiteral("chartHoldLine"));
  holdLine_->setWordWrap(true);
  layout->addWidget(holdLine_);
  verdict_ = new QLabel(this);
  verdict_->setObjectName(QStringLiteral("chartVerdict"));
  verdict_->setWordWrap(true);
  layout->addWidget(verdict_);
  connect(lengths_, &QButtonGroup::idClicked, this, [this](int id) { SetLength(static_cast<ChartLength>(id)); });
  // Charts made ahead of time are there from the start, and said so once whoever listens has
  // had the chance to connect.
  if (maker_.ready) {
    for (std::size_t i = 0; i < made_.size(); ++i) {
      made_[i] = maker_.ready(static_cast<ChartLength>(i));
      asked_[i] = made_[i] != nullptr;
    }
    book_ = made_[static_cast<std::size_t>(length_)];
    if (book_) QMetaObject::invokeMethod(this, &ChartPanel::chartReady, Qt::QueuedConnection);
  }
  Redraw();
}

void ChartPanel::SetTables(const odds::Tables* tables) {
  tables_ = tables;
  Request(length_);
}

void ChartPanel::Want() {
  wanted_ = true;
  Request(length_);
  ScrollToHighlight();  // shown now: the line that decides the hand in sight
}

ChartPanel::~ChartPanel() {
  const std::lock_guard lock(background_->mutex);
  background_->alive = false;  // a chart still being made is dropped
}

void ChartPanel::SetLength(ChartLength length) {
  length_ = length;
  wanted_ = true;
  if (auto* b = lengths_->button(static_cast<int>(length)); b && !b->isChecked()) b->setChecked(true);
  book_ = made_[static_cast<std::size_t>(length)];
  Request(length);
  Redraw();
  ScrollToHighlight();
  if (book_) emit chartReady();
}

void ChartPanel::Request(ChartLength length) {
  const auto i = static_cast<std::size_t>(length);
  if (made_[i] || asked_[i] || !maker_.make || !tables_ || !wanted_) return;
  asked_[i] = true;
  std::thread([maker = maker_, background = background_, length, tables = tables_, self = this] {
    auto book = std::make_shared<const ChartBook>(maker(length, *tables));
    const std::lock_guard lock(background->mutex);
    if (!background->alive) return;
    QMetaObject::invokeMethod(self, [self, length, book] { self->Arrived(length, book); }, Qt::QueuedConnection);
  }).detach();
}

void ChartPanel::Arrived(ChartLength length, std::shared_ptr<const ChartBook> book) {
  made_[static_cast<std::size_t>(length)] = std::move(book);
  if (length != length_) return;
  book_ = made_[static_cast<std::size_t>(length)];
  Redraw();
  ScrollToHighlight();
  emit chartReady();
}

void ChartPanel::ShowRound(const Round& round) {
  if (round == round_) return;
  const bool newHand = round.hand != round_.hand || round.dealt != round_.dealt;
  round_ = round;
  Redraw();
  if (newHand) ScrollToHighlight();
}

int ChartPanel::HighlightedRow() const { return highlighted_; }

void ChartPanel::ScrollToHighlight() {
  if (highlighted_ < 0) return;
  list_->doItemsLayout();  // wrapped lines take their heights first
  list_->scrollToItem(list_->item(highlighted_));
}

QString ChartPanel::HoldLine() const { return holdLine_->text(); }
QString ChartPanel::VerdictLine() const { return verdict_->text(); }
QString ChartPanel::SummaryLine() const { return summary_->toolTip(); }

void ChartPanel::Redraw() {
  if (!book_) {
    list_->clear();
    highlighted_ = -1;
    holdLine_->setText(QStringLiteral("The chart is being made..."));
    summary_->clear();
    summary_->setToolTip({});
    summary_->setAccessibleName({});
    verdict_->clear();
    return;
  }
  if (list_->count() != static_cast<int>(book_->lines.size()) ||
      (list_->count() > 0 && list_->item(0)->data(Qt::UserRole).value<const void*>() != book_.get())) {
    const QSignalBlocker quiet(list_);
    list_->clear();
    const bool figures = book_->figures.size() == book_->lines.size();
    for (std::size_t i = 0; i < book_->lines.size(); ++i) {
      const coach::ChartLine& line = book_->lines[i];
      auto* item = new QListWidgetItem(QStringLiteral("%1. %2").arg(line.number).arg(QString::fromStdString(line.words)), list_);
      item->setData(Qt::UserRole, QVariant::fromValue(static_cast<const void*>(book_.get())));
      if (!figures) continue;
      // What the command-line chart prints beside and under the line, on hovering it.
      const ChartBook::Figures& f = book_->figures[i];
      QString tip = QStringLiteral("Value %1 per credit; decides %2 % of deals")
                        .arg(f.value, 0, 'f', 4)
                        .arg(f.decidesPercent, 0, 'f', 4);
      if (!f.ties.empty()) tip += QStringLiteral("\nTies: ") + QString::fromStdString(f.ties);
      item->setToolTip(tip);
    }
    summary_->setText(QString::fromStdString(book_->brief));
    summary_->setToolTip(QString::fromStdString(book_->summary));
    summary_->setAccessibleName(QString::fromStdString(book_->summary));
  }
  // The line that decides the hand: in the colours of a selection, and said to a screen reader.
  if (highlighted_ >= 0 && highlighted_ < list_->count()) {
    QListWidgetItem* item = list_->item(highlighted_);
    item->setData(Qt::BackgroundRole, {});
    item->setData(Qt::ForegroundRole, {});
  }
  highlighted_ = -1;
  list_->setAccessibleDescription({});
  if (!round_.dealt) {
    holdLine_->setText(QStringLiteral("The chart's line for your hold: once the cards are dealt"));
    verdict_->clear();
    return;
  }
  if (round_.training) {
    holdLine_->setText(QStringLiteral("Training: the chart's lines for this hand show after the draw"));
    verdict_->clear();
    return;
  }
  const auto deciding = book_->reader.deciding(round_.hand);
  if (deciding) {
    for (int row = 0; row < list_->count(); ++row) {
      if (book_->lines[static_cast<std::size_t>(row)].number != deciding->number) continue;
      QListWidgetItem* item = list_->item(row);
      item->setBackground(palette().highlight());
      item->setForeground(palette().highlightedText());
      highlighted_ = row;
      list_->setAccessibleDescription(QStringLiteral("Line %1 decides this hand: %2")
                                          .arg(deciding->number)
                                          .arg(QString::fromStdString(deciding->words)));
      break;
    }
  }
  const auto held = book_->reader.lineOf(round_.hand, round_.hold);
  holdLine_->setText(QStringLiteral("Your hold, %1: %2")
                         .arg(ShortHoldText(round_.hand, round_.hold))
                         .arg(QString::fromStdString(coach::LineText(held))));
  if (!round_.cost) {
    verdict_->clear();
    return;
  }
  const int kept = std::popcount(static_cast<unsigned>(round_.hold));
  const std::string words = kept == 0 ? "nothing" : std::to_string(kept) + (kept == 1 ? " card" : " cards");
  verdict_->setText(QString::fromStdString(coach::Verdict(held, words, deciding, *round_.cost)));
}

}  // namespace drawlet::ui
