// CountScan: the work bound's step that libjpeg's progress monitor takes as each scan begins, shared by every
// JPEG decoder of the program (TJPEGImage's and pellarin-picture's).
#pragma once

#include <cstdint>

// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

#include "jpeg_limits.h"

namespace forms {

// The blocks the scan that libjpeg has just begun covers: an interleaved scan its MCUs times the blocks of one;
// a single-component scan that component's blocks (libjpeg gives it one block to the MCU).
std::int64_t ScanBlocks(const jpeg_decompress_struct& cinfo);

// The bound a decode has passed, if any.
enum class ScanBound { kWithin, kScans, kScanBlocks };

// Counts the scan libjpeg has begun into `work`, once (a scan already counted is left alone), and tells which
// bound of `limits` the count passes, the scan bound first. Called from the progress monitor, which libjpeg
// calls after reading a scan's header before any of its data, so a scan past a bound can be stopped before
// its work.
ScanBound CountScan(const jpeg_decompress_struct& cinfo, const JpegLimits& limits, JpegWork& work);

}  // namespace forms
