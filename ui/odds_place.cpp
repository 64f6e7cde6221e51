// The Odds window's place beside the table.
#include "odds_place.h"

#include <algorithm>

namespace drawlet::ui {

namespace {

// `height` tall, level with the table's top where the screen allows.
int TopFor(const QRect& area, const QRect& table, int height) {
  return std::clamp(table.top(), area.top(), std::max(area.top(), area.bottom() + 1 - height));
}

}  // namespace

OddsPlacement PlaceOdds(const QRect& area, const QRect& table, const QSize& want, const QSize& least) {
  const int height = std::min(want.height(), area.height());
  // Side by side at the width it wants: where the table is, or with the table moved aside
  // just enough, towards the side with more room.
  if (table.width() + kOddsGap + want.width() <= area.width()) {
    const int roomRight = area.right() + 1 - (table.right() + 1 + kOddsGap);
    const int roomLeft = table.left() - kOddsGap - area.left();
    QRect t = table;
    bool right = true;
    if (roomRight >= want.width()) {
      right = true;
    } else if (roomLeft >= want.width()) {
      right = false;
    } else if (roomRight >= roomLeft) {
      t.moveLeft(area.right() + 1 - want.width() - kOddsGap - table.width());
    } else {
      t.moveLeft(area.left() + want.width() + kOddsGap);
      right = false;
    }
    const int x = right ? t.right() + 1 + kOddsGap : t.left() - kOddsGap - want.width();
    return {t.topLeft(), QRect(QPoint(x, TopFor(area, t, height)), QSize(want.width(), height))};
  }
  // Too narrow for both: the table goes to a corner and the Odds window takes the room left,
  // to the right of it or below it, whichever leaves it more.
  QRect beside = table;
  beside.moveTopLeft(QPoint(area.left(), TopFor(area, table, table.height())));
  const QRect right(QPoint(beside.right() + 1 + kOddsGap, TopFor(area, beside, height)),
                    QSize(std::max(0, area.right() - beside.right() - kOddsGap), height));
  QRect above = table;
  above.moveTopLeft(QPoint(std::clamp(table.left(), area.left(), std::max(area.left(), area.right() + 1 - table.width())),
                           area.top()));
  const int belowTop = above.bottom() + 1 + kOddsGap;
  const QRect below(QPoint(area.left(), belowTop),
                    QSize(std::min(want.width(), area.width()), std::max(0, std::min(want.height(), area.bottom() + 1 - belowTop))));
  auto fits = [&](const QRect& r) { return r.width() >= least.width() && r.height() >= least.height(); };
  if (fits(right) || fits(below)) {
    auto room = [](const QRect& r) { return static_cast<long long>(r.width()) * r.height(); };
    const bool useRight = fits(right) != fits(below) ? fits(right) : room(right) >= room(below);
    return useRight ? OddsPlacement{beside.topLeft(), right} : OddsPlacement{above.topLeft(), below};
  }
  // No room worth it either way: at its least width against the screen's right edge, over the
  // table's right side, rather than so narrow that it scrolls sideways.
  const int width = std::min(least.width(), area.width());
  return {beside.topLeft(), QRect(QPoint(area.right() + 1 - width, TopFor(area, beside, height)), QSize(width, height))};
}

}  // namespace drawlet::ui
