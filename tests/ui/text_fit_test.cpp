// Every caption of the table fits its control whole, at the screen's scale: the window
// tests run it at 1x, and once more with QT_SCALE_FACTOR=2, where the fonts are drawn at
// twice the size with their own rounding and hinting.
#include <QCheckBox>
#include <QGlyphRun>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTextLayout>
#include <QtMath>
#include <string>
#include <utility>
#include <vector>

#include "pay_table.h"

#include "table_widgets.h"
#include "tform1.h"
#include "window_fixture.h"

namespace drawlet::test {
namespace {

using ui::TextLabel;

// Ink is whatever differs from the control's empty rendering.
int InkOutside(const QImage& shot, const QImage& empty, const QRect& inside) {
  int ink = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (!inside.contains(x, y) && shot.pixel(x, y) != empty.pixel(x, y)) ++ink;
  return ink;
}

QImage Grab(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

class TextFit : public WindowTest {
 protected:
  // Grows the control by `margin` on the sides its text can run out of (the far side from
  // its fixed edge, and both vertically, keeping the centre), renders it with and without
  // its text, and counts the ink beyond its own rectangle: text that would be clipped.
  // One pixel of the layout past the far edge is let pass: the table's bold is the font's
  // regular glyphs made bolder, whose last stroke may reach that far past the text's
  // advance, which is what a label's width is made of.
  int ClippedInk(QWidget* widget, const QString& text, const std::function<void(const QString&)>& set,
                 bool growsLeft) {
    const QRect place = widget->geometry();
    constexpr int kMargin = 12;
    const QRect grown = place.adjusted(growsLeft ? -kMargin : 0, -kMargin, growsLeft ? 0 : kMargin, kMargin);
    set(text);
    widget->setGeometry(grown);
    const QImage shot = Grab(widget);
    set(QString());
    widget->setGeometry(grown);
    const QImage empty = Grab(widget);
    set(text);
    widget->setGeometry(place);
    const qreal ratio = shot.devicePixelRatio();
    const int overhang = qCeil(ratio);
    const QRect inside =
        QRect(QPoint(qRound((place.x() - grown.x()) * ratio), qRound(kMargin * ratio)),
              QSize(qRound(place.width() * ratio), qRound(place.height() * ratio)))
            .adjusted(growsLeft ? -overhang : 0, 0, growsLeft ? 0 : overhang, 0);
    return InkOutside(shot, empty, inside);
  }

  void ExpectFits(TextLabel* label) {
    SCOPED_TRACE(label->objectName().toStdString() + " \"" + label->text().toStdString() + "\"");
    const QString text = label->text();
    // The label keeps its own size (FitToText) for the text; the test grows it afterwards.
    label->SetCaption(text);
    const QRect place = label->geometry();
    const bool growsLeft = label->alignment() & Qt::AlignRight;
    const int ink = ClippedInk(label, text, [label](const QString& t) { label->setText(t); }, growsLeft);
    EXPECT_EQ(ink, 0) << "clipped at " << place.width() << " x " << place.height();
    label->setText(text);
    label->setGeometry(place);
  }

  std::vector<TextLabel*> Labels() {
    std::vector<TextLabel*> all;
    for (TextLabel* label : form->findChildren<TextLabel*>()) all.push_back(label);
    return all;
  }
};

TEST_F(TextFit, EveryLabelHoldsItsCaptionWhole) {
  Open();
  // The widest texts each label shows: the amounts at stake 10, the longest result line,
  // the hold marks.
  for (int i = 0; i < 9; ++i) Click(form->BETUP);
  form->SetResultLine("Royal Straight Flush win = 50000", std::nullopt, 0xFFFF00);
  for (int i = 0; i < 5; ++i) form->SetHoldMark(i, true, "HOLD", 0xFFFF00);
  const auto labels = Labels();
  ASSERT_EQ(labels.size(), 9u + 9u + 1u + 1u + 5u);
  EXPECT_EQ(form->ozzu0->text(), QStringLiteral("50000"));
  for (TextLabel* label : labels) ExpectFits(label);
}

TEST_F(TextFit, ALabelNarrowerThanItsTextIsSeenClipped) {
  Open();
  TextLabel* label = form->Label19;  // "Credit"
  const QRect place = label->geometry();
  label->setGeometry(place.adjusted(0, 0, -3, 0));
  EXPECT_GT(ClippedInk(label, label->text(), [label](const QString& t) { label->setText(t); }, false), 0);
  label->setGeometry(place.adjusted(0, 3, 0, -3));
  EXPECT_GT(ClippedInk(label, label->text(), [label](const QString& t) { label->setText(t); }, false), 0);
}

// A label is measured once, as it is made, in the font it is given: not in its parent's,
// which it would otherwise take until its own is set.
TEST_F(TextFit, ALabelIsMeasuredInItsOwnFontAsItIsMade) {
  QWidget parent;
  parent.setFont(ui::SystemFont(13, false));
  const QFont font = ui::SystemFont(19, true);
  struct Case {
    TextLabel::Anchor anchor;
    QString caption;
    QString measured;  // an empty caption is as wide as a blank
  };
  for (const Case& c : {Case{TextLabel::Anchor::Left, QStringLiteral("Royal Straight Flush"), {}},
                        Case{TextLabel::Anchor::Right, QStringLiteral("5000"), {}},
                        Case{TextLabel::Anchor::Left, QString(), QStringLiteral(" ")}}) {
    SCOPED_TRACE(c.caption.toStdString());
    TextLabel label(&parent, QStringLiteral("label"), c.anchor, 100, 10, 22, font, c.caption);
    const int width = QFontMetrics(font).horizontalAdvance(c.measured.isEmpty() ? c.caption : c.measured);
    ASSERT_NE(width, QFontMetrics(parent.font()).horizontalAdvance(c.measured.isEmpty() ? c.caption : c.measured));
    EXPECT_EQ(label.font(), font);
    EXPECT_EQ(label.text(), c.caption);
    const int left = c.anchor == TextLabel::Anchor::Right ? 100 - width : 100;
    EXPECT_EQ(label.geometry(), QRect(left, 10, width, 22));
  }
}

// The glyphs of a line of text and where they stand, as they are drawn.
std::vector<std::pair<quint32, QPointF>> GlyphsOf(const QFont& font, const QString& text) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  std::vector<std::pair<quint32, QPointF>> glyphs;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < indexes.size(); ++i) glyphs.emplace_back(indexes[i], positions[i]);
  }
  return glyphs;
}

// The table's fonts skip the shaper: its texts are Latin, and the font positions them by
// their advances alone (no kerning, no ligatures), which is what the shaper would give.
// Every text the table can show, in each of its fonts, comes out glyph for glyph where
// the shaper would put it; a combining mark, which the font composes, shows that the
// comparison sees a difference where there is one.
TEST_F(TextFit, TheTablesTextsNeedNoShaper) {
  std::vector<QString> texts = {QStringLiteral("0123456789"), QStringLiteral("Credit"),   QStringLiteral("Bet Lock"),
                                QStringLiteral("Bet Up"),     QStringLiteral("Bet Down"), QStringLiteral("Draw"),
                                QStringLiteral("HOLD"),       QStringLiteral(" ")};
  for (int code = 1; code < kHandCodes; ++code) {
    const QString name = QString::fromUtf8(kHandNames[static_cast<std::size_t>(code)].data(),
                                           static_cast<qsizetype>(kHandNames[static_cast<std::size_t>(code)].size()));
    texts.push_back(name);
    texts.push_back(name + QStringLiteral(" win = ") + QString::number(kPayRates[static_cast<std::size_t>(code) - 1] * 10));
  }
  for (const auto& [size, bold] : {std::pair{13, false}, {13, true}, {16, true}, {19, true}}) {
    const QFont font = ui::SystemFont(size, bold);
    ASSERT_TRUE(font.styleStrategy() & QFont::PreferNoShaping);
    QFont shaped = font;
    shaped.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() & ~QFont::PreferNoShaping));
    for (const QString& text : texts) {
      SCOPED_TRACE(std::to_string(size) + (bold ? " px bold \"" : " px \"") + text.toStdString() + "\"");
      const auto glyphs = GlyphsOf(font, text);
      EXPECT_EQ(glyphs.size(), static_cast<std::size_t>(text.size()));
      EXPECT_EQ(glyphs, GlyphsOf(shaped, text));
      EXPECT_EQ(QFontMetrics(font).horizontalAdvance(text), QFontMetrics(shaped).horizontalAdvance(text));
    }
    const QString composed = QStringLiteral(u"\u304B\u3099");  // ka and the combining voiced mark
    EXPECT_NE(GlyphsOf(font, composed), GlyphsOf(shaped, composed));
  }
}

TEST_F(TextFit, BetLockHoldsItsCaptionWhole) {
  Open();
  QCheckBox* box = form->CheckBox1;
  EXPECT_EQ(ClippedInk(box, box->text(), [box](const QString& t) { box->setText(t); }, false), 0);
}

}  // namespace
}  // namespace drawlet::test
