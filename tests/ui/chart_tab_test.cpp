// The Chart tab explained and printed: each line's example hand is a deal that line decides;
// the chart's words explained with a hand each; the chart saved as a one-page PDF with its
// text (read back with poppler's pdfinfo and pdftotext), a failed save said and the old file
// kept; and the deciding line in sight after the draw with training on.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include "chart_print.h"
#include "coach_section.h"
#include "odds_holds.h"
#include "odds_window.h"
#include "training_panel.h"
#include "window_fixture.h"

namespace drawlet::test {
namespace {

using ui::OddsWindow;

constexpr int kBound = 120000;  // ms: the engine's tables and the charts on a busy machine

class ChartTabTest : public WindowTest {
 protected:
  ui::ChartPanel& OpenChart() {
    Open();
    form->mhelpoddsClick();
    OddsWindow* w = form->oddsWindow();
    EXPECT_NE(w, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    WaitFor(*w);
    return *w->Coach()->Chart();
  }
  static void WaitFor(OddsWindow& w) {
    QTRY_VERIFY_WITH_TIMEOUT(w.TablesReady(), kBound);
    w.Coach()->Tabs()->setCurrentWidget(w.Coach()->Chart());
    QTRY_VERIFY_WITH_TIMEOUT(w.Coach()->Chart()->Ready(), kBound);
  }
  static void SetLength(ui::ChartPanel& chart, ui::ChartLength length) {
    chart.SetLength(length);
    QTRY_VERIFY_WITH_TIMEOUT(chart.Ready(), kBound);
  }
};

// Text as poppler reads it out of a PDF, or what its tool said.
QString Poppler(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return QStringLiteral("FAILED: ") + QString::fromUtf8(p.readAllStandardError());
  return QString::fromUtf8(p.readAllStandardOutput());
}
QString OneSpaced(QString s) { return s.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")); }

TEST_F(ChartTabTest, EachLineShowsAHandItDecidesAndTheWordsAreExplained) {
  ui::ChartPanel& chart = OpenChart();
  for (const ui::ChartLength length : {ui::ChartLength::Short, ui::ChartLength::Standard, ui::ChartLength::Full}) {
    SetLength(chart, length);
    const coach::ChartBook& book = *chart.Book();
    const coach::ChartExplained& explained = coach::Explained(book);
    ASSERT_EQ(explained.examples.size(), book.lines.size());
    QListWidget* list = chart.List();
    ASSERT_EQ(list->count(), static_cast<int>(book.lines.size()));
    for (int row = 0; row < list->count(); ++row) {
      ASSERT_TRUE(explained.examples[static_cast<std::size_t>(row)].has_value()) << row;
      const coach::ChartExample& e = *explained.examples[static_cast<std::size_t>(row)];
      // The line decides its example, and the cards shown kept are its hold.
      EXPECT_EQ(book.reader.deciding(e.hand)->number, row + 1);
      EXPECT_EQ(book.reader.lineOf(e.hand, e.kept)->number, row + 1);
      const QString sentence = ui::ShortHoldText(e.hand, 0x1F) + QStringLiteral(", keep ") +
                               (e.kept == 0x1F ? QStringLiteral("all five") : ui::ShortHoldText(e.hand, e.kept));
      EXPECT_TRUE(list->item(row)->toolTip().endsWith(QStringLiteral("\nExample: ") + sentence)) << list->item(row)->toolTip().toStdString();
      EXPECT_EQ(list->item(row)->data(Qt::AccessibleTextRole).toString(), list->item(row)->text() + QStringLiteral(". Example: ") + sentence);
      // Room for the example beside or under the words: the row is never cut short.
      list->scrollToItem(list->item(row));
      EXPECT_LE(list->visualItemRect(list->item(row)).right(), list->viewport()->width()) << row;
    }
    EXPECT_FALSE(list->grab().isNull());  // drawn through the lines' own delegate
  }

  // The words, hidden until asked for, each with an example hand.
  SetLength(chart, ui::ChartLength::Standard);
  chart.window()->resize(720, 1000);
  QCoreApplication::processEvents();
  chart.List()->scrollToTop();
  QDir().mkpath(QStringLiteral(DRAWLET_SCREENSHOT_DIR));
  EXPECT_TRUE(chart.window()->grab().save(QStringLiteral(DRAWLET_SCREENSHOT_DIR "/chart-tab-examples.png"), "PNG"));
  EXPECT_FALSE(chart.Words()->isVisible());
  Click(chart.WordsButton());
  EXPECT_TRUE(chart.Words()->isVisible());
  EXPECT_FALSE(chart.List()->isVisible());
  QCoreApplication::processEvents();
  EXPECT_TRUE(chart.window()->grab().save(QStringLiteral(DRAWLET_SCREENSHOT_DIR "/chart-tab-words.png"), "PNG"));
  const QString words = OneSpaced(chart.Words()->toPlainText());
  for (const char* word : {"straights possible:", "points:", "Any two, three or four suited cards:",
                           "royal flush draws included:", "penalty cards:"}) {
    EXPECT_TRUE(words.contains(QString::fromUtf8(word))) << word << "\n" << words.toStdString();
  }
  EXPECT_EQ(words.count(QStringLiteral("Example: ")), static_cast<int>(coach::Explained(*chart.Book()).words.size()));
  // Penalty cards as the chart's ties count them: a card of another suit counts for a straight
  // flush draw when its rank fills one of the draw's straights.
  EXPECT_TRUE(words.contains(QStringLiteral("whatever its suit"))) << words.toStdString();
  EXPECT_TRUE(words.contains(QStringLiteral("4\u2665 (in A to 5 and 2 to 6)"))) << words.toStdString();
  // The words stay shown while another tab is; a chart of another length arriving meanwhile
  // is the one they explain when the tab comes back.
  auto* section = static_cast<OddsWindow*>(chart.window())->Coach();
  section->Tabs()->setCurrentIndex(0);
  ASSERT_NE(section->Tabs()->currentWidget(), &chart);
  SetLength(chart, ui::ChartLength::Short);
  section->Tabs()->setCurrentWidget(&chart);
  QCoreApplication::processEvents();
  ASSERT_TRUE(chart.Words()->isVisible());
  const QString shortWords = OneSpaced(chart.Words()->toPlainText());
  EXPECT_NE(shortWords, words);
  EXPECT_EQ(shortWords.count(QStringLiteral("Example: ")), static_cast<int>(coach::Explained(*chart.Book()).words.size()));
  Click(chart.WordsButton());
  EXPECT_FALSE(chart.Words()->isVisible());
  EXPECT_TRUE(chart.List()->isVisible());
}

TEST_F(ChartTabTest, SavesTheChartAsOnePdfPageWithItsText) {
  ui::ChartPanel& chart = OpenChart();
  QTemporaryDir dir;
  for (const ui::ChartLength length : {ui::ChartLength::Short, ui::ChartLength::Standard, ui::ChartLength::Full}) {
    SetLength(chart, length);
    const coach::ChartBook& book = *chart.Book();
    const QString path = dir.filePath(QStringLiteral("chart %1.pdf").arg(static_cast<int>(length)));
    ASSERT_TRUE(chart.SaveTo(path)) << chart.SaveLine().toStdString();
    EXPECT_TRUE(chart.SaveLine().startsWith(QStringLiteral("Saved to "))) << chart.SaveLine().toStdString();
    const QString info = Poppler(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("^Pages:\\s+1$"), QRegularExpression::MultilineOption)))
        << info.toStdString();
    const QString text = OneSpaced(Poppler(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}));
    EXPECT_TRUE(text.contains(QStringLiteral("%1 lines").arg(book.lines.size()))) << text.toStdString();
    EXPECT_TRUE(text.contains(OneSpaced(QString::fromStdString(book.summary)))) << text.toStdString();
    for (std::size_t i = 0; i < book.lines.size(); ++i) {
      EXPECT_TRUE(text.contains(OneSpaced(QString::fromStdString(book.lines[i].words)))) << book.lines[i].words;
      EXPECT_TRUE(text.contains(QString::number(book.figures[i].value, 'f', 4))) << i;
      const coach::ChartExample& e = *coach::Explained(book).examples[i];
      const QString kept = e.kept == 0x1F ? QStringLiteral("keep all five") : QStringLiteral("keep ") + ui::ShortHoldText(e.hand, e.kept);
      EXPECT_TRUE(text.contains(kept)) << kept.toStdString() << "\n" << text.toStdString();
    }
    for (const coach::ChartWord& w : coach::Explained(book).words) EXPECT_TRUE(text.contains(QString::fromStdString(w.word) + QStringLiteral(":"))) << w.word;
  }
  // On Letter paper too, still one page.
  QFile letter(dir.filePath(QStringLiteral("letter.pdf")));
  ASSERT_TRUE(letter.open(QIODevice::WriteOnly));
  letter.write(ui::ChartPdf(*chart.Book(), QStringLiteral("full"), QPageSize(QPageSize::Letter)));
  letter.close();
  const QString info = Poppler(QStringLiteral("pdfinfo"), {letter.fileName()});
  EXPECT_TRUE(info.contains(QStringLiteral("(letter)"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("^Pages:\\s+1$"), QRegularExpression::MultilineOption))) << info.toStdString();
}

// A save file whose disk fills after `room` bytes, as a full device does.
class FullDisk : public QSaveFile {
 public:
  FullDisk(const QString& path, qint64 room) : QSaveFile(path), room_(room) {}

 protected:
  qint64 writeData(const char* data, qint64 len) override {
    if (len > room_) {
      setErrorString(QStringLiteral("No space left on device"));
      return -1;
    }
    room_ -= len;
    return QSaveFile::writeData(data, len);
  }

 private:
  qint64 room_;
};

TEST_F(ChartTabTest, AFailedSaveSaysWhatFailedAndKeepsTheFileThere) {
  ui::ChartPanel& chart = OpenChart();
  QTemporaryDir dir;
  // A regular file where the folder must be.
  QFile blocker(dir.filePath(QStringLiteral("file")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QString inFile = dir.filePath(QStringLiteral("file/chart.pdf"));
  EXPECT_FALSE(chart.SaveTo(inFile));
  EXPECT_TRUE(chart.SaveLine().startsWith(QStringLiteral("Could not save "))) << chart.SaveLine().toStdString();
  EXPECT_TRUE(chart.SaveLine().remove(QChar(0x200B)).contains(inFile + QStringLiteral(": "))) << chart.SaveLine().toStdString();

  // A full disk, at the first write and part way: the file there before stays as it was, and
  // nothing is left beside it.
  const QString path = dir.filePath(QStringLiteral("chart.pdf"));
  const QByteArray old("the chart saved before");
  const QByteArray pdf = ui::ChartPdf(*chart.Book(), QStringLiteral("standard"));
  for (const qint64 room : {qint64{0}, pdf.size() / 2}) {
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::WriteOnly));
    before.write(old);
    before.close();
    FullDisk full(path, room);
    EXPECT_EQ(ui::SaveWhole(full, pdf), QStringLiteral("No space left on device")) << room;
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), old) << room;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << QDir(dir.path()).entryList(QDir::Files).join(' ').toStdString();
  }
  // With room, the new chart replaces it.
  FullDisk roomy(path, pdf.size());
  EXPECT_EQ(ui::SaveWhole(roomy, pdf), QString());
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), pdf);

  // A long error wraps inside the window rather than widen it.
  QWidget* window = chart.window();
  const int width = window->width();
  EXPECT_FALSE(chart.SaveTo(dir.filePath(QStringLiteral("file/") + QString(300, QLatin1Char('x')) + QStringLiteral(".pdf"))));
  QCoreApplication::processEvents();
  EXPECT_EQ(window->width(), width);
}

TEST_F(ChartTabTest, TheDecidingLineComesIntoSightAfterTheDrawWithTraining) {
  ui::ChartPanel& chart = OpenChart();
  OddsWindow& w = *form->oddsWindow();
  QListWidget* list = chart.List();
  // A short list, and a hand decided by the chart's last line.
  list->setFixedHeight(4 * list->fontMetrics().lineSpacing());
  const coach::ChartExample last = *coach::Explained(*chart.Book()).examples.back();
  w.Coach()->Training()->SetOn(true);
  cards.Then(std::vector<CardCode>(last.hand.begin(), last.hand.end()));
  form->DRAWClick();
  ASSERT_EQ(State().RoundPhase, AwaitDraw);
  EXPECT_EQ(chart.HighlightedRow(), -1);  // training: the hand's lines hide until the draw
  list->scrollToTop();
  form->DRAWClick();  // held back once where holding nothing gives something away, then drawn
  if (State().RoundPhase == AwaitDraw) form->DRAWClick();
  ASSERT_EQ(State().RoundPhase, AwaitCollect);
  ASSERT_EQ(chart.HighlightedRow(), list->count() - 1);
  EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(chart.HighlightedRow()))))
      << "the deciding line is out of sight";
}

}  // namespace
}  // namespace drawlet::test
