// fuzz_png: arbitrary bytes as pellarin-picture's PNG photo, at the tool's own limits (Qt's allocation limit):
// the signature put in front when missing and every chunk's CRC made right, then the chunk walk, the image
// data check, Qt's decode and the reduction. Every refusal is ours, and the counts keep their bounds.
#include <zlib.h>

#include <QImage>
#include <QImageReader>
#include <QtGlobal>
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "failure.h"
#include "photo_reader.h"
#include "png_chunks.h"

namespace {

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Every whole chunk gets the CRC its type and data call for; a chunk cut short is left as it is.
void MakeCrcsRight(std::vector<std::uint8_t>& png) {
  for (std::size_t at = sizeof kSignature; png.size() - at >= 12;) {
    const std::uint64_t length = BigEndian32(&png[at]);
    if (length > png.size() - at - 12) return;
    const auto crc = std::uint32_t(crc32(crc32(0, nullptr, 0), &png[at + 4], uInt(4 + length)));
    for (int i = 0; i < 4; ++i) png[at + 8 + length + std::size_t(i)] = std::uint8_t(crc >> (24 - 8 * i));
    at += 12 + length;
  }
}

// libpng's warnings reach Qt's message handler; the tool silences them as this does.
void Silence(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler(Silence);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pellarin::picture;
  std::vector<std::uint8_t> png(data, data + size);
  if (size < sizeof kSignature || !std::equal(std::begin(kSignature), std::end(kSignature), data))
    png.insert(png.begin(), std::begin(kSignature), std::end(kSignature));
  MakeCrcsRight(png);
  PngCounts counts;
  QImage photo;
  try {
    photo = DecodePicture(png, nullptr, &counts);
  } catch (const Failure&) {
    // Every refusal is one of ours; and none came after more work than the bounds allow.
  }
  const std::int64_t limit = std::int64_t{QImageReader::allocationLimit()} << 20;
  assert(counts.profile_bytes <= kMaxPngProfileBytes + std::int64_t{kPngInflateBytes});
  assert(counts.image_data_bytes <= counts.row_bytes + 1);
  assert(!counts.decoded || counts.peak_bytes <= limit);
  assert(counts.decoded_bytes + counts.reduced_bytes + counts.band_bytes <= counts.peak_bytes);  // as reckoned
  if (photo.isNull()) return 0;
  assert(counts.decoded);
  assert(photo.format() == QImage::Format_RGB32);
  const std::int64_t f = counts.reduction;
  assert(photo.width() == (std::int64_t{counts.header.width} + f - 1) / f);
  assert(photo.height() == (std::int64_t{counts.header.height} + f - 1) / f);
  assert(f == 1 || std::min(photo.width(), photo.height()) >= media::kKeptSide);
  return 0;
}
