// TileSet: loading the strip into the image list and fetching tiles into TileBuffer.
#include "tile_set.h"

namespace pellarin {

void TileSet::Load(const std::string& file) {
  TileBuffer = std::make_unique<forms::TBitmap>();
  decoder_ = std::make_unique<forms::TJPEGImage>();
  decoder_->SetLimits(kStripLimits);
  decoder_->LoadFromFile(file);
  TileBuffer->Assign(*decoder_);
  ImageList1.Add(*TileBuffer, TileBuffer.get());
}

void TileSet::Fetch(std::int32_t index) {
  if (!TileBuffer) return;
  TileBuffer->SetHeight(ImageList1.Height());
  TileBuffer->SetWidth(ImageList1.Width());
  ImageList1.Draw(*TileBuffer, 0, 0, index);
}

}  // namespace pellarin
