// JpegLimits: the bounds every JPEG decode keeps (file size, pixels, scans, blocks decoded over all scans), and
// JpegWork, what one decode counted against them. Plain C++: the desktop's decoders and the page's checks share them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace media {

// libjpeg's own bounds leave a small file free to claim a large picture and hundreds of scans, each of which
// visits every block of the picture again: the pixel and scan bounds alone let a 50 KB file decode for seconds.
// The block bound caps their product: every scan adds the blocks it covers (a single-component scan that
// component's blocks, an interleaved scan its MCUs times the blocks in one), and a scan that would pass the
// bound is refused before any of its data is decoded. A decode therefore costs at most max_scan_blocks block
// visits plus one output pass over at most max_pixels pixels.
struct JpegLimits {
  std::size_t max_file_bytes = std::size_t{64} << 20;  // files larger than this are refused before reading
  std::int64_t max_pixels = std::int64_t{1} << 24;      // width × height decoded, checked against the header
  int max_scans = 500;                                  // scans of a multi-scan file
  std::int64_t max_scan_blocks = std::int64_t{1} << 22;  // blocks decoded, summed over all scans
};

// The bounds a decoder keeps unless told otherwise.
inline constexpr JpegLimits kJpegLimits{};

// What a decode did: the scans it started and the blocks they covered, counted as each scan starts.
struct JpegWork {
  int scans = 0;
  std::int64_t scan_blocks = 0;
};

}  // namespace media
