// The work bound of a JPEG decode: the scans and blocks libjpeg begins, counted against JpegLimits as each scan
// begins, for every decoder of the program (JpegPicture's and pellarin-picture's).
#pragma once

#include <cstdint>

// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

#include "jpeg_bounds.h"

namespace jpeg {

// The blocks the scan that libjpeg has just begun covers: an interleaved scan its MCUs times the blocks of one;
// a single-component scan that component's blocks (libjpeg gives it one block to the MCU).
std::int64_t ScanBlocks(const jpeg_decompress_struct& cinfo);

// The bound a decode has passed, if any.
enum class ScanBound { kWithin, kScans, kScanBlocks };

// Counts the scan libjpeg has begun into `work`, once (a scan already counted is left alone), and tells which
// bound of `limits` the count passes, the scan bound first.
ScanBound CountScan(const jpeg_decompress_struct& cinfo, const media::JpegLimits& limits, media::JpegWork& work);

// libjpeg's progress monitor for one decode: libjpeg calls it after reading a scan's header before any of the
// scan's data (and before each row of a scan's MCUs), so a scan past a bound is stopped before its work, with
// Stop::kTooManyScans or Stop::kTooManyBlocks through the decode's ErrorManager (error_manager.h).
struct WorkMonitor {
  jpeg_progress_mgr pub;  // first member: libjpeg sees a jpeg_progress_mgr*
  const media::JpegLimits* limits;
  media::JpegWork* work;
};

// Sets `monitor` up to count into `work` within `limits` and hands it to `cinfo`, which must have been created
// with an ErrorManager. `limits`, `work` and `monitor` must outlive the decode.
void WatchWork(jpeg_decompress_struct& cinfo, WorkMonitor& monitor, const media::JpegLimits& limits,
               media::JpegWork& work);

}  // namespace jpeg
