// TileSet: the 40 × 40 tiles cut from the JPEG strip, the scratch bitmap TileBuffer and the fetch into it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "bitmap.h"
#include "board_art.h"
#include "image_list.h"
#include "jpeg_image.h"

namespace pellarin {

// The bounds the strip is read and decoded within; the fuzz target and the tests use the same. The strip is
// 2640 × 40 (about 60 KB); these accept any strip of up to 4 Mi pixels (a 65536 × 64 one, say) in a file of up
// to 4 MiB, coded baseline or with any usual progressive scan script, and keep every file to a fraction of a
// second: the data read, the blocks decoded over all scans and the pixels put out are each bounded.
inline constexpr forms::JpegLimits kStripLimits{
    .max_file_bytes = std::size_t{4} << 20,
    .max_pixels = std::int64_t{1} << 22,
    .max_scans = forms::kJpegLimits.max_scans,
    // more than the 14 visits to each 64 × 64-pixel square of libjpeg's usual progressive script, in colour
    .max_scan_blocks = std::int64_t{1} << 20,
};

class TileSet {
 public:
  // 40 × 40 images, no mask; empty until Load.
  forms::TImageList ImageList1{kTilePixels, kTilePixels};
  // The scratch bitmap: created by Load, then 40 × 40 after every fetch.
  std::unique_ptr<forms::TBitmap> TileBuffer;

  // The loading steps, in order: TileBuffer created empty; the decoder created with its defaults; the
  // file read and its header parsed; the strip decoded into TileBuffer; TileBuffer added to ImageList1
  // (as image and as the ignored mask). The decoder is kept afterwards. Raises EFOpenError, EJPEG or
  // EInvalidOperation, leaving at the step that failed.
  void Load(const std::string& file = kStripFile);

  // TileBuffer's height, then its width, set to 40 (keeping the pixels inside; no allocation once it
  // is 40 × 40), then tile `index` drawn over it. A tile the set does not hold leaves TileBuffer as it
  // was. Does nothing before Load.
  void Fetch(std::int32_t index);

  const forms::TJPEGImage* Decoder() const { return decoder_.get(); }

 private:
  std::unique_ptr<forms::TJPEGImage> decoder_;
};

}  // namespace pellarin
