// Test fixtures for pictures: JPEG strips written with libjpeg's compressor, AVI clips, a scratch working directory.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bitmap.h"

namespace fixtures {

using Bytes = std::vector<std::uint8_t>;
// 0xFFRRGGBB of pixel (x, y).
using PixelFn = std::function<std::uint32_t(int x, int y)>;

struct JpegOptions {
  bool grey = false;
  bool progressive = false;
  int quality = 100;
  // A progressive scan script of more than 500 scans (one per coefficient and bit plane).
  bool many_scans = false;
  // libjpeg's own sampling (a colour picture's chroma halved both ways) in place of 4:4:4.
  bool subsampled = false;
  // Above 0: a progressive scan script of cheap scans, each of which visits every block again: one per
  // coefficient, component and bit plane (eight planes, refined a bit at a time), cut at this many scans.
  int bit_plane_scans = 0;
  // Four components, CMYK as Adobe writes it (inverted: 255 is no ink), the picture's R, G, B with no black.
  bool cmyk = false;
  // Arithmetic coding in place of Huffman's.
  bool arithmetic = false;
};

// A JPEG picture of the given size, 4:4:4 unless subsampled, written by libjpeg's compressor.
Bytes EncodeJpeg(int width, int height, const PixelFn& pixel, const JpegOptions& options = {});

// The colour of tile `index` of a test strip: tiles differ by at least 24 in red or green.
std::uint32_t TileColor(int index);
// Below row 40 a strip is painted in other colours, which no tile uses.
std::uint32_t LowerRowsColor(int x);
// A strip width × height: tile i (columns 40i … 40i + 39) in TileColor(i), rows 40 on in LowerRowsColor.
Bytes MakeStrip(int width, int height, const JpegOptions& options = {});
// Which tile colour a 40 × 40 picture shows everywhere (each pixel within `tolerance` per channel), or -1.
int TileShown(const forms::Bitmap& picture, int tolerance = 6);

// A pixel value that names its own position, and a bitmap whose every pixel is marked so.
std::uint32_t Mark(int x, int y);
forms::Bitmap Patterned(int width, int height);
// True when every channel of a and b differs by at most `tolerance`.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance = 6);

// An RLE8 AVI clip: frame f (0-based) holds pixel index Pattern(x, y, f); palette index 0 is the key
// colour kKey (pure white), kNearKey one step off it.
inline constexpr std::uint32_t kKey = 0xFFFFFF;
inline constexpr std::uint32_t kNearKey = 0xFEFFFF;
using PatternFn = std::function<std::uint8_t(int x, int y, int frame)>;
Bytes MakeClip(int width, int height, int frames, std::uint32_t micro_sec_per_frame, const PatternFn& pattern);
// 0xFFRRGGBB of palette index i of MakeClip's clips.
std::uint32_t ClipColor(int index);

void WriteFile(const std::string& path, const Bytes& bytes);
void WriteText(const std::string& path, const std::string& text);

// A fresh temporary directory that is the working directory while the object lives.
class ScopedWorkDir {
 public:
  ScopedWorkDir();
  ScopedWorkDir(const ScopedWorkDir&) = delete;
  ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;
  ~ScopedWorkDir();
  std::string Path(const std::string& name) const;

 private:
  QTemporaryDir dir_;
  QString previous_;
};

}  // namespace fixtures
