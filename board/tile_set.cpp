// TileSet: loading the strip into the image list and fetching tiles into TileBuffer.
#include "tile_set.h"

#include <filesystem>

#include "errors.h"
#include "load_errors.h"
#include "error_texts.h"

namespace pellarin {

void TileSet::Load(const std::string& file) {
  TileBuffer = std::make_unique<forms::TBitmap>();
  decoder_ = std::make_unique<forms::TJPEGImage>();
  decoder_->SetLimits(media::kStripLimits);
  decoder_->LoadFromFile(file);
  TileBuffer->Assign(*decoder_);
  try {
    ImageList1.Add(*TileBuffer);
  } catch (forms::Exception& error) {
    // The list refuses a strip smaller than one tile; say which file, where and how large it is.
    if (error.Detail().empty())
      error.AboutFile(file, pellarin::ui::errors::SmallPictureReason(std::filesystem::path(file).filename().string(),
                                                      TileBuffer->Width(), TileBuffer->Height(), ImageList1.Width(),
                                                      ImageList1.Height()));
    throw;
  }
}

void TileSet::Fetch(std::int32_t index) {
  if (!TileBuffer) return;
  TileBuffer->SetHeight(ImageList1.Height());
  TileBuffer->SetWidth(ImageList1.Width());
  ImageList1.Draw(*TileBuffer, 0, 0, index);
}

}  // namespace pellarin
