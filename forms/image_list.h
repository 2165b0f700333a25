// ImageList: a list of equal-sized opaque images cut from bitmaps, drawn into bitmaps by index.
#pragma once

#include <QImage>
#include <vector>

namespace forms {

class Bitmap;

// Images of Width × Height pixels (40 × 40 unless told otherwise), kept as the list's own copies in
// the display's pixel format. There is no mask: every pixel of an image is drawn as it is.
class ImageList {
 public:
  explicit ImageList(int width = 40, int height = 40);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Count() const { return static_cast<int>(images_.size()); }

  // Appends image.Width() div Width() images cut side by side from the top Height() rows of `image`,
  // and returns the index of the first. A bitmap narrower or lower than one image raises
  // EInvalidOperation("Invalid image size").
  int Add(const Bitmap& image);

  // Replaces the pixels of `target` under image `index` placed at (x, y), clipped to the target.
  // An index the list does not hold draws nothing. Allocates nothing.
  void Draw(Bitmap& target, int x, int y, int index) const;

 private:
  int width_;
  int height_;
  std::vector<QImage> images_;
};

}  // namespace forms
