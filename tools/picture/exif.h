// The orientation tag of a JPEG's Exif block, and turning a picture upright by it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include <QImage>

namespace pellarin::picture {

// The Orientation (0x0112) of IFD0 in an APP1 payload that begins "Exif\0\0": 1 … 8 as Exif numbers them,
// 1 (upright) when the payload is no Exif block, holds no such tag, or is damaged anywhere it is read.
int ExifOrientation(std::span<const std::uint8_t> app1);

// The picture as it is meant to be seen: `orientation` 1 … 8 as Exif numbers them; other values leave it.
QImage TurnUpright(const QImage& image, int orientation);

}  // namespace pellarin::picture
