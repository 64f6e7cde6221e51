// The pictures the table draws from. None is shown in its own place: the card positions
// and the emblem show copies. The faces are read on first use, not all at start-up.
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
  QPixmap EmblemStart();               // until the emblem's first step; read once

 private:
  std::array<QPixmap, kDeckSize + 1> ImageArray_{};  // [0] unused
  QPixmap TopBit_;
  std::array<QPixmap, 10> ImageV_{};
};

}  // namespace drawlet::ui
