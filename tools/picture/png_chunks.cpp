// WalkPng with the colour profile's size checked by inflating it, and CheckPngImageData: zlib for inflating, so
// that libpng meets only chunks it cannot stumble on and never inflates text.
#include "png_chunks.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "failure.h"
#include "file_detail_texts.h"

namespace pellarin::picture {
namespace {

// Inflates the zlib stream of an iCCP chunk's data, counting, until it ends or passes kMaxPngProfileBytes.
// Whether the profile is whole zlib data within the bound.
bool ProfileFits(std::span<const std::uint8_t> data, std::int64_t& inflated) {
  const auto name_end = std::find(data.begin(), data.end(), std::uint8_t{0});
  const std::size_t name = std::size_t(name_end - data.begin());
  // The data is a name of 1 to 79 bytes, a zero, a method byte that must be 0, then the stream. If
  // no zero is found, name equals data.size(), and the size test refuses it before data[name + 1]
  // is read.
  if (name == 0 || name > 79 || data.size() < name + 2 || data[name + 1] != 0) return false;
  const std::span<const std::uint8_t> stream = data.subspan(name + 2);
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  std::vector<std::uint8_t> out(kPngInflateBytes);
  z.next_in = const_cast<Bytef*>(stream.data());
  z.avail_in = static_cast<uInt>(stream.size());
  int result = Z_OK;
  std::int64_t total = 0;
  // A total equal to the bound goes round again, because a profile of exactly that size may need
  // one more call to reach its end.
  while (result == Z_OK && total <= kMaxPngProfileBytes) {
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    result = inflate(&z, Z_NO_FLUSH);
    total += std::int64_t(out.size() - z.avail_out);
    // Input used up with room left in the output means the stream is cut short. The result is then
    // still Z_OK, which the return below counts as not fitting.
    if (result == Z_BUF_ERROR || (result == Z_OK && z.avail_in == 0 && z.avail_out != 0)) break;
  }
  inflateEnd(&z);
  inflated += total;
  // Both tests are needed: a profile one byte over the bound can reach its end in the very call
  // that passes it.
  return result == Z_STREAM_END && total <= kMaxPngProfileBytes;
}

}  // namespace

PngPieces WalkPng(std::span<const std::uint8_t> bytes, PngWalk& walk) {
  try {
    return media::WalkPng(bytes, walk, ProfileFits);
  } catch (const media::PngRefused& e) {
    throw Failure(e.what());
  }
}

void CheckPngImageData(const PngPieces& png, PngWalk& walk) {
  const std::vector<media::PngPass> passes = media::PngPasses(walk.header);
  std::size_t pass = 0;
  std::int64_t rows_left = passes.empty() ? 0 : passes[0].rows;
  std::int64_t next_row = 0;  // where the next row's filter byte lies in the inflated data
  std::int64_t row_number = 0;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw Failure(pellarin::ui::file_details::kNoMemoryForImageData);
  std::vector<std::uint8_t> out(kPngInflateBytes);
  std::string fault;
  int result = Z_OK;
  for (const std::span<const std::uint8_t> data : png.image_data) {
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    while (result == Z_OK && z.avail_in > 0 && fault.empty()) {
      // Never more than the rows need and one byte: one more says the data is too long.
      const auto asked = static_cast<uInt>(
          std::min<std::int64_t>(walk.row_bytes + 1 - walk.image_data_bytes, std::int64_t(out.size())));
      z.next_out = out.data();
      z.avail_out = asked;
      result = inflate(&z, Z_NO_FLUSH);
      const std::int64_t got = asked - z.avail_out;
      const std::int64_t start = walk.image_data_bytes;
      walk.image_data_bytes += got;
      for (; fault.empty() && pass < passes.size() && next_row < walk.image_data_bytes;) {
        const std::uint8_t filter = out[std::size_t(next_row - start)];
        if (filter > 4)
          fault = pellarin::ui::file_details::UnknownRowFilter(row_number, filter);
        next_row += passes[pass].row_bytes;
        ++row_number;
        if (--rows_left == 0 && ++pass < passes.size()) rows_left = passes[pass].rows;
      }
      if (walk.image_data_bytes > walk.row_bytes) fault = pellarin::ui::file_details::kImageDataTooLong;
      if (result == Z_BUF_ERROR && z.avail_in > 0 && z.avail_out > 0) break;
    }
    if (result != Z_OK || !fault.empty()) break;
  }
  const char* zlib_message = z.msg;
  const std::string zlib_words = zlib_message ? zlib_message : "";
  inflateEnd(&z);
  if (!fault.empty()) throw Failure(pellarin::ui::file_details::ImageDataDamaged(fault));
  if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
    throw Failure(pellarin::ui::file_details::ImageDataInflateError(zlib_words));
  if (walk.image_data_bytes < walk.row_bytes || result != Z_STREAM_END)
    throw Failure(pellarin::ui::file_details::ImageDataCutShort(walk.image_data_bytes, walk.row_bytes));
}

}  // namespace pellarin::picture
