// TJPEGImage: a JPEG picture read whole from a file, its header parsed at once, decoded with libjpeg on assignment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace forms {

class TBitmap;

// Holds the compressed bytes of one JPEG picture. Loading reads the whole file and parses the header
// from memory; decoding happens when the picture is assigned to a TBitmap, at full size with libjpeg's
// default decompression parameters. libjpeg's fatal errors raise EJPEG("JPEG error #<message code>");
// its warnings are ignored, so a file cut short still decodes, its missing part filled in by libjpeg.
class TJPEGImage {
 public:
  // Files larger than this are refused before anything is read.
  static constexpr std::size_t kMaxFileBytes = 64u << 20;
  // Pictures with more pixels than this (64 MiB of decoded pixels) are refused before decoding.
  static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 24;
  // Multi-scan files with more scans than this are refused while decoding.
  static constexpr int kMaxScans = 500;

  // Reads the file `name` (opened without blocking; regular files only) and parses its header.
  // Raises EFOpenError("Cannot open file <name>") when the file cannot be opened or read, is not a
  // regular file or is larger than kMaxFileBytes; EJPEG when the header cannot be parsed or claims a
  // picture over the pixel bound. An empty file loads: it holds nothing to parse, and decoding it fails.
  // Errors about the file, here and when it is decoded, carry a FileDetail: its folder and the reason.
  void LoadFromFile(const std::string& name);
  // The same from bytes already in memory (copied).
  void LoadFromMemory(std::span<const std::uint8_t> bytes);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return data_.empty(); }
  bool Grayscale() const { return grayscale_; }
  bool ProgressiveEncoding() const { return progressive_; }

  // Decodes the whole picture into `target` as 24-bit colour; greyscale pictures become grey pixels.
  // On error `target` is left as it was.
  void AssignTo(TBitmap& target) const;

  // Lowers the pixel bound for callers that must stay small (fuzzing); never raises it above kMaxPixels.
  void SetMaxPixels(std::int64_t pixels);

 private:
  void DecodeInto(TBitmap& target) const;

  std::vector<std::uint8_t> data_;
  std::string file_name_;  // the file data_ came from; empty for bytes given in memory
  int width_ = 0;
  int height_ = 0;
  bool grayscale_ = false;
  bool progressive_ = false;
  std::int64_t max_pixels_ = kMaxPixels;
};

}  // namespace forms
