// Loads the pictures from the resources that assets/CMakeLists.txt compiles in.
// Out-of-range numbers give a null pixmap.
#include "drawlet_images.h"

#include <QFile>
#include <QGuiApplication>
#include <QString>

#include "drawlet_icon_sizes.h"

// The resource objects live in an object library that CMake links into every program
// using this one; initialising them again here also covers a plain static link.
static void InitDrawletResources() { Q_INIT_RESOURCE(drawlet_images); }

namespace drawlet::images {
namespace {

void EnsureResources() {
  static const bool initialised = [] {
    if (!QFile::exists(QStringLiteral(":/drawlet/back.png"))) InitDrawletResources();
    return true;
  }();
  (void)initialised;
}

// Whether the "@2x" copies are wanted. Qt's own switch for them is honoured as Qt
// honours it: with it set the reader would not mark a copy as twice as dense.
bool WantsDouble(qreal ratio) {
  static const bool disabled = !qEnvironmentVariableIsEmpty("QT_HIGHDPI_DISABLE_2X_IMAGE_LOADING");
  return ratio > 1.0 && !disabled;
}

QPixmap Load(const QString& path, qreal ratio) {
  EnsureResources();
  QPixmap pixmap;
  if (WantsDouble(ratio)) {
    QString dense = path;
    dense.insert(dense.lastIndexOf(QLatin1Char('.')), QLatin1String("@2x"));
    if (pixmap.load(dense, "PNG")) return pixmap;
  }
  pixmap.load(path, "PNG");
  return pixmap;
}

}  // namespace

qreal ScreensRatio() { return qApp ? qApp->devicePixelRatio() : 1.0; }

QPixmap CardFace(int code, qreal ratio) {
  if (code < 1 || code > 52) return {};
  return Load(QStringLiteral(":/drawlet/cards/card%1.png").arg(code, 2, 10, QLatin1Char('0')), ratio);
}

QPixmap CardBack(qreal ratio) { return Load(QStringLiteral(":/drawlet/back.png"), ratio); }

QPixmap EmblemFrame(int frame, qreal ratio) {
  if (frame < 0 || frame > 9) return {};
  return Load(QStringLiteral(":/drawlet/emblem/frame%1.png").arg(frame), ratio);
}

QPixmap EmblemStart(qreal ratio) { return Load(QStringLiteral(":/drawlet/emblem/start.png"), ratio); }

QIcon WindowIcon(qreal ratio) {
  // Only the sizes the window uses are read; the larger ones are for the desktop's
  // launchers, which take them from the installed icon theme. At the 32 px size the
  // 16-colour window icon, or its @2x copy.
  QIcon icon;
  for (int size : icons::kWindowSizes)
    icon.addPixmap(Load(QStringLiteral(":/drawlet/icons/drawlet-%1.png").arg(size), ratio));
  return icon;
}

}  // namespace drawlet::images
