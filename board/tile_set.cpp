// TileSet: loading the strip into the image list and fetching tiles into FetchedTile.
#include "tile_set.h"

#include <filesystem>

#include "errors.h"
#include "load_errors.h"
#include "error_texts.h"

namespace pellarin {

void TileSet::Load(const std::string& file) {
  FetchedTile = std::make_unique<forms::Bitmap>();
  decoder_ = std::make_unique<forms::JpegPicture>();
  decoder_->SetLimits(media::kStripLimits);
  decoder_->LoadFromFile(file);
  FetchedTile->Assign(*decoder_);
  try {
    TileImages.Add(*FetchedTile);
  } catch (forms::Exception& error) {
    // The list refuses a strip smaller than one tile; say which file, where and how large it is.
    if (error.Detail().empty())
      error.AboutFile(file, pellarin::ui::errors::SmallPictureReason(std::filesystem::path(file).filename().string(),
                                                      FetchedTile->Width(), FetchedTile->Height(), TileImages.Width(),
                                                      TileImages.Height()));
    throw;
  }
}

void TileSet::Fetch(std::int32_t index) {
  if (!FetchedTile) return;
  FetchedTile->SetHeight(TileImages.Height());
  FetchedTile->SetWidth(TileImages.Width());
  TileImages.Draw(*FetchedTile, 0, 0, index);
}

}  // namespace pellarin
