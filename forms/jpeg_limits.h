// JpegLimits, kJpegLimits and JpegWork under the forms layer's names; they live in media/jpeg_bounds.h.
#pragma once

#include "jpeg_bounds.h"

namespace forms {

using media::JpegLimits;
using media::JpegWork;
using media::kJpegLimits;

}  // namespace forms
