// Everything the data tool makes from the art sources, built in memory before anything is written.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "avi.h"
#include "board_art.h"
#include "colours.h"

namespace pellarin::data {

// Tile size, strip layout and frame count are the game's (board_art.h), the overlay's brown ui/colours.h's.
inline constexpr std::uint32_t kClipMicroSecPerFrame = 100000;  // 10 frames a second
inline constexpr QRgb kClipBackground = OpaquePixel(kOverlayBrown);
inline constexpr int kHicolorSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// A picture as it goes into data/art, and how the contact sheet should show it.
struct NamedImage {
  std::string name;  // file name under art/, e.g. "play.png"
  QImage image;      // exactly as written (indexed, RGB or ARGB)
  int enlarge;       // zoom factor on the sheet
  std::string note;  // what it is, for the sheet
};

struct ArtSet {
  QImage covered_face, reachable_face;  // 40 x 40, RGB
  QImage picture;                       // 320 x 320, RGB
  QImage strip;                         // 2640 x 40, RGB: what "graphics" is encoded from
  std::vector<QImage> clip_frames;      // the quantised frames as the clip shows them, RGB
  media::Rle8Clip clip;
  std::vector<NamedImage> resources;    // data/art/*.png
  std::vector<std::uint8_t> icon_svg;   // the scalable icon, byte for byte as drawn
  // The button glyphs' drawings, byte for byte (file name under art/, bytes): play.svg, ok.svg, help.svg, close.svg.
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> glyph_sources;
  std::vector<std::pair<int, QImage>> hicolor;  // size, ARGB
};

// Renders and assembles everything from the SVG files in art_dir. Throws std::runtime_error on a bad source.
ArtSet BuildArt(const QString& art_dir);

// The pieces BuildArt is made of.
QImage BuildStrip(const QImage& covered, const QImage& reachable, const QImage& picture);
std::vector<QImage> RenderKnightFrames(const QString& knight_svg);
media::Rle8Clip QuantiseClip(const std::vector<QImage>& frames, std::uint32_t micro_sec_per_frame);
std::vector<QImage> ClipFramesAsImages(const media::Rle8Clip& clip);

}  // namespace pellarin::data
