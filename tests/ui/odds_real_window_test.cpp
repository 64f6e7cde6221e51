// The real program with its Odds window on an X server of its own (Xvfb): Ctrl+O opens the
// window titled "Odds" beside the table, clear of its client area; a deal, two holds and the
// draw show in it. Screenshots of both windows are kept for a person to look at.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

namespace {

constexpr int kClientWidth = 430, kClientHeight = 340;

// Where the Odds window's parts are, in its own pixels with this machine's fonts: training's
// box in the row under the hand's heading, and the middles of the coach's tabs along their row.
constexpr QPoint kTrainingBox(14, 35);
constexpr int kTabCentres[] = {37, 96, 151, 215, 277};
const char* const kTabNames[] = {"hands", "chart", "why", "mistakes", "drill"};

// The display, the program on it, and the few X tools the test drives them with.
class Desktop {
 public:
  bool Start(QString* why, const QString& screen = QStringLiteral("1600x900x24")) {
    QDir(home_.path()).mkpath(QStringLiteral("config"));
    QDir(home_.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(home_.path() + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Wide enough for the two windows side by side, as on a laptop's screen.
    server_.start(QStringLiteral("Xvfb"), QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                      QStringLiteral("-screen"), QStringLiteral("0"),
                                                      screen, QStringLiteral("-nolisten"),
                                                      QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!server_.waitForStarted(10000)) return *why = QStringLiteral("Xvfb did not start"), false;
    QByteArray number;
    for (QDeadlineTimer until(15000); !number.contains('\n') && !until.hasExpired();) {
      server_.waitForReadyRead(200);
      number += server_.readAllStandardOutput();
    }
    if (!number.contains('\n')) return *why = QStringLiteral("Xvfb gave no display number"), false;
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(number.trimmed()));
    env_.insert(QStringLiteral("HOME"), home_.path());
    env_.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.path() + QStringLiteral("/config"));
    env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.path() + QStringLiteral("/runtime"));
    env_.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env_.insert(QStringLiteral("CANBERRA_DRIVER"), QStringLiteral("null"));
    env_.remove(QStringLiteral("WAYLAND_DISPLAY"));
    program_.setProcessEnvironment(env_);
    program_.setProcessChannelMode(QProcess::ForwardedChannels);
    program_.start(QStringLiteral(DRAWLET_PROGRAM), QStringList());
    if (!program_.waitForStarted(10000)) return *why = QStringLiteral("the program did not start"), false;
    return true;
  }

  ~Desktop() {
    for (QProcess* p : {&program_, &server_}) {
      if (p->state() == QProcess::NotRunning) continue;
      p->kill();
      p->waitForFinished(5000);
    }
  }

  // A short X tool run to its end: its output, and whether it ended well.
  QString Run(const QString& tool, const QStringList& args, bool* ok = nullptr) {
    QProcess p;
    p.setProcessEnvironment(env_);
    p.start(tool, args);
    const bool ended = p.waitForFinished(15000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ended) p.kill();
    if (ok) *ok = ended;
    return ended ? QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed() : QString();
  }
  bool Ok(const QString& tool, const QStringList& args) {
    bool ok = false;
    Run(tool, args, &ok);
    return ok;
  }
  QString Window(const QString& title) {
    return Run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                           QStringLiteral("--name"), title})
        .section(QLatin1Char('\n'), 0, 0);
  }
  QRect Geometry(const QString& window) {
    QRect r;
    const QString shell = Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    for (const QString& line : shell.split(QLatin1Char('\n'))) {
      const QString key = line.section(QLatin1Char('='), 0, 0);
      const int value = line.section(QLatin1Char('='), 1).toInt();
      if (key == QLatin1String("X")) r.moveLeft(value);
      if (key == QLatin1String("Y")) r.moveTop(value);
      if (key == QLatin1String("WIDTH")) r.setWidth(value);
      if (key == QLatin1String("HEIGHT")) r.setHeight(value);
    }
    return r;
  }
  bool Click(QPoint at) {
    return Ok(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                                          QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
  }
  bool Key(const QString& keys) { return Ok(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}); }
  // A click that gives `window` the keyboard: the program has taken the click, and made
  // itself the focus, before a key follows, however slowly it runs (a busy sanitizer build).
  bool ClickToFocus(const QString& window, QPoint at) {
    if (!Click(at)) return false;
    for (QDeadlineTimer until(15000); !until.hasExpired(); QThread::msleep(20)) {
      if (Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}) == window) return true;
    }
    return false;
  }
  // The wheel turned down over `at` until the window under it has scrolled to its end.
  bool ScrollDown(QPoint at) {
    return Ok(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                                          QString::number(at.y()), QStringLiteral("click"), QStringLiteral("--repeat"),
                                          QStringLiteral("40"), QStringLiteral("5")});
  }
  // Whether the program ended by itself within `ms`, and its exit status.
  bool Ended(int ms, int* status) {
    if (!program_.waitForFinished(ms)) return false;
    *status = program_.exitStatus() == QProcess::NormalExit ? program_.exitCode() : -1;
    return true;
  }
  QImage Screen() {
    const QString file = home_.path() + QStringLiteral("/screen.png");
    QFile::remove(file);
    Run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-depth"),
                                   QStringLiteral("8"), file});
    return QImage(file).convertToFormat(QImage::Format_RGB32);
  }

 private:
  QTemporaryDir home_;
  QProcess server_, program_;
  QProcessEnvironment env_;
};

// Polls until `done` holds, within a bound.
bool Within(int ms, const std::function<bool()>& done) {
  for (QDeadlineTimer until(ms); !until.hasExpired(); QThread::msleep(100)) {
    if (done()) return true;
  }
  return done();
}

// The row of the coach's tabs in the Odds window `w` on `screen`, the first tab shown (its page
// draws no lines): just above the top edge of the tabs' frame, the second dark line from the
// bottom that runs across the window in one colour, right of the first tab. -1 when none.
int TabsRow(const QImage& screen, const QRect& w) {
  const QRgb background = screen.pixel(w.left() + 2, w.bottom() - 2);
  int seen = 0;
  for (int y = w.bottom(); y > w.top(); --y) {
    const QRgb ink = screen.pixel(w.left() + 80, y);
    bool line = qGray(ink) + 40 < qGray(background);  // a frame's edge, not a pane's fill
    for (int x = w.left() + 80; line && x < w.right() - 30; ++x) line = screen.pixel(x, y) == ink;
    if (!line) continue;
    if (++seen == 2) return y - 12;
    y -= 2;  // past this line's own thickness
  }
  return -1;
}

// The whole screen once it has settled: the same picture twice in a row.
QImage Settled(Desktop& desk) {
  QImage last;
  Within(60000, [&] {
    const QImage now = desk.Screen();
    const bool same = now == last;
    last = now;
    return same;
  });
  return last;
}

// Ctrl+O from the table: the Odds window open beside it, and both frames as they stand once
// the table's move, if any, has reached the server (before or after the Odds window shows).
// The caller checks HasFatalFailure().
void OpenBeside(Desktop& desk, const QRect& screen, QRect* frame, QRect* beside) {
  const QString table = desk.Window(QStringLiteral("^Mildanor \\(Drawlet\\)$"));
  ASSERT_FALSE(table.isEmpty()) << "no table window";
  const QRect start = desk.Geometry(table);
  ASSERT_TRUE(desk.ClickToFocus(table, QPoint(start.left(), start.bottom() + 1 - kClientHeight) + QPoint(100, 100)));
  ASSERT_TRUE(desk.Key(QStringLiteral("ctrl+o")));
  const QString odds = desk.Window(QStringLiteral("^Odds$"));
  ASSERT_FALSE(odds.isEmpty());
  ASSERT_TRUE(Within(10000, [&] {
    *frame = desk.Geometry(table);
    *beside = desk.Geometry(odds);
    return !beside->intersects(*frame);
  })) << "the Odds window covers the table";
  EXPECT_TRUE(screen.contains(*frame));
  EXPECT_TRUE(screen.contains(*beside));
  EXPECT_EQ(frame->size(), start.size());
}

// Deal, then hold the first two cards, with the table's client area at `client`.
void DealAndHoldTwo(Desktop& desk, QPoint client) {
  ASSERT_TRUE(desk.Click(client + QPoint(216 + 102, 144 + 26)));
  ASSERT_TRUE(desk.Click(client + QPoint(12 + 35, 220 + 48)));
  ASSERT_TRUE(desk.Click(client + QPoint(96 + 35, 220 + 48)));
}

TEST(OddsRealWindow, CtrlOOpensItBesideTheTableAndItFollowsTheHand) {
  Desktop desk;
  QString why;
  ASSERT_TRUE(desk.Start(&why)) << why.toStdString();
  const QString table = desk.Window(QStringLiteral("^Mildanor \\(Drawlet\\)$"));
  ASSERT_FALSE(table.isEmpty()) << "no table window";
  const QRect frame = desk.Geometry(table);
  ASSERT_EQ(frame.width(), kClientWidth);
  const QPoint client(frame.left(), frame.bottom() + 1 - kClientHeight);

  // Ctrl+O with the pointer over the table (no window manager: the keys go where it points).
  ASSERT_TRUE(desk.ClickToFocus(table, client + QPoint(100, 100)));
  ASSERT_TRUE(desk.Key(QStringLiteral("ctrl+o")));
  const QString odds = desk.Window(QStringLiteral("^Odds$"));
  ASSERT_FALSE(odds.isEmpty()) << "Ctrl+O opened no window titled Odds";
  const QRect beside = desk.Geometry(odds);
  EXPECT_FALSE(beside.intersects(QRect(client, QSize(kClientWidth, kClientHeight))));
  EXPECT_GE(beside.left(), frame.right()) << "not to the right of the table";
  // Level with the table, or moved up just enough to stay on the 900 px screen.
  EXPECT_TRUE(beside.top() == frame.top() || (beside.top() < frame.top() && beside.bottom() == 899))
      << beside.top() << " " << beside.bottom();
  EXPECT_EQ(desk.Geometry(table), frame) << "the table window moved or changed size";

  // Deal, then hold the first two cards.
  const QImage before = desk.Screen().copy(beside);
  ASSERT_TRUE(desk.Click(client + QPoint(216 + 102, 144 + 26)));
  ASSERT_TRUE(Within(10000, [&] { return desk.Screen().copy(beside) != before; })) << "the Odds window did not follow the deal";
  ASSERT_TRUE(desk.Click(client + QPoint(12 + 35, 220 + 48)));
  ASSERT_TRUE(desk.Click(client + QPoint(96 + 35, 220 + 48)));
  // Kept once it has settled: the same picture twice in a row, the table's figures in.
  auto settled = [&] { return Settled(desk).copy(frame.united(beside)); };
  QDir().mkpath(QStringLiteral(DRAWLET_SCREENSHOT_DIR));
  const QImage held = settled();
  ASSERT_TRUE(held.save(QStringLiteral(DRAWLET_SCREENSHOT_DIR "/odds-real-1-held.png"), "PNG"));

  // The draw: the window turns to the verdict and counts the round.
  ASSERT_TRUE(desk.Click(client + QPoint(216 + 102, 144 + 26)));
  ASSERT_TRUE(Within(10000, [&] { return desk.Screen().copy(frame.united(beside)) != held; }));
  ASSERT_TRUE(settled().save(QStringLiteral(DRAWLET_SCREENSHOT_DIR "/odds-real-2-drawn.png"), "PNG"));
}

// On a 1024 x 768 screen the two windows do not fit where the table first stands: the table
// moves aside and both show whole, neither over the other.
TEST(OddsRealWindow, On1024x768TheTableMovesAsideAndBothShowWhole) {
  Desktop desk;
  QString why;
  ASSERT_TRUE(desk.Start(&why, QStringLiteral("1024x768x24"))) << why.toStdString();
  QRect frame, beside;
  OpenBeside(desk, QRect(0, 0, 1024, 768), &frame, &beside);
  ASSERT_FALSE(HasFatalFailure());
  const QPoint client(frame.left(), frame.bottom() + 1 - kClientHeight);
  // Deal and hold the first two cards, then keep the whole screen.
  DealAndHoldTwo(desk, client);
  ASSERT_FALSE(HasFatalFailure());
  const QImage last = Settled(desk);
  QDir().mkpath(QStringLiteral(DRAWLET_SCREENSHOT_DIR));
  ASSERT_TRUE(last.save(QStringLiteral(DRAWLET_SCREENSHOT_DIR "/odds-real-1024x768.png"), "PNG"));
}

// Exit does not wait for the Odds window's engine work, which has only begun when Ctrl+Q
// follows Ctrl+O; in the sanitizer tree the exit status also carries the leak check's verdict.
TEST(OddsRealWindow, CtrlQRightAfterCtrlOEndsTheProgramAtOnceWithStatusZero) {
  Desktop desk;
  QString why;
  ASSERT_TRUE(desk.Start(&why)) << why.toStdString();
  const QString table = desk.Window(QStringLiteral("^Mildanor \\(Drawlet\\)$"));
  ASSERT_FALSE(table.isEmpty()) << "no table window";
  const QRect frame = desk.Geometry(table);
  ASSERT_TRUE(desk.ClickToFocus(table, QPoint(frame.left(), frame.bottom() + 1 - kClientHeight) + QPoint(100, 100)));
  ASSERT_TRUE(desk.Key(QStringLiteral("ctrl+o")));
  ASSERT_FALSE(desk.Window(QStringLiteral("^Odds$")).isEmpty());
  ASSERT_TRUE(desk.Key(QStringLiteral("ctrl+q")));
  int status = -1;
  ASSERT_TRUE(desk.Ended(5000, &status)) << "still running 5 s after Ctrl+Q";
  EXPECT_EQ(status, 0);
}

// Training mode on a 1024 x 768 screen with both windows: the ranked holds stay hidden until
// the draw, a Draw that gives credits away is held back once, and the coach's tabs show.
TEST(OddsRealWindow, TrainingOnASmallScreenWithBothWindows) {
  Desktop desk;
  QString why;
  ASSERT_TRUE(desk.Start(&why, QStringLiteral("1024x768x24"))) << why.toStdString();
  const QString table = desk.Window(QStringLiteral("^Mildanor \\(Drawlet\\)$"));
  ASSERT_FALSE(table.isEmpty()) << "no table window";
  // The table to the screen's left edge first, as a player makes room for the Odds window.
  ASSERT_TRUE(desk.Ok(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QStringLiteral("--sync"), table,
                                                  QStringLiteral("0"), QStringLiteral("40")}));
  const QRect frame = desk.Geometry(table);
  const QPoint client(frame.left(), frame.bottom() + 1 - kClientHeight);
  const QRect tableClient(client, QSize(kClientWidth, kClientHeight));
  const QRect cards(client + QPoint(0, 210), QSize(kClientWidth, 110));
  // xdotool's mousemove --sync waits for a move: each press a pixel off the last.
  int nudge = 0;
  auto draw = [&] { return desk.Click(client + QPoint(216 + 102 + (nudge ^= 1), 144 + 26)); };
  ASSERT_TRUE(desk.ClickToFocus(table, client + QPoint(100, 100)));
  ASSERT_TRUE(desk.Key(QStringLiteral("ctrl+o")));
  const QString odds = desk.Window(QStringLiteral("^Odds$"));
  ASSERT_FALSE(odds.isEmpty());
  QRect w = desk.Geometry(odds);
  EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(w)) << "off the screen: " << w.x() << "," << w.y() << " " << w.width() << "x" << w.height();
  EXPECT_FALSE(w.intersects(tableClient)) << w.x() << "," << w.y() << " " << w.width() << "x" << w.height() << " table " << frame.x() << "," << frame.y();
  auto settled = [&] { return Settled(desk); };
  // The holds list's middle, as a share of the window: one colour when it lists nothing.
  auto plainList = [&](const QImage& screen) {
    const QImage list = screen.copy(QRect(w.topLeft() + QPoint(40, 120), QSize(w.width() - 100, 150)));
    for (int y = 0; y < list.height(); ++y) {
      for (int x = 0; x < list.width(); ++x) {
        if (list.pixel(x, y) != list.pixel(0, 0)) return false;
      }
    }
    return true;
  };
  ASSERT_TRUE(draw());  // deal, training off: the holds listed
  EXPECT_FALSE(plainList(settled()));
  ASSERT_TRUE(draw());
  ASSERT_TRUE(draw());  // collect
  settled();

  // Training mode on (its box beside the hand's heading), then deal.
  ASSERT_TRUE(desk.Click(w.topLeft() + kTrainingBox));
  settled();
  w = desk.Geometry(odds);
  ASSERT_TRUE(draw());
  const QImage dealt = settled();
  EXPECT_TRUE(plainList(dealt)) << "the ranked holds show before the draw";
  QDir().mkpath(QStringLiteral(DRAWLET_SCREENSHOT_DIR));
  ASSERT_TRUE(dealt.save(QStringLiteral(DRAWLET_SCREENSHOT_DIR "/coach-real-1-training-dealt.png"), "PNG"));
  // Draw with nothing held: held back unless drawing five is the best this time; Draw again draws.
  ASSERT_TRUE(draw());
  const QImage first = settled();
  const bool heldBack = first.copy(cards) == dealt.copy(cards);
  if (heldBack) {
    ASSERT_TRUE(first.save(QStringLiteral(DRAWLET_SCREENSHOT_DIR "/coach-real-2-held-back.png"), "PNG"));
    ASSERT_TRUE(draw());
  }
  const QImage drawn = settled();
  EXPECT_NE(drawn.copy(cards), dealt.copy(cards)) << "Draw again did not draw";
  EXPECT_FALSE(plainList(drawn)) << "the ranked holds stay hidden after the draw";
  ASSERT_TRUE(drawn.save(QStringLiteral(DRAWLET_SCREENSHOT_DIR "/coach-real-3-drawn.png"), "PNG"));
  // The chart's tab, then the drill's, started, one card held and submitted.
  w = desk.Geometry(odds);
  ASSERT_TRUE(desk.ScrollDown(QPoint(w.left() + w.width() / 2, w.bottom() - 60)));
  const int tabs = TabsRow(settled(), w);
  ASSERT_GT(tabs, w.top()) << "no row of tabs";
  ASSERT_TRUE(desk.Click(QPoint(w.left() + kTabCentres[1], tabs)));
  ASSERT_TRUE(settled().save(QStringLiteral(DRAWLET_SCREENSHOT_DIR "/coach-real-4-chart.png"), "PNG"));
  ASSERT_TRUE(desk.Click(QPoint(w.left() + kTabCentres[4], tabs)));
  ASSERT_TRUE(desk.Click(QPoint(w.left() + 40, tabs + 28)));
  const QImage before = settled();
  ASSERT_TRUE(desk.Key(QStringLiteral("1")));
  ASSERT_TRUE(desk.Key(QStringLiteral("Return")));
  const QImage drill = settled();
  EXPECT_EQ(drill.copy(tableClient), before.copy(tableClient)) << "the drill's keys reached the table";
  ASSERT_TRUE(drill.save(QStringLiteral(DRAWLET_SCREENSHOT_DIR "/coach-real-5-drill.png"), "PNG"));
}

// Each of the coach's tabs on the two screens players have most: the Odds window opened
// beside the table, a hand dealt and two cards held, each tab shown in turn. The pictures are
// kept for a person to look at.
TEST(OddsRealWindow, EveryTabAt1280x1024AndAt1024x768) {
  for (const char* screen : {"1280x1024", "1024x768"}) {
    SCOPED_TRACE(screen);
    Desktop desk;
    QString why;
    ASSERT_TRUE(desk.Start(&why, QString::fromLatin1(screen) + QStringLiteral("x24"))) << why.toStdString();
    const QRect display(QPoint(0, 0), QSize(QString::fromLatin1(screen).section(QLatin1Char('x'), 0, 0).toInt(),
                                            QString::fromLatin1(screen).section(QLatin1Char('x'), 1, 1).toInt()));
    QRect frame, w;
    OpenBeside(desk, display, &frame, &w);
    ASSERT_FALSE(HasFatalFailure());
    DealAndHoldTwo(desk, QPoint(frame.left(), frame.bottom() + 1 - kClientHeight));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(desk.ScrollDown(QPoint(w.left() + w.width() / 2, w.bottom() - 60)));
    auto settled = [&] { return Settled(desk); };
    QDir().mkpath(QStringLiteral(DRAWLET_SCREENSHOT_DIR));
    QImage before = settled();
    const int tabs = TabsRow(before, w);
    ASSERT_GT(tabs, w.top()) << "no row of tabs";
    before = before.copy(w);
    for (int tab = 0; tab < 5; ++tab) {
      ASSERT_TRUE(desk.Click(QPoint(w.left() + kTabCentres[tab], tabs)));
      if (tab == 1) {
        // The chart is made once its tab first shows: its lines fill the list.
        const QRect list(w.left() + 24, tabs + 60, w.width() - 60, 100);
        EXPECT_TRUE(Within(60000, [&] {
          const QImage now = desk.Screen().copy(list);
          for (int y = 0; y < now.height(); ++y) {
            for (int x = 0; x < now.width(); ++x) {
              if (now.pixel(x, y) != now.pixel(0, 0)) return true;
            }
          }
          return false;
        })) << "no chart";
      }
      const QImage shown = settled();
      if (tab > 0) {
        EXPECT_NE(shown.copy(w), before) << kTabNames[tab] << ": the tab did not change";
      }
      before = shown.copy(w);
      ASSERT_TRUE(shown.save(QStringLiteral(DRAWLET_SCREENSHOT_DIR "/odds-tab-%1-%2-%3.png")
                                 .arg(QLatin1String(screen))
                                 .arg(tab + 1)
                                 .arg(QLatin1String(kTabNames[tab])),
                             "PNG"));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
