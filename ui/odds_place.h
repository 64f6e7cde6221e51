// Where the Odds window goes when it first opens: beside the table window, clear of its client
// area and on the screen, the table moved aside when both fit side by side only that way, and
// the Odds window made smaller than it would be (it scrolls up and down inside) when they do not
// fit at all.
// Frames throughout: window sizes with their title bars and borders.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace drawlet::ui {

struct OddsPlacement {
  QPoint table;  // the table window's frame's new top left (its old one when it stays)
  QRect odds;    // the Odds window's frame
  bool operator==(const OddsPlacement&) const = default;
};

inline constexpr int kOddsGap = 8;  // between the two windows

// area: the screen's free area; table: the table window's frame; want: the Odds window's
// frame at its preferred size; least: the smallest frame of it worth showing, its width the
// least at which nothing in it scrolls sideways. On a screen with no such room beside the
// table, the Odds window keeps that width and covers the table's right side.
OddsPlacement PlaceOdds(const QRect& area, const QRect& table, const QSize& want, const QSize& least);

}  // namespace drawlet::ui
