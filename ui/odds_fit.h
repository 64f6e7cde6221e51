// Sizing helpers of the Odds window, so that its panels show whole at their width and never
// make the window scroll sideways: a table that narrows by wrapping its headers, and a line
// that wraps even inside a word too long for it (a file's path).
#pragma once

#include <QLabel>
#include <QString>

class QTableWidget;

namespace drawlet::ui {

// Keeps `table` whole: every row and column in sight without scrolling. The columns share the
// width the row names leave, each at least as wide as `widestCell` and its header's longest
// word; their headers wrap where they must, and so do the row names when one line each would
// leave the columns too little.
void FitTableToWidth(QTableWidget* table, const QString& widestCell);

// A table fitted so: its width with every header on one line (its frame included), and its
// fit at `width` before it is shown (a page not yet shown gets no resize of its own).
int WholeTableWidth(const QTableWidget* table);
void FitTableAt(QTableWidget* table, int width);

// A plain-text line that wraps at word boundaries, and anywhere within a word that is wider
// than the line, so that its text never widens the window it is in.
class WrapLine : public QLabel {
  Q_OBJECT
 public:
  explicit WrapLine(QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace drawlet::ui
