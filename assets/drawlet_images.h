// The game's pictures, compiled into the program as Qt resources (nothing is read from
// disk at run time). Every function needs a QGuiApplication to exist.
//
// Each picture is there twice: at its own size and, named "@2x", twice as large. The
// large one is read only for a device pixel ratio above 1 (the default is that of the
// densest screen, as QIcon chooses); the reader gives it the ratio 2 from its name, so
// it shows at the same size in the layout, pixel for pixel on a screen of ratio 2.
#pragma once
#include <QIcon>
#include <QPixmap>
namespace drawlet::images {
qreal ScreensRatio();  // QGuiApplication::devicePixelRatio()

QPixmap CardFace(int code, qreal ratio = ScreensRatio());  // 1..52, CardCode order
QPixmap CardBack(qreal ratio = ScreensRatio());
QPixmap EmblemFrame(int frame, qreal ratio = ScreensRatio());  // 0..9
QPixmap EmblemStart(qreal ratio = ScreensRatio());
QIcon WindowIcon(qreal ratio = ScreensRatio());  // the window's sizes (drawlet_icon_sizes.h)
}
