// The committed pictures: sizes, colour counts, opacity, the emblem's discs, the suit
// colours, the resource loader, and their regeneration by the drawing tool.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "drawlet_icon_sizes.h"
#include "drawlet_images.h"

namespace {

const QString kAssets = QStringLiteral(DRAWLET_ASSETS_DIR);

QString FacePath(int code) {
  return kAssets + QStringLiteral("/cards/card%1.png").arg(code, 2, 10, QLatin1Char('0'));
}
QString FramePath(int frame) { return kAssets + QStringLiteral("/emblem/frame%1.png").arg(frame); }
const QString kBackPath = kAssets + QStringLiteral("/back.png");
const QString kStartPath = kAssets + QStringLiteral("/emblem/start.png");
QString IconPath(int size) { return kAssets + QStringLiteral("/icons/drawlet-%1.png").arg(size); }
// The twice-as-large copy of a picture, as Qt names it: "@2x" before the suffix.
QString Double(const QString& path) { return QString(path).insert(path.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x")); }

QImage Load(const QString& path) {
  QImage image(path);
  EXPECT_FALSE(image.isNull()) << path.toStdString();
  return image;
}

bool AllOpaque(const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x)
      if (qAlpha(argb.pixel(x, y)) != 255) return false;
  return true;
}

// A clear red as a player sees it: strong red, little green and blue.
bool IsRed(QRgb c) { return qAlpha(c) > 0 && qRed(c) >= 128 && qGreen(c) * 2 <= qRed(c) && qBlue(c) * 2 <= qRed(c); }
bool IsGreenDisc(QRgb c) { return qGreen(c) >= 192 && qRed(c) <= 96 && qBlue(c) <= 96; }
bool IsBlueDisc(QRgb c) { return qBlue(c) >= 192 && qRed(c) <= 96 && qGreen(c) <= 128; }

bool ContainsRed(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (IsRed(image.pixel(x, y))) return true;
  return false;
}

QByteArray Bytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

QStringList PngsUnder(const QString& root) {
  QStringList files;
  QDirIterator it(root, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(root).relativeFilePath(it.next());
  files.sort();
  return files;
}

bool SamePixels(const QImage& a, const QImage& b) {
  return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

TEST(Pictures, ToolRedrawsTheCommittedFilesByteForByte) {
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  QProcess tool;
  tool.start(QStringLiteral(DRAWLET_DRAW_PICTURES),
             {out.path(), QStringLiteral("--contact-sheet"), QStringLiteral(DRAWLET_CONTACT_SHEET)});
  ASSERT_TRUE(tool.waitForFinished(120000));
  ASSERT_EQ(tool.exitStatus(), QProcess::NormalExit);
  ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

  const QStringList drawn = PngsUnder(out.path());
  // Faces, back, frames, start picture and window icon at 1x and 2x, and the larger icons.
  ASSERT_EQ(drawn.size(), 2 * (52 + 1 + 10 + 1 + 1) + int(drawlet::icons::kDrawnSizes.size()) - 1);
  EXPECT_EQ(drawn, PngsUnder(kAssets)) << "assets/ holds other pictures than the tool draws";
  for (const QString& file : drawn) {
    const QByteArray committed = Bytes(kAssets + QLatin1Char('/') + file);
    EXPECT_FALSE(committed.isEmpty()) << file.toStdString();
    EXPECT_TRUE(committed == Bytes(out.path() + QLatin1Char('/') + file))
        << file.toStdString() << " differs from its drawing; run the update_pictures target";
  }
  EXPECT_FALSE(QImage(QStringLiteral(DRAWLET_CONTACT_SHEET)).isNull());
  EXPECT_FALSE(QImage(Double(QStringLiteral(DRAWLET_CONTACT_SHEET))).isNull());
}

TEST(Pictures, ToolFailsWhenItCannotWrite) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString blocker = dir.filePath(QStringLiteral("file"));
  QFile file(blocker);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  QProcess tool;
  tool.start(QStringLiteral(DRAWLET_DRAW_PICTURES), {blocker});
  ASSERT_TRUE(tool.waitForFinished(120000));
  EXPECT_NE(tool.exitCode(), 0);
}

TEST(Pictures, FacesHaveTheSizeAndColourCountOfTheirCard) {
  for (int code = 1; code <= 52; ++code) {
    SCOPED_TRACE(code);
    const QImage face = Load(FacePath(code));
    const int suit = (code - 1) / 13, rank = (code - 1) % 13 + 1;
    const bool blackSuit = suit == 0 || suit == 3;
    EXPECT_EQ(face.size(), QSize(71, 96));
    EXPECT_EQ(face.colorCount(), blackSuit && rank <= 10 ? 2 : 16);
    EXPECT_TRUE(AllOpaque(face));
    EXPECT_EQ(ContainsRed(face), !blackSuit) << "red suits red, black suits without red";
  }
}

// Separate blobs of ink (4-connected) inside the rectangle, ink being what `isInk` says.
template <class IsInk>
int Blobs(const QImage& image, QRect area, IsInk isInk) {
  std::vector<char> seen(size_t(image.width() * image.height()), 0);
  int blobs = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      if (seen[size_t(y * image.width() + x)] || !isInk(image.pixel(x, y))) continue;
      ++blobs;
      std::vector<QPoint> stack{QPoint(x, y)};
      seen[size_t(y * image.width() + x)] = 1;
      while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        for (QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
          const QPoint q = p + d;
          if (!area.contains(q) || seen[size_t(q.y() * image.width() + q.x())] || !isInk(image.pixel(q))) continue;
          seen[size_t(q.y() * image.width() + q.x())] = 1;
          stack.push_back(q);
        }
      }
    }
  return blobs;
}

TEST(Pictures, NumberCardsShowAsManyPipsAsTheirRank) {
  // Between the corner indices: the pips and nothing else.
  const QRect pipArea(13, 4, 71 - 26, 96 - 8);
  for (int code = 1; code <= 52; ++code) {
    const int suit = (code - 1) / 13, rank = (code - 1) % 13 + 1;
    if (rank > 10) continue;
    const bool red = suit == 1 || suit == 2;
    const QImage face = Load(FacePath(code));
    const int pips = Blobs(face, pipArea, [red](QRgb c) { return red ? IsRed(c) : c == qRgb(0, 0, 0); });
    EXPECT_EQ(pips, rank) << "card " << code;
  }
}

TEST(Pictures, BottomRightIndexIsTheTopLeftOneTurned) {
  const QRect corner(1, 1, 12, 28);
  for (int code = 1; code <= 52; ++code) {
    const QImage face = Load(FacePath(code));
    const QImage turned = face.copy(QRect(71 - corner.right() - 1, 96 - corner.bottom() - 1, corner.width(),
                                          corner.height()))
                              .mirrored(true, true);
    EXPECT_TRUE(SamePixels(face.copy(corner), turned)) << "card " << code;
    // And the corner holds the index: some ink in it.
    EXPECT_GT(Blobs(face, corner.adjusted(1, 1, 0, 0), [](QRgb c) { return qRed(c) < 160 || qGreen(c) < 100; }), 1)
        << "card " << code;
  }
}

TEST(Pictures, FacesOfOneRankDifferBetweenSuitsAndRanksDifferWithinASuit) {
  for (int a = 1; a <= 52; ++a)
    for (int b = a + 1; b <= 52; ++b)
      EXPECT_FALSE(SamePixels(Load(FacePath(a)), Load(FacePath(b)))) << a << " looks like " << b;
}

TEST(Pictures, BackIsOpaqueTrueColourDarkGreenWithBlackOutline) {
  const QImage back = Load(kBackPath);
  EXPECT_EQ(back.size(), QSize(71, 96));
  EXPECT_EQ(back.colorCount(), 0);
  EXPECT_EQ(back.depth(), 32);
  EXPECT_TRUE(AllOpaque(back));
  EXPECT_EQ(back.pixel(35, 0), qRgb(0, 0, 0));
  EXPECT_EQ(back.pixel(35, 95), qRgb(0, 0, 0));
  EXPECT_EQ(back.pixel(0, 48), qRgb(0, 0, 0));
  EXPECT_EQ(back.pixel(70, 48), qRgb(0, 0, 0));
  int darkGreen = 0, white = 0;
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 71; ++x) {
      const QRgb c = back.pixel(x, y);
      darkGreen += qGreen(c) > qRed(c) + 20 && qGreen(c) > qBlue(c) + 20 && qGreen(c) < 128;
      white += c == qRgb(255, 255, 255);
    }
  EXPECT_GT(darkGreen, 71 * 96 / 2);
  EXPECT_GE(white, 2 * (71 - 16) + 2 * (96 - 16)) << "the white inner line";
}

// Which discs each frame shows: red, green, blue.
constexpr bool kFrameDiscs[10][3] = {{1, 1, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 0}, {1, 1, 1},
                                     {1, 0, 1}, {0, 0, 1}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}};
// Disc centres: red at the top centre, green lower left, blue lower right.
const QPoint kRed(16, 8), kGreen(8, 22), kBlue(23, 22);

void ExpectDiscs(const QImage& image, const bool (&shown)[3]) {
  const QRgb red = image.pixel(kRed), green = image.pixel(kGreen), blue = image.pixel(kBlue);
  EXPECT_EQ(IsRed(red), shown[0]) << std::hex << red;
  EXPECT_EQ(IsGreenDisc(green), shown[1]) << std::hex << green;
  EXPECT_EQ(IsBlueDisc(blue), shown[2]) << std::hex << blue;
  // The discs are about 10 px across: 3 px from the centre still shows the disc.
  if (shown[0]) {
    EXPECT_TRUE(IsRed(image.pixel(kRed + QPoint(-3, 0))) && IsRed(image.pixel(kRed + QPoint(3, 0))));
  }
  if (shown[1]) {
    EXPECT_TRUE(IsGreenDisc(image.pixel(kGreen + QPoint(0, 3))));
  }
  if (shown[2]) {
    EXPECT_TRUE(IsBlueDisc(image.pixel(kBlue + QPoint(0, -3))));
  }
}

TEST(Pictures, EmblemFramesShowTheirDiscsOnTheTableGreen) {
  for (int frame = 0; frame <= 9; ++frame) {
    SCOPED_TRACE(frame);
    const QImage image = Load(FramePath(frame));
    EXPECT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(image.colorCount(), 16);
    EXPECT_TRUE(AllOpaque(image));
    for (QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
      EXPECT_EQ(image.pixel(corner), qRgb(0, 0x80, 0));
    ExpectDiscs(image, kFrameDiscs[frame]);
  }
}

TEST(Pictures, FramesShareTheBaseDrawingOutsideTheDiscs) {
  const QImage none = Load(FramePath(7)).convertToFormat(QImage::Format_ARGB32);
  const QImage all = Load(FramePath(0)).convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(all, Load(FramePath(4)).convertToFormat(QImage::Format_ARGB32));
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const QPoint p(x, y);
      const bool nearDisc = (p - kRed).manhattanLength() <= 10 || (p - kGreen).manhattanLength() <= 10 ||
                            (p - kBlue).manhattanLength() <= 10;
      if (!nearDisc) {
        EXPECT_EQ(none.pixel(p), all.pixel(p)) << x << "," << y;
      }
    }
}

TEST(Pictures, StartPictureIsFrameZeroWithAMarkAtTheLowerRight) {
  const QImage start = Load(kStartPath);
  EXPECT_EQ(start.size(), QSize(32, 32));
  EXPECT_EQ(start.colorCount(), 16);
  EXPECT_TRUE(AllOpaque(start));
  ExpectDiscs(start, kFrameDiscs[0]);
  const QImage frame0 = Load(FramePath(0));
  int differing = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (start.pixel(x, y) != frame0.pixel(x, y)) {
        ++differing;
        EXPECT_TRUE(x >= 20 && y >= 20) << "the mark belongs at the lower right, not at " << x << "," << y;
      }
  EXPECT_GE(differing, 4);
}

TEST(Pictures, WindowIconIsTheStartPictureOnTransparency) {
  const QImage icon = Load(IconPath(32));
  const QImage start = Load(kStartPath);
  EXPECT_EQ(icon.size(), QSize(32, 32));
  EXPECT_EQ(icon.colorCount(), 16);
  int transparent = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const QRgb c = icon.pixel(x, y);
      if (qAlpha(c) == 0) {
        ++transparent;
        EXPECT_EQ(start.pixel(x, y), qRgb(0, 0x80, 0)) << x << "," << y;
      } else {
        EXPECT_EQ(qAlpha(c), 255);
        EXPECT_EQ(c, start.pixel(x, y)) << x << "," << y;
      }
    }
  EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
  EXPECT_GT(transparent, 32 * 32 / 4);
  ExpectDiscs(icon, kFrameDiscs[0]);
}

TEST(Pictures, LargeIconsAreTransparentAroundTheEmblem) {
  for (int size : {48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    const QImage icon = Load(IconPath(size));
    EXPECT_EQ(icon.size(), QSize(size, size));
    EXPECT_TRUE(icon.hasAlphaChannel());
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(size - 1, size - 1)), 0);
    EXPECT_TRUE(IsRed(icon.pixel(size / 2, size * 8 / 32)));
    EXPECT_TRUE(IsGreenDisc(icon.pixel(size * 8 / 32, size * 22 / 32)));
    EXPECT_TRUE(IsBlueDisc(icon.pixel(size * 23 / 32, size * 22 / 32)));
  }
}

// Every game picture that has an @2x copy.
QStringList GamePictures() {
  QStringList all{kBackPath, kStartPath, IconPath(32)};
  for (int code = 1; code <= 52; ++code) all << FacePath(code);
  for (int frame = 0; frame <= 9; ++frame) all << FramePath(frame);
  return all;
}

// Each 2 x 2 block averaged: what the @2x copy looks like from twice as far.
QImage Halved(const QImage& image) {
  const QImage in = image.convertToFormat(QImage::Format_ARGB32);
  QImage out(in.width() / 2, in.height() / 2, QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      int a = 0, r = 0, g = 0, b = 0;
      for (QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
        const QRgb c = in.pixel(2 * x + d.x(), 2 * y + d.y());
        a += qAlpha(c), r += qRed(c), g += qGreen(c), b += qBlue(c);
      }
      out.setPixel(x, y, qRgba(r / 4, g / 4, b / 4, a / 4));
    }
  return out;
}

// Pixels of two pictures of one size that plainly differ: by more than half the range in
// some channel, as when most of the four pixels of a 2 x 2 block disagree with the 1x
// pixel. Finer edges differ by less.
int PlainlyDiffering(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
  int count = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col) {
      const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
      const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
      count += d > 128;
    }
  return count;
}

TEST(Pictures, DoubleCopiesAreTheSamePicturesAtTwiceTheSize) {
  for (const QString& path : GamePictures()) {
    SCOPED_TRACE(path.toStdString());
    const QImage one = Load(path), two = Load(Double(path));
    EXPECT_EQ(two.size(), one.size() * 2);
    // The same kind of picture: the same palette, or true colour.
    EXPECT_EQ(two.format(), one.format());
    EXPECT_EQ(two.colorCount(), one.colorCount());
    EXPECT_EQ(two.colorTable(), one.colorTable());
    EXPECT_EQ(AllOpaque(two), AllOpaque(one));
    // From twice as far it is its own 1x picture with finer edges.
    EXPECT_LT(PlainlyDiffering(Halved(two), one), one.width() * one.height() / 25);
  }
  // And a face looks more like its own 1x than like any face of another rank: a card
  // drawn with the wrong pips or figure fails. (The same rank in the other black suit
  // can be nearer: the 1x clubs and spades are hand-set pixels, the 2x ones their shapes.)
  for (int code = 1; code <= 52; ++code) {
    SCOPED_TRACE(code);
    const QImage halved = Halved(Load(Double(FacePath(code))));
    const int own = PlainlyDiffering(halved, Load(FacePath(code)));
    for (int other = 1; other <= 52; ++other)
      if ((other - 1) % 13 != (code - 1) % 13) {
        EXPECT_LT(own, PlainlyDiffering(halved, Load(FacePath(other)))) << "looks more like card " << other;
      }
  }
  // The frames show their discs at twice the places.
  for (int frame = 0; frame <= 9; ++frame) {
    SCOPED_TRACE(frame);
    ExpectDiscs(Halved(Load(Double(FramePath(frame)))), kFrameDiscs[frame]);
  }
}

// The loader, linked statically into this program, serves the same pictures from the
// compiled-in resources.
TEST(Images, LoaderServesTheCommittedPicturesFromResources) {
  for (int code = 1; code <= 52; ++code) {
    const QPixmap face = drawlet::images::CardFace(code);
    ASSERT_FALSE(face.isNull()) << code;
    EXPECT_TRUE(SamePixels(face.toImage(), Load(FacePath(code)))) << code;
  }
  for (int frame = 0; frame <= 9; ++frame)
    EXPECT_TRUE(SamePixels(drawlet::images::EmblemFrame(frame).toImage(), Load(FramePath(frame)))) << frame;
  EXPECT_TRUE(SamePixels(drawlet::images::CardBack().toImage(), Load(kBackPath)));
  EXPECT_TRUE(SamePixels(drawlet::images::EmblemStart().toImage(), Load(kStartPath)));
}

// At a device pixel ratio above 1 the loader serves the @2x copies, marked as twice as
// dense, so that they take the 1x pictures' place in the layout.
TEST(Images, LoaderServesTheDoubleCopiesAboveRatioOne) {
  struct Case {
    const char* name;
    QPixmap (*load)(qreal);
    QString path;
  };
  const Case cases[] = {
      {"face 1", [](qreal r) { return drawlet::images::CardFace(1, r); }, FacePath(1)},
      {"face 52", [](qreal r) { return drawlet::images::CardFace(52, r); }, FacePath(52)},
      {"back", [](qreal r) { return drawlet::images::CardBack(r); }, kBackPath},
      {"frame 7", [](qreal r) { return drawlet::images::EmblemFrame(7, r); }, FramePath(7)},
      {"start", [](qreal r) { return drawlet::images::EmblemStart(r); }, kStartPath},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QPixmap one = c.load(1.0), two = c.load(2.0), between = c.load(1.5);
    EXPECT_EQ(one.devicePixelRatio(), 1.0);
    EXPECT_TRUE(SamePixels(one.toImage(), Load(c.path)));
    EXPECT_EQ(two.devicePixelRatio(), 2.0);
    EXPECT_EQ(two.deviceIndependentSize(), QSizeF(one.size()));
    EXPECT_TRUE(SamePixels(two.toImage(), Load(Double(c.path))));
    EXPECT_TRUE(SamePixels(between.toImage(), Load(Double(c.path)))) << "scaled down, not up";
  }
}

TEST(Images, OutOfRangeNumbersGiveNullPixmaps) {
  for (int code : {-1, 0, 53, 99}) EXPECT_TRUE(drawlet::images::CardFace(code).isNull()) << code;
  for (int frame : {-1, 10}) EXPECT_TRUE(drawlet::images::EmblemFrame(frame).isNull()) << frame;
}

TEST(Images, WindowIconCarriesTheWindowSizesOnly) {
  const QIcon icon = drawlet::images::WindowIcon(1.0);
  ASSERT_FALSE(icon.isNull());
  QList<int> sizes;
  for (const QSize& s : icon.availableSizes()) sizes << s.width();
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (QList<int>{32, 48, 64}));
  EXPECT_EQ(sizes, QList<int>(drawlet::icons::kWindowSizes.begin(), drawlet::icons::kWindowSizes.end()));
  EXPECT_TRUE(SamePixels(icon.pixmap(32, 32).toImage(), Load(IconPath(32))));
}

// The lists of icon sizes are said once (the top-level CMakeLists.txt); here they meet
// the files: every drawn size is a file in assets/icons/, and no other size is.
TEST(Pictures, IconFilesAreTheDrawnSizes) {
  QList<int> files;
  for (const QString& file : QDir(kAssets + QStringLiteral("/icons")).entryList({QStringLiteral("drawlet-*.png")}))
    if (!file.contains(QLatin1Char('@'))) files << file.mid(8, file.size() - 12).toInt();
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, QList<int>(drawlet::icons::kDrawnSizes.begin(), drawlet::icons::kDrawnSizes.end()));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
