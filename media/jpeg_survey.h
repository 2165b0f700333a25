// SurveyJpeg: what libjpeg would make of a JPEG file, found by walking its markers without decoding a block:
// the header's size and sampling, every scan's blocks, and the decoders' bounds (JpegLimits) checked against them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "jpeg_bounds.h"
#include "load_errors.h"

namespace media {

// libjpeg's message codes (jerror.h) for the faults the survey finds, as the desktop's libjpeg numbers them.
enum LibjpegCode : int {
  kJerrBadComponentId = 5,
  kJerrBadLength = 11,
  kJerrBadPrecision = 15,
  kJerrBadSampling = 18,
  kJerrComponentCount = 26,
  kJerrConversionNotimpl = 27,
  kJerrEmptyImage = 32,
  kJerrEoiExpected = 35,
  kJerrImageTooBig = 41,
  kJerrInputEmpty = 42,
  kJerrNoImage = 51,
  kJerrNoSoi = 53,
  kJerrSofDuplicate = 58,
  kJerrSofNoSos = 59,
  kJerrSofUnsupported = 60,
  kJerrSoiDuplicate = 61,
  kJerrSosNoSof = 62,
  kJerrUnknownMarker = 68,
};

struct JpegSurvey {
  enum class Verdict {
    kWithinBounds,  // libjpeg would go on to decode it
    kLibraryError,  // libjpeg would stop with library_code, in the header or between scans
    kTooLarge,      // more pixels than max_pixels, from the header
    kTooManyScans,  // a scan past max_scans begins
    kTooManyBlocks  // a scan that takes the blocks past max_scan_blocks begins
  };
  Verdict verdict = Verdict::kWithinBounds;
  int library_code = 0;
  bool header_read = false;  // the frame header and the first scan's header were read (width … valid)
  int width = 0, height = 0, components = 0;
  bool progressive = false;
  bool arithmetic = false;  // the frame is arithmetic-coded (SOF9, SOF10), which not every decoder reads
  // From the header, as libjpeg sizes the picture: the blocks of all components, the same rounded up to whole
  // MCU rows and columns of each component (what a whole-picture coefficient buffer holds), and whether the
  // file has more than one scan (progressive, or a first scan that leaves components out).
  std::int64_t image_blocks = 0;
  std::int64_t buffered_blocks = 0;
  bool multi_scan = false;
  JpegWork work;                  // the scans begun and the blocks they cover, counted as the desktop's decoder does
  std::size_t bytes_walked = 0;   // how far into the file the walk went
};

// Walks the markers from the start as libjpeg reads them (past the end the file reads as end-of-image markers,
// as libjpeg's memory source supplies them), stopping at the first fault, the first bound passed, or the end
// of the image. With header_only it stops after the first scan's header, as jpeg_read_header does. With
// rgb_output the decoder asks libjpeg for RGB, which it makes from one component (grey) or three (YCbCr, RGB)
// only: any other count (CMYK's four) stops the walk as libjpeg stops when decoding starts, after the header
// and before the first scan is counted. The entropy-coded data is skipped, never decoded: the cost is one pass
// over the bytes.
JpegSurvey SurveyJpeg(std::span<const std::uint8_t> bytes, const JpegLimits& limits, bool header_only = false,
                      bool rgb_output = false);

// The error the desktop's JPEG decoder (JpegPicture) raises for `bytes` under `limits`, as far as the markers
// tell it, or none when they pass: the message, and the reason for picture `file`. A file over the file bound
// is refused as JpegPicture::LoadFromFile refuses it, unread. That decoder asks for RGB (rgb_output).
std::optional<LoadError> CheckJpegFile(std::span<const std::uint8_t> bytes, const JpegLimits& limits,
                                       const std::string& file);

}  // namespace media
