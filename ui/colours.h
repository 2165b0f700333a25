// The colours the windows, the board's overlay and the data tools share: TColor values and red, green, blue.
#pragma once

#include <cstdint>

namespace pellarin {

struct Rgb {
  std::uint8_t red, green, blue;
};

// The brown, red 153, green 102, blue 51 (TColor $336699 = 3368601): the title's colour, and the overlay's. The
// overlay fills its square with it, and the clip's background, entry 0 of its palette and the colour key, is this
// colour too, so the piece stands on the same brown whether or not the key is applied.
inline constexpr Rgb kOverlayBrown{153, 102, 51};

// A colour as one word, 0xRRGGBB (as the page and the clip's palette hold it), and as an opaque pixel of
// 0xAARRGGBB (Qt's QRgb, what a screenshot's pixel reads).
constexpr std::uint32_t RgbWord(Rgb c) {
  return std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | std::uint32_t{c.blue};
}
constexpr std::uint32_t OpaquePixel(Rgb c) { return 0xFF000000u | RgbWord(c); }
static_assert(OpaquePixel(kOverlayBrown) == 0xFF996633u);

namespace ui {

// A TColor: red in the low byte, green in the next, blue in the third; the top bit marks a colour of the
// system's, given by its index.
using Color = std::uint32_t;
inline constexpr Color kBlack = 0x000000;
inline constexpr Color kRed = 0x0000FF;
inline constexpr Color kWhite = 0xFFFFFF;
inline constexpr Color kBtnFace = 0x8000000F;
inline constexpr Color kWindowText = 0x80000008;
inline constexpr Color kWindow = 0x80000005;

constexpr Color ColorOf(Rgb c) { return Color{c.red} | Color{c.green} << 8 | Color{c.blue} << 16; }
inline constexpr Color kBrown = ColorOf(kOverlayBrown);
static_assert(kBrown == 3368601);

}  // namespace ui
}  // namespace pellarin
