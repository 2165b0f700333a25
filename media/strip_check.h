// CheckStrip: the "graphics" strip judged from its bytes alone as LoadTilesAndStart's loading would end on it, for the page,
// which checks the strip before the browser decodes it. Plain C++.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "jpeg_survey.h"
#include "load_errors.h"

namespace media {

// The refusal LoadTilesAndStart's loading raises for `bytes` as the strip `file` (read within kStripLimits, decoded, cut
// into tiles), as far as its markers tell it: the decoder's refusals first, then a strip smaller than one tile
// (a JPEG decodes to the size its frame header gives). None when the strip loads. `work`, when given, receives
// the scans and blocks counted.
std::optional<LoadError> CheckStrip(std::span<const std::uint8_t> bytes, const std::string& file,
                                    JpegWork* work = nullptr);

}  // namespace media
