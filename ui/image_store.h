// The pictures the table draws from. None is shown in its own place: the card positions
// and the emblem show (shared) copies. Each face, the back and each emblem frame is read
// when it is first asked for and kept from then on; the start picture is read when asked
// for and not kept, as it shows only until the emblem's first step. All are read at the
// screens' device pixel ratio (drawlet_images.h): the @2x copies only where a screen is
// denser than 1x.
#pragma once

#include <QPixmap>
#include <array>

#include "game_state.h"

namespace drawlet::ui {

class ImageStore {
 public:
  const QPixmap& Face(CardCode code);  // ImageArray[code], code 1..52
  const QPixmap& TopBit();             // the card back
  const QPixmap& Emblem(int frame);    // ImageV0 .. ImageV9
  QPixmap EmblemStart();               // until the emblem's first step

 private:
  std::array<QPixmap, kDeckSize + 1> ImageArray_{};  // [0] unused
  QPixmap TopBit_;
  std::array<QPixmap, 10> ImageV_{};
};

}  // namespace drawlet::ui
