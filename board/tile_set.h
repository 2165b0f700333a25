// TileSet: the 40 × 40 tiles cut from the JPEG strip, the scratch bitmap FetchedTile and the fetch into it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "bitmap.h"
#include "board_art.h"
#include "image_list.h"
#include "jpeg_picture.h"
#include "strip_limits.h"

namespace pellarin {

class TileSet {
 public:
  // 40 × 40 images, no mask; empty until Load.
  forms::ImageList TileImages{kTilePixels, kTilePixels};
  // The scratch bitmap: created by Load, then 40 × 40 after every fetch.
  std::unique_ptr<forms::Bitmap> FetchedTile;

  // The loading steps, in order: FetchedTile created empty; the decoder created with its defaults; the
  // file read and its header parsed; the strip decoded into FetchedTile; FetchedTile added to TileImages
  // in one call. The decoder is kept afterwards. Raises EFOpenError, EJPEG or
  // EInvalidOperation, leaving at the step that failed.
  void Load(const std::string& file = kStripFile);

  // FetchedTile's height, then its width, set to 40 (keeping the pixels inside; no allocation once it
  // is 40 × 40), then tile `index` drawn over it. A tile the set does not hold leaves FetchedTile as it
  // was. Does nothing before Load.
  void Fetch(std::int32_t index);

  const forms::JpegPicture* Decoder() const { return decoder_.get(); }

 private:
  std::unique_ptr<forms::JpegPicture> decoder_;
};

}  // namespace pellarin
