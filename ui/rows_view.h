// A view of a table model's rows, all of one height, for lists of any length: it keeps
// nothing per row (a QTableView's row header keeps an entry per row, and builds them all
// again at every reset), so that growing, resetting and painting cost what the rows in
// sight cost. Columns come from a header above it; it scrolls a row at a time.
#pragma once

#include <QAbstractItemView>

class QHeaderView;

namespace drawlet::ui {

class RowsView : public QAbstractItemView {
  Q_OBJECT
 public:
  explicit RowsView(QWidget* parent = nullptr);

  void setModel(QAbstractItemModel* model) override;
  QHeaderView* horizontalHeader() const { return header_; }
  int RowHeight() const;
  int FirstVisibleRow() const;

  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override;
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex&) const override { return false; }
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  void paintEvent(QPaintEvent* event) override;
  void updateGeometries() override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  int VisibleRows() const;  // whole rows in sight
  void Changed();           // rows came or went: the scroll range and the picture

  QHeaderView* header_ = nullptr;
};

}  // namespace drawlet::ui
