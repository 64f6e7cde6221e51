// The drawing of every picture of the game. Pure functions of their arguments: the same
// Qt build gives the same pixels, and so the same PNG bytes, on every run and machine.
#pragma once

#include <QImage>
#include <QString>
#include <vector>

#include "table.h"  // the table green

namespace drawlet::art {

constexpr int kCardWidth = 71;
constexpr int kCardHeight = 96;
constexpr int kEmblemSize = 32;
constexpr QRgb kTableGreen = 0xFF000000 | drawlet::kGreen;  // opaque

// Faces by card code 1..52: suit (code-1)/13 (clubs, diamonds, hearts, spades),
// rank (code-1)%13+1 (1 ace .. 13 king). Indexed8 with 2 or 16 colours.
QImage CardFace(int code);
// True colour, opaque.
QImage CardBack();
// Frames 0..9, Indexed8 with 16 colours, opaque on the table green.
QImage EmblemFrame(int frame);
// Frame 0 plus the start mark, Indexed8 with 16 colours, opaque.
QImage EmblemStart();
// The start picture on a transparent background: Indexed8 with 16 colours at 32 px,
// smooth ARGB at the larger sizes.
QImage Icon(int size);

// Which discs a frame shows.
struct Discs {
  bool red, green, blue;
};
Discs FrameDiscs(int frame);

// Where the discs sit in a 32 px emblem (centres, in pixel units).
struct DiscPlace {
  double x, y;
};
constexpr DiscPlace kRedDisc{16.0, 8.5};
constexpr DiscPlace kGreenDisc{8.5, 22.5};
constexpr DiscPlace kBlueDisc{23.5, 22.5};
constexpr double kDiscDiameter = 10.0;

// Every picture with its path under assets/.
struct Picture {
  QString path;
  QImage image;
};
std::vector<Picture> AllPictures();

// The 64 game pictures (faces, back, frames, start picture) on the table green, each
// scaled `scale` times without smoothing, for looking at them all at once.
QImage ContactSheet(int scale);

}  // namespace drawlet::art
