// Bitmap: a picture of 24-bit colour pixels held in memory, with sizes that crop and copies that never share pixels.
#pragma once

#include <QImage>
#include <cstdint>

namespace forms {

class JpegPicture;

// Pixels are kept as QImage::Format_RGB32 (0xFFRRGGBB words, the format widgets paint fastest): 24 bits of
// colour per pixel, the top byte always 0xFF. A bitmap owns its pixels outright: copying or assigning makes
// a full copy at once, so writing to one bitmap never shows in another.
class Bitmap {
 public:
  static constexpr QImage::Format kFormat = QImage::Format_RGB32;

  Bitmap() = default;
  Bitmap(int width, int height);
  Bitmap(const Bitmap& other);
  Bitmap& operator=(const Bitmap& other);
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;
  ~Bitmap() = default;

  // Takes a copy of another bitmap's pixels; reuses this bitmap's memory when the sizes match.
  void Assign(const Bitmap& source);
  // Decodes a JPEG picture into this bitmap at its full size.
  void Assign(const JpegPicture& source);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // True while either dimension is 0: there are no pixels.
  bool Empty() const { return image_.isNull(); }

  // A changed dimension keeps the pixels that fall inside the new size; new pixels are white. A dimension
  // that already has the value is left alone (no copy, no allocation). A bitmap remembers one dimension
  // set while the other is still 0.
  void SetWidth(int width);
  void SetHeight(int height);
  void SetSize(int width, int height);

  // 0xFFRRGGBB of the pixel at (x, y); the point must lie inside the bitmap.
  std::uint32_t Pixel(int x, int y) const;
  void SetPixel(int x, int y, std::uint32_t rgb);

  // Row y of pixels, Width() words long.
  std::uint32_t* ScanLine(int y);
  const std::uint32_t* ScanLine(int y) const;

  const QImage& Image() const { return image_; }
  // Replaces the pixels with those of a QImage, converted to this bitmap's format; pixels the caller
  // still shares are copied, an image moved in is taken over as it is.
  void SetImage(QImage image);

  bool operator==(const Bitmap& other) const {
    return width_ == other.width_ && height_ == other.height_ && image_ == other.image_;
  }

 private:
  void Resize(int width, int height);

  int width_ = 0;
  int height_ = 0;
  QImage image_;  // null while Empty()
};

}  // namespace forms
