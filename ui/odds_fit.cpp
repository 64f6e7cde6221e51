// Sizing helpers of the Odds window.
#include "odds_fit.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QTableWidget>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <vector>

namespace drawlet::ui {

namespace {

constexpr int kCellPadding = 8;     // beside a cell's text, both sides together
constexpr int kHeaderPadding = 14;  // beside a header's text

QString HeaderText(const QTableWidget* table, Qt::Orientation orientation, int section) {
  return table->model()->headerData(section, orientation, Qt::DisplayRole).toString();
}

// The widest word of a text, in pixels.
int WidestWord(const QFontMetrics& fm, const QString& text) {
  int widest = 0;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) widest = std::max(widest, fm.horizontalAdvance(word));
  return widest;
}

// Height of `text` wrapped at `width`.
int WrappedHeight(const QFontMetrics& fm, int width, const QString& text) {
  return fm.boundingRect(QRect(0, 0, std::max(1, width), 1 << 16), Qt::TextWordWrap, text).height();
}

class TableFit : public QObject {
 public:
  static TableFit* Of(const QTableWidget* table) {
    for (QObject* child : table->children()) {
      if (auto* fit = dynamic_cast<TableFit*>(child)) return fit;
    }
    return nullptr;
  }

  TableFit(QTableWidget* table, const QString& widestCell) : QObject(table), table_(table), widestCell_(widestCell) {
    QHeaderView* columns = table->horizontalHeader();
    QHeaderView* rows = table->verticalHeader();
    columns->setDefaultAlignment(Qt::Alignment(QFlag(Qt::AlignCenter | Qt::TextWordWrap)));
    rows->setDefaultAlignment(Qt::Alignment(QFlag(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap)));
    rows->setSectionResizeMode(QHeaderView::Fixed);
    columns->setSectionResizeMode(QHeaderView::Fixed);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    table->installEventFilter(this);
    Fit(table->width());
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == table_ && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange ||
                              event->type() == QEvent::Show)) {
      Fit(table_->width());
    }
    return false;
  }

  int Line() const { return table_->fontMetrics().height(); }
  int ColumnNeed(int column) const {
    const QFontMetrics fm = table_->fontMetrics();
    return std::max(fm.horizontalAdvance(widestCell_) + kCellPadding,
                    WidestWord(fm, HeaderText(table_, Qt::Horizontal, column)) + kHeaderPadding - 4);
  }
  // The row names' width when each may take two lines.
  int NarrowRowNames() const {
    const QFontMetrics fm = table_->fontMetrics();
    int widest = 0;
    for (int row = 0; row < table_->rowCount(); ++row) {
      const QString name = HeaderText(table_, Qt::Vertical, row);
      // The least width from the widest word up that wraps the name in two lines (the whole
      // name's width at most): a wider line never takes more lines, so halving finds it.
      int low = WidestWord(fm, name);
      int high = std::max(low, fm.horizontalAdvance(name));
      while (low < high) {
        const int mid = low + (high - low) / 2;
        if (WrappedHeight(fm, mid, name) > 2 * fm.lineSpacing()) {
          low = mid + 1;
        } else {
          high = mid;
        }
      }
      widest = std::max(widest, low);
    }
    return widest + kCellPadding + 6;
  }
  int WideRowNames() const {
    const QFontMetrics fm = table_->fontMetrics();
    int widest = 0;
    for (int row = 0; row < table_->rowCount(); ++row) widest = std::max(widest, fm.horizontalAdvance(HeaderText(table_, Qt::Vertical, row)));
    return widest + kCellPadding + 6;
  }
  // A column with its header on one line.
  int ColumnWhole(int column) const {
    const QFontMetrics fm = table_->fontMetrics();
    return std::max(fm.horizontalAdvance(HeaderText(table_, Qt::Horizontal, column)) + kHeaderPadding,
                    fm.horizontalAdvance(widestCell_) + kCellPadding);
  }
  int WholeWidth() const {
    const Measures& m = Measured();
    return m.wideNames + 2 * table_->frameWidth() + m.whole;
  }

  // What the fit measures in the table's texts, whatever its width: kept while the font, the
  // screen's resolution and every header's text stay the same (the window fits its tables at
  // each resize and show).
  struct Measures {
    QString key;
    int narrowNames = 0, wideNames = 0, need = 0, whole = 0;
    std::vector<int> least, wholes;
  };
  const Measures& Measured() const {
    QString key = table_->font().key() + QLatin1Char('/') + QString::number(table_->logicalDpiY());
    for (int c = 0; c < table_->columnCount(); ++c) key += QChar(0x1F) + HeaderText(table_, Qt::Horizontal, c);
    key += QChar(0x1E);
    for (int r = 0; r < table_->rowCount(); ++r) key += QChar(0x1F) + HeaderText(table_, Qt::Vertical, r);
    if (key == measures_.key) return measures_;
    Measures m;
    m.key = std::move(key);
    m.narrowNames = NarrowRowNames();
    m.wideNames = WideRowNames();
    for (int c = 0; c < table_->columnCount(); ++c) {
      m.least.push_back(ColumnNeed(c));
      m.wholes.push_back(ColumnWhole(c));
      m.need += m.least.back();
      m.whole += m.wholes.back();
    }
    measures_ = std::move(m);
    return measures_;
  }

  void Fit(int width) {
    const Measures m = Measured();  // a copy: a fit can start another, by the resize it makes
    const int narrowNames = m.narrowNames, wideNames = m.wideNames, need = m.need, whole = m.whole;
    const std::vector<int>& least = m.least;
    const std::vector<int>& wholes = m.wholes;
    const int frame = 2 * table_->frameWidth();
    const int narrowWidth = narrowNames + frame + need;
    width = std::max(width, narrowWidth);
    QHeaderView* columns = table_->horizontalHeader();
    QHeaderView* rows = table_->verticalHeader();
    // The row names on one line where the columns leave room for it.
    const int names = width - frame - wideNames >= need ? wideNames : narrowNames;
    rows->setFixedWidth(names);
    // The columns share what the row names leave: each its header on one line and an even
    // share of the rest where that fits, else its least and a share in proportion to what
    // its header's one line would take more.
    const int left = std::max(need, width - frame - names);
    const int n = std::max(1, table_->columnCount());
    int given = 0;
    for (int c = 0; c < table_->columnCount(); ++c) {
      const auto at = static_cast<std::size_t>(c);
      int size = 0;
      if (left >= whole) {
        size = wholes[at] + (left - whole) / n;
      } else {
        const int more = wholes[at] - least[at];
        size = least[at] + (whole > need ? (left - need) * more / (whole - need) : 0);
      }
      if (c == table_->columnCount() - 1) size = std::max(size, left - given);  // what rounding left over
      columns->resizeSection(c, size);
      given += size;
    }
    const QFontMetrics fm = table_->fontMetrics();
    // Two lines for the column headers when one of them has two words or more: the style
    // wraps a header's words somewhat before its section's edge, so one line is not to be
    // counted on.
    int headerHeight = Line();
    for (int c = 0; c < table_->columnCount(); ++c) {
      const QString text = HeaderText(table_, Qt::Horizontal, c);
      headerHeight = std::max(headerHeight, std::min(2 * fm.lineSpacing(), WrappedHeight(fm, 1, text)));
    }
    columns->setFixedHeight(headerHeight + 6);
    int height = headerHeight + 6 + frame;
    for (int row = 0; row < table_->rowCount(); ++row) {
      const int text = WrappedHeight(fm, names - kCellPadding - 6, HeaderText(table_, Qt::Vertical, row));
      rows->resizeSection(row, std::max(Line(), text) + 3);
      height += rows->sectionSize(row);
    }
    table_->setFixedHeight(height);
    table_->setMinimumWidth(narrowWidth);
  }

 private:
  QTableWidget* table_;
  QString widestCell_;
  mutable Measures measures_;
};

}  // namespace

void FitTableToWidth(QTableWidget* table, const QString& widestCell) { new TableFit(table, widestCell); }

int WholeTableWidth(const QTableWidget* table) {
  const TableFit* fit = TableFit::Of(table);
  return fit ? fit->WholeWidth() : table->sizeHint().width();
}

void FitTableAt(QTableWidget* table, int width) {
  if (TableFit* fit = TableFit::Of(table)) fit->Fit(width);
}

WrapLabel::WrapLabel(QWidget* parent) : QLabel(parent) { setWordWrap(true); }

WrapLabel::WrapLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { setWordWrap(true); }

WrapLabel::Shape WrapLabel::Now() const {
  return {text(), static_cast<int>(alignment()), margin(), indent(), maximumWidth(), static_cast<int>(textFormat()),
          wordWrap(), contentsMargins(), sizePolicy()};
}

void WrapLabel::Check() const {
  Shape now = Now();
  if (now == shape_) return;
  shape_ = std::move(now);
  Forget();
}

void WrapLabel::Forget() const {
  hintsKnown_ = false;
  heights_.fill({-1, 0});
}

void WrapLabel::changeEvent(QEvent* event) {
  // A new font, style, palette or direction: measure again.
  Forget();
  QLabel::changeEvent(event);
}

QSize WrapLabel::sizeHint() const {
  Check();
  if (!hintsKnown_) {
    sizeHint_ = QLabel::sizeHint();
    minimumSizeHint_ = QLabel::minimumSizeHint();
    hintsKnown_ = true;
  }
  return sizeHint_;
}

QSize WrapLabel::minimumSizeHint() const {
  (void)sizeHint();
  return minimumSizeHint_;
}

int WrapLabel::heightForWidth(int width) const {
  Check();
  for (const auto& [known, height] : heights_)
    if (known == width) return height;
  const int height = QLabel::heightForWidth(width);
  heights_[nextHeight_] = {width, height};
  nextHeight_ = (nextHeight_ + 1) % heights_.size();
  return height;
}

WrapLine::WrapLine(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

namespace {

QTextOption WrapAnywhere(const QLabel& label) {
  QTextOption option(label.alignment());
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  return option;
}

// The height of the label's text laid out `width` wide.
int LaidOutHeight(const QLabel& label, int width) {
  QTextLayout layout(label.text(), label.font());
  layout.setTextOption(WrapAnywhere(label));
  layout.beginLayout();
  qreal height = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(std::max(1, width));
    line.setPosition(QPointF(0, height));
    height += line.height();
  }
  layout.endLayout();
  return std::max(label.fontMetrics().height(), static_cast<int>(std::ceil(height)));
}

}  // namespace

QSize WrapLine::sizeHint() const {
  const QSize label = QLabel::sizeHint();
  const int m = 2 * margin();
  const int width = std::min(label.width(), 40 * fontMetrics().averageCharWidth());
  return {width + m, LaidOutHeight(*this, width) + m};
}

QSize WrapLine::minimumSizeHint() const {
  const int m = 2 * margin();
  return {6 * fontMetrics().averageCharWidth() + m, fontMetrics().height() + m};
}

int WrapLine::heightForWidth(int width) const {
  const int m = 2 * margin();
  return LaidOutHeight(*this, width - m - contentsMargins().left() - contentsMargins().right()) + m +
         contentsMargins().top() + contentsMargins().bottom();
}

void WrapLine::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
  painter.drawText(QRectF(r), text(), WrapAnywhere(*this));
}

}  // namespace drawlet::ui
