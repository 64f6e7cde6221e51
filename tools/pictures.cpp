#include "pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace drawlet::art {
namespace {

// Maps every pixel to the nearest entry of `palette` (ties go to the lower index).
// Pixels with alpha below 128 map to the first fully transparent entry, if any.
QImage Quantize(const QImage& source, const QList<QRgb>& palette) {
  const QImage src = source.convertToFormat(QImage::Format_ARGB32);
  QImage out(src.size(), QImage::Format_Indexed8);
  out.setColorTable(palette);
  int transparent = -1;
  for (int i = 0; i < palette.size(); ++i)
    if (qAlpha(palette[i]) == 0) { transparent = i; break; }
  for (int y = 0; y < src.height(); ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    uchar* line = out.scanLine(y);
    for (int x = 0; x < src.width(); ++x) {
      const QRgb p = in[x];
      if (transparent >= 0 && qAlpha(p) < 128) { line[x] = uchar(transparent); continue; }
      int best = 0;
      long bestDistance = -1;
      for (int i = 0; i < palette.size(); ++i) {
        if (qAlpha(palette[i]) == 0) continue;
        const long dr = qRed(p) - qRed(palette[i]), dg = qGreen(p) - qGreen(palette[i]),
                   db = qBlue(p) - qBlue(palette[i]);
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) { bestDistance = d; best = i; }
      }
      line[x] = uchar(best);
    }
  }
  return out;
}

const QList<QRgb> kMono{0xFF000000, 0xFFFFFFFF};

QList<QRgb> Sixteen(std::initializer_list<QRgb> colours) {
  QList<QRgb> table(colours);
  // Pad with distinct greys so the table always has sixteen entries.
  for (int g = 0x10; table.size() < 16; g += 0x0F) table.append(qRgb(g, g, g + 1));
  return table;
}

bool IsRedSuit(int code) {
  const int suit = (code - 1) / 13;
  return suit == 1 || suit == 2;
}

}  // namespace

Discs FrameDiscs(int frame) {
  static constexpr Discs kTable[10] = {
      {true, true, true},  {true, false, true},  {false, true, true}, {true, true, false},
      {true, true, true},  {true, false, true},  {false, false, true}, {false, false, false},
      {false, true, false}, {true, true, false}};
  return kTable[frame];
}

QImage CardFace(int code) {
  const int rank = (code - 1) % 13 + 1;
  const bool red = IsRedSuit(code);
  const bool mono = !red && rank <= 10;
  QImage canvas(kCardWidth, kCardHeight, QImage::Format_ARGB32);
  canvas.fill(0xFFFFFFFF);
  QPainter p(&canvas);
  p.setPen(Qt::black);
  p.drawRoundedRect(QRectF(0, 0, kCardWidth - 1, kCardHeight - 1), 3, 3);
  p.fillRect(QRect(4, 4 + 8 * ((code - 1) / 13), 3 + rank, 6), red ? QColor(0xD0, 0, 0) : QColor(Qt::black));
  p.end();
  return Quantize(canvas, mono ? kMono : Sixteen({0xFF000000, 0xFFFFFFFF, 0xFFD00000}));
}

QImage CardBack() {
  QImage canvas(kCardWidth, kCardHeight, QImage::Format_RGB32);
  canvas.fill(0xFF004000);
  QPainter p(&canvas);
  p.setPen(Qt::black);
  p.drawRect(0, 0, kCardWidth - 1, kCardHeight - 1);
  p.setPen(Qt::white);
  p.drawRect(3, 3, kCardWidth - 7, kCardHeight - 7);
  p.drawImage((kCardWidth - kEmblemSize) / 2, (kCardHeight - kEmblemSize) / 2, EmblemFrame(0));
  return canvas;
}

static QImage EmblemCanvas(Discs discs, bool mark, QRgb background) {
  QImage canvas(kEmblemSize, kEmblemSize, QImage::Format_ARGB32);
  canvas.fill(background);
  QPainter p(&canvas);
  p.setPen(QPen(QColor(0xFFD700), 2));
  p.drawEllipse(QRectF(4, 4, 24, 24));
  auto disc = [&](DiscPlace c, QRgb colour) {
    p.setPen(Qt::black);
    p.setBrush(QColor(colour));
    p.drawEllipse(QPointF(c.x, c.y), kDiscDiameter / 2, kDiscDiameter / 2);
  };
  if (discs.red) disc(kRedDisc, 0xFFFF0000);
  if (discs.green) disc(kGreenDisc, 0xFF00FF00);
  if (discs.blue) disc(kBlueDisc, 0xFF0000FF);
  if (mark) p.fillRect(QRect(28, 28, 3, 3), Qt::white);
  p.end();
  return canvas;
}

static const QList<QRgb> kEmblemPalette = Sixteen(
    {kTableGreen, 0xFF000000, 0xFFFFFFFF, 0xFFFFD700, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF});

QImage EmblemFrame(int frame) { return Quantize(EmblemCanvas(FrameDiscs(frame), false, kTableGreen), kEmblemPalette); }

QImage EmblemStart() { return Quantize(EmblemCanvas({true, true, true}, true, kTableGreen), kEmblemPalette); }

QImage Icon(int size) {
  const QImage base = EmblemCanvas({true, true, true}, true, 0x00000000);
  if (size == kEmblemSize) {
    QList<QRgb> table = kEmblemPalette;
    table[0] = 0x00000000;
    return Quantize(base, table);
  }
  return base.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::vector<Picture> AllPictures() {
  std::vector<Picture> all;
  for (int code = 1; code <= 52; ++code)
    all.push_back({QStringLiteral("cards/card%1.png").arg(code, 2, 10, QLatin1Char('0')), CardFace(code)});
  all.push_back({QStringLiteral("back.png"), CardBack()});
  for (int frame = 0; frame <= 9; ++frame)
    all.push_back({QStringLiteral("emblem/frame%1.png").arg(frame), EmblemFrame(frame)});
  all.push_back({QStringLiteral("emblem/start.png"), EmblemStart()});
  for (int size : {32, 48, 64, 128, 256})
    all.push_back({QStringLiteral("icons/drawlet-%1.png").arg(size), Icon(size)});
  return all;
}

QImage ContactSheet(int scale) {
  const int gap = 4, columns = 13;
  const int cellW = kCardWidth + gap, cellH = kCardHeight + gap;
  QImage sheet((columns * cellW + gap) * scale, (5 * cellH + gap) * scale, QImage::Format_RGB32);
  sheet.fill(kTableGreen);
  QPainter p(&sheet);
  auto put = [&](const QImage& image, int x, int y) {
    p.drawImage(QPoint(x * scale, y * scale),
                image.convertToFormat(QImage::Format_ARGB32).scaled(image.size() * scale));
  };
  for (int code = 1; code <= 52; ++code)
    put(CardFace(code), gap + (code - 1) % 13 * cellW, gap + (code - 1) / 13 * cellH);
  const int row = gap + 4 * cellH;
  put(CardBack(), gap, row);
  put(EmblemStart(), gap + cellW, row);
  for (int frame = 0; frame <= 9; ++frame)
    put(EmblemFrame(frame), gap + cellW + (frame + 1) * (kEmblemSize + gap), row);
  p.end();
  return sheet;
}

}  // namespace drawlet::art
