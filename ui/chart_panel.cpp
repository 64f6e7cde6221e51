// The chart panel.
#include "chart_panel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>
#include <bit>
#include <optional>
#include <thread>

#include "chart_print.h"
#include "credits.h"
#include "odds_fit.h"
#include "odds_holds.h"
#include "verdict.h"

namespace drawlet::ui {

namespace {

constexpr int kExampleRole = Qt::UserRole + 1;  // QStringList: the example's five cards, "K♥"
constexpr int kKeptRole = Qt::UserRole + 2;     // int: the cards it keeps, bit i: card i
constexpr int kPad = 2, kGap = 8;
constexpr int kLeastWords = 200;  // px: below this beside the example, the example goes under the words

QFont Bold(QFont f) {
  f.setBold(true);
  return f;
}
// Room for one card of an example, "10♥" in bold and a space; an example is five of them.
int CardWidth(const QFont& font) {
  const QFontMetrics m(Bold(font));
  return m.horizontalAdvance(QStringLiteral("10\u2665")) + m.horizontalAdvance(QLatin1Char(' ')) / 2;
}
int ExampleWidth(const QFont& font) { return kHandSize * CardWidth(font); }

// A chart line: its words wrapped on the left, its example hand on the right (the cards kept
// in bold, the others faded), or under the words where the list is narrow.
class LineDelegate : public QStyledItemDelegate {
 public:
  explicit LineDelegate(QListWidget* list) : QStyledItemDelegate(list), list_(list) {}
  // The rows' width while the list is not shown (a tab not shown is not laid out): the width
  // it will have when it is.
  void SetHiddenWidth(int width) { hiddenWidth_ = width; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QStringList cards = index.data(kExampleRole).toStringList();
    if (cards.size() != kHandSize) return QStyledItemDelegate::paint(painter, option, index);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString words = opt.text;
    opt.text.clear();  // the background, the focus and the highlight as any item's
    const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    const Parts parts = Layout(opt.font, opt.rect, words);
    const QColor ink = opt.palette.color(QPalette::Text);
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(ink);
    painter->drawText(parts.words, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, words);
    const int kept = index.data(kKeptRole).toInt();
    const int width = CardWidthOf(opt.font);
    for (int i = 0; i < kHandSize; ++i) {
      const bool held = (kept >> i & 1) != 0;
      QColor color = ink;
      if (!held) color.setAlphaF(0.45);
      painter->setFont(held ? Bold(opt.font) : opt.font);
      painter->setPen(color);
      painter->drawText(QRect(parts.example.left() + i * width, parts.example.top(), width, parts.example.height()),
                        Qt::AlignLeft | Qt::AlignVCenter, cards[i]);
    }
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (index.data(kExampleRole).toStringList().size() != kHandSize) return QStyledItemDelegate::sizeHint(option, index);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const int width = list_->isVisible() || hiddenWidth_ <= 0 ? list_->viewport()->width() : hiddenWidth_;
    const Parts parts = Layout(opt.font, QRect(0, 0, width, 0), opt.text);
    return {width, parts.height};
  }

 private:
  struct Parts {
    QRect words, example;
    int height = 0;
  };
  // A card's room in `font`, measured once for the list's font (every row asks, at each layout).
  int CardWidthOf(const QFont& font) const {
    if (!cardFont_ || *cardFont_ != font) {
      cardFont_ = font;
      cardWidth_ = CardWidth(font);
    }
    return cardWidth_;
  }
  // Where the words and the example go in a row of `rect`'s width (its height: the words').
  Parts Layout(const QFont& font, const QRect& rect, const QString& words) const {
    const QFontMetrics m(font);
    const int inner = rect.width() - 2 * kPad, example = kHandSize * CardWidthOf(font);
    const bool beside = inner - example - kGap >= kLeastWords;
    const int wordsWidth = std::max(1, beside ? inner - example - kGap : inner);
    const int wordsHeight = std::max(m.height(), m.boundingRect(QRect(0, 0, wordsWidth, 1 << 20), Qt::TextWordWrap, words).height());
    Parts p;
    p.height = (beside ? wordsHeight : wordsHeight + m.height()) + 2 * kPad;
    const int top = rect.top() + kPad, height = std::max(rect.height(), p.height) - 2 * kPad;
    if (beside) {
      p.words = QRect(rect.left() + kPad, top, wordsWidth, height);
      p.example = QRect(rect.left() + kPad + inner - example, top, example, height);
    } else {
      p.words = QRect(rect.left() + kPad, top, wordsWidth, height - m.height());
      p.example = QRect(rect.left() + kPad + m.horizontalAdvance(QStringLiteral("    ")), top + height - m.height(), example, m.height());
    }
    return p;
  }
  QListWidget* list_;
  int hiddenWidth_ = 0;
  mutable std::optional<QFont> cardFont_;
  mutable int cardWidth_ = 0;
};

QString LengthName(ChartLength length) {
  static constexpr const char* kNames[] = {"short", "standard", "full"};
  return QString::fromLatin1(kNames[static_cast<int>(length)]);
}

// "K♥ Q♥ 10♥ 9♠ 4♣, keep K♥ Q♥ 10♥" (or "keep all five", "keep nothing").
QString ExampleSentence(const coach::ChartExample& e) {
  const QString kept = e.kept == 0x1F ? QStringLiteral("all five") : ShortHoldText(e.hand, e.kept);
  return ShortHoldText(e.hand, 0x1F) + QStringLiteral(", keep ") + kept;
}

// The example's cards for rich text: the kept ones in bold, the others in grey.
QString ExampleHtml(const coach::ChartExample& e) {
  QStringList cards;
  for (int i = 0; i < kHandSize; ++i) {
    const QString name = ShortCardName(e.hand[static_cast<std::size_t>(i)]).toHtmlEscaped();
    cards << ((e.kept >> i & 1u) ? QStringLiteral("<b>%1</b>").arg(name) : QStringLiteral("<span style=\"color:#888\">%1</span>").arg(name));
  }
  return cards.join(QLatin1Char(' '));
}

}  // namespace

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
  list_->setItemDelegate(new LineDelegate(list_));
  list_->viewport()->installEventFilter(this);  // its width decides its lines' heights
  layout->addWidget(list_, 1);
  words_ = new QTextBrowser(this);
  words_->setObjectName(QStringLiteral("chartWords"));
  words_->setAccessibleName(QStringLiteral("The chart's words explained"));
  words_->setOpenLinks(false);
  words_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  words_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  words_->setMinimumHeight(3 * words_->fontMetrics().lineSpacing());
  words_->hide();
  layout->addWidget(words_, 1);
  holdLine_ = new WrapLabel(this);
  holdLine_->setObjectName(QStringLiteral("chartHoldLine"));
  layout->addWidget(holdLine_);
  verdict_ = new WrapLabel(this);
  verdict_->setObjectName(QStringLiteral("chartVerdict"));
  layout->addWidget(verdict_);
  auto* actions = new QHBoxLayout;
  wordsButton_ = new QPushButton(QStringLiteral("What the words mean"), this);
  wordsButton_->setObjectName(QStringLiteral("chartWordsButton"));
  wordsButton_->setCheckable(true);
  wordsButton_->setFocusPolicy(Qt::TabFocus);
  actions->addWidget(wordsButton_);
  save_ = new QPushButton(QStringLiteral("Save as PDF..."), this);
  save_->setObjectName(QStringLiteral("chartSavePdf"));
  save_->setFocusPolicy(Qt::TabFocus);
  actions->addWidget(save_);
  // What came of a save; a long path or error wraps rather than widen the window.
  saved_ = new WrapLabel(this);
  saved_->setObjectName(QStringLiteral("chartSaved"));
  saved_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  actions->addWidget(saved_, 1);
  layout->addLayout(actions);
  connect(wordsButton_, &QPushButton::toggled, this, &ChartPanel::ShowWords);
  connect(save_, &QPushButton::clicked, this, &ChartPanel::AskAndSave);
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
  if (book_ && !explainedShown_) Redraw();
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
  const int before = highlighted_;
  round_ = round;
  Redraw();
  // In sight at a new deal, and when the line comes to light on the same hand (after the draw
  // with training on).
  if (newHand || highlighted_ != before) ScrollToHighlight();
}

int ChartPanel::HighlightedRow() const { return highlighted_; }

void ChartPanel::ScrollToHighlight() {
  if (highlighted_ < 0) return;
  list_->doItemsLayout();  // wrapped lines take their heights first
  list_->scrollToItem(list_->item(highlighted_));
}

int ChartPanel::OneRowWidth() const {
  if (list_->count() == 0) return 0;
  const QFontMetrics m(list_->font());
  int widest = 0;
  for (int row = 0; row < list_->count(); ++row) {
    widest = std::max(widest, m.horizontalAdvance(list_->item(row)->text()));
  }
  const QMargins around = layout() ? layout()->contentsMargins() : QMargins();
  return widest + ExampleWidth(list_->font()) + kGap + 2 * kPad + 2 * list_->frameWidth() +
         style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_) + around.left() + around.right() + 2;
}

QString ChartPanel::HoldLine() const { return holdLine_->text(); }
QString ChartPanel::VerdictLine() const { return verdict_->text(); }
QString ChartPanel::SummaryLine() const { return summary_->toolTip(); }
QString ChartPanel::SaveLine() const { return saved_->text(); }

void ChartPanel::ShowWords(bool shown) {
  if (wordsButton_->isChecked() != shown) wordsButton_->setChecked(shown);
  if (shown) ReadWords();
  // In the list's place, so that the panel needs no more room than the list alone.
  words_->setVisible(shown);
  list_->setVisible(!shown);
  if (!shown) ScrollToHighlight();
}

void ChartPanel::ReadWords() {
  if (wordsToRead_.isEmpty()) return;
  words_->setHtml(wordsToRead_);
  wordsToRead_.clear();
}

bool ChartPanel::SaveTo(const QString& path) {
  if (!book_) {
    saved_->setText(QStringLiteral("The chart is not there yet"));
    return false;
  }
  const QByteArray pdf = ChartPdf(*book_, LengthName(length_));
  QSaveFile file(path);
  const QString failed = SaveWhole(file, pdf);
  // A path may break after each folder.
  const QString shown = QString(path).replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
  saved_->setText(failed.isEmpty() ? QStringLiteral("Saved to %1").arg(shown)
                                   : QStringLiteral("Could not save %1: %2").arg(shown, failed));
  return failed.isEmpty();
}

void ChartPanel::AskAndSave() {
  const QString name = QStringLiteral("strategy-chart-%1.pdf").arg(LengthName(length_));
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save the chart"),
                                                    documents.isEmpty() ? name : QDir(documents).filePath(name),
                                                    QStringLiteral("PDF files (*.pdf);;All files (*)"));
  if (!path.isEmpty()) SaveTo(path);
}

bool ChartPanel::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == list_->viewport() || watched == parentWidget()) && event->type() == QEvent::Resize &&
      static_cast<QResizeEvent*>(event)->oldSize().width() != static_cast<QResizeEvent*>(event)->size().width()) {
    FitLines();
  }
  return QWidget::eventFilter(watched, event);
}

bool ChartPanel::event(QEvent* event) {
  // The page's place among the tabs: its width is the place's, shown or not.
  if (event->type() == QEvent::ParentChange && parentWidget()) parentWidget()->installEventFilter(this);
  return QWidget::event(event);
}

void ChartPanel::FitLines() {
  if (!list_->isVisible() && parentWidget()) {
    const QMargins around = layout() ? layout()->contentsMargins() : QMargins();
    static_cast<LineDelegate*>(list_->itemDelegate())
        ->SetHiddenWidth(parentWidget()->width() - around.left() - around.right() - 2 * list_->frameWidth() -
                         style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_));
  }
  int need = 2 * list_->frameWidth();
  for (int row = 0; row < std::min(kLinesInSight, list_->count()); ++row) need += list_->sizeHintForRow(row);
  list_->setMinimumHeight(std::max(3 * list_->fontMetrics().lineSpacing(), need));
}

void ChartPanel::Redraw() {
  if (!book_) {
    list_->clear();
    highlighted_ = -1;
    holdLine_->setText(QStringLiteral("The chart is being made..."));
    words_->clear();
    wordsToRead_.clear();
    save_->setEnabled(false);
    summary_->clear();
    summary_->setToolTip({});
    summary_->setAccessibleName({});
    verdict_->clear();
    return;
  }
  // The chart explained (a few milliseconds the first time) with its lines: their heights, with
  // the examples beside them, are what the window is sized for.
  if (list_->count() != static_cast<int>(book_->lines.size()) ||
      (list_->count() > 0 && list_->item(0)->data(Qt::UserRole).value<const void*>() != book_.get()) ||
      !explainedShown_) {
    const QSignalBlocker quiet(list_);
    list_->clear();
    const bool figures = book_->figures.size() == book_->lines.size();
    const coach::ChartExplained& explained = coach::Explained(*book_);
    explainedShown_ = true;
    for (std::size_t i = 0; i < book_->lines.size(); ++i) {
      const coach::ChartLine& line = book_->lines[i];
      auto* item = new QListWidgetItem(QStringLiteral("%1. %2").arg(line.number).arg(QString::fromStdString(line.words)), list_);
      item->setData(Qt::UserRole, QVariant::fromValue(static_cast<const void*>(book_.get())));
      QString example;
      if (i < explained.examples.size() && explained.examples[i]) {
        const coach::ChartExample& e = *explained.examples[i];
        QStringList cards;
        for (const CardCode c : e.hand) cards << ShortCardName(c);
        item->setData(kExampleRole, cards);
        item->setData(kKeptRole, static_cast<int>(e.kept));
        example = QStringLiteral("Example: ") + ExampleSentence(e);
        item->setData(Qt::AccessibleTextRole, item->text() + QStringLiteral(". ") + example);
      }
      if (!figures) {
        if (!example.isEmpty()) item->setToolTip(example);
        continue;
      }
      // What the command-line chart prints beside and under the line, on hovering it.
      const ChartBook::Figures& f = book_->figures[i];
      QString tip = QStringLiteral("Value %1 per credit; decides %2 % of deals")
                        .arg(f.value, 0, 'f', 4)
                        .arg(f.decidesPercent, 0, 'f', 4);
      if (!f.ties.empty()) tip += QStringLiteral("\nTies: ") + QString::fromStdString(f.ties);
      if (!example.isEmpty()) tip += QStringLiteral("\n") + example;
      item->setToolTip(tip);
    }
    // The words, each with its example.
    QString html = QStringLiteral("<p>Hold the cards of the highest line the hand has. Each line shows a deal it "
                                  "decides, the cards it keeps in bold.</p>");
    for (const coach::ChartWord& w : explained.words) {
      html += QStringLiteral("<p><b>%1</b>: %2<br><i>Example:</i> %3. %4</p>")
                  .arg(QString::fromStdString(w.word).toHtmlEscaped(), QString::fromStdString(w.meaning).toHtmlEscaped(),
                       ExampleHtml(w.example), CardSymbols(QString::fromStdString(w.shows)).toHtmlEscaped());
    }
    // Read into the browser when it is first shown: laying the words out is most of the cost.
    wordsToRead_ = html;
    if (!words_->isHidden()) ReadWords();  // shown, on this tab or when it comes back
    save_->setEnabled(true);
    summary_->setText(QString::fromStdString(book_->brief));
    summary_->setToolTip(QString::fromStdString(book_->summary));
    summary_->setAccessibleName(QString::fromStdString(book_->summary));
    FitLines();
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
