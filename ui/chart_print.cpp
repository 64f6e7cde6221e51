// The printed chart and the whole-file writer.
#include "chart_print.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "drawlet_images.h"
#include "odds_holds.h"

namespace drawlet::ui {

namespace {

// Every millimetre length goes through Px at this resolution, so 1 mm is about 11.8 device pixels
// on the page.
constexpr int kDpi = 300;
// The page's room: what A4 (210 x 297 mm) and Letter (215.9 x 279.4 mm) both have, less the
// margins.
constexpr double kMargin = 12;  // mm
// The width comes from A4, which is narrower, and the height from Letter, which is shorter: 186 by
// 255.4 mm, which fits on either sheet.
constexpr double kRoomWidth = 210 - 2 * kMargin, kRoomHeight = 279.4 - 2 * kMargin;
// The columns, mm: line number, words, the example's cards, the cards kept, value, decides.
constexpr double kNumberWidth = 7, kCardsWidth = 46, kKeptWidth = 27, kValueWidth = 14, kDecidesWidth = 16;
// The words column takes what the others leave: 186 - 7 - 46 - 27 - 14 - 16 = 76 mm.
constexpr double kWordsWidth = kRoomWidth - kNumberWidth - kCardsWidth - kKeptWidth - kValueWidth - kDecidesWidth;
constexpr double kCardRatio = 71.0 / 96.0;  // a card picture's width to its height
// These bounds clamp the height of a chart row, however many lines the chart has.
constexpr double kMostRow = 11, kLeastRow = 5;  // mm

// There are 25.4 mm to the inch, so 12 mm gives 12 * 300 / 25.4 ≈ 141.7 pixels.
double Px(double mm) { return mm * kDpi / 25.4; }

QFont Font(double points, bool bold = false) {
  QFont f;
  f.setPointSizeF(points);
  f.setBold(bold);
  f.setStyleStrategy(QFont::PreferNoShaping);  // no ligatures: the page's text reads back as written
  return f;
}

// The height, in device pixels, of text in `font` wrapped to `width` mm.
double TextHeight(QPaintDevice* device, const QFont& font, double width, const QString& text) {
  // The box is 1e6 pixels tall, so only the width limits the text, and the height returned is that
  // of every wrapped row.
  return QFontMetricsF(font, device)
      .boundingRect(QRectF(0, 0, Px(width), 1e6), Qt::TextWordWrap, text)
      .height();
}

QString KeptSymbols(const coach::ChartExample& e) {
  // 0x1F has all five low bits set, so every card is kept.
  if (e.kept == 0x1F) return QStringLiteral("keep all five");
  return QStringLiteral("keep ") + ShortHoldText(e.hand, e.kept);
}

// The five cards from left to right in `box`: the kept ones whole and framed, the others faded.
void DrawHand(QPainter& p, const QRectF& box, const coach::ChartExample& e) {
  // Each card's width follows from the box height. The gap spreads the five cards over the box
  // width, but never goes below 0: five cards wider than the box run past its right edge. In the
  // page's own case, cards 135.2 pixels high are 100 wide, and a 519.7-pixel box leaves gaps of
  // (519.7 - 500) / 4 ≈ 4.9 pixels.
  const double h = box.height(), w = h * kCardRatio;
  const double gap = std::max(0.0, (box.width() - 5 * w) / 4);
  for (int i = 0; i < kHandSize; ++i) {
    const QRectF card(box.left() + i * (w + gap), box.top(), w, h);
    // Bit i of the mask is card i, counting from the left.
    const bool kept = (e.kept >> i & 1u) != 0;
    p.setOpacity(kept ? 1.0 : 0.3);
    p.drawPixmap(card, images::CardFace(e.hand[static_cast<std::size_t>(i)], 2.0), QRectF());
    // Opacity goes back to full before the frame, so the frame and anything drawn after it are not
    // faded.
    p.setOpacity(1.0);
    if (kept) {
      p.setPen(QPen(Qt::black, Px(0.35)));
      p.setBrush(Qt::NoBrush);
      p.drawRect(card);
    }
  }
}

// The notes on the chart's words, one paragraph each: "<b>points</b>: ... <i>Example:</i> K♥ Q♥
// 10♥ 9♠ 4♣, keep K♥ Q♥ 10♥. ...", laid out for `device` at `font`, `width` mm wide.
void LayOutNotes(QTextDocument& doc, QPaintDevice* device, const QFont& font, double width,
                 const std::vector<coach::ChartWord>& words) {
  // The layout uses the PDF's 300-dpi metrics, the same as TextHeight, so the height measured here
  // matches what is drawn on the page.
  doc.documentLayout()->setPaintDevice(device);
  doc.setDefaultFont(font);
  doc.setDocumentMargin(0);
  doc.setTextWidth(Px(width));
  QString html = QStringLiteral("<p style=\"margin-bottom:2px\"><b>The words</b></p>");
  for (const coach::ChartWord& w : words) {
    // Every field is HTML-escaped because it goes into markup: a `<` or `&` in a meaning would
    // otherwise change the paragraph.
    html += QStringLiteral("<p style=\"margin-bottom:2px\"><b>%1</b>: %2 <i>Example:</i> %3, %4. %5</p>")
                .arg(QString::fromStdString(w.word).toHtmlEscaped(), QString::fromStdString(w.meaning).toHtmlEscaped(),
                     ShortHoldText(w.example.hand, 0x1F).toHtmlEscaped(), KeptSymbols(w.example).toHtmlEscaped(),
                     CardSymbols(QString::fromStdString(w.shows)).toHtmlEscaped());
  }
  doc.setHtml(html);
}

}  // namespace

QPageSize DefaultPageSize() {
  return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize(QPageSize::Letter)
                                                                            : QPageSize(QPageSize::A4);
}

QString CardSymbols(const QString& text) {
  // This matches card codes such as "10H" or "KS" only as whole words. "10" gets its own
  // alternative because the single-character class cannot match it.
  static const QRegularExpression card(QStringLiteral("\\b(10|[2-9AJQK])([CDHS])\\b"));
  QString out;
  qsizetype at = 0;
  for (auto it = card.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    out += text.mid(at, m.capturedStart() - at);
    // A match that ParseCard rejects is copied as written, so text is never lost.
    const auto code = odds::ParseCard(m.captured(0).toStdString());
    out += code ? ShortCardName(*code) : m.captured(0);
    at = m.capturedEnd();
  }
  // The text after the last match, or the whole text when nothing matches.
  return out + text.mid(at);
}

QByteArray ChartPdf(const coach::ChartBook& book, const QString& lengthName, const QPageSize& page) {
  const coach::ChartExplained& explained = coach::Explained(book);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    pdf.setResolution(kDpi);
    pdf.setPageSize(page);
    // The painter's origin is the top-left corner inside these margins. Each x below is in mm from
    // that corner, and goes through Px.
    pdf.setPageMargins(QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Millimeter);
    const QString title = QStringLiteral("Strategy chart, %1 length: %2 lines").arg(lengthName).arg(book.lines.size());
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("Drawlet"));
    QPainter p(&pdf);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // `y` is in device pixels, while x positions and widths are given in mm.
    double y = 0;
    // The lambda takes x and width in mm, and height in pixels at the current `y`.
    auto text = [&](const QFont& font, double x, double width, double height, const QString& s, int flags = Qt::TextWordWrap) {
      p.setFont(font);
      p.setPen(Qt::black);
      p.drawText(QRectF(Px(x), y, Px(width), height), flags, s);
    };
    auto paragraph = [&](const QFont& font, const QString& s) {
      const double h = TextHeight(&pdf, font, kRoomWidth, s);
      text(font, 0, kRoomWidth, h, s);
      y += h;
    };
    paragraph(Font(14, true), title);
    y += Px(1);
    paragraph(Font(8), QStringLiteral("For this game's pay table. Hold the cards of the highest line the hand has. Each "
                                      "line's example is a deal it decides: the cards it keeps in full colour and framed, "
                                      "the cards to throw faded."));
    if (!book.summary.empty()) paragraph(Font(8), QString::fromStdString(book.summary));
    y += Px(2);

    // The notes go at the foot; the lines take the room between, up to kMostRow each.
    QTextDocument notes;
    // The notes are laid out before the rows, so their height is known when the row height is
    // chosen.
    LayOutNotes(notes, &pdf, Font(6.5), kRoomWidth, explained.words);
    // The extra 2 mm is the gap left above the notes after the table's closing rule.
    const double notesHeight = explained.words.empty() ? 0 : notes.size().height() + Px(2);
    const QFont head = Font(7, true), wordsFont = Font(8), small = Font(7);
    const double headHeight = QFontMetricsF(head, &pdf).height() + Px(1);
    const int rows = static_cast<int>(book.lines.size());
    const double room = Px(kRoomHeight) - y - headHeight - notesHeight;
    // The room left is shared out evenly among the lines and clamped to between 5 and 11 mm (59 to
    // 130 pixels). For example, 2000 pixels for 25 lines gives 80 pixels, about 6.8 mm each. With
    // no lines, the most is used.
    const double row = std::clamp(rows ? room / rows : Px(kMostRow), Px(kLeastRow), Px(kMostRow));

    double x = 0;
    auto column = [&](double width, const QString& s, int align) {
      text(head, x, width, headHeight, s, align | Qt::AlignBottom);
      x += width;
    };
    column(kNumberWidth, QStringLiteral("Line"), Qt::AlignLeft);
    column(kWordsWidth, QStringLiteral("Hold"), Qt::AlignLeft);
    // One header spans both the card pictures and the kept-cards text.
    column(kCardsWidth + kKeptWidth, QStringLiteral("Example hand"), Qt::AlignLeft);
    column(kValueWidth, QStringLiteral("Value"), Qt::AlignRight);
    column(kDecidesWidth, QStringLiteral("Decides"), Qt::AlignRight);
    y += headHeight;
    p.setPen(QPen(Qt::black, Px(0.2)));
    p.drawLine(QPointF(0, y), QPointF(Px(kRoomWidth), y));

    // Value and Decides are filled only when there is one set of figures per line; otherwise both
    // columns stay blank.
    const bool figures = book.figures.size() == book.lines.size();
    for (int i = 0; i < rows; ++i) {
      const coach::ChartLine& line = book.lines[static_cast<std::size_t>(i)];
      // Every second row is shaded.
      if (i % 2 == 1) p.fillRect(QRectF(0, y, Px(kRoomWidth), row), QColor(0xF0, 0xF0, 0xF0));
      const int middle = Qt::AlignVCenter | Qt::TextWordWrap;
      x = 0;
      // The text box is a little narrower than its column, which leaves a gap before the next one.
      text(wordsFont, x, kNumberWidth - 1, row, QStringLiteral("%1.").arg(line.number), middle | Qt::AlignLeft);
      x += kNumberWidth;
      text(wordsFont, x, kWordsWidth - 2, row, QString::fromStdString(line.words), middle | Qt::AlignLeft);
      x += kWordsWidth;
      const std::size_t at = static_cast<std::size_t>(i);
      // A line with no example, or past the end of the examples, gets an empty example cell.
      if (at < explained.examples.size() && explained.examples[at]) {
        const coach::ChartExample& e = *explained.examples[at];
        // A card's height is the row less 1 mm, capped so five cards fit in 46 mm: 543.3 / 5 /
        // 0.7396 * 0.92 ≈ 135.2 pixels. The 0.92 leaves room for the gaps between the cards.
        const double cardHeight = std::min(row - Px(1), Px(kCardsWidth) / 5 / kCardRatio * 0.92);
        // The box is 2 mm short of the column, leaving space before the kept text, and it is
        // centred in the row.
        DrawHand(p, QRectF(Px(x), y + (row - cardHeight) / 2, Px(kCardsWidth - 2), cardHeight), e);
        text(small, x + kCardsWidth, kKeptWidth - 1, row, KeptSymbols(e), middle | Qt::AlignLeft);
      }
      x += kCardsWidth + kKeptWidth;
      if (figures) {
        const coach::ChartBook::Figures& f = book.figures[at];
        text(wordsFont, x, kValueWidth, row, QString::number(f.value, 'f', 4), middle | Qt::AlignRight);
        x += kValueWidth;
        text(wordsFont, x, kDecidesWidth, row, QString::number(f.decidesPercent, 'f', 2) + QStringLiteral(" %"),
             middle | Qt::AlignRight);
      }
      y += row;
    }
    p.setPen(QPen(Qt::black, Px(0.2)));
    p.drawLine(QPointF(0, y), QPointF(Px(kRoomWidth), y));
    y += Px(2);

    // The notes draw from their own origin, so the painter moves down to `y` first and is restored
    // afterwards.
    if (!explained.words.empty()) {
      p.save();
      p.translate(0, y);
      notes.drawContents(&p);
      p.restore();
    }
    p.end();
  }
  return bytes;
}

QString SaveWhole(QSaveFile& file, const QByteArray& bytes) {
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  // Every write and the flush checked: on a full disk Qt can write part of the bytes, or let
  // them into its buffer and fail only as they go to the disk, and still commit.
  errno = 0;
  const qint64 written = file.write(bytes);
  // The flush is tried only when the write took every byte.
  const bool flushed = written == bytes.size() && file.flush();
  // errno is read at once, before the calls below can change it.
  const int systemError = errno;
  if (!flushed || file.error() != QFileDevice::NoError) {
    QString why = file.errorString();
    // When Qt has no useful message, the system's error text is used, or else a count such as
    // "4096 of 10000 bytes written". A failed write's -1 is shown as 0.
    if (why.isEmpty() || why == QStringLiteral("Unknown error")) {
      why = systemError ? QString::fromLocal8Bit(std::strerror(systemError))
                        : QStringLiteral("%1 of %2 bytes written").arg(std::max<qint64>(written, 0)).arg(bytes.size());
    }
    // This drops the temporary file, so commit is never reached and the target stays as it was.
    file.cancelWriting();
    return why;
  }
  // Commit puts the temporary file in the target's place, and can still fail here.
  if (!file.commit()) return file.errorString();
  // An empty string means the whole file was written.
  return {};
}

}  // namespace drawlet::ui
