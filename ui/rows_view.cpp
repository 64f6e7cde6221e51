// A view of rows of one height.
#include "rows_view.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace drawlet::ui {

// The header is a child of the view rather than of the viewport; updateGeometries reserves a top
// margin for it and places it just above the viewport.
RowsView::RowsView(QWidget* parent) : QAbstractItemView(parent) {
  header_ = new QHeaderView(Qt::Horizontal, this);
  header_->setSectionsClickable(true);
  header_->setHighlightSections(false);
  // With per-item scrolling, the vertical scroll bar's value is a row number and not a pixel
  // count. FirstVisibleRow and verticalOffset both rely on this.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // A resized column changes the header's length, so the horizontal range is recomputed here and
  // the cells are repainted.
  connect(header_, &QHeaderView::sectionResized, this, [this] {
    updateGeometries();
    viewport()->update();
  });
  // The header sits outside the viewport, so it does not scroll with the cells; it has to be
  // shifted by the same pixel value.
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, header_, [this](int value) { header_->setOffset(value); });
}

void RowsView::setModel(QAbstractItemModel* model) {
  QAbstractItemView::setModel(model);
  header_->setModel(model);
  // Each of these signals can change the row count, which sets the vertical range. A full repaint
  // follows.
  connect(model, &QAbstractItemModel::rowsInserted, this, &RowsView::Changed);
  connect(model, &QAbstractItemModel::rowsRemoved, this, &RowsView::Changed);
  connect(model, &QAbstractItemModel::modelReset, this, &RowsView::Changed);
  connect(model, &QAbstractItemModel::layoutChanged, this, &RowsView::Changed);
  Changed();
}

void RowsView::Changed() {
  updateGeometries();
  viewport()->update();
}

// The row height is the font height plus 6 pixels of padding; for example, a 14-pixel font gives
// 20-pixel rows.
int RowsView::RowHeight() const { return fontMetrics().height() + 6; }

// A partly shown row at the bottom is not counted, so 95 pixels at 20 per row gives 4. The floor
// of 1 keeps page steps and scroll ranges from using zero.
int RowsView::VisibleRows() const { return std::max(1, viewport()->height() / RowHeight()); }

int RowsView::FirstVisibleRow() const { return verticalScrollBar()->value(); }

int RowsView::horizontalOffset() const { return horizontalScrollBar()->value(); }

// This converts rows to pixels: a scroll value of 3 with 20-pixel rows gives 60.
int RowsView::verticalOffset() const { return verticalScrollBar()->value() * RowHeight(); }

void RowsView::updateGeometries() {
  const int h = header_->sizeHint().height();
  setViewportMargins(0, h, 0, 0);
  const QRect vg = viewport()->geometry();
  header_->setGeometry(vg.left(), vg.top() - h, vg.width(), h);
  const int rows = model() ? model()->rowCount(rootIndex()) : 0;
  const int visible = VisibleRows();
  // The maximum lets the last page end on the last row. With 100 rows and 4 visible the range is 0
  // to 96; with fewer rows than fit, it is 0.
  verticalScrollBar()->setRange(0, std::max(0, rows - visible));
  verticalScrollBar()->setPageStep(visible);
  verticalScrollBar()->setSingleStep(1);
  horizontalScrollBar()->setRange(0, std::max(0, header_->length() - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  horizontalScrollBar()->setSingleStep(20);
  header_->setOffset(horizontalScrollBar()->value());
  QAbstractItemView::updateGeometries();
}

// The deltas are ignored because painting places every cell from the current scroll values, so a
// plain repaint is enough.
void RowsView::scrollContentsBy(int, int) { viewport()->update(); }

QRect RowsView::visualRect(const QModelIndex& index) const {
  if (!index.isValid() || index.parent() != rootIndex()) return {};
  // Rows above the first visible one get a negative y, which lies outside the viewport.
  const int y = (index.row() - FirstVisibleRow()) * RowHeight();
  return {header_->sectionViewportPosition(index.column()), y, header_->sectionSize(index.column()), RowHeight()};
}

void RowsView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid()) return;
  const int row = index.row(), first = FirstVisibleRow(), visible = VisibleRows();
  // EnsureVisible scrolls only when the row is off screen. A row below the view is put at the
  // bottom: row 10 with 4 visible sets the value to 7, which shows rows 7 to 10.
  if (hint == PositionAtTop || (hint == EnsureVisible && row < first)) {
    verticalScrollBar()->setValue(row);
  } else if (hint == PositionAtBottom || (hint == EnsureVisible && row >= first + visible)) {
    verticalScrollBar()->setValue(row - visible + 1);
  } else if (hint == PositionAtCenter) {
    verticalScrollBar()->setValue(row - visible / 2);
  }
}

QModelIndex RowsView::indexAt(const QPoint& point) const {
  // A negative y must be refused here because integer division truncates toward zero, so -5 / 20
  // would otherwise map to the first visible row.
  if (!model() || point.y() < 0) return {};
  const int row = FirstVisibleRow() + point.y() / RowHeight();
  const int column = header_->logicalIndexAt(point.x());
  if (row >= model()->rowCount(rootIndex()) || column < 0) return {};
  return model()->index(row, column, rootIndex());
}

QModelIndex RowsView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
  if (!model()) return {};
  const int rows = model()->rowCount(rootIndex());
  if (rows == 0) return {};
  const QModelIndex current = currentIndex();
  // With no current index the row starts at -1, so MoveDown or MoveHome lands on row 0.
  int row = current.isValid() ? current.row() : -1;
  switch (action) {
    case MoveUp: row = std::max(0, row - 1); break;
    case MoveDown: row = std::min(rows - 1, row + 1); break;
    case MovePageUp: row = std::max(0, row - VisibleRows()); break;
    case MovePageDown: row = std::min(rows - 1, row + VisibleRows()); break;
    case MoveHome: row = 0; break;
    case MoveEnd: row = rows - 1; break;
    default: return current;
  }
  return model()->index(std::max(row, 0), current.isValid() ? current.column() : 0, rootIndex());
}

void RowsView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) {
  if (!model() || !selectionModel()) return;
  // Selection always covers whole rows across every column. If the bottom corner lies past the
  // last row, only the starting row is used.
  const QModelIndex from = indexAt(rect.topLeft()), to = indexAt(rect.bottomRight());
  if (!from.isValid()) return;
  const int last = to.isValid() ? to.row() : from.row();
  const int columns = model()->columnCount(rootIndex());
  selectionModel()->select(QItemSelection(model()->index(std::min(from.row(), last), 0, rootIndex()),
                                          model()->index(std::max(from.row(), last), columns - 1, rootIndex())),
                           flags);
}

QRegion RowsView::visualRegionForSelection(const QItemSelection& selection) const {
  QRegion region;
  // Adding VisibleRows to the first row also takes in the partly shown row at the bottom.
  const int first = FirstVisibleRow(), last = first + VisibleRows();
  for (const QItemSelectionRange& range : selection) {
    const int top = std::max(range.top(), first), bottom = std::min(range.bottom(), last);
    if (top > bottom) continue;
    region += QRect(0, (top - first) * RowHeight(), viewport()->width(), (bottom - top + 1) * RowHeight());
  }
  return region;
}

void RowsView::paintEvent(QPaintEvent* event) {
  if (!model()) return;
  QPainter painter(viewport());
  const int rows = model()->rowCount(rootIndex()), columns = model()->columnCount(rootIndex());
  const int first = FirstVisibleRow(), h = RowHeight();
  // Only rows touched by the damaged rectangle are painted, with the last one clipped to the
  // model's row count.
  const int last = std::min(rows - 1, first + event->rect().bottom() / h);
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QModelIndex current = currentIndex();
  for (int row = first + std::max(0, event->rect().top() / h); row <= last; ++row) {
    for (int column = 0; column < columns; ++column) {
      const QModelIndex index = model()->index(row, column, rootIndex());
      QStyleOptionViewItem o = option;
      o.rect = visualRect(index);
      // Columns scrolled off to either side, or lying outside the damaged area, are skipped.
      if (!o.rect.intersects(event->rect())) continue;
      if (selectionModel() && selectionModel()->isSelected(index)) o.state |= QStyle::State_Selected;
      if (index == current && hasFocus()) o.state |= QStyle::State_HasFocus;
      if (row % 2) o.features |= QStyleOptionViewItem::Alternate;
      itemDelegateForIndex(index)->paint(&painter, o, index);
    }
  }
}

}  // namespace drawlet::ui
