// CheckPhoto: the verdict on a player's photo before any decoder sees it, from its bytes alone: JPEG or PNG told
// apart by their first bytes, a JPEG's markers walked to its end (scans and blocks counted, SurveyJpeg), a PNG's
// chunks walked (WalkPng), both held to the photo's bounds (photo_limits.h). Plain C++: pellarin-picture and the
// page judge a photo with it, so that both accept the same photos and refuse the others in the same words.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "jpeg_survey.h"

namespace media {

enum class PhotoFormat { kOther, kJpeg, kPng };

// JPEG when the bytes begin with a start-of-image marker, PNG when they begin with PNG's signature.
PhotoFormat PhotoFormatOf(std::span<const std::uint8_t> bytes);

struct PhotoCheck {
  PhotoFormat format = PhotoFormat::kOther;
  std::optional<std::string> refusal;      // why the photo is refused, without its name; none when it is taken
  std::int64_t decode_width = 0, decode_height = 0;  // the size it is decoded at (a JPEG at its reduced scale)
  JpegSurvey jpeg;                         // what the walk of a JPEG found and counted
};

// The photo's verdict. A JPEG is refused for: markers libjpeg stops on, arithmetic coding (which web browsers
// do not decode), the decoder's memory, the work of its blocks or the pixels decoded, from its header; then more
// scans than allowed, or more blocks over its scans, as each scan begins; then an end reached only past the
// file's last byte (cut short). A PNG for its chunks, or for pixels over the picture memory. A decoder may
// still refuse what passes (damaged entropy-coded or image data, which is not decoded here).
PhotoCheck CheckPhoto(std::span<const std::uint8_t> bytes);

}  // namespace media
