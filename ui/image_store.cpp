// The image store over the compiled-in pictures.
#include "image_store.h"

#include "drawlet_images.h"

namespace drawlet::ui {

const QPixmap& ImageStore::Face(CardCode code) {
  // A null pixmap marks an entry not read yet; at() throws std::out_of_range for a code past the
  // array.
  QPixmap& face = ImageArray_.at(static_cast<std::size_t>(code));
  if (face.isNull()) face = images::CardFace(code);
  return face;
}

const QPixmap& ImageStore::TopBit() {
  if (TopBit_.isNull()) TopBit_ = images::CardBack();
  return TopBit_;
}

const QPixmap& ImageStore::Emblem(int frame) {
  // Frames 0 to 9 only; the same read-once rule as the faces.
  QPixmap& picture = ImageV_.at(static_cast<std::size_t>(frame));
  if (picture.isNull()) picture = images::EmblemFrame(frame);
  return picture;
}

QPixmap ImageStore::EmblemStart() { return images::EmblemStart(); }

}  // namespace drawlet::ui
