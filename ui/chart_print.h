// The strategy chart on paper: one page with the chart's lines and figures, an example hand per
// line drawn with the card pictures (the cards kept in full colour, the others faded), and the
// chart's words explained; as a PDF through Qt's own writer. And a file written whole or not
// at all.
#pragma once

#include <QByteArray>
#include <QPageSize>
#include <QString>

#include "chart_book.h"

class QSaveFile;

namespace drawlet::ui {

// Letter where the system's locale measures in inches (the United States), else A4. The page
// is drawn within both, so either prints it whole.
QPageSize DefaultPageSize();

// The chart of `lengthName` ("standard") on one page of `page`: the bytes of a PDF file.
QByteArray ChartPdf(const coach::ChartBook& book, const QString& lengthName, const QPageSize& page = DefaultPageSize());

// The chart's text in the words the panel and the page use: "K♥ Q♥ 10♥" for "KH QH 10H".
QString CardSymbols(const QString& text);

// Writes `bytes` through `file` (a QSaveFile: a temporary file beside the target, put in its
// place only once every byte is written and flushed). Returns an empty string, or what failed;
// on failure a file already at the target is left as it was.
QString SaveWhole(QSaveFile& file, const QByteArray& bytes);

}  // namespace drawlet::ui
