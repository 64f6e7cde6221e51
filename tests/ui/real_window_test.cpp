// The real program on a real X server (Xvfb): it opens its window, deals on a click of
// Draw, holds a card on a click, ignores a double click's net effect, and ends with status 0
// through GAME > Exit; at scale 2 it shows the @2x pictures pixel for pixel. Everything is
// seen through screenshots of the screen.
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
#include <algorithm>
#include <functional>
#include <optional>

namespace {

constexpr int kClientWidth = 430, kClientHeight = 340;
const QRgb kGreen = qRgb(0x00, 0x80, 0x00);
const QRgb kYellow = qRgb(0xFF, 0xFF, 0x00);
const int kCardLefts[] = {12, 96, 180, 264, 348};
const int kHoldLefts[] = {28, 112, 196, 280, 364};

// Runs a short helper program to its end, within a bound.
struct ToolRun {
  int code = -1;
  QString out;
};
ToolRun RunTool(const QString& program, const QStringList& args, const QProcessEnvironment& env, int ms = 15000) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(program, args);
  ToolRun r;
  if (!p.waitForStarted(ms)) return r;
  if (!p.waitForFinished(ms)) {
    p.kill();
    p.waitForFinished(2000);
    return r;
  }
  r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
  return r;
}

// Polls until `ready` says yes or the bound passes.
bool WaitFor(const std::function<bool()>& ready, int ms = 10000) {
  QDeadlineTimer deadline(ms);
  while (!deadline.hasExpired()) {
    if (ready()) return true;
    QThread::msleep(50);
  }
  return ready();
}

class RealWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home_.isValid());
    QDir(home_.path()).mkpath(QStringLiteral("config"));
    QDir(home_.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(home_.path() + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // A display of its own: Xvfb picks a free number and tells it on stdout.
    xvfb_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                         QStringLiteral("0"), screen_, QStringLiteral("-nolisten"),
                                         QStringLiteral("tcp"), QStringLiteral("-noreset")});
    ASSERT_TRUE(xvfb_.waitForStarted(10000)) << "Xvfb did not start";
    QByteArray number;
    QDeadlineTimer deadline(15000);
    while (!number.contains('\n') && !deadline.hasExpired() && xvfb_.state() == QProcess::Running) {
      xvfb_.waitForReadyRead(200);
      number += xvfb_.readAllStandardOutput();
    }
    ASSERT_TRUE(number.contains('\n')) << "Xvfb gave no display number";
    display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());

    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert(QStringLiteral("DISPLAY"), display_);
    env_.insert(QStringLiteral("HOME"), home_.path());
    env_.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.path() + QStringLiteral("/config"));
    env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.path() + QStringLiteral("/runtime"));
    env_.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env_.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env_.insert(QStringLiteral("CANBERRA_DRIVER"), QStringLiteral("null"));
    QDir().mkpath(QStringLiteral(DRAWLET_SCREENSHOT_DIR));
  }

  void TearDown() override {
    if (program_.state() != QProcess::NotRunning) {
      program_.kill();
      program_.waitForFinished(5000);
    }
    xvfb_.terminate();
    if (!xvfb_.waitForFinished(5000)) {
      xvfb_.kill();
      xvfb_.waitForFinished(2000);
    }
  }

  ToolRun Tool(const QString& program, const QStringList& args) { return RunTool(program, args, env_); }

  // A window's place and size on the screen, as xdotool reports them; empty when it can't.
  QRect Geometry(const QString& window) {
    const ToolRun run =
        Tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    if (run.code != 0) return {};
    int x = 0, y = 0, width = 0, height = 0;
    for (const QString& line : run.out.split(QLatin1Char('\n'))) {
      const QStringList kv = line.split(QLatin1Char('='));
      if (kv.size() != 2) continue;
      if (kv[0] == QLatin1String("X")) x = kv[1].toInt();
      if (kv[0] == QLatin1String("Y")) y = kv[1].toInt();
      if (kv[0] == QLatin1String("WIDTH")) width = kv[1].toInt();
      if (kv[0] == QLatin1String("HEIGHT")) height = kv[1].toInt();
    }
    return QRect(x, y, width, height);
  }

  // The whole screen, now.
  QImage Screen(const QString& keepAs = {}) {
    const QString file = home_.path() + QStringLiteral("/screen.png");
    QFile::remove(file);
    if (Tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file}).code != 0) return {};
    QImage shot(file);
    if (!keepAs.isEmpty() && !shot.isNull()) {
      shot.save(QStringLiteral(DRAWLET_SCREENSHOT_DIR "/") + keepAs + QStringLiteral(".png"), "PNG");
    }
    return shot.convertToFormat(QImage::Format_RGB32);
  }
  QImage Area(const QImage& shot, int x, int y, int w, int h) const { return shot.copy(left_ + x, top_ + y, w, h); }
  // Starts the program and finds its window by its title; empty when none appeared.
  QString StartProgram() {
    program_.setProcessEnvironment(env_);
    program_.setProcessChannelMode(QProcess::ForwardedChannels);
    program_.start(QStringLiteral(DRAWLET_PROGRAM), QStringList());
    if (!program_.waitForStarted(10000)) return {};
    const ToolRun found = Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"),
                                                       QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                                       QStringLiteral("^Mildanor \\(Drawlet\\)$")});
    return found.code == 0 ? found.out.split(QLatin1Char('\n')).first() : QString();
  }
  QImage CardArea(const QImage& shot, int i) const { return Area(shot, kCardLefts[i], 220, 71, 96); }
  static bool HasColour(const QImage& area, QRgb colour) {
    for (int y = 0; y < area.height(); ++y) {
      for (int x = 0; x < area.width(); ++x) {
        if ((area.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
      }
    }
    return false;
  }
  bool HoldShown(const QImage& shot, int i) const { return HasColour(Area(shot, kHoldLefts[i], 320, 40, 18), kYellow); }

  void ClickAt(int screenX, int screenY, int clicks = 1) {
    QStringList args = {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(screenX),
                        QString::number(screenY), QStringLiteral("click")};
    if (clicks > 1) args << QStringLiteral("--repeat") << QString::number(clicks) << QStringLiteral("--delay")
                         << QStringLiteral("60");
    args << QStringLiteral("1");
    ASSERT_EQ(Tool(QStringLiteral("xdotool"), args).code, 0);
  }
  void ClickClient(int x, int y, int clicks = 1) { ClickAt(left_ + x, top_ + y, clicks); }

  QString screen_ = QStringLiteral("800x600x24");
  QTemporaryDir home_;
  QProcess xvfb_;
  QProcess program_;
  QString display_;
  QProcessEnvironment env_;
  int left_ = 0, top_ = 0;  // the client area's place on the screen
};

TEST_F(RealWindow, DealsHoldsAndExitsWithStatusZero) {
  // Its window, by its title.
  const QString window = StartProgram();
  ASSERT_FALSE(window.isEmpty()) << "no window appeared";
  EXPECT_EQ(Tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window}).out,
            QStringLiteral("Mildanor (Drawlet)"));

  const QRect frame = Geometry(window);
  ASSERT_FALSE(frame.isNull()) << "no geometry for the window";
  const int x = frame.x(), y = frame.y(), width = frame.width(), height = frame.height();
  ASSERT_EQ(width, kClientWidth);
  ASSERT_GT(height, kClientHeight);  // the menu bar above the client area
  left_ = x;
  top_ = y + height - kClientHeight;
  // Centred on the 800 x 600 screen.
  EXPECT_NEAR(x + width / 2, 400, 1);
  EXPECT_NEAR(y + height / 2, 300, 1);

  // Painted: the green table and five identical card backs.
  QImage shot;
  ASSERT_TRUE(WaitFor([&] {
    shot = Screen();
    if (shot.isNull() || (Area(shot, 5, 5, 1, 1).pixel(0, 0) & 0xFFFFFF) != (kGreen & 0xFFFFFF)) return false;
    for (int i = 1; i < 5; ++i) {
      if (CardArea(shot, i) != CardArea(shot, 0)) return false;
    }
    return !HasColour(CardArea(shot, 0), kGreen) || CardArea(shot, 0) != Area(shot, 0, 0, 71, 96);
  })) << "the table was not painted";
  shot.save(QStringLiteral(DRAWLET_SCREENSHOT_DIR "/real-1-start.png"), "PNG");
  const QImage back = CardArea(shot, 0);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(HoldShown(shot, i));
  // The first run made the settings with both options off.
  QFile conf(home_.path() + QStringLiteral("/config/Qultor/Drawlet.conf"));
  ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
  const QByteArray stored = conf.readAll();
  EXPECT_TRUE(stored.contains("beep=0") && stored.contains("count=0")) << stored.toStdString();

  // Draw deals: every position turns from the back to a face.
  ClickClient(216 + 102, 144 + 26);
  ASSERT_TRUE(WaitFor([&] {
    shot = Screen();
    if (shot.isNull()) return false;
    for (int i = 0; i < 5; ++i) {
      if (CardArea(shot, i) == back) return false;
    }
    return true;
  })) << "the cards were not dealt";
  shot.save(QStringLiteral(DRAWLET_SCREENSHOT_DIR "/real-2-deal.png"), "PNG");

  // A click on the first card holds it.
  ClickClient(kCardLefts[0] + 35, 220 + 48);
  ASSERT_TRUE(WaitFor([&] {
    shot = Screen();
    return !shot.isNull() && HoldShown(shot, 0);
  })) << "no HOLD under the first card";

  // A double click on the second card toggles it twice; a click on the third after it
  // shows when the double click has been handled.
  ClickClient(kCardLefts[1] + 35, 220 + 48, 2);
  ClickClient(kCardLefts[2] + 35, 220 + 48);
  ASSERT_TRUE(WaitFor([&] {
    shot = Screen();
    return !shot.isNull() && HoldShown(shot, 2);
  })) << "no HOLD under the third card";
  EXPECT_TRUE(HoldShown(shot, 0));
  EXPECT_FALSE(HoldShown(shot, 1)) << "a double click left the second card held";
  shot.save(QStringLiteral(DRAWLET_SCREENSHOT_DIR "/real-3-holds.png"), "PNG");

  // GAME > Exit: open the menu, find its popup, press its second entry.
  const int menuHeight = top_ - y;
  ClickAt(left_ + 20, y + menuHeight / 2);
  QString popup;
  ASSERT_TRUE(WaitFor([&] {
    const ToolRun all = Tool(QStringLiteral("xdotool"),
                         {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"), QStringLiteral("drawlet")});
    for (const QString& id : all.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
      if (id != window) popup = id;
    }
    return !popup.isEmpty();
  })) << "the GAME menu did not open";
  const QRect menu = Geometry(popup);
  const int px = menu.x(), py = menu.y(), pw = menu.width(), ph = menu.height();
  ASSERT_GT(ph, 0);
  Screen(QStringLiteral("real-4-game-menu"));
  ClickAt(px + pw / 2, py + ph * 3 / 4);

  ASSERT_TRUE(program_.waitForFinished(10000)) << "the program did not end";
  EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program_.exitCode(), 0);
}

// On a screen of twice the density, as QT_SCALE_FACTOR=2 makes it: the window twice as
// large, and the card pictures are the @2x files exactly, not the 1x ones enlarged.
class RealWindowAtScaleTwo : public RealWindow {
 protected:
  void SetUp() override {
    screen_ = QStringLiteral("1280x1024x24");
    RealWindow::SetUp();
    env_.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
  }
  // A picture file as screen pixels (the reader marks an @2x file as twice as dense,
  // which a comparison with a piece of the screenshot must not see).
  static QImage Asset(const QString& name) {
    QImage image = QImage(QStringLiteral(DRAWLET_ASSETS_DIR "/") + name).convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1.0);
    return image;
  }
  // The same pixels, whatever else the two images say of themselves (a screenshot file
  // names its colour space, the drawn pictures do not).
  static bool SamePixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) return false;
    return true;
  }
  QImage CardArea2(const QImage& shot, int i) const { return Area(shot, 2 * kCardLefts[i], 2 * 220, 142, 192); }
};

TEST_F(RealWindowAtScaleTwo, ShowsTheDoublePicturesPixelForPixel) {
  const QString window = StartProgram();
  ASSERT_FALSE(window.isEmpty()) << "no window appeared";
  const QRect frame = Geometry(window);
  ASSERT_EQ(frame.width(), 2 * kClientWidth);
  left_ = frame.x();
  top_ = frame.y() + frame.height() - 2 * kClientHeight;

  const QImage back = Asset(QStringLiteral("back@2x.png"));
  ASSERT_EQ(back.size(), QSize(142, 192));
  QImage shot;
  ASSERT_TRUE(WaitFor([&] {
    shot = Screen();
    if (shot.isNull()) return false;
    for (int i = 0; i < 5; ++i)
      if (!SamePixels(CardArea2(shot, i), back)) return false;
    return true;
  })) << "the card backs are not the @2x back";
  shot.save(QStringLiteral(DRAWLET_SCREENSHOT_DIR "/real-scale2-start.png"), "PNG");
  // The emblem: the start picture, or a frame if the animation has stepped already.
  QStringList emblems{QStringLiteral("emblem/start@2x.png")};
  for (int frame = 0; frame <= 9; ++frame) emblems << QStringLiteral("emblem/frame%1@2x.png").arg(frame);
  const QImage emblem = Area(shot, 2 * 384, 2 * 12, 64, 64);
  EXPECT_TRUE(std::any_of(emblems.begin(), emblems.end(), [&](const QString& e) { return SamePixels(Asset(e), emblem); }));

  // Draw deals five faces, each one of the @2x faces.
  ClickClient(2 * (216 + 102), 2 * (144 + 26));
  ASSERT_TRUE(WaitFor([&] {
    shot = Screen();
    if (shot.isNull()) return false;
    for (int i = 0; i < 5; ++i)
      if (SamePixels(CardArea2(shot, i), back)) return false;
    return true;
  })) << "the cards were not dealt";
  shot.save(QStringLiteral(DRAWLET_SCREENSHOT_DIR "/real-scale2-deal.png"), "PNG");
  std::vector<QImage> faces;
  for (int code = 1; code <= 52; ++code)
    faces.push_back(Asset(QStringLiteral("cards/card%1@2x.png").arg(code, 2, 10, QLatin1Char('0'))));
  for (int i = 0; i < 5; ++i) {
    const QImage card = CardArea2(shot, i);
    EXPECT_TRUE(std::any_of(faces.begin(), faces.end(), [&](const QImage& f) { return SamePixels(f, card); }))
        << "card " << i + 1 << " is no @2x face";
  }
  program_.terminate();
  EXPECT_TRUE(program_.waitForFinished(10000));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
