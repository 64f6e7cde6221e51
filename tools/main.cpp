// drawlet_draw_pictures OUTPUT_DIR [--contact-sheet FILE]
//
// Draws every picture of the game and writes it as PNG under OUTPUT_DIR, in the layout
// of assets/ (cards/cardNN.png, back.png, emblem/frameN.png, emblem/start.png,
// icons/drawlet-N.png, and the same game pictures twice as large as NAME@2x.png). With
// --contact-sheet it also writes all 64 game pictures, scaled three times, into FILE, and
// their @2x drawings, scaled twice, into FILE@2x.png (before FILE's suffix).
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <cstdio>

#include "pictures.h"

namespace {

bool Save(QImage image, const QString& file) {
  // A fixed 96 dpi, whatever the machine's screen: the bytes must not depend on it.
  image.setDotsPerMeterX(3780);
  image.setDotsPerMeterY(3780);
  if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
    std::fprintf(stderr, "drawlet_draw_pictures: cannot create the folder of %s\n", qPrintable(file));
    return false;
  }
  QImageWriter writer(file, "PNG");
  if (!writer.write(image)) {
    std::fprintf(stderr, "drawlet_draw_pictures: cannot write %s: %s\n", qPrintable(file),
                 qPrintable(writer.errorString()));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QString out;
  QString sheet;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg == QLatin1String("--contact-sheet") && i + 1 < argc) {
      sheet = QString::fromLocal8Bit(argv[++i]);
    } else if (out.isEmpty() && !arg.startsWith(QLatin1Char('-'))) {
      out = arg;
    } else {
      out.clear();
      break;
    }
  }
  if (out.isEmpty()) {
    std::fprintf(stderr, "usage: drawlet_draw_pictures OUTPUT_DIR [--contact-sheet FILE]\n");
    return 2;
  }
  bool ok = true;
  for (const auto& picture : drawlet::art::AllPictures()) ok = Save(picture.image, out + QLatin1Char('/') + picture.path) && ok;
  if (!sheet.isEmpty()) {
    // The 1x pictures three times enlarged, and the @2x ones beside it in FILE@2x.png.
    ok = Save(drawlet::art::ContactSheet(3), sheet) && ok;
    ok = Save(drawlet::art::ContactSheet(2, 2), drawlet::art::ScaledName(sheet, 2)) && ok;
  }
  return ok ? 0 : 1;
}
