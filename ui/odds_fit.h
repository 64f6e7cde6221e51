// Sizing helpers of the Odds window, so that its panels show whole at their width and never
// make the window scroll sideways: a table that narrows by wrapping its headers, and a line
// that wraps even inside a word too long for it (a file's path).
#pragma once

#include <QLabel>
#include <QMargins>
#include <QSizePolicy>
#include <QString>
#include <array>
#include <utility>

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

// A label whose words wrap, measured once for each text: the window's layouts ask a wrapped
// label its size many times over as they settle (a tab's stack asks every page), and each
// answer lays the whole text out again. The answers are QLabel's own, kept until the text, the
// font or anything else they depend on changes.
class WrapLabel : public QLabel {
  Q_OBJECT
 public:
  explicit WrapLabel(QWidget* parent = nullptr);
  explicit WrapLabel(const QString& text, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  int heightForWidth(int width) const override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // What QLabel's measures depend on besides the font and the style, which arrive as change
  // events.
  struct Shape {
    QString text;
    int alignment = 0, margin = 0, indent = 0, maximumWidth = 0, textFormat = 0;
    bool wrap = false;
    QMargins contents;
    QSizePolicy policy;
    bool operator==(const Shape&) const = default;
  };
  Shape Now() const;
  void Check() const;   // forgets the measures when the shape has changed
  void Forget() const;

  mutable Shape shape_;
  mutable bool hintsKnown_ = false;
  mutable QSize sizeHint_, minimumSizeHint_;
  // The last few widths asked, with their heights; a free place has the width -1.
  mutable std::array<std::pair<int, int>, 4> heights_{{{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}};
  mutable std::size_t nextHeight_ = 0;
};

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
