// How the Odds window is laid out on the screens players have: at 1280 x 1024 the ranked
// holds, the comparison of holds and the chart show whole beside the table; on every screen
// nothing needs a sideways scroll, long messages wrap inside the window, and a scroll bar that
// comes later never pushes the content sideways.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <vector>

#include "chart_panel.h"
#include "coach_section.h"
#include "mistakes_panel.h"
#include "odds_chart.h"
#include "odds_fit.h"
#include "odds_window.h"
#include "training_panel.h"
#include "why_panel.h"
#include "window_fixture.h"

namespace drawlet::test {
namespace {

using ui::OddsWindow;

constexpr int kBound = 120000;  // ms: the engine's tables and the chart on a busy machine

class OddsLayoutTest : public WindowTest {
 protected:
  // The table at its default place on a screen whose free area is `area` (the middle of it),
  // and the Odds window opened beside it there, with the engine's tables and the chart made.
  void OpenOn(const QRect& area) {
    Open();
    const QSize frame = form->frameGeometry().size();
    form->move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
    tableBefore = form->frameGeometry();
    odds = std::make_unique<OddsWindow>(*form);
    QObject::connect(form.get(), &TForm1::gameChanged, odds.get(), &OddsWindow::Refresh);
    odds->PlaceBesideTable(area);
    odds->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(odds.get()));
    QTRY_VERIFY_WITH_TIMEOUT(odds->TablesReady(), kBound);
    odds->Coach()->Chart()->Want();
    QTRY_VERIFY_WITH_TIMEOUT(odds->Coach()->Chart()->Ready(), kBound);
  }
  void Deal(std::initializer_list<std::string_view> hand) {
    cards.Then(Cards(hand));
    form->DRAWClick();
  }
  QScrollArea& Scroll() { return *odds->findChild<QScrollArea*>(QStringLiteral("oddsScroll")); }
  void ShowTab(int index) {
    odds->Coach()->Tabs()->setCurrentIndex(index);
    Settle();
  }
  // Layouts and scroll bars follow what changed.
  void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  // `widget` in sight in the window as it stands, without scrolling it.
  bool InSight(const QWidget* widget) {
    const QRect r(widget->mapTo(Scroll().viewport(), QPoint(0, 0)), widget->size());
    return Scroll().viewport()->rect().contains(r);
  }
  // Nothing of the window, and no list or table of its own, needs a sideways scroll, and
  // nothing shown reaches past the window's right edge.
  void ExpectNothingSideways(const char* what) {
    SCOPED_TRACE(what);
    QScrollArea& scroll = Scroll();
    QWidget* content = scroll.widget();
    EXPECT_FALSE(scroll.horizontalScrollBar()->isVisible());
    EXPECT_LE(content->width(), scroll.viewport()->width());
    EXPECT_LE(content->minimumSizeHint().width(), scroll.viewport()->width());
    for (const QWidget* child : content->findChildren<QWidget*>()) {
      if (!child->isVisible() || child->parentWidget() != content) continue;
      EXPECT_LE(child->geometry().right(), content->width()) << child->metaObject()->className() << " "
                                                             << child->objectName().toStdString();
    }
    for (const QAbstractScrollArea* list : {static_cast<QAbstractScrollArea*>(odds->HoldsView()),
                                            static_cast<QAbstractScrollArea*>(odds->Coach()->Why()->Table()),
                                            static_cast<QAbstractScrollArea*>(odds->Coach()->Chart()->List())}) {
      if (list->isVisible()) {
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << list->objectName().toStdString();
      }
    }
    const QTableWidget* why = odds->Coach()->Why()->Table();
    if (why->isVisible()) {
      EXPECT_LE(why->horizontalHeader()->length(), why->viewport()->width());
      EXPECT_LE(why->verticalHeader()->length(), why->viewport()->height());
    }
  }
  // A label shows all of its text: as tall as its text is at its width.
  static void ExpectWhole(const QLabel* label) {
    ASSERT_NE(label, nullptr);
    EXPECT_GE(label->height(), label->heightForWidth(label->width()))
        << label->objectName().toStdString() << ": " << label->text().toStdString();
  }

  std::unique_ptr<OddsWindow> odds;
  QRect tableBefore;
};

// The coach's tabs, in order.
enum Tab { kHands, kChart, kWhy, kMistakes, kDrill, kTabs };

TEST_F(OddsLayoutTest, At1280x1024TheHoldsTheComparisonAndTheChartShowWhole) {
  const QRect screen(0, 0, 1280, 1024);
  OpenOn(screen);
  OddsWindow& w = *odds;
  // Beside the table, which stays where it was, all of it on the screen.
  EXPECT_EQ(form->frameGeometry(), tableBefore);
  EXPECT_FALSE(w.frameGeometry().intersects(form->frameGeometry()));
  EXPECT_TRUE(screen.contains(w.frameGeometry()));
  Deal({"7D", "6S", "8S", "QH", "AD"});
  form->Pcard2MouseDown();  // a hold below the best: both columns of the comparison are filled
  Settle();

  // The ranked holds: ten rows and more, in sight.
  QListView* holds = w.HoldsView();
  EXPECT_GE(holds->viewport()->height(), 10 * holds->sizeHintForRow(0));
  EXPECT_TRUE(InSight(holds));

  // The comparison: every final hand's row and both holds' columns, no scrolling anywhere.
  ShowTab(kWhy);
  QTableWidget* why = w.Coach()->Why()->Table();
  EXPECT_EQ(why->rowCount(), 10);
  EXPECT_TRUE(InSight(why));
  EXPECT_EQ(why->verticalHeader()->length(), why->viewport()->height()) << "rows cut, or room left below them";
  EXPECT_LE(why->horizontalHeader()->length(), why->viewport()->width());
  EXPECT_FALSE(w.Coach()->Why()->Cell(9, 0).isEmpty());
  EXPECT_FALSE(w.Coach()->Why()->Cell(9, 2).isEmpty());
  for (int row = 0; row < why->rowCount(); ++row) {
    EXPECT_GE(why->rowHeight(row), why->fontMetrics().height()) << row;
    // A row name wrapped onto a second line has the height of two.
    const QString name = why->verticalHeaderItem(row)->text();
    const int lines = why->fontMetrics().horizontalAdvance(name) > why->verticalHeader()->width() - 14 ? 2 : 1;
    EXPECT_GE(why->rowHeight(row), lines * why->fontMetrics().height()) << name.toStdString();
  }
  ExpectNothingSideways("the comparison");

  // The chart: a dozen lines and more, each whole in sight.
  ShowTab(kChart);
  QListWidget* chart = w.Coach()->Chart()->List();
  chart->scrollToTop();
  Settle();
  EXPECT_TRUE(InSight(chart));
  int whole = 0;
  for (int row = 0; row < chart->count(); ++row) {
    whole += chart->viewport()->rect().contains(chart->visualItemRect(chart->item(row)));
  }
  EXPECT_GE(whole, 12);
  ExpectNothingSideways("the chart");

  // The hands got: every row of the bars in sight.
  ShowTab(kHands);
  EXPECT_TRUE(InSight(w.Chart()));
  EXPECT_GE(w.Chart()->height(), w.Chart()->sizeHint().height());
}

struct Screen {
  const char* name;
  QRect area;  // the screen's free area, in the program's own pixels
};

// Every tab on every screen, with the held-back line and a long save error in the window: all
// of it is reached by scrolling up and down only, and both messages show whole.
TEST_F(OddsLayoutTest, NoScreenNeedsASidewaysScrollBar) {
  const Screen screens[] = {
      {"1280 x 1024", QRect(0, 0, 1280, 1024)},
      {"1280 x 1024 under a top panel", QRect(0, 32, 1280, 992)},
      {"1024 x 768", QRect(0, 0, 1024, 768)},
      {"800 x 600", QRect(0, 0, 800, 600)},
      {"1920 x 1080 at scale 2", QRect(0, 0, 960, 540)},
      {"1280 x 1024 at scale 2", QRect(0, 0, 640, 512)},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile blocker(dir.filePath(QStringLiteral("file")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // A folder's name where a regular file is: the save fails, and its message names the path.
  const QString unsavable = dir.filePath(QStringLiteral("file/") + QString(90, QLatin1Char('m')) + QStringLiteral("istakes.csv"));
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    OpenOn(s.area);
    OddsWindow& w = *odds;
    EXPECT_TRUE(s.area.contains(w.frameGeometry()));
    EXPECT_EQ(form->frameGeometry().size(), tableBefore.size());
    ui::TrainingPanel& training = *w.Coach()->Training();
    training.SetOn(true);
    Deal({"TS", "JS", "QS", "KS", "TH"});
    form->DRAWClick();  // nothing held: held back
    ASSERT_EQ(State().RoundPhase, AwaitDraw);
    ASSERT_TRUE(training.Line().endsWith(QStringLiteral("Draw again to draw anyway."))) << training.Line().toStdString();
    EXPECT_FALSE(w.Coach()->MistakesView()->SaveTo(unsavable));
    Settle();
    ExpectWhole(training.LineLabel());
    EXPECT_TRUE(training.HintButton()->isVisible());
    for (int tab = 0; tab < kTabs; ++tab) {
      ShowTab(tab);
      ExpectNothingSideways(qPrintable(w.Coach()->Tabs()->tabText(tab)));
    }
    ShowTab(kMistakes);
    ExpectWhole(w.findChild<QLabel*>(QStringLiteral("mistakesLine")));
    // The buttons at the window's right edge are in reach by scrolling up and down alone.
    for (const char* name : {"hint", "reset", "trainingMargin"}) {
      const auto* button = w.findChild<QWidget*>(QLatin1String(name));
      ASSERT_NE(button, nullptr) << name;
      EXPECT_LE(button->mapTo(Scroll().widget(), QPoint(button->width(), 0)).x(), Scroll().viewport()->width()) << name;
    }
    training.SetOn(false);
    odds.reset();
    form.reset();
  }
}

// Once rounds are played, lines wrap onto more lines than when the window was placed and a
// vertical scroll bar may come: it takes its width from room kept for it, never from the
// content, which would then need a sideways scroll bar too.
TEST_F(OddsLayoutTest, AScrollBarThatComesLaterNeverPushesTheContentSideways) {
  OpenOn(QRect(0, 0, 1280, 1024));
  OddsWindow& w = *odds;
  form->Mcount->setChecked(true);
  for (int round = 0; round < 2; ++round) {
    Deal({"7D", "6S", "8S", "QH", "AD"});
    form->pcard4MouseDown();  // the queen alone: a costly hold, long verdicts
    form->DRAWClick();
    form->DRAWClick();
  }
  ShowTab(kChart);
  ExpectNothingSideways("two rounds played");
  // The window as short as a player may make it: the content scrolls up and down only.
  w.resize(w.width(), w.height() / 2);
  Settle();
  EXPECT_TRUE(Scroll().verticalScrollBar()->isVisible());
  ExpectNothingSideways("made shorter");
}

// The table's line grows from the progress to the return's two sentences as the engine
// finishes, after the window has been laid out: it takes the lines it needs.
TEST_F(OddsLayoutTest, TheTableLineShowsWholeOnceTheReturnIsIn) {
  // As a player does it: the window opened, a hand dealt and two cards held at once, the
  // return arriving after them.
  Open();
  odds = std::make_unique<OddsWindow>(*form);
  QObject::connect(form.get(), &TForm1::gameChanged, odds.get(), &OddsWindow::Refresh);
  odds->PlaceBesideTable(QRect(0, 0, 1024, 768));
  odds->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(odds.get()));
  Deal({"5S", "JH", "AH", "JD", "2S"});
  form->HoldCards(0b00011);
  QTRY_VERIFY_WITH_TIMEOUT(odds->Text("tableLine").startsWith(QStringLiteral("Best play returns")), kBound);
  Settle();
  const auto* line = odds->findChild<QLabel*>(QStringLiteral("tableLine"));
  ExpectWhole(line);
  EXPECT_GT(line->heightForWidth(line->width()), line->fontMetrics().lineSpacing()) << "the line fits on one line: no test";
}

TEST_F(OddsLayoutTest, TheTrainingMarginHasAVisibleLabelBesideIt) {
  OpenOn(QRect(0, 0, 1280, 1024));
  OddsWindow& w = *odds;
  const QDoubleSpinBox* margin = w.Coach()->Training()->MarginBox();
  const QLabel* label = nullptr;
  for (const QLabel* l : w.findChildren<QLabel*>()) {
    if (l->buddy() == margin) label = l;
  }
  ASSERT_NE(label, nullptr) << "no label names the margin box";
  EXPECT_TRUE(label->isVisible());
  EXPECT_FALSE(label->text().isEmpty());
  // On the box's row, just before it.
  const QRect box(margin->mapTo(&w, QPoint(0, 0)), margin->size());
  const QRect text(label->mapTo(&w, QPoint(0, 0)), label->size());
  EXPECT_TRUE(box.top() <= text.center().y() && text.center().y() <= box.bottom());
  EXPECT_LE(text.right(), box.left());
  EXPECT_GE(text.right(), box.left() - 20);
}

// A wrapped label keeps its measures between changes: after each change it must answer as a
// plain QLabel set up the same way answers, whatever it answered before (a text that comes
// back included).
TEST(WrapLabelMeasures, AnswerAsAPlainLabelAfterEachChange) {
  ui::WrapLabel kept;
  QLabel plain;
  plain.setWordWrap(true);
  const QString shortText = QStringLiteral("Rounds");
  const QString longText = QStringLiteral("Expected credits given away by holds that were not the best, in every round");
  struct Step {
    const char* what;
    std::function<void(QLabel&)> change;
  };
  const std::vector<Step> steps = {
      {"a short text", [&](QLabel& l) { l.setText(shortText); }},
      {"a long text", [&](QLabel& l) { l.setText(longText); }},
      {"the short text again", [&](QLabel& l) { l.setText(shortText); }},
      {"the long text again", [&](QLabel& l) { l.setText(longText); }},
      {"a larger font", [](QLabel& l) {
         QFont f = l.font();
         f.setPixelSize(21);
         l.setFont(f);
       }},
      {"a margin", [](QLabel& l) { l.setMargin(7); }},
      {"an indent", [](QLabel& l) { l.setIndent(30); }},
      {"contents margins", [](QLabel& l) { l.setContentsMargins(5, 3, 11, 2); }},
      {"a maximum width", [](QLabel& l) { l.setMaximumWidth(120); }},
      {"centred", [](QLabel& l) { l.setAlignment(Qt::AlignCenter); }},
      {"unwrapped", [](QLabel& l) { l.setWordWrap(false); }},
      {"wrapped again", [](QLabel& l) { l.setWordWrap(true); }},
      {"rich text", [](QLabel& l) {
         l.setTextFormat(Qt::RichText);
         l.setText(QStringLiteral("<b>Expected</b> credits given away by holds that were not the best"));
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(kept);
    step.change(plain);
    EXPECT_EQ(kept.sizeHint(), plain.sizeHint());
    EXPECT_EQ(kept.minimumSizeHint(), plain.minimumSizeHint());
    for (int width : {40, 90, 150, 260, 600, 90}) EXPECT_EQ(kept.heightForWidth(width), plain.heightForWidth(width)) << width;
  }
  // More widths than it keeps, in an order that leaves a width of the old text where the new
  // text's widths go next.
  kept.setText(shortText);
  plain.setText(shortText);
  for (int width : {40, 150, 260, 600, 90}) EXPECT_EQ(kept.heightForWidth(width), plain.heightForWidth(width)) << width;
  kept.setText(longText);
  plain.setText(longText);
  for (int width : {40, 90, 150, 260, 600}) EXPECT_EQ(kept.heightForWidth(width), plain.heightForWidth(width)) << "new text, " << width;
}

}  // namespace
}  // namespace drawlet::test
