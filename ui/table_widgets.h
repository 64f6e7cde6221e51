// The small widgets the table is built from: outlined rounded boxes, labels that size
// themselves to their text from a fixed edge, number boxes that show every digit, and card
// pictures that report presses.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <functional>

#include "game_state.h"

namespace drawlet::ui {

// What a screen reader says for a card position: "Ace of Spades", "card face down",
// followed by ", held" while its mark shows it held.
QString CardAccessibleName(CardCode shown, bool held);

// A rounded rectangle with a 1 px outline. The corners are rounded by an ellipse of
// `ellipse` pixels, as the table's boxes are drawn, so the radii are half of it.
class RoundedShape : public QWidget {
  Q_OBJECT
 public:
  RoundedShape(QWidget* parent, const QString& name, const QRect& place, QColor outline, int ellipse);

  void SetFill(QColor fill);
  QColor Fill() const { return fill_; }
  QColor Outline() const { return outline_; }
  int Ellipse() const { return ellipse_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor outline_;
  QColor fill_;
  int ellipse_;
};

// A label exactly as wide as its text (one blank when it has none) and of a fixed height.
// It keeps either its left edge or its right edge where it was placed.
class TextLabel : public QLabel {
  Q_OBJECT
 public:
  enum class Anchor { Left, Right };
  // For Anchor::Right, `x` is the right edge: the label spans [x - width, x). It is
  // measured once, in its own font, for `caption`.
  TextLabel(QWidget* parent, const QString& name, Anchor anchor, int x, int y, int height, const QFont& font,
            const QString& caption = QString());

  void SetCaption(const QString& text);
  void SetTextColour(QColor colour);
  void SetBackground(QColor colour);

  // Re-measures after a font change.
  void FitToText();

 private:
  Anchor anchor_;
  int edge_;
};

// Where a line edit lays out its text: inside its frame and text margins, less the two
// pixels it keeps clear on either side.
QRect TextArea(const QLineEdit& box);

// Shows `text` whole in a box whose size never changes, from its first character: in the
// `usual` font when it fits, else in that font at the largest smaller pixel size that fits.
void ShowWhole(QLineEdit& box, const QString& text, const QFont& usual);

// A card position: shows a picture and reports every mouse press, any button, the
// second press of a double click included. To a screen reader it is a picture that can be
// checked (held) and has a Toggle action, which is a press.
class CardPicture : public QLabel {
  Q_OBJECT
 public:
  CardPicture(QWidget* parent, const QString& name, const QPoint& place);

  // Whether the mark under it shows the card held.
  void SetHeld(bool held);
  bool Held() const { return held_; }

 signals:
  void pressed();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool held_ = false;
};

// Runs `then` once, as soon as `widget` has been painted for the first time and that paint
// has been handled (queued behind it on the event loop), for work the first picture of
// the window does not need.
void AfterFirstPaint(QWidget* widget, std::function<void()> then);

}  // namespace drawlet::ui
