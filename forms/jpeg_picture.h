// JpegPicture: a JPEG picture read whole from a file, its header parsed at once, decoded with libjpeg on assignment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "jpeg_bounds.h"

class QImage;

namespace forms {

class Bitmap;

// Holds the compressed bytes of one JPEG picture. Loading reads the whole file and parses the header
// from memory; decoding happens when the picture is assigned to a Bitmap, at full size with libjpeg's
// default decompression parameters. libjpeg's fatal errors raise EJPEG("JPEG error #<message code>");
// its warnings are ignored, so a file cut short still decodes, its missing part filled in by libjpeg.
class JpegPicture {
 public:
  // The default bounds (media::JpegLimits): files larger than kMaxFileBytes are refused before anything is read,
  // pictures of more than kMaxPixels (64 MiB of decoded pixels) before decoding, files of more than kMaxScans
  // scans or kMaxScanBlocks blocks decoded over all scans while decoding, before the scan that passes the bound.
  static constexpr std::size_t kMaxFileBytes = media::kJpegLimits.max_file_bytes;
  static constexpr std::int64_t kMaxPixels = media::kJpegLimits.max_pixels;
  static constexpr int kMaxScans = media::kJpegLimits.max_scans;
  static constexpr std::int64_t kMaxScanBlocks = media::kJpegLimits.max_scan_blocks;

  // Reads the file `name` (opened without blocking; regular files only) and parses its header.
  // Raises EFOpenError("Cannot open file <name>") when the file cannot be opened or read, is not a
  // regular file or is larger than the file bound; EJPEG when the header cannot be parsed or claims a
  // picture over the pixel bound. An empty file loads: it holds nothing to parse, and decoding it fails.
  // Errors about the file, here and when it is decoded, carry a FileDetail: its folder and the reason.
  void LoadFromFile(const std::string& name);
  // The same from bytes already in memory (copied); more bytes than the file bound raise EJPEG.
  void LoadFromMemory(std::span<const std::uint8_t> bytes);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return data_.empty(); }
  bool Grayscale() const { return grayscale_; }
  bool ProgressiveEncoding() const { return progressive_; }

  // Decodes the whole picture into `target` as 24-bit colour; greyscale pictures become grey pixels.
  // On error `target` is left as it was. The work done is kept in LastWork, also when the decode fails.
  void AssignTo(Bitmap& target) const;

  // Lowers the pixel bound for callers that must stay small (fuzzing); never raises it above kMaxPixels.
  void SetMaxPixels(std::int64_t pixels);
  // Replaces every bound; they apply from the next load or decode.
  void SetLimits(const media::JpegLimits& limits) { limits_ = limits; }
  const media::JpegLimits& Limits() const { return limits_; }
  // What the last AssignTo counted (nothing before the first).
  const media::JpegWork& LastWork() const { return last_work_; }

 private:
  void DecodeInto(Bitmap& target) const;

  std::vector<std::uint8_t> data_;
  std::string file_name_;  // the file data_ came from; empty for bytes given in memory
  int width_ = 0;
  int height_ = 0;
  bool grayscale_ = false;
  bool progressive_ = false;
  media::JpegLimits limits_ = media::kJpegLimits;
  mutable media::JpegWork last_work_;
};

// Decodes a whole JPEG picture held in memory, as AssignTo does, within `limits`: Format_RGB32 pixels at full
// size with libjpeg's defaults. Raises EJPEG on a fatal libjpeg error, a picture over the pixel bound or a file
// over the scan or block bound. `work`, when given, receives what was counted, also when the decode fails.
QImage DecodeJpeg(std::span<const std::uint8_t> bytes, const media::JpegLimits& limits = media::kJpegLimits,
                  media::JpegWork* work = nullptr);

}  // namespace forms
