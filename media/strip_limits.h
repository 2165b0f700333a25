// kStripLimits: the bounds the "graphics" strip is read and decoded within, on the desktop and on the page.
// Plain C++: the page's core takes it too.
#pragma once

#include <cstddef>
#include <cstdint>

#include "jpeg_bounds.h"

namespace media {

// The strip is 2640 × 40 (about 60 KB); these accept any strip of up to 4 Mi pixels (a 65536 × 64 one, say) in
// a file of up to 4 MiB, coded baseline or with any usual progressive scan script, and keep every file to a
// fraction of a second: the data read, the blocks decoded over all scans and the pixels put out are each
// bounded. The fuzz target and the tests use the same.
inline constexpr JpegLimits kStripLimits{
    .max_file_bytes = std::size_t{4} << 20,
    .max_pixels = std::int64_t{1} << 22,
    .max_scans = kJpegLimits.max_scans,
    // more than the 14 visits to each 64 × 64-pixel square of libjpeg's usual progressive script, in colour
    .max_scan_blocks = std::int64_t{1} << 20,
};

}  // namespace media
