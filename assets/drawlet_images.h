// The game's pictures, compiled into the program as Qt resources (nothing is read from
// disk at run time). Every function needs a QGuiApplication to exist.
#pragma once
#include <QIcon>
#include <QPixmap>
namespace drawlet::images {
QPixmap CardFace(int code);    // 1..52, CardCode order
QPixmap CardBack();
QPixmap EmblemFrame(int frame);  // 0..9
QPixmap EmblemStart();
QIcon WindowIcon();             // the 32 px icon plus the larger sizes
}
