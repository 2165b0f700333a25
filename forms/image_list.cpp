// ImageList: cutting bitmaps into images and drawing them back by index.
#include "image_list.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "bitmap.h"
#include "error_texts.h"
#include "errors.h"

namespace forms {

ImageList::ImageList(int width, int height) : width_(width), height_(height) {
  assert(width > 0 && height > 0);
}

int ImageList::Add(const Bitmap& image) {
  if (image.Width() < width_ || image.Height() < height_) throw EInvalidOperation(std::string(pellarin::ui::errors::kInvalidImageSize));
  const int first = Count();
  const int count = image.Width() / width_;
  images_.reserve(images_.size() + static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // copy() gives each image its own pixels, already in the bitmap's (display) format.
    QImage tile = image.Image().copy(i * width_, 0, width_, height_);
    assert(tile.format() == Bitmap::kFormat && tile.width() == width_ && tile.height() == height_);
    images_.push_back(std::move(tile));
  }
  return first;
}

void ImageList::Draw(Bitmap& target, int x, int y, int index) const {
  if (index < 0 || index >= Count()) return;
  const QImage& tile = images_[static_cast<std::size_t>(index)];
  const int left = std::max(x, 0);
  const int right = std::min(x + width_, target.Width());
  const int top = std::max(y, 0);
  const int bottom = std::min(y + height_, target.Height());
  if (left >= right || top >= bottom) return;
  const std::size_t bytes = static_cast<std::size_t>(right - left) * 4;
  for (int row = top; row < bottom; ++row) {
    const auto* source = reinterpret_cast<const std::uint32_t*>(tile.constScanLine(row - y)) + (left - x);
    std::memcpy(target.ScanLine(row) + left, source, bytes);
  }
}

}  // namespace forms
