// The bar chart of final hands.
#include "odds_chart.h"

#include <QPainter>
#include <algorithm>

#include "hand.h"

namespace drawlet::ui {

namespace {

// Pixel layout: a legend strip over one row per hand, a name column at the left and a number
// column at the right, with the bars taking the width between them.
constexpr int kRowHeight = 14, kLegendHeight = 16, kNameWidth = 130, kNumberWidth = 92;
const QColor kGotColour(0x1F, 0x6F, 0xC0);
const QColor kExpectedColour(0xA8, 0xA8, 0xA8);
// The grey bars: how often best play on this table ends in each hand, times the rounds played.
const QString kExpectedLegend = QStringLiteral("best-play odds \u00D7 rounds");

// One decimal place. paintEvent tests this same text before drawing a grey bar, so an expectation
// of 0.04, shown as 0.0, gets no bar, while 0.26, shown as 0.3, does.
QString ExpectedText(double expected) { return QString::number(expected, 'f', 1); }

// Code 0 has its own label; any other code indexes kHandNames and must lie within it. The length
// is passed, so the name needs no terminating null.
QString HandLabel(int code) {
  return code == 0 ? QStringLiteral("No hand")
                   : QString::fromLatin1(kHandNames[static_cast<std::size_t>(code)].data(),
                                         static_cast<qsizetype>(kHandNames[static_cast<std::size_t>(code)].size()));
}

}  // namespace

HandChart::HandChart(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("handChart"));
  setAccessibleName(QStringLiteral("Final hands this session against best play"));
  setToolTip(QStringLiteral("Blue: the final hands you got. Grey: how often best play on this table ends in each "
                            "hand, times the rounds played."));
  // Zero counts and no expectation, so the accessible description exists before the first figures
  // arrive.
  SetCounts({}, std::nullopt);
}

// Stores both series, rebuilds the spoken summary with one clause per row in chart order, and
// schedules a repaint that reads the stored copies.
void HandChart::SetCounts(const std::array<int, kHandCodes>& got,
                          const std::optional<std::array<double, kHandCodes>>& expected) {
  got_ = got;
  expected_ = expected;
  QStringList lines;
  for (int code : kChartOrder) {
    const auto c = static_cast<std::size_t>(code);
    lines << (expected_ ? QStringLiteral("%1: got %2, best play expects %3")
                              .arg(HandLabel(code))
                              .arg(got_[c])
                              .arg(ExpectedText((*expected_)[c]))
                        : QStringLiteral("%1: got %2").arg(HandLabel(code)).arg(got_[c]));
  }
  setAccessibleDescription(lines.join(QStringLiteral("; ")));
  update();
}

QSize HandChart::sizeHint() const {
  // The bars get 160 px by preference, so the width is 130 + 160 + 92 = 382; the height holds the
  // legend, every row and a 4 px margin.
  return {kNameWidth + 160 + kNumberWidth, kLegendHeight + kHandCodes * kRowHeight + 4};
}

// Narrower, down to 60 px of bar, but never shorter, so every row stays in sight.
QSize HandChart::minimumSizeHint() const { return {kNameWidth + 60 + kNumberWidth, sizeHint().height()}; }

void HandChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, false);
  const QColor ink = palette().color(QPalette::WindowText);
  QFont small = font();
  small.setPixelSize(11);
  p.setFont(small);

  // The legend, over the bars; on a narrow chart, from its left edge so that it shows whole.
  const int legend = width() >= sizeHint().width() ? kNameWidth : 0;
  p.fillRect(QRect(legend, 3, 10, 10), kGotColour);
  p.setPen(ink);
  p.drawText(QRect(legend + 14, 0, 60, kLegendHeight), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("you got"));
  p.fillRect(QRect(legend + 76, 3, 10, 10), kExpectedColour);
  p.drawText(QRect(legend + 90, 0, width() - legend - 90, kLegendHeight), Qt::AlignVCenter | Qt::AlignLeft,
             kExpectedLegend);

  // Both series share one scale so that the blue and grey bars compare. Starting at 1 keeps the
  // division below away from zero and stops values under 1 from filling the whole width.
  double most = 1;
  for (int code : kChartOrder) {
    const auto c = static_cast<std::size_t>(code);
    most = std::max(most, static_cast<double>(got_[c]));
    if (expected_) most = std::max(most, (*expected_)[c]);
  }
  // At 382 px wide the bars may run 382 − 130 − 92 − 4 = 156 px; a narrower chart still gets 20.
  const int barWidth = std::max(20, width() - kNameWidth - kNumberWidth - 4);
  for (int row = 0; row < kHandCodes; ++row) {
    const int code = kChartOrder[static_cast<std::size_t>(row)];
    const auto c = static_cast<std::size_t>(code);
    const int top = kLegendHeight + row * kRowHeight;
    p.setPen(ink);
    p.drawText(QRect(0, top, kNameWidth - 4, kRowHeight), Qt::AlignVCenter | Qt::AlignLeft, HandLabel(code));
    // A bar of at least one pixel wherever the number shown is not zero, and none where it is.
    auto length = [&](double v) { return v <= 0 ? 0 : std::max(1, static_cast<int>(v / most * barWidth + 0.5)); };
    // Blue goes in the row's upper half, grey in the lower. With most 12 and 156 px, a count of 3
    // gives 3/12 × 156 + 0.5 = 39.5, cut to 39 px.
    if (got_[c] > 0) p.fillRect(QRect(kNameWidth, top + 1, length(got_[c]), 6), kGotColour);
    if (expected_ && ExpectedText((*expected_)[c]).toDouble() > 0) {
      p.fillRect(QRect(kNameWidth, top + 7, length((*expected_)[c]), 6), kExpectedColour);
    }
    const QString numbers = expected_ ? QStringLiteral("%1 / %2").arg(got_[c]).arg(ExpectedText((*expected_)[c]))
                                      : QString::number(got_[c]);
    p.drawText(QRect(width() - kNumberWidth, top, kNumberWidth - 2, kRowHeight), Qt::AlignVCenter | Qt::AlignRight, numbers);
  }
}

}  // namespace drawlet::ui
