// Loads the pictures from the resources that assets/CMakeLists.txt compiles in.
// Out-of-range numbers give a null pixmap.
#include "drawlet_images.h"

#include <QFile>
#include <QString>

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

QPixmap Load(const QString& path) {
  EnsureResources();
  QPixmap pixmap;
  pixmap.load(path, "PNG");
  return pixmap;
}

}  // namespace

QPixmap CardFace(int code) {
  if (code < 1 || code > 52) return {};
  return Load(QStringLiteral(":/drawlet/cards/card%1.png").arg(code, 2, 10, QLatin1Char('0')));
}

QPixmap CardBack() { return Load(QStringLiteral(":/drawlet/back.png")); }

QPixmap EmblemFrame(int frame) {
  if (frame < 0 || frame > 9) return {};
  return Load(QStringLiteral(":/drawlet/emblem/frame%1.png").arg(frame));
}

QPixmap EmblemStart() { return Load(QStringLiteral(":/drawlet/emblem/start.png")); }

QIcon WindowIcon() {
  // Files with their sizes given: each picture is decoded only when that size is asked for.
  EnsureResources();
  QIcon icon;
  for (int size : {32, 48, 64, 128, 256}) {
    const QString path = QStringLiteral(":/drawlet/icons/drawlet-%1.png").arg(size);
    if (QFile::exists(path)) icon.addFile(path, QSize(size, size));
  }
  return icon;
}

}  // namespace drawlet::images
