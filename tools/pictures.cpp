// How the pictures are drawn.
//
// Everything is built from shapes described here: pips and court figures from painter
// paths, corner indices from small pixel glyphs. Shapes that must stay pixel-true (all
// of the 2-colour cards) are rasterised at eight times the size without antialiasing
// and thresholded; the 16-colour pictures keep the coverage as a blend and are then
// mapped onto a fixed 16-entry palette, which holds the in-between shades.
#include "pictures.h"

#include "drawlet_icon_sizes.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace drawlet::art {
namespace {

// ---------------------------------------------------------------------------------
// Palettes

// The 2-colour cards: the clubs and spades from ace to ten.
const QList<QRgb> kMonoPalette{0xFF000000, 0xFFFFFFFF};

constexpr QRgb kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;
constexpr QRgb kCardRed = 0xFFD00000;
constexpr QRgb kGold = 0xFFF0C000, kDarkGold = 0xFFA07000, kLightGold = 0xFFF8E088;
constexpr QRgb kBlue = 0xFF2848C8, kLightBlue = 0xFF90A8E8, kNavy = 0xFF142468;
constexpr QRgb kSkin = 0xFFFFDCB4, kSkinShade = 0xFFD8A070;
constexpr QRgb kDarkRed = 0xFF800000;
constexpr QRgb kPurple = 0xFF6A3C98, kLightPurple = 0xFFB49CD8;
constexpr QRgb kGrey = 0xFF808080, kLightGrey = 0xFFC8C8C8, kDarkGrey = 0xFF404040, kPaleGrey = 0xFFE4E4E4;

// Hearts and diamonds: the card red with three tints towards white for smooth edges.
const QList<QRgb> kRedSuitPalette{kWhite, kBlack, kCardRed, 0xFFDC4040, 0xFFE88080, 0xFFF4C0C0,
                                  kDarkRed, kGold, kDarkGold, kBlue, kLightBlue, kSkin,
                                  kSkinShade, kGrey, kLightGrey, kDarkGrey};
// The clubs and spades courts: no red at all.
const QList<QRgb> kBlackSuitPalette{kWhite, kBlack, kDarkGrey, kGrey, kLightGrey, kPaleGrey,
                                    kGold, kDarkGold, kLightGold, kBlue, kLightBlue, kNavy,
                                    kSkin, kSkinShade, kPurple, kLightPurple};

// The emblem on the table green.
constexpr QRgb kDiscRed = 0xFFFF0000, kDiscGreen = 0xFF20E020, kDiscBlue = 0xFF2040FF;
constexpr QRgb kSocket = 0xFF004400;
const QList<QRgb> kEmblemPalette{kTableGreen, kBlack,      kWhite,     kGold,
                                 0xFFFFE880,  0xFF906800,  kDiscRed,   0xFF900000,
                                 kDiscGreen,  kSocket,     kDiscBlue,  0xFF0010A0,
                                 0xFFC0C0C0,  0xFF606060,  0xFFFF9090, 0xFF90A0FF};

// Maps every pixel to the nearest entry of `palette` (ties go to the lower index).
// With a fully transparent entry, pixels of alpha below 128 map to it.
QImage Quantize(const QImage& source, const QList<QRgb>& palette) {
  const QImage src = source.convertToFormat(QImage::Format_ARGB32);
  QImage out(src.size(), QImage::Format_Indexed8);
  out.setColorTable(palette);
  int transparent = -1;
  for (int i = 0; i < palette.size(); ++i)
    if (qAlpha(palette[i]) == 0) {
      transparent = i;
      break;
    }
  for (int y = 0; y < src.height(); ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    uchar* line = out.scanLine(y);
    for (int x = 0; x < src.width(); ++x) {
      const QRgb p = in[x];
      if (transparent >= 0 && qAlpha(p) < 128) {
        line[x] = uchar(transparent);
        continue;
      }
      int best = 0;
      long bestDistance = -1;
      for (int i = 0; i < palette.size(); ++i) {
        if (qAlpha(palette[i]) == 0) continue;
        const long dr = qRed(p) - qRed(palette[i]), dg = qGreen(p) - qGreen(palette[i]),
                   db = qBlue(p) - qBlue(palette[i]);
        // Weighted towards green as the eye is; keeps greys grey.
        const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (bestDistance < 0 || d < bestDistance) {
          bestDistance = d;
          best = i;
        }
      }
      line[x] = uchar(best);
    }
  }
  return out;
}

// ---------------------------------------------------------------------------------
// Coverage masks

// Per-pixel coverage 0..64 of a shape.
struct Mask {
  int w = 0, h = 0;
  std::vector<int> cover;
  int at(int x, int y) const { return cover[size_t(y * w + x)]; }
};

constexpr int kSub = 8;  // samples per pixel along each axis

// Rasterises `path`, given in the unit box [-1,1] x [-1,1], into a w x h mask. With
// `mirror` the two halves are made exact mirror images (the pips are symmetric).
Mask Rasterise(const QPainterPath& path, int w, int h, bool mirror) {
  QImage big(w * kSub, h * kSub, QImage::Format_Grayscale8);
  big.fill(0);
  {
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QTransform t;
    t.translate(w * kSub / 2.0, h * kSub / 2.0);
    t.scale(w * kSub / 2.0, h * kSub / 2.0);
    p.drawPath(t.map(path));
  }
  Mask m;
  m.w = w;
  m.h = h;
  m.cover.assign(size_t(w * h), 0);
  for (int y = 0; y < h * kSub; ++y) {
    const uchar* line = big.constScanLine(y);
    for (int x = 0; x < w * kSub; ++x)
      if (line[x]) ++m.cover[size_t((y / kSub) * w + x / kSub)];
  }
  if (mirror)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w / 2; ++x) {
        int& a = m.cover[size_t(y * w + x)];
        int& b = m.cover[size_t(y * w + w - 1 - x)];
        a = b = (a + b + 1) / 2;
      }
  return m;
}

// A mask from rows of '#' (covered) and '.' (not).
Mask FromRows(std::initializer_list<const char*> rows) {
  Mask m;
  m.h = int(rows.size());
  m.w = int(std::strlen(*rows.begin()));
  for (const char* row : rows)
    for (int x = 0; x < m.w; ++x) m.cover.push_back(row[x] == '#' ? kSub * kSub : 0);
  return m;
}

// A pixel mask at `scale` times its size, each pixel a scale x scale block: the pixel
// glyphs keep their exact shape on the larger pictures.
Mask Enlarged(const Mask& m, int scale) {
  if (scale == 1) return m;
  Mask big;
  big.w = m.w * scale;
  big.h = m.h * scale;
  big.cover.resize(size_t(big.w * big.h));
  for (int y = 0; y < big.h; ++y)
    for (int x = 0; x < big.w; ++x) big.cover[size_t(y * big.w + x)] = m.at(x / scale, y / scale);
  return big;
}

QRgb Blend(QRgb under, QRgb over, int cover /* 0..64 */) {
  const int a = cover, b = kSub * kSub - cover;
  return qRgb((qRed(over) * a + qRed(under) * b + 32) / 64, (qGreen(over) * a + qGreen(under) * b + 32) / 64,
              (qBlue(over) * a + qBlue(under) * b + 32) / 64);
}

// Paints a mask at (x0, y0); `turned` paints it rotated by half a turn. `crisp` sets
// every pixel at least half covered and leaves the rest, for the 2-colour cards.
void Stamp(QImage& canvas, const Mask& m, int x0, int y0, QRgb colour, bool turned, bool crisp) {
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      const int c = turned ? m.at(m.w - 1 - x, m.h - 1 - y) : m.at(x, y);
      const int px = x0 + x, py = y0 + y;
      if (c == 0 || px < 0 || py < 0 || px >= canvas.width() || py >= canvas.height()) continue;
      if (crisp) {
        if (c * 2 >= kSub * kSub) canvas.setPixel(px, py, colour);
      } else {
        canvas.setPixel(px, py, Blend(canvas.pixel(px, py), colour, c));
      }
    }
}

// Smooth drawing without the painter's own antialiasing, whose blending code differs
// between processors: `paint` draws at kSub times the size with hard edges (solid
// fills only), and each kSub x kSub block is averaged here in integers. `paint` draws in
// units of the w x h picture; with `scale` the result is scale times as many pixels
// each way, drawn from the same shapes.
template <class Paint>
QImage Supersampled(int w, int h, QRgb background, Paint paint, int scale = 1) {
  w *= scale;
  h *= scale;
  // Premultiplied for speed; every sample is either the background or an opaque colour,
  // for which the two forms agree.
  QImage big(w * kSub, h * kSub, QImage::Format_ARGB32_Premultiplied);
  big.fill(background);
  {
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.scale(kSub * scale, kSub * scale);
    paint(p);
  }
  QImage out(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      long a = 0, r = 0, g = 0, b = 0;
      for (int sy = 0; sy < kSub; ++sy) {
        const QRgb* line = reinterpret_cast<const QRgb*>(big.constScanLine(y * kSub + sy)) + x * kSub;
        for (int sx = 0; sx < kSub; ++sx) {
          const QRgb c = line[sx];
          a += qAlpha(c);
          r += long(qRed(c)) * qAlpha(c);
          g += long(qGreen(c)) * qAlpha(c);
          b += long(qBlue(c)) * qAlpha(c);
        }
      }
      const int n = kSub * kSub;
      out.setPixel(x, y, a == 0 ? 0u : qRgba(int((r + a / 2) / a), int((g + a / 2) / a), int((b + a / 2) / a),
                                             int((a + n / 2) / n)));
    }
  return out;
}

// `layer` over `canvas` at (x0, y0), in integers.
void Over(QImage& canvas, const QImage& layer, int x0 = 0, int y0 = 0) {
  for (int y = 0; y < layer.height(); ++y)
    for (int x = 0; x < layer.width(); ++x) {
      const QRgb c = layer.pixel(x, y);
      const int a = qAlpha(c);
      if (a == 0) continue;
      const QRgb d = canvas.pixel(x0 + x, y0 + y);
      auto mix = [a](int over, int under) { return (over * a + under * (255 - a) + 127) / 255; };
      canvas.setPixel(x0 + x, y0 + y,
                      qRgb(mix(qRed(c), qRed(d)), mix(qGreen(c), qGreen(d)), mix(qBlue(c), qBlue(d))));
    }
}

// ---------------------------------------------------------------------------------
// Suit shapes, in the unit box, point of the heart and spade downwards/upwards.

// Where a line from `from` touches the circle on its outer side (away from x = 0).
QPointF Tangent(QPointF centre, double r, QPointF from) {
  const double dx = centre.x() - from.x(), dy = centre.y() - from.y();
  const double d = std::sqrt(dx * dx + dy * dy);
  const double base = std::atan2(dy, dx), off = std::asin(r / d), len = std::sqrt(d * d - r * r);
  const QPointF a = from + QPointF(std::cos(base + off) * len, std::sin(base + off) * len);
  const QPointF b = from + QPointF(std::cos(base - off) * len, std::sin(base - off) * len);
  return std::abs(a.x()) > std::abs(b.x()) ? a : b;
}

QPainterPath Circle(QPointF centre, double r) {
  QPainterPath path;
  path.addEllipse(centre, r, r);
  return path;
}

QPainterPath Lobes(double lobeY, double tipY, double r, double lobeX) {
  // Two circles and the wedge joining them to a tip: the heart, and the spade upside down.
  const QPointF left(-lobeX, lobeY), right(lobeX, lobeY), tip(0, tipY);
  QPolygonF wedge;
  wedge << Tangent(left, r, tip) << left << right << Tangent(right, r, tip) << tip;
  QPainterPath w;
  w.addPolygon(wedge);
  w.closeSubpath();
  return Circle(left, r).united(Circle(right, r)).united(w);
}

QPainterPath HeartShape() { return Lobes(-0.42, 0.98, 0.5, 0.49); }

QPainterPath DiamondShape() {
  QPainterPath path;
  // Slightly hollow sides, like the printed pip.
  path.moveTo(0, -1);
  path.quadTo(0.42, -0.42, 0.8, 0);
  path.quadTo(0.42, 0.42, 0, 1);
  path.quadTo(-0.42, 0.42, -0.8, 0);
  path.quadTo(-0.42, -0.42, 0, -1);
  path.closeSubpath();
  return path;
}

QPainterPath Stem(double topY, double halfFoot) {
  QPainterPath path;
  path.moveTo(-0.13, topY);
  path.lineTo(0.13, topY);
  path.quadTo(0.14, 0.8, halfFoot, 1.0);
  path.lineTo(-halfFoot, 1.0);
  path.quadTo(-0.14, 0.8, -0.13, topY);
  path.closeSubpath();
  return path;
}

QPainterPath SpadeShape() {
  return Lobes(0.22, -1.0, 0.47, 0.46).united(Stem(0.1, 0.38));
}

QPainterPath ClubShape() {
  const double r = 0.42;
  return Circle(QPointF(0, -0.52), r)
      .united(Circle(QPointF(-0.52, 0.14), r))
      .united(Circle(QPointF(0.52, 0.14), r))
      .united(Circle(QPointF(0, 0.02), 0.3))
      .united(Stem(0.0, 0.34));
}

QPainterPath SuitShape(int suit) {
  switch (suit) {
    case 0: return ClubShape();
    case 1: return DiamondShape();
    case 2: return HeartShape();
    default: return SpadeShape();
  }
}

// The three sizes of pip: under the corner index, on the number cards, on the ace.
struct PipSize {
  int w, h;
};
constexpr PipSize kSmallPip{7, 8}, kPip{11, 12}, kAcePip{27, 30}, kAceOfSpadesPip{35, 38};

// The clubs and spades of the two smaller sizes are drawn pixel by pixel: a shape
// rasterised that small loses the notches that tell a club from a spade.
Mask BlackPip(int suit, PipSize size) {
  if (suit == 0 && size.w == kPip.w)
    return FromRows({"....###....", "...#####...", "...#####...", "...#####...", ".##.###.##.", "###########",
                     "###########", "###########", ".##..#..##.", ".....#.....", "....###....", "..#######.."});
  if (suit == 3 && size.w == kPip.w)
    return FromRows({".....#.....", "....###....", "...#####...", "..#######..", ".#########.", "###########",
                     "###########", "###########", ".###.#.###.", ".....#.....", "....###....", "..#######.."});
  if (suit == 0)
    return FromRows({"..###..", ".#####.", "..###..", "##.#.##", "#######", "##.#.##", "...#...", "..###.."});
  return FromRows({"...#...", "..###..", ".#####.", "#######", "#######", "##.#.##", "...#...", "..###.."});
}

// A pip at `scale` times its size. At twice the size the shapes have pixels enough for
// their notches, so every pip comes from its path there.
Mask Pip(int suit, PipSize size, int scale = 1) {
  const bool black = suit == 0 || suit == 3;
  if (scale == 1 && black && (size.w == kPip.w || size.w == kSmallPip.w)) return BlackPip(suit, size);
  return Rasterise(SuitShape(suit), size.w * scale, size.h * scale, true);
}

// ---------------------------------------------------------------------------------
// Corner indices: our own bold pixel glyphs, ten rows high.

Mask RankGlyph(int rank) {
  switch (rank) {
    case 1:
      return FromRows({"..##..", ".####.", ".####.", "##..##", "##..##", "##..##", "######", "######",
                       "##..##", "##..##"});
    case 2:
      return FromRows({".####.", "######", "##..##", "....##", "...###", "..###.", ".###..", "###...",
                       "######", "######"});
    case 3:
      return FromRows({".####.", "######", "##..##", "....##", "..###.", "..###.", "....##", "##..##",
                       "######", ".####."});
    case 4:
      return FromRows({"...##.", "..###.", ".####.", "##.##.", "##.##.", "######", "######", "...##.",
                       "...##.", "...##."});
    case 5:
      return FromRows({"######", "######", "##....", "#####.", "######", "....##", "....##", "##..##",
                       "######", ".####."});
    case 6:
      return FromRows({".####.", "######", "##....", "#####.", "######", "##..##", "##..##", "##..##",
                       "######", ".####."});
    case 7:
      return FromRows({"######", "######", "....##", "...##.", "...##.", "..##..", "..##..", ".##...",
                       ".##...", ".##..."});
    case 8:
      return FromRows({".####.", "######", "##..##", "##..##", ".####.", ".####.", "##..##", "##..##",
                       "######", ".####."});
    case 9:
      return FromRows({".####.", "######", "##..##", "##..##", "######", ".#####", "....##", "##..##",
                       "######", ".####."});
    case 10:
      return FromRows({".##..###.", "###.#####", "###.##.##", ".##.##.##", ".##.##.##", ".##.##.##",
                       ".##.##.##", ".##.##.##", ".##.#####", ".##..###."});
    case 11:
      return FromRows({"..####", "..####", "....##", "....##", "....##", "....##", "##..##", "##..##",
                       "######", ".####."});
    case 12:
      return FromRows({".####.", "######", "##..##", "##..##", "##..##", "##..##", "##.###", "######",
                       ".#####", "....##"});
    default:
      return FromRows({"##..##", "##..##", "##.##.", "####..", "###...", "####..", "##.##.", "##.##.",
                       "##..##", "##..##"});
  }
}

// ---------------------------------------------------------------------------------
// Card faces

constexpr int kW = kCardWidth, kH = kCardHeight;

// The few pixels outside a card's rounded corners. The 2-colour cards have only black
// and white to give them, and on the green table black reads as the card's edge while
// white shows as stray dots; every card and the back do the same, so a hand looks even.
constexpr QRgb kCornerOutside = kBlack;

// A 180-degree turn of a point of a card drawn `s` times the size: where the turned copy
// of a pixel (or of a w x h block) goes. Everything in the picture's own pixels.
int TurnX(int x, int w, int s) { return kW * s - x - w; }
int TurnY(int y, int h, int s) { return kH * s - y - h; }

// Sets the s x s block of pixel (x, y) of the 1x grid.
void Put(QImage& canvas, int x, int y, QRgb colour, int s) {
  for (int dy = 0; dy < s; ++dy)
    for (int dx = 0; dx < s; ++dx) canvas.setPixel(x * s + dx, y * s + dy, colour);
}

// The white face with its dark outline, rounded by a few pixels; outside the rounding
// the pixels take `outside`. At `s` times the size every pixel of it is an s x s block.
void FaceOutline(QImage& canvas, QRgb outside, int s) {
  canvas.fill(kWhite);
  for (int x = 0; x < kW; ++x) {
    Put(canvas, x, 0, kBlack, s);
    Put(canvas, x, kH - 1, kBlack, s);
  }
  for (int y = 0; y < kH; ++y) {
    Put(canvas, 0, y, kBlack, s);
    Put(canvas, kW - 1, y, kBlack, s);
  }
  // The top-left corner ('o' outside, '#' ink, '.' face); the others are its mirrors.
  static const char* const kCorner[] = {"ooo#", "o##.", "o#..", "#..."};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const char c = kCorner[y][x];
      const QRgb colour = c == 'o' ? outside : c == '#' ? kBlack : kWhite;
      Put(canvas, x, y, colour, s);
      Put(canvas, kW - 1 - x, y, colour, s);
      Put(canvas, x, kH - 1 - y, colour, s);
      Put(canvas, kW - 1 - x, kH - 1 - y, colour, s);
    }
}

// Rank and suit in the top-left corner, and turned in the bottom-right.
void Indices(QImage& canvas, int suit, int rank, QRgb ink, bool crisp, int s) {
  const Mask glyph = Enlarged(RankGlyph(rank), s);
  const int gx = (rank == 10 ? 2 : 3) * s, gy = 5 * s;
  const Mask pip = Pip(suit, kSmallPip, s);
  const int px = 3 * s, py = 17 * s;
  for (bool turned : {false, true}) {
    Stamp(canvas, glyph, turned ? TurnX(gx, glyph.w, s) : gx, turned ? TurnY(gy, glyph.h, s) : gy, ink, turned,
          true);
    Stamp(canvas, pip, turned ? TurnX(px, pip.w, s) : px, turned ? TurnY(py, pip.h, s) : py, ink, turned, crisp);
  }
}

// The pips of a number card: top-left corners of the pips in the upper half (turned
// copies go to the lower half) and of the upright ones across the middle.
struct PipSpot {
  int x, y;
  bool pair;  // also drawn turned, at the mirrored place
};

std::vector<PipSpot> PipLayout(int rank) {
  const int left = 16, centre = 30, right = 44;  // columns, for 11 px pips
  const int top = 11, upper = 32, middle = 42;   // rows, for 12 px pips
  const int upperCentre7 = 26, upperCentre10 = 21;
  std::vector<PipSpot> spots;
  auto pair = [&](int x, int y) { spots.push_back({x, y, true}); };
  auto single = [&](int x, int y) { spots.push_back({x, y, false}); };
  switch (rank) {
    case 2: pair(centre, top); break;
    case 3: pair(centre, top); single(centre, middle); break;
    case 4: pair(left, top); pair(right, top); break;
    case 5: pair(left, top); pair(right, top); single(centre, middle); break;
    case 6: pair(left, top); pair(right, top); single(left, middle); single(right, middle); break;
    case 7:
      pair(left, top); pair(right, top); single(left, middle); single(right, middle);
      single(centre, upperCentre7);
      break;
    case 8:
      pair(left, top); pair(right, top); single(left, middle); single(right, middle);
      pair(centre, upperCentre7);
      break;
    case 9:
      pair(left, top); pair(right, top); pair(left, upper); pair(right, upper);
      single(centre, middle);
      break;
    case 10:
      pair(left, top); pair(right, top); pair(left, upper); pair(right, upper);
      pair(centre, upperCentre10);
      break;
    default: break;
  }
  return spots;
}

void NumberPips(QImage& canvas, int suit, int rank, QRgb ink, bool crisp, int s) {
  const Mask pip = Pip(suit, kPip, s);
  for (const PipSpot& spot : PipLayout(rank)) {
    const int x = spot.x * s, y = spot.y * s;
    Stamp(canvas, pip, x, y, ink, false, crisp);
    if (spot.pair) Stamp(canvas, pip, TurnX(x, pip.w, s), TurnY(y, pip.h, s), ink, true, crisp);
  }
}

void AcePip(QImage& canvas, int suit, QRgb ink, bool crisp, int s) {
  const PipSize size = suit == 3 ? kAceOfSpadesPip : kAcePip;
  const Mask pip = Pip(suit, size, s);
  const int x = (kW - size.w) / 2 * s, y = (kH - size.h) / 2 * s;
  Stamp(canvas, pip, x, y, ink, false, crisp);
}

// ---------------------------------------------------------------------------------
// Court figures: the upper half is painted here, the lower half is the same turned.

constexpr int kFrameLeft = 13, kFrameTop = 10;                 // the frame's lines
constexpr int kHalfW = kW - 2 * kFrameLeft - 2;                 // 43
constexpr int kHalfH = (kH - 2 * kFrameTop - 2) / 2;            // 37
constexpr int kHalfX = kFrameLeft + 1, kHalfY = kFrameTop + 1;  // where the upper half sits

struct CourtColours {
  QRgb robe, robeDark, trim, second, secondDark, hair, flower;
};

CourtColours BaseColours(int suit, int rank) {
  const bool red = suit == 1 || suit == 2;
  switch (rank) {
    case 13:
      return red ? CourtColours{kCardRed, kDarkRed, kGold, kBlue, kBlack, kLightGrey, kCardRed}
                 : CourtColours{kBlue, kNavy, kGold, kPurple, kBlack, kLightGrey, kPurple};
    case 12:
      return red ? CourtColours{kBlue, kBlack, kGold, kCardRed, kDarkRed, kDarkGold, kCardRed}
                 : CourtColours{kPurple, kBlack, kGold, kBlue, kNavy, kDarkGold, kPurple};
    default:
      return red ? CourtColours{kCardRed, kDarkRed, kGold, kBlue, kBlack, kDarkGrey, kCardRed}
                 : CourtColours{kBlue, kNavy, kGold, kPurple, kBlack, kDarkGrey, kPurple};
  }
}

CourtColours ColoursFor(int suit, int rank) {
  CourtColours c = BaseColours(suit, rank);
  // Diamonds and spades wear the colours the other way round from hearts and clubs.
  if (suit == 1 || suit == 3) {
    std::swap(c.robe, c.second);
    std::swap(c.robeDark, c.secondDark);
  }
  return c;
}

QColor C(QRgb c) { return QColor::fromRgb(c); }

void Shoulders(QPainter& p, const CourtColours& c) {
  QPainterPath robe;
  robe.moveTo(15, 21.5);
  robe.cubicTo(9, 22, 4, 24, 3.5, 29);
  robe.lineTo(5.5, kHalfH + 1);
  robe.lineTo(37.5, kHalfH + 1);
  robe.lineTo(39.5, 29);
  robe.cubicTo(39, 24, 34, 22, 28, 21.5);
  robe.closeSubpath();
  p.setPen(QPen(C(kBlack), 1));
  p.setBrush(C(c.robe));
  p.drawPath(robe);
  // A band of the second colour down the front, edged with the trim.
  QPainterPath band;
  band.moveTo(17, 22);
  band.lineTo(26, 22);
  band.lineTo(28, kHalfH + 1);
  band.lineTo(15, kHalfH + 1);
  band.closeSubpath();
  p.setBrush(C(c.second));
  p.drawPath(band);
  // Folds of the sleeves.
  p.setPen(QPen(C(c.robeDark), 1));
  p.drawLine(QPointF(9.5, 27), QPointF(10.5, kHalfH + 1));
  p.drawLine(QPointF(33.5, 27), QPointF(32.5, kHalfH + 1));
  p.setPen(QPen(C(c.trim), 2));
  p.drawLine(QPointF(16.5, 23), QPointF(14.5, kHalfH + 1));
  p.drawLine(QPointF(26.5, 23), QPointF(28.5, kHalfH + 1));
  // Buttons or jewels on the band.
  p.setPen(Qt::NoPen);
  p.setBrush(C(c.trim));
  for (double y : {27.0, 32.0}) p.drawEllipse(QPointF(21.5, y), 1.3, 1.3);
}

void Face(QPainter& p, double top, double bottom) {
  p.setPen(QPen(C(kBlack), 1));
  p.setBrush(C(kSkin));
  p.drawEllipse(QRectF(16.5, top, 10, bottom - top));
  const double eyes = top + (bottom - top) * 0.42;
  p.setPen(Qt::NoPen);
  p.setBrush(C(kBlack));
  p.drawRect(QRectF(18.8, eyes, 1.4, 1.4));
  p.drawRect(QRectF(22.8, eyes, 1.4, 1.4));
  p.setPen(QPen(C(kSkinShade), 1));
  p.drawLine(QPointF(21.5, eyes + 1), QPointF(21.5, eyes + 3.2));
}

void Mouth(QPainter& p, double y, QRgb colour) {
  p.setPen(QPen(C(colour), 1));
  p.drawLine(QPointF(20, y), QPointF(23, y));
}

void Lips(QPainter& p, double y, QRgb colour) {
  p.setPen(Qt::NoPen);
  p.setBrush(C(colour));
  p.drawRect(QRectF(20.6, y - 0.5, 1.8, 1));
}

void King(QPainter& p, const CourtColours& c) {
  Shoulders(p, c);
  // The sword, held up at the right.
  p.setPen(QPen(C(kBlack), 1));
  p.setBrush(C(kPaleGrey));
  QPainterPath blade;
  blade.moveTo(35.5, 26.5);
  blade.lineTo(35.5, 4.5);
  blade.lineTo(37, 1);
  blade.lineTo(38.5, 4.5);
  blade.lineTo(38.5, 26.5);
  blade.closeSubpath();
  p.drawPath(blade);
  p.setPen(QPen(C(kGrey), 1));
  p.drawLine(QPointF(37, 5), QPointF(37, 25.5));
  p.setPen(QPen(C(kBlack), 1));
  p.setBrush(C(c.trim));
  p.drawRect(QRectF(32.5, 26.5, 9, 2.5));
  p.setBrush(C(kSkin));
  p.drawEllipse(QRectF(34.5, 29, 5, 4.5));
  // The ermine collar.
  p.setPen(QPen(C(kBlack), 1));
  p.setBrush(C(kWhite));
  p.drawRoundedRect(QRectF(9.5, 20.5, 24, 4.5), 2, 2);
  p.setPen(Qt::NoPen);
  p.setBrush(C(kBlack));
  for (double x : {12.5, 17.5, 25.5, 30.5}) p.drawRect(QRectF(x, 22, 1.2, 1.5));
  // Hair, face and the full beard.
  p.setPen(QPen(C(kBlack), 1));
  p.setBrush(C(c.hair));
  p.drawEllipse(QRectF(14.5, 7, 14, 13));
  Face(p, 8.5, 20);
  QPainterPath beard;
  beard.moveTo(16.5, 15);
  beard.cubicTo(17, 21, 19, 23.5, 21.5, 23.5);
  beard.cubicTo(24, 23.5, 26, 21, 26.5, 15);
  beard.cubicTo(24.5, 18, 18.5, 18, 16.5, 15);
  beard.closeSubpath();
  p.setBrush(C(c.hair));
  p.drawPath(beard);
  Mouth(p, 18.2, kDarkGrey);
  // The crown: a band with three tall points and jewels.
  QPainterPath crown;
  crown.moveTo(15, 9.5);
  crown.lineTo(15, 3.5);
  crown.lineTo(18, 6.5);
  crown.lineTo(21.5, 0.5);
  crown.lineTo(25, 6.5);
  crown.lineTo(28, 3.5);
  crown.lineTo(28, 9.5);
  crown.closeSubpath();
  p.setBrush(C(c.trim));
  p.drawPath(crown);
  p.setPen(Qt::NoPen);
  p.setBrush(C(c.second));
  p.drawEllipse(QPointF(21.5, 7.5), 1.3, 1.3);
  p.setBrush(C(c.robe));
  p.drawEllipse(QPointF(17.3, 8), 0.9, 0.9);
  p.drawEllipse(QPointF(25.7, 8), 0.9, 0.9);
}

void Queen(QPainter& p, const CourtColours& c) {
  // Long hair behind the face, down to the shoulders.
  p.setPen(QPen(C(kBlack), 1));
  p.setBrush(C(c.hair));
  QPainterPath hair;
  hair.moveTo(15, 23);
  hair.cubicTo(13, 14, 14.5, 4.5, 21.5, 4.5);
  hair.cubicTo(28.5, 4.5, 30, 14, 28, 23);
  hair.closeSubpath();
  p.drawPath(hair);
  Shoulders(p, c);
  // A neckline and a string of pearls.
  p.setPen(QPen(C(kBlack), 1));
  p.setBrush(C(kSkin));
  QPainterPath neck;
  neck.moveTo(17, 21);
  neck.lineTo(26, 21);
  neck.lineTo(21.5, 26);
  neck.closeSubpath();
  p.drawPath(neck);
  p.setPen(Qt::NoPen);
  p.setBrush(C(kWhite));
  for (double x : {17.5, 19.5, 21.5, 23.5, 25.5}) p.drawEllipse(QPointF(x, 22.3 + (x == 21.5 ? 1 : 0)), 0.9, 0.9);
  Face(p, 8, 19.5);
  Lips(p, 16.6, c.flower == kCardRed ? kCardRed : kSkinShade);
  // A low crown with round points.
  p.setPen(QPen(C(kBlack), 1));
  p.setBrush(C(c.trim));
  p.drawRect(QRectF(16, 5.5, 11, 3));
  for (double x : {17.0, 21.5, 26.0}) p.drawEllipse(QPointF(x, 4.5), 1.4, 1.4);
  p.setPen(Qt::NoPen);
  p.setBrush(C(c.second));
  p.drawEllipse(QPointF(21.5, 7), 1, 1);
  // The flower, held up at the left.
  p.setPen(QPen(C(kDarkGold), 1.2));
  p.drawLine(QPointF(7.5, 28), QPointF(7.5, 16));
  p.setPen(QPen(C(kBlack), 1));
  p.setBrush(C(c.flower));
  for (int i = 0; i < 5; ++i) {
    const double a = i * 2 * M_PI / 5 - M_PI / 2;
    p.drawEllipse(QPointF(7.5 + 2.6 * std::cos(a), 13 + 2.6 * std::sin(a)), 1.9, 1.9);
  }
  p.setBrush(C(kGold));
  p.drawEllipse(QPointF(7.5, 13), 1.4, 1.4);
  p.setBrush(C(kSkin));
  p.drawEllipse(QRectF(5, 26, 5, 4));
}

void Jack(QPainter& p, const CourtColours& c) {
  Shoulders(p, c);
  // The halberd at the right: a shaft with an axe blade and a spike.
  p.setPen(QPen(C(kBlack), 1));
  p.setBrush(C(kDarkGold));
  p.drawRect(QRectF(35.5, 4, 2, 26.5));
  QPainterPath blade;
  blade.moveTo(37.5, 4);
  blade.cubicTo(42.5, 4, 42.5, 9, 42, 13);
  blade.lineTo(37.5, 11);
  blade.closeSubpath();
  blade.moveTo(35.5, 6);
  blade.lineTo(32, 8);
  blade.lineTo(35.5, 9);
  blade.closeSubpath();
  blade.moveTo(36.5, 0.5);
  blade.lineTo(38, 4);
  blade.lineTo(35, 4);
  blade.closeSubpath();
  p.setBrush(C(kLightGrey));
  p.drawPath(blade);
  p.setBrush(C(kSkin));
  p.drawEllipse(QRectF(34, 27.5, 5, 4.5));
  // A plain white collar.
  p.setPen(QPen(C(kBlack), 1));
  p.setBrush(C(kWhite));
  QPainterPath collar;
  collar.moveTo(15, 21);
  collar.lineTo(28, 21);
  collar.lineTo(24.5, 25);
  collar.lineTo(21.5, 22.5);
  collar.lineTo(18.5, 25);
  collar.closeSubpath();
  p.drawPath(collar);
  // Short hair under the cap, a young face with no beard.
  p.setBrush(C(c.hair));
  p.drawEllipse(QRectF(15, 7.5, 13, 11));
  Face(p, 8.5, 20.5);
  Lips(p, 17.6, c.flower == kCardRed ? kCardRed : kSkinShade);
  // The flat cap, tilted, with a band and a long feather.
  p.setPen(QPen(C(kBlack), 1));
  p.setBrush(C(kLightBlue));
  QPainterPath feather;
  feather.moveTo(25, 5);
  feather.cubicTo(27, 0.5, 31, 0.5, 33, 1.5);
  feather.cubicTo(30.5, 2.5, 28.5, 4, 27, 6.5);
  feather.closeSubpath();
  p.drawPath(feather);
  p.setBrush(C(c.second));
  QPainterPath cap;
  cap.moveTo(12, 8.5);
  cap.cubicTo(12, 3, 20, 2, 24, 2.5);
  cap.cubicTo(29, 3, 31, 5.5, 31, 8.5);
  cap.closeSubpath();
  p.drawPath(cap);
  p.setBrush(C(c.trim));
  p.drawRect(QRectF(14.5, 7, 15, 2.2));
}

void CourtFigure(QImage& canvas, int suit, int rank, QRgb ink, int s) {
  // The frame round the figure: one pixel of the 1x grid wide.
  for (int x = kFrameLeft; x <= kW - 1 - kFrameLeft; ++x) {
    Put(canvas, x, kFrameTop, ink, s);
    Put(canvas, x, kH - 1 - kFrameTop, ink, s);
  }
  for (int y = kFrameTop; y <= kH - 1 - kFrameTop; ++y) {
    Put(canvas, kFrameLeft, y, ink, s);
    Put(canvas, kW - 1 - kFrameLeft, y, ink, s);
  }

  const CourtColours colours = ColoursFor(suit, rank);
  QImage half = Supersampled(kHalfW, kHalfH, kWhite, [&](QPainter& p) {
    if (rank == 13) King(p, colours);
    else if (rank == 12) Queen(p, colours);
    else Jack(p, colours);
  }, s);
  // The suit, small, in the corner of the frame beside the head.
  const Mask pip = Pip(suit, kSmallPip, s);
  Stamp(half, pip, (rank == 12 ? 34 : 2) * s, 2 * s, ink, false, false);

  for (int y = 0; y < half.height(); ++y)
    for (int x = 0; x < half.width(); ++x) {
      const QRgb c = half.pixel(x, y);
      const int cx = kHalfX * s + x, cy = kHalfY * s + y;
      canvas.setPixel(cx, cy, c);
      canvas.setPixel(TurnX(cx, 1, s), TurnY(cy, 1, s), c);
    }
  // The line between the two halves.
  for (int x = kHalfX; x < kHalfX + kHalfW; ++x) Put(canvas, x, kHalfY + kHalfH - 1, ink, s);
}

// ---------------------------------------------------------------------------------
// The emblem: a gold ring on a dark field with a white diamond in the middle and three
// sockets on the ring, where the discs sit.

struct EmblemParts {
  Discs discs;
  bool mark;
};

void PaintEmblem(QPainter& p, EmblemParts parts) {
  const QPointF centre(16, 16.75);
  // A large gold-edged diamond behind everything.
  QPainterPath back;
  back.moveTo(16, 2.2);
  back.lineTo(29.6, 16.75);
  back.lineTo(16, 30.6);
  back.lineTo(2.4, 16.75);
  back.closeSubpath();
  p.setPen(QPen(C(kBlack), 3.2, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
  p.setBrush(C(kSocket));
  p.drawPath(back);
  p.setPen(QPen(C(kGold), 1.3, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(back);
  // The dark field inside the ring, then the ring.
  p.setPen(QPen(C(kBlack), 1));
  p.setBrush(C(kSocket));
  p.drawEllipse(centre, 10.5, 10.5);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(C(kBlack), 4));
  p.drawEllipse(centre, 9, 9);
  p.setPen(QPen(C(kGold), 2.2));
  p.drawEllipse(centre, 9, 9);
  // The diamond in the middle.
  QPainterPath diamond;
  diamond.moveTo(16, 11.5);
  diamond.lineTo(19, 16.5);
  diamond.lineTo(16, 21.5);
  diamond.lineTo(13, 16.5);
  diamond.closeSubpath();
  p.setPen(QPen(C(kBlack), 1));
  p.setBrush(C(kWhite));
  p.drawPath(diamond);
  // The sockets, and the discs in them.
  const struct {
    DiscPlace place;
    bool shown;
    QRgb colour, dark;
  } discs[] = {{kRedDisc, parts.discs.red, kDiscRed, 0xFF900000},
               {kGreenDisc, parts.discs.green, kDiscGreen, kSocket},
               {kBlueDisc, parts.discs.blue, kDiscBlue, 0xFF0010A0}};
  const double r = kDiscDiameter / 2;
  for (const auto& d : discs) {
    const QPointF at(d.place.x, d.place.y);
    p.setPen(QPen(C(kBlack), 1));
    if (!d.shown) {
      // An empty socket: a gold rim round a dark hollow.
      p.setBrush(C(kGold));
      p.drawEllipse(at, r - 1, r - 1);
      p.setBrush(C(kSocket));
      p.drawEllipse(at, r - 3, r - 3);
      continue;
    }
    p.setBrush(C(d.colour));
    p.drawEllipse(at, r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(C(kWhite));
    p.drawEllipse(at + QPointF(-2.2, -2.2), 1.1, 1.1);
  }
  if (parts.mark) {
    // The start mark: a small gold four-pointed sparkle at the lower right, outlined so
    // that it shows on any background.
    auto sparkle = [](double arm, double waist) {
      const QPointF s(28.5, 28.5);
      QPainterPath star;
      star.moveTo(s + QPointF(0, -arm));
      star.lineTo(s + QPointF(waist, -waist));
      star.lineTo(s + QPointF(arm, 0));
      star.lineTo(s + QPointF(waist, waist));
      star.lineTo(s + QPointF(0, arm));
      star.lineTo(s + QPointF(-waist, waist));
      star.lineTo(s + QPointF(-arm, 0));
      star.lineTo(s + QPointF(-waist, -waist));
      star.closeSubpath();
      return star;
    };
    p.setPen(Qt::NoPen);
    p.setBrush(C(kBlack));
    p.drawPath(sparkle(3.5, 1.6));
    p.setBrush(C(0xFFFFE880));
    p.drawPath(sparkle(2.4, 0.8));
  }
}

// The emblem, smooth, on transparency.
QImage EmblemImage(EmblemParts parts, int size) {
  return Supersampled(size, size, 0x00000000, [&](QPainter& p) {
    p.scale(size / double(kEmblemSize), size / double(kEmblemSize));
    PaintEmblem(p, parts);
  });
}

bool IsRedSuit(int suit) { return suit == 1 || suit == 2; }

}  // namespace

Discs FrameDiscs(int frame) {
  static constexpr Discs kTable[10] = {
      {true, true, true},   {true, false, true},  {false, true, true},   {true, true, false},
      {true, true, true},   {true, false, true},  {false, false, true},  {false, false, false},
      {false, true, false}, {true, true, false}};
  return kTable[frame];
}

QImage CardFace(int code, int scale) {
  const int suit = (code - 1) / 13, rank = (code - 1) % 13 + 1;
  const bool red = IsRedSuit(suit);
  const bool mono = !red && rank <= 10;
  const QRgb ink = red ? kCardRed : kBlack;
  QImage canvas(kW * scale, kH * scale, QImage::Format_ARGB32);
  FaceOutline(canvas, kCornerOutside, scale);
  Indices(canvas, suit, rank, ink, mono, scale);
  if (rank == 1) AcePip(canvas, suit, ink, mono, scale);
  else if (rank <= 10) NumberPips(canvas, suit, rank, ink, mono, scale);
  else CourtFigure(canvas, suit, rank, ink, scale);
  return Quantize(canvas, mono ? kMonoPalette : red ? kRedSuitPalette : kBlackSuitPalette);
}

QImage CardBack(int scale) {
  QImage canvas(kW * scale, kH * scale, QImage::Format_RGB32);
  canvas.fill(kCornerOutside);
  QPainter p(&canvas);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.scale(scale, scale);
  // The dark green field with a fine lattice.
  p.setPen(QPen(C(kBlack), 1));
  p.setBrush(C(0xFF0B4D1E));
  p.drawRoundedRect(QRectF(0, 0, kW - 1, kH - 1), 3, 3);
  p.setClipRect(QRect(4, 4, kW - 8, kH - 8));
  p.setPen(QPen(C(0xFF176B2E), 1));
  for (int d = -kH; d < kW + kH; d += 6) {
    p.drawLine(d, 0, d + kH, kH);
    p.drawLine(d, kH, d + kH, 0);
  }
  p.setClipping(false);
  // The white inner line.
  p.setPen(QPen(C(kWhite), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(3, 3, kW - 7, kH - 7), 2, 2);
  p.end();
  // The emblem in the middle, on a plain dark medallion.
  Over(canvas, Supersampled(kW, kH, 0x00000000, [](QPainter& m) {
         m.setPen(QPen(C(kWhite), 1));
         m.setBrush(C(0xFF0B4D1E));
         m.drawEllipse(QPointF(kW / 2.0, kH / 2.0), 19.5, 19.5);
         m.translate((kW - kEmblemSize) / 2.0, (kH - kEmblemSize) / 2.0 - 0.5);
         PaintEmblem(m, {{true, true, true}, false});
       }, scale));
  return canvas;
}

// The 32 px emblem in its palette: what the drawing leaves (nearly) uncovered is the
// table green, entry 0; everything else is mapped onto the other fifteen entries, so the
// green marks exactly the background and the icon can make it transparent.
static QImage Emblem32(EmblemParts parts, int scale) {
  const QImage drawn = EmblemImage(parts, kEmblemSize * scale);
  QImage onGreen(drawn.size(), QImage::Format_ARGB32);
  onGreen.fill(kTableGreen);
  Over(onGreen, drawn);
  QList<QRgb> drawing = kEmblemPalette;
  drawing[0] = 0x00000000;
  QImage out = Quantize(onGreen, drawing.mid(1));  // indices shifted by one
  QImage image(drawn.size(), QImage::Format_Indexed8);
  image.setColorTable(kEmblemPalette);
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x)
      image.setPixel(x, y, qAlpha(drawn.pixel(x, y)) < 96 ? 0 : out.pixelIndex(x, y) + 1);
  return image;
}

QImage EmblemFrame(int frame, int scale) { return Emblem32({FrameDiscs(frame), false}, scale); }

QImage EmblemStart(int scale) { return Emblem32({{true, true, true}, true}, scale); }

QImage WindowIcon(int scale) {
  // The start picture itself, its green background made transparent.
  QImage icon = EmblemStart(scale);
  QList<QRgb> table = icon.colorTable();
  table[0] = 0x00000000;  // the table green is entry 0
  icon.setColorTable(table);
  return icon;
}

QImage Icon(int size) {
  if (size == kEmblemSize) return WindowIcon(1);
  return EmblemImage({{true, true, true}, true}, size);
}

QString ScaledName(const QString& path, int scale) {
  if (scale == 1) return path;
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  return path.left(dot) + QStringLiteral("@%1x").arg(scale) + path.mid(dot);
}

std::vector<Picture> AllPictures() {
  std::vector<Picture> all;
  for (int scale : kScales) {
    auto add = [&](const QString& path, QImage image) { all.push_back({ScaledName(path, scale), std::move(image)}); };
    for (int code = 1; code <= 52; ++code)
      add(QStringLiteral("cards/card%1.png").arg(code, 2, 10, QLatin1Char('0')), CardFace(code, scale));
    add(QStringLiteral("back.png"), CardBack(scale));
    for (int frame = 0; frame <= 9; ++frame) add(QStringLiteral("emblem/frame%1.png").arg(frame), EmblemFrame(frame, scale));
    add(QStringLiteral("emblem/start.png"), EmblemStart(scale));
    add(QStringLiteral("icons/drawlet-%1.png").arg(kEmblemSize), WindowIcon(scale));
  }
  // The smooth desktop sizes, drawn for their own size.
  for (int size : icons::kDrawnSizes)
    if (size != kEmblemSize) all.push_back({QStringLiteral("icons/drawlet-%1.png").arg(size), Icon(size)});
  return all;
}

QImage ContactSheet(int scale, int pictureScale) {
  const int gap = 4 * pictureScale, columns = 13;
  const int cardW = kW * pictureScale, cardH = kH * pictureScale, emblem = kEmblemSize * pictureScale;
  const int cellW = cardW + gap, cellH = cardH + gap;
  QImage sheet((columns * cellW + gap) * scale, (5 * cellH + gap) * scale, QImage::Format_RGB32);
  sheet.fill(kTableGreen);
  QPainter p(&sheet);
  auto put = [&](const QImage& image, int x, int y) {
    p.drawImage(QPoint(x * scale, y * scale),
                image.convertToFormat(QImage::Format_ARGB32).scaled(image.size() * scale));
  };
  for (int code = 1; code <= 52; ++code)
    put(CardFace(code, pictureScale), gap + (code - 1) % 13 * cellW, gap + (code - 1) / 13 * cellH);
  const int row = gap + 4 * cellH;
  put(CardBack(pictureScale), gap, row);
  put(EmblemStart(pictureScale), gap + cellW, row);
  for (int frame = 0; frame <= 9; ++frame)
    put(EmblemFrame(frame, pictureScale), gap + cellW + (frame + 1) * (emblem + gap), row);
  p.end();
  return sheet;
}

}  // namespace drawlet::art
