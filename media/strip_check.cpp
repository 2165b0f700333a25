// CheckStrip: the strip's bounds, then its size against one tile.
#include "strip_check.h"

#include "board_art.h"
#include "error_texts.h"
#include "strip_limits.h"

namespace media {

std::optional<LoadError> CheckStrip(std::span<const std::uint8_t> bytes, const std::string& file, JpegWork* work) {
  if (work) *work = {};
  if (auto refused = CheckJpegFile(bytes, kStripLimits, file)) {
    if (work && refused->kind != pellarin::ui::errors::kFileOpenError)
      *work = SurveyJpeg(bytes, kStripLimits, false, true).work;
    return refused;
  }
  const JpegSurvey survey = SurveyJpeg(bytes, kStripLimits, false, true);
  if (work) *work = survey.work;
  if (survey.width < pellarin::kTilePixels || survey.height < pellarin::kTilePixels)
    return LoadError{pellarin::ui::errors::kInvalidOperation, std::string(pellarin::ui::errors::kInvalidImageSize),
                     pellarin::ui::errors::SmallPictureReason(file, survey.width, survey.height, pellarin::kTilePixels, pellarin::kTilePixels)};
  return std::nullopt;
}

}  // namespace media
