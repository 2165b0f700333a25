// CheckStrip: the strip's bounds, then its size against one tile.
#include "strip_check.h"

#include "board_art.h"
#include "strip_limits.h"

namespace pellarin {

std::optional<media::LoadError> CheckStrip(std::span<const std::uint8_t> bytes, const std::string& file,
                                           media::JpegWork* work) {
  if (work) *work = {};
  if (auto refused = media::CheckJpegFile(bytes, kStripLimits, file)) {
    if (work && refused->kind != media::error_kind::EFOpenError)
      *work = media::SurveyJpeg(bytes, kStripLimits, false, true).work;
    return refused;
  }
  const media::JpegSurvey survey = media::SurveyJpeg(bytes, kStripLimits, false, true);
  if (work) *work = survey.work;
  if (survey.width < kTilePixels || survey.height < kTilePixels)
    return media::LoadError{media::error_kind::EInvalidOperation, media::kInvalidImageSize,
                            media::SmallPictureReason(file, survey.width, survey.height, kTilePixels, kTilePixels)};
  return std::nullopt;
}

}  // namespace pellarin
