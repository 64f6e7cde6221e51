// The table's small widgets.
#include "table_widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>

#include "card_names.h"

namespace drawlet::ui {

// A code that IsCard rejects is read as a face-down card, so the name never depends on which back
// is shown.
QString CardAccessibleName(CardCode shown, bool held) {
  QString name = IsCard(shown) ? QString::fromStdString(LongCardName(shown)) : QStringLiteral("card face down");
  if (held) name += QStringLiteral(", held");
  return name;
}

RoundedShape::RoundedShape(QWidget* parent, const QString& name, const QRect& place, QColor outline,
                           int ellipse)
    : QWidget(parent), outline_(outline), fill_(Qt::white), ellipse_(ellipse) {
  setObjectName(name);
  setGeometry(place);
  // A drawing, not a control: presses go to whatever lies beneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RoundedShape::SetFill(QColor fill) {
  // FormPaint sets the fill on every paint of the table; returning early when the colour is
  // unchanged keeps update() from queuing another paint each time.
  if (fill == fill_) return;
  fill_ = fill;
  update();
}

void RoundedShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(outline_, 1));
  painter.setBrush(fill_);
  // Aliased 1 px outlines cover one pixel more than the rectangle's size.
  const qreal radius = ellipse_ / 2.0;
  // Shape1, with ellipse 48 and size 201×193, gets radius 24 and a path from (0,0) to (200,192).
  painter.drawRoundedRect(QRectF(0, 0, width() - 1, height() - 1), radius, radius);
}

TextLabel::TextLabel(QWidget* parent, const QString& name, Anchor anchor, int x, int y, int height, const QFont& font,
                     const QString& caption)
    : QLabel(caption, parent), anchor_(anchor), edge_(x) {
  setObjectName(name);
  setFont(font);
  setAlignment((anchor == Anchor::Right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  setMargin(0);
  setIndent(0);
  setTextFormat(Qt::PlainText);
  // Width 1 only holds the left edge, top and height until FitToText sets the real width just
  // below.
  setGeometry(x, y, 1, height);
  FitToText();
}

void TextLabel::SetCaption(const QString& text) {
  // Unchanged text skips both setText and the re-measure, so repeated captions cost nothing.
  if (text == this->text()) return;
  setText(text);
  FitToText();
}

void TextLabel::FitToText() {
  const QFontMetrics metrics(font());
  // An empty label is measured as one blank, so it keeps a width and any filled background stays
  // visible.
  const int width = metrics.horizontalAdvance(text().isEmpty() ? QStringLiteral(" ") : text());
  // With Anchor::Right, x 63 and a text 20 px wide, the label sits at left 43 and covers 43 to 62.
  const int left = anchor_ == Anchor::Right ? edge_ - width : edge_;
  setGeometry(left, y(), width, height());
}

void TextLabel::SetTextColour(QColor colour) {
  QPalette p = palette();
  // The early return applies only once the palette was set on the label itself; before that, the
  // matching colour may be inherited, and setting it pins it.
  if (p.color(QPalette::WindowText) == colour && testAttribute(Qt::WA_SetPalette)) return;
  p.setColor(QPalette::WindowText, colour);
  setPalette(p);
}

void TextLabel::SetBackground(QColor colour) {
  QPalette p = palette();
  p.setColor(QPalette::Window, colour);
  setPalette(p);
  // Without auto-fill the label would not paint the Window colour, and the parent would show
  // through.
  setAutoFillBackground(true);
}

QRect TextArea(const QLineEdit& box) {
  // As QLineEdit lays itself out for painting.
  QStyleOptionFrame option;
  option.initFrom(&box);
  option.rect = box.contentsRect();
  option.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  if (box.isReadOnly()) option.state |= QStyle::State_ReadOnly;
  option.features = QStyleOptionFrame::None;
  const QRect contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
  constexpr int kSideMargin = 2;
  // For a 53 px box whose contents area is 49 px wide and has no text margins, the area is 45 px.
  return contents.marginsRemoved(box.textMargins()).adjusted(kSideMargin, 0, -kSideMargin, 0);
}

void ShowWhole(QLineEdit& box, const QString& text, const QFont& usual) {
  // The line edit scrolls instead of clipping once its text and one pixel for the caret
  // are wider than its text area. Until they fit: smaller, down to the least size at which
  // digits still read, then narrower at that size.
  constexpr int kLeastPixelSize = 9;
  const int room = TextArea(box).width();
  auto fits = [&](const QFont& font) { return std::ceil(QFontMetricsF(font).horizontalAdvance(text)) + 1 <= room; };
  QFont font = usual;
  // With usual size 13, the loop tries 12, 11, 10, then 9, and stops at 9 whether or not the text
  // fits.
  for (int size = usual.pixelSize(); size > kLeastPixelSize && !fits(font);) font.setPixelSize(--size);
  if (!fits(font)) {
    const qreal wide = QFontMetricsF(font).horizontalAdvance(text);
    // This is a first guess in percent. Room 50 and text 60 px wide give 100·48/60 = 80; the loop
    // below then steps down by one percent until the text fits, but never below 1.
    int stretch = std::clamp(static_cast<int>(100 * (room - 2) / wide), 1, 99);
    font.setStretch(stretch);
    while (stretch > 1 && !fits(font)) font.setStretch(--stretch);
  }
  if (box.font() != font) box.setFont(font);
  box.setText(text);
  // Starting the cursor at 0 makes the view begin at the first character when the text is still
  // wider than the box.
  box.setCursorPosition(0);
}

namespace {

class CardPictureAccessible : public QAccessibleWidget {
 public:
  explicit CardPictureAccessible(CardPicture* card) : QAccessibleWidget(card, QAccessible::Graphic) {}
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    // The checked state follows the hold mark set through SetHeld, not any state of its own.
    state.checked = Card()->Held();
    return state;
  }
  QStringList actionNames() const override { return {toggleAction()}; }
  void doAction(const QString& action) override {
    // Toggle emits the same signal as a mouse press, so the hold changes only through the card's
    // handler.
    if (action == toggleAction()) emit Card()->pressed();
  }

 private:
  CardPicture* Card() const { return static_cast<CardPicture*>(widget()); }
};

QAccessibleInterface* CardPictureFactory(const QString& className, QObject* object) {
  // Any other class gets nullptr, which leaves it to Qt's default accessible interfaces.
  if (className == QLatin1String(CardPicture::staticMetaObject.className()) && object->isWidgetType()) {
    return new CardPictureAccessible(static_cast<CardPicture*>(object));
  }
  return nullptr;
}

}  // namespace

CardPicture::CardPicture(QWidget* parent, const QString& name, const QPoint& place) : QLabel(parent) {
  // A function-local static installs the factory once, when the first card is built.
  static const bool factoryInstalled = (QAccessible::installFactory(CardPictureFactory), true);
  (void)factoryInstalled;
  setObjectName(name);
  setGeometry(place.x(), place.y(), 71, 96);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setMargin(0);
}

void CardPicture::SetHeld(bool held) {
  if (held == held_) return;
  held_ = held;
  QAccessible::State changed;
  // Only the checked flag is marked as changed; screen readers then ask state() for the new value.
  changed.checked = true;
  QAccessibleStateChangeEvent event(this, changed);
  QAccessible::updateAccessibility(&event);
}

void CardPicture::mousePressEvent(QMouseEvent* event) {
  event->accept();
  emit pressed();
}

void CardPicture::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click arrives as this event, not as a press.
  event->accept();
  emit pressed();
}

namespace {

class FirstPaintWatch : public QObject {
 public:
  // The watch is a child of the widget, so it dies with a widget that is never painted, and `then`
  // never runs.
  FirstPaintWatch(QWidget* widget, std::function<void()> then) : QObject(widget), then_(std::move(then)) {
    widget->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      // The filter is removed on the first paint, so later paints do not call `then` again.
      watched->removeEventFilter(this);
      QMetaObject::invokeMethod(
          watched, [then = std::move(then_)] { then(); }, Qt::QueuedConnection);
      deleteLater();
    }
    // Returning false lets the paint itself go ahead as usual.
    return false;
  }

 private:
  std::function<void()> then_;
};

}  // namespace

void AfterFirstPaint(QWidget* widget, std::function<void()> then) { new FirstPaintWatch(widget, std::move(then)); }

}  // namespace drawlet::ui
