// Bitmap: size changes that crop, true copies, pixel access.
#include "bitmap.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

#include "jpeg_picture.h"

namespace forms {

namespace {

// An image of the given size holding the part of `old` that fits, the rest white.
QImage Resized(const QImage& old, int width, int height) {
  if (width <= 0 || height <= 0) return QImage();
  QImage next(width, height, Bitmap::kFormat);
  assert(!next.isNull());
  next.fill(0xFFFFFFFFu);
  const int rows = std::min(height, old.height());
  const int cols = std::min(width, old.width());
  for (int y = 0; y < rows; ++y)
    std::memcpy(next.scanLine(y), old.constScanLine(y), static_cast<std::size_t>(cols) * 4);
  return next;
}

}  // namespace

Bitmap::Bitmap(int width, int height) { Resize(width, height); }

Bitmap::Bitmap(const Bitmap& other)
    : width_(other.width_), height_(other.height_), image_(other.image_.copy()) {}

Bitmap::Bitmap(Bitmap&& other) noexcept
    : width_(std::exchange(other.width_, 0)), height_(std::exchange(other.height_, 0)),
      image_(std::move(other.image_)) {
  other.image_ = QImage();
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  if (&other == this) return *this;
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  image_ = std::move(other.image_);
  other.image_ = QImage();
  return *this;
}

Bitmap& Bitmap::operator=(const Bitmap& other) {
  Assign(other);
  return *this;
}

void Bitmap::Assign(const Bitmap& source) {
  if (&source == this) return;
  if (!image_.isNull() && image_.isDetached() && image_.size() == source.image_.size()) {
    // Same size: copy the pixels into our own memory, which nobody else holds.
    std::memcpy(image_.bits(), source.image_.constBits(), static_cast<std::size_t>(image_.sizeInBytes()));
    return;
  }
  width_ = source.width_;
  height_ = source.height_;
  image_ = source.image_.copy();
}

void Bitmap::Assign(const JpegPicture& source) { source.AssignTo(*this); }

void Bitmap::SetWidth(int width) {
  if (width != width_) Resize(width, height_);
}

void Bitmap::SetHeight(int height) {
  if (height != height_) Resize(width_, height);
}

void Bitmap::SetSize(int width, int height) {
  if (width != width_ || height != height_) Resize(width, height);
}

void Bitmap::Resize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  image_ = Resized(image_, width_, height_);
}

std::uint32_t Bitmap::Pixel(int x, int y) const {
  assert(x >= 0 && x < Width() && y >= 0 && y < Height());
  return ScanLine(y)[x];
}

void Bitmap::SetPixel(int x, int y, std::uint32_t rgb) {
  assert(x >= 0 && x < Width() && y >= 0 && y < Height());
  ScanLine(y)[x] = rgb | 0xFF000000u;
}

std::uint32_t* Bitmap::ScanLine(int y) {
  assert(y >= 0 && y < Height());
  return reinterpret_cast<std::uint32_t*>(image_.scanLine(y));
}

const std::uint32_t* Bitmap::ScanLine(int y) const {
  assert(y >= 0 && y < Height());
  return reinterpret_cast<const std::uint32_t*>(image_.constScanLine(y));
}

void Bitmap::SetImage(QImage image) {
  image_ = std::move(image).convertToFormat(kFormat);
  image_.detach();  // copies when the conversion handed back the caller's own pixels
  width_ = image_.width();
  height_ = image_.height();
}

}  // namespace forms
