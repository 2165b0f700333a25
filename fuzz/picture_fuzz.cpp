// fuzz_picture: arbitrary bytes as pellarin-picture's photo: format by content, the bounded JPEG decoder, Qt's PNG
// reader behind its size check, then the hidden picture made from what was read.
#include <QImage>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

#include "board_art.h"
#include "failure.h"
#include "jpeg_reader.h"
#include "photo_reader.h"
#include "picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pellarin::picture;
  const media::JpegLimits& limits = media::kPhotoLimits;
  JpegCounts counts;
  QImage photo;
  try {
    photo = DecodePicture(std::span<const std::uint8_t>(data, size), &counts);
  } catch (const Failure&) {
    // Every refusal is one of ours; and none came after more work than the bounds allow.
  }
  assert(counts.scans <= limits.max_scans + 1);
  assert(counts.scan_blocks - counts.blocks <= limits.max_scan_blocks);
  assert(!counts.started || counts.decoder_bytes <= media::kMaxDecoderBytes);
  if (photo.isNull()) return 0;
  assert(photo.width() > 0 && photo.height() > 0);
  if (photo.width() < kMinimumSide || photo.height() < kMinimumSide) return 0;
  const QImage picture = MakePicture(photo);
  assert(picture.width() == pellarin::kBoardPixels && picture.height() == pellarin::kBoardPixels);
  return 0;
}
