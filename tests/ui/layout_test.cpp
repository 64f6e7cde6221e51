// The table as it opens: every control at its place with its font, colours and text,
// the window's frame, stacking, focus, pictures and the emblem's animation.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <optional>

#include "drawlet_icon_sizes.h"
#include "drawlet_images.h"
#include "window_fixture.h"

namespace drawlet::test {
namespace {

// These colours are compared exactly, both with palette roles and with pixels read from grabbed
// images, so a shade that differs by one step in any channel fails.
const QColor kGreen(0x00, 0x80, 0x00), kYellow(0xFF, 0xFF, 0x00), kRed(0xFF, 0x00, 0x00),
    kWhite(0xFF, 0xFF, 0xFF), kSilver(0xC0, 0xC0, 0xC0), kBlack(0, 0, 0);

// How a row's `place` is read: Fixed compares the whole rectangle, while the two text fits take
// the width from the advance of the control's current text in its own font, so a new caption or
// font moves the expected geometry with it.
enum Fit {
  Fixed,      // exactly `place`
  LeftText,   // left edge place.x(), as wide as its text, place.height() high
  RightText,  // right edge place.x(), as wide as its text, growing leftwards
};

// One row per control; text-fitted rows hold width 0 because their width is computed, and an empty
// colour means that colour is not checked.
struct ControlRow {
  const char* name;
  Fit fit;
  QRect place;
  // A zero skips the size, bold and family checks together, as for the cards and the emblem
  // picture.
  int pixelSize;  // 0: no text
  bool bold;
  std::optional<QColor> text;        // text colour
  std::optional<QColor> background;  // green boxes and the result line
  const char* caption;               // nullptr: no text to check
};

// The table's layout, control by control.
const ControlRow kLayout[] = {
    {"ozzu0", RightText, {63, 12, 0, 19}, 16, true, kRed, {}, "5000"},
    {"ozzu1", RightText, {63, 32, 0, 19}, 16, true, kRed, {}, "1000"},
    {"ozzu2", RightText, {63, 51, 0, 19}, 16, true, kRed, {}, "400"},
    {"ozzu3", RightText, {64, 72, 0, 19}, 16, true, kYellow, {}, "70"},
    {"ozzu4", RightText, {63, 92, 0, 19}, 16, true, kYellow, {}, "50"},
    {"ozzu5", RightText, {63, 112, 0, 19}, 16, true, kYellow, {}, "25"},
    {"ozzu6", RightText, {63, 132, 0, 19}, 16, true, kWhite, {}, "5"},
    {"ozzu7", RightText, {63, 152, 0, 19}, 16, true, kWhite, {}, "2"},
    {"ozzu8", RightText, {63, 172, 0, 19}, 16, true, kWhite, {}, "0"},
    {"Label10", LeftText, {70, 12, 0, 16}, 13, true, kRed, {}, "Royal Straight Flush"},
    {"Label11", LeftText, {69, 31, 0, 16}, 13, true, kRed, {}, "Straight Flush"},
    {"Label12", LeftText, {70, 51, 0, 16}, 13, true, kRed, {}, "Four of a kind"},
    {"Label13", LeftText, {70, 72, 0, 16}, 13, true, kYellow, {}, "Full House"},
    {"Label14", LeftText, {70, 92, 0, 16}, 13, true, kYellow, {}, "Flush"},
    {"Label15", LeftText, {70, 112, 0, 16}, 13, true, kYellow, {}, "Straight"},
    {"Label16", LeftText, {69, 132, 0, 16}, 13, true, kWhite, {}, "Three of a Kind"},
    {"Label17", LeftText, {70, 152, 0, 16}, 13, true, kWhite, {}, "Two Pairs"},
    {"Label18", LeftText, {70, 172, 0, 16}, 13, true, kWhite, {}, "Pair"},
    {"bet", Fixed, {224, 16, 25, 26}, 13, false, kWhite, kGreen, "1"},
    {"Label19", LeftText, {272, 20, 0, 19}, 16, true, kWhite, {}, "Credit"},
    {"credit", Fixed, {324, 16, 53, 26}, 13, false, kWhite, kGreen, "49"},
    {"ImageV", Fixed, {384, 12, 32, 32}, 0, false, {}, {}, nullptr},
    {"CheckBox1", Fixed, {236, 56, 85, 17}, 13, true, kBlack, {}, "Bet Lock"},
    {"BETUP", Fixed, {216, 80, 97, 57}, 13, true, {}, {}, "Bet Up"},
    {"BETDOWN", Fixed, {324, 80, 97, 57}, 13, true, {}, {}, "Bet Down"},
    {"DRAW", Fixed, {216, 144, 205, 53}, 13, true, {}, {}, "Draw"},
    {"Label1", LeftText, {120, 197, 0, 22}, 19, true, kYellow, kGreen, ""},
    {"Pcard1", Fixed, {12, 220, 71, 96}, 0, false, {}, {}, nullptr},
    {"Pcard2", Fixed, {96, 220, 71, 96}, 0, false, {}, {}, nullptr},
    {"pcard3", Fixed, {180, 220, 71, 96}, 0, false, {}, {}, nullptr},
    {"pcard4", Fixed, {264, 220, 71, 96}, 0, false, {}, {}, nullptr},
    {"pcard5", Fixed, {348, 220, 71, 96}, 0, false, {}, {}, nullptr},
    {"Hold0", LeftText, {28, 320, 0, 18}, 13, true, kBlack, {}, " "},
    {"Hold1", LeftText, {112, 320, 0, 18}, 13, true, kBlack, {}, " "},
    {"Hold2", LeftText, {196, 320, 0, 18}, 13, true, kBlack, {}, " "},
    {"Hold3", LeftText, {280, 320, 0, 18}, 13, true, kBlack, {}, " "},
    {"Hold4", LeftText, {364, 320, 0, 18}, 13, true, kBlack, {}, " "},
};

// Labels, line edits and any QAbstractButton (push buttons and the check box) give their text; any
// other widget, such as a picture, gives an empty string.
QString TextOf(QWidget* w) {
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
  if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
  return {};
}

// A line edit paints its text in the Text role, labels and buttons in WindowText, so each kind is
// read from the role it draws with.
QColor TextColour(QWidget* w) {
  if (qobject_cast<QLineEdit*>(w)) return w->palette().color(QPalette::Text);
  return w->palette().color(QPalette::WindowText);
}

// Likewise a line edit fills with Base, the other controls with Window.
QColor Background(QWidget* w) {
  if (qobject_cast<QLineEdit*>(w)) return w->palette().color(QPalette::Base);
  return w->palette().color(QPalette::Window);
}

// Brings both pixmaps to one pixel format, so that the image comparison depends on the pixels and
// not on how each pixmap was stored.
QImage ImageOf(const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_ARGB32); }

class LayoutTest : public WindowTest {};

TEST_F(LayoutTest, EveryControlAtItsPlaceWithItsFontColoursAndText) {
  TForm1& f = Open();
  for (const ControlRow& row : kLayout) {
    SCOPED_TRACE(row.name);
    auto* w = f.findChild<QWidget*>(QLatin1String(row.name));
    ASSERT_NE(w, nullptr);
    // Every place in the table is in the central widget's coordinates, which holds only while each
    // control is its direct child.
    EXPECT_EQ(w->parentWidget(), f.centralWidget());
    if (row.caption != nullptr) {
      EXPECT_EQ(TextOf(w), QString::fromUtf8(row.caption));
    }
    // An empty text is measured as one space: Label1, whose caption is "", is still expected to be
    // as wide as " ", matching the Hold labels that show " ".
    const QString text = TextOf(w).isEmpty() ? QStringLiteral(" ") : TextOf(w);
    const int textWidth = QFontMetrics(w->font()).horizontalAdvance(text);
    switch (row.fit) {
      case Fixed:
        EXPECT_EQ(w->geometry(), row.place);
        break;
      case LeftText:
        EXPECT_EQ(w->geometry(), QRect(row.place.x(), row.place.y(), textWidth, row.place.height()));
        break;
      case RightText:
        // The right edge is fixed and the width grows leftwards: if "5000" is W pixels wide, ozzu0
        // must start at 63 − W and end at 63.
        EXPECT_EQ(w->geometry(), QRect(row.place.x() - textWidth, row.place.y(), textWidth, row.place.height()));
        EXPECT_EQ(w->x() + w->width(), row.place.x());
        break;
    }
    if (row.pixelSize != 0) {
      EXPECT_EQ(w->font().pixelSize(), row.pixelSize);
      EXPECT_EQ(w->font().bold(), row.bold);
      // QFontInfo reports the family actually matched, so this fails when the family is
      // substituted rather than only requested.
      EXPECT_EQ(QFontInfo(w->font()).family(), QStringLiteral("IPAPGothic"));
    }
    if (row.text) {
      EXPECT_EQ(TextColour(w), *row.text);
    }
    if (row.background) {
      EXPECT_EQ(Background(w), *row.background);
    }
  }
  EXPECT_TRUE(f.Label1->autoFillBackground());
  EXPECT_EQ(f.ozzu0->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_TRUE(f.bet->isReadOnly());
  EXPECT_TRUE(f.credit->isReadOnly());
  EXPECT_EQ(f.bet->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  EXPECT_FALSE(f.CheckBox1->isChecked());
  SaveScreenshot(f.grab(), QStringLiteral("1-start"));
}

// The shapes' properties are checked first, then their pixels on the painted table.
TEST_F(LayoutTest, RoundedBoxesAreOutlinesInTheTableGreen) {
  struct Shape {
    drawlet::ui::RoundedShape* shape;
    QRect place;
    QColor outline;
    int ellipse;
  };
  TForm1& f = Open();
  for (const Shape& s : {Shape{f.Shape1, {9, 1, 201, 193}, kBlack, 48}, Shape{f.Shape3, {216, 12, 45, 37}, kSilver, 9},
                         Shape{f.Shape2, {268, 12, 113, 37}, kSilver, 9}}) {
    SCOPED_TRACE(s.shape->objectName().toStdString());
    EXPECT_EQ(s.shape->geometry(), s.place);
    EXPECT_EQ(s.shape->Outline(), s.outline);
    EXPECT_EQ(s.shape->Ellipse(), s.ellipse);
    EXPECT_EQ(s.shape->Fill(), kGreen);  // FormPaint has run
  }
  // On screen: the outline's top edge, the green inside, the rounded corner left unpainted.
  const QImage table = f.centralWidget()->grab().toImage();
  // Shape1 starts at y 1, so (100, 1) lies on its top outline; (190, 100) is inside it; (10, 2) is
  // in its top-left corner, cut away by the rounding, where the table's green shows; (230, 12) is
  // Shape3's top edge.
  EXPECT_EQ(QColor(table.pixel(100, 1)), kBlack);
  EXPECT_EQ(QColor(table.pixel(190, 100)), kGreen);
  EXPECT_EQ(QColor(table.pixel(10, 2)), kGreen);  // outside the rounded corner: the table
  EXPECT_EQ(QColor(table.pixel(230, 12)), kSilver);
}

TEST_F(LayoutTest, TheWindowIsAFixedGreenClientUnderTheMenuBarCentredOnTheScreen) {
  TForm1& f = Open();
  const int menuHeight = f.menuBar()->height();
  EXPECT_GT(menuHeight, 0);
  // The client starts right below the menu bar and is 430 by 340; with a menu bar 24 high, for
  // example, the window is 430 by 364.
  EXPECT_EQ(f.centralWidget()->geometry(), QRect(0, menuHeight, 430, 340));
  EXPECT_EQ(f.size(), QSize(430, 340 + menuHeight));
  // Equal minimum and maximum sizes leave the window with no size but its own.
  EXPECT_EQ(f.minimumSize(), f.size());
  EXPECT_EQ(f.maximumSize(), f.size());
  EXPECT_EQ(f.centralWidget()->palette().color(QPalette::Window), kGreen);
  EXPECT_TRUE(f.centralWidget()->autoFillBackground());
  const Qt::WindowFlags flags = f.windowFlags();
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  const QRect screen = f.screen()->availableGeometry();
  // A tolerance of one pixel allows for integer rounding when both centres are computed.
  EXPECT_LE(std::abs(f.frameGeometry().center().x() - screen.center().x()), 1);
  EXPECT_LE(std::abs(f.frameGeometry().center().y() - screen.center().y()), 1);
  // The default font is the stand-in for "System", 13 px regular; the menu keeps its own.
  EXPECT_EQ(f.centralWidget()->font().pixelSize(), 13);
  EXPECT_FALSE(f.centralWidget()->font().bold());
  // The icon comes once the table has been painted.
  f.centralWidget()->repaint();
  QCoreApplication::processEvents();
  EXPECT_FALSE(f.windowIcon().isNull());
  EXPECT_EQ(f.windowIcon().availableSizes().size(), drawlet::icons::kWindowSizes.size());
  // Equal cache keys mean the application icon is the window's own icon.
  EXPECT_EQ(QGuiApplication::windowIcon().cacheKey(), f.windowIcon().cacheKey()) << "the message boxes' icon";
}

TEST_F(LayoutTest, BoxesAndButtonsLieAboveLabelsAndPicturesWhichLieAboveTheShapes) {
  TForm1& f = Open();
  // The stacking is read from the order of the central widget's children, bottom first.
  const QObjectList& order = f.centralWidget()->children();  // bottom to top
  auto at = [&](QWidget* w) { return order.indexOf(w); };
  const QList<QWidget*> shapes = {f.Shape1, f.Shape2, f.Shape3};
  QList<QWidget*> middle = {f.Label19, f.Label1, f.ImageV};
  for (QWidget* w : f.OzzuArray) middle.append(w);
  for (QWidget* w : f.PcardArray) middle.append(w);
  // From the pay table's text, the Hold marks only the first and the last are sampled.
  for (QWidget* w : {f.Label10, f.Label18, f.Hold0, f.Hold4}) middle.append(w);
  const QList<QWidget*> top = {f.bet, f.credit, f.CheckBox1, f.BETUP, f.BETDOWN, f.DRAW};
  for (QWidget* s : shapes) {
    for (QWidget* m : middle) EXPECT_LT(at(s), at(m)) << s->objectName().toStdString() << " under " << m->objectName().toStdString();
  }
  for (QWidget* m : middle) {
    for (QWidget* t : top) EXPECT_LT(at(m), at(t)) << m->objectName().toStdString() << " under " << t->objectName().toStdString();
  }
}

TEST_F(LayoutTest, FocusStartsOnBetUpAndTabsThroughTheControlsInOrder) {
  TForm1& f = Open();
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  EXPECT_EQ(QApplication::focusWidget(), f.BETUP);
  std::vector<QWidget*> chain;
  QWidget* w = f.BETUP;
  do {
    // The focus chain also passes through widgets that take no Tab focus and through disabled
    // ones, so those are dropped to get the order the Tab key follows.
    if ((w->focusPolicy() & Qt::TabFocus) && w->window() == &f && w->isEnabled()) chain.push_back(w);
    w = w->nextInFocusChain();
  } while (w != f.BETUP && chain.size() < 20);
  const std::vector<QWidget*> expected = {f.BETUP, f.BETDOWN, f.DRAW, f.credit, f.bet, f.CheckBox1};
  EXPECT_EQ(chain, expected);
}

TEST_F(LayoutTest, CardsShowTheBackAndTheEmblemItsStartPictureThenFramesOneToNineAndZero) {
  TForm1& f = Open();
  for (auto* card : f.PcardArray) {
    EXPECT_EQ(ImageOf(card->pixmap()), ImageOf(images::CardBack()));
    EXPECT_EQ(card->pixmap().size(), QSize(71, 96));
  }
  EXPECT_EQ(f.EmblemFrame, 0);
  EXPECT_EQ(ImageOf(f.ImageV->pixmap()), ImageOf(images::EmblemStart()));
  EXPECT_TRUE(f.Timer1->isActive());
  EXPECT_EQ(f.Timer1->interval(), 800);
  EXPECT_FALSE(f.Timer2->isActive());
  EXPECT_EQ(f.Timer2->interval(), 100);
  for (int step = 1; step <= 12; ++step) {
    f.Timer1Timer();
    // Frames run 1 to 9 and wrap to 0 on every tenth tick: step 10 gives 0, 11 gives 1, 12 gives
    // 2.
    const int frame = step % 10;
    EXPECT_EQ(f.EmblemFrame, frame);
    EXPECT_EQ(ImageOf(f.ImageV->pixmap()), ImageOf(images::EmblemFrame(frame))) << "step " << step;
  }
  // Stopping and starting again goes on from where it was.
  f.Timer1->stop();
  f.Timer1->start();
  f.Timer1Timer();
  // After twelve ticks the frame is 2; stopping and restarting the timer keeps it, so the next
  // tick shows 3.
  EXPECT_EQ(f.EmblemFrame, 3);
}

TEST_F(LayoutTest, AtStakeTenTheLargestAmountGrowsLeftFromTheFixedRightEdge) {
  TForm1& f = Open();
  // Nine raises from stake 1 give stake 10, each taking one credit: 49 − 9 = 40.
  for (int i = 0; i < 9; ++i) Click(f.BETUP);
  EXPECT_EQ(f.bet->text(), QStringLiteral("10"));
  EXPECT_EQ(f.credit->text(), QStringLiteral("40"));
  // Each amount is scaled by the stake: 5000 becomes 50000, and below 70 becomes 700, with ozzu3
  // keeping its own right edge of 64.
  EXPECT_EQ(f.ozzu0->text(), QStringLiteral("50000"));
  EXPECT_EQ(f.ozzu0->x() + f.ozzu0->width(), 63);
  EXPECT_EQ(f.ozzu0->width(), QFontMetrics(f.ozzu0->font()).horizontalAdvance(QStringLiteral("50000")));
  EXPECT_EQ(f.ozzu3->text(), QStringLiteral("700"));
  EXPECT_EQ(f.ozzu3->x() + f.ozzu3->width(), 64);
  EXPECT_EQ(f.ozzu8->text(), QStringLiteral("0"));
  EXPECT_EQ(f.bet->font().pixelSize(), 13);
  // The ink of every amount lies inside the pay table's rounded box, clear of its corners.
  QPainterPath inside;
  // The rounded box is inset by one pixel so the outline itself is excluded; its corner radius 24
  // is half of Shape1's ellipse value of 48.
  inside.addRoundedRect(QRectF(f.Shape1->geometry()).adjusted(1, 1, -1, -1), 24, 24);
  for (auto* amount : f.OzzuArray) {
    const QFontMetrics metrics(amount->font());
    // The baseline assumes the text is centred vertically in the label: for example, y 12, height
    // 19, font height 17 and ascent 14 give 12 + 1 + 14 = 27.
    const int baseline = amount->y() + (amount->height() - metrics.height()) / 2 + metrics.ascent();
    // tightBoundingRect is relative to the baseline origin, so it is moved to the label's x and
    // the computed baseline.
    const QRect ink = metrics.tightBoundingRect(amount->text()).translated(amount->x(), baseline);
    EXPECT_TRUE(inside.contains(QRectF(ink))) << amount->objectName().toStdString() << " ink at "
                                              << ::testing::PrintToString(ink);
  }
  // Stake 9 makes the top amount 45000, and its right edge stays at 63.
  Click(f.BETDOWN);
  EXPECT_EQ(f.ozzu0->text(), QStringLiteral("45000"));
  EXPECT_EQ(f.ozzu0->x() + f.ozzu0->width(), 63);
}

// The columns of the box's text area that the painted text reaches (first and last).
std::pair<int, int> InkColumns(QLineEdit* box) {
  // Columns are scanned left to right; each column stops at its first bright pixel, and a box with
  // no ink gives −1 for both columns.
  const QImage picture = box->grab().toImage();
  const QRect area = ui::TextArea(*box);
  int first = -1, last = -1;
  for (int x = area.left(); x <= area.right(); ++x) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
      // The green background has no red, so any red above 0x60 means text is present.
      if (qRed(picture.pixel(x, y)) > 0x60) {  // white (or blended with it) on green
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  }
  return {first, last};
}

TEST_F(LayoutTest, EveryDigitOfTheCreditShowsInTheFixedBoxFromTheFirstOn) {
  TForm1& f = Open();
  // The values go past 32 bits (2147483648) and up to the largest signed 64-bit value, so the
  // credit must fit at every length.
  const Credits cases[] = {99999, 999999, 1000000, 2147483648, 123456789012, 9223372036854775807};
  for (Credits credit : cases) {
    const QString digits = QString::number(credit);
    SCOPED_TRACE(digits.toStdString());
    f.ShowCredit(credit, true);
    QLineEdit* box = f.credit;
    EXPECT_EQ(box->text(), digits);
    EXPECT_EQ(box->geometry(), QRect(324, 16, 53, 26));
    EXPECT_EQ(QFontInfo(box->font()).family(), QStringLiteral("IPAPGothic"));
    EXPECT_FALSE(box->font().bold());
    // Only below 100000 must the usual font stay; for larger values only the fit is required, so
    // the size or stretch may change.
    if (credit < 100000) {
      EXPECT_EQ(box->font().pixelSize(), 13) << "the usual size while it fits";
      EXPECT_TRUE(box->font().stretch() == QFont::AnyStretch || box->font().stretch() == QFont::Unstretched);
    }
    const QRect area = ui::TextArea(*box);
    const int width = QFontMetrics(box->font()).horizontalAdvance(digits);
    // The full advance plus one pixel must fit inside the text area.
    EXPECT_LE(width + 1, area.width()) << "at " << box->font().pixelSize() << " px, stretch " << box->font().stretch();
    // Not scrolled: painted from the left of the text area, the end of the text, where a
    // caret would stand, inside it.
    const auto [first, last] = InkColumns(box);
    EXPECT_GE(first, area.left());
    // Ink starting within two pixels of the area's left edge shows the text is neither scrolled
    // nor centred.
    EXPECT_LE(first, area.left() + 2);
    EXPECT_LE(last, area.right());
    // The ink may be narrower than the advance because of side bearings; with a 48-pixel advance
    // at least 36 columns must hold ink.
    EXPECT_GE(last - first + 1, width * 3 / 4) << "the ink spans the whole number";
    // Moves the cursor to the end without selecting, so the caret stands right after the last
    // digit.
    box->end(false);
    box->grab();  // the line edit places its text when it paints
    // The caret's centre within two pixels of left + width means the end of the text shows, with
    // no horizontal scroll.
    EXPECT_NEAR(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(), area.left() + width, 2);
    SaveScreenshot(box->grab(), QStringLiteral("credit-%1-digits").arg(digits.size()));
  }
  // Back at 49 the font must return to 13 px, so a shrink made for a long number does not stay
  // behind.
  f.ShowCredit(49, false);
  EXPECT_EQ(f.credit->font().pixelSize(), 13);
  EXPECT_EQ(f.credit->text(), QStringLiteral("49"));
}

}  // namespace
}  // namespace drawlet::test
