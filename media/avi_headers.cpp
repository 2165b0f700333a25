// media/avi_headers.cpp: reads avih, the video stream's strh and its strf BITMAPINFOHEADER with palette.
#include "avi_headers.h"

#include <algorithm>
#include <optional>
#include <string>

#include "avi_format.h"
#include "file_detail_texts.h"

namespace media {
namespace {

namespace details = pellarin::ui::file_details;

// Turns the header list into one VideoFormat or throws ClipError. ReadVideoFormat walks the
// chunks, takes the first avih and the first stream of type vids, and has ReadPicture check that
// stream's size, coding and palette against the limits. What depends on both headers waits until
// the walk is over, so avih may stand before or after the streams.
constexpr std::size_t kAvihMinSize = 40;  // up to and including dwHeight
constexpr std::size_t kStrhMinSize = 36;  // up to and including dwLength
constexpr int kMaxPaletteSize = 256;

struct MainHeader {
  std::uint32_t micro_sec_per_frame = 0;
  std::uint32_t total_frames = 0;
};

MainHeader ReadMainHeader(std::span<const std::uint8_t> file, const Chunk& avih) {
  if (avih.Size() < kAvihMinSize) throw ClipError(details::kMainHeaderTooShort);
  const auto d = avih.Data(file);
  return {ReadU32(d, 0, details::kMainHeaderChunk), ReadU32(d, 16, details::kMainHeaderChunk)};
}

void CheckFrameCount(std::uint32_t claimed, const ClipLimits& limits, const char* where) {
  if (claimed > static_cast<std::uint32_t>(limits.max_frames < 0 ? 0 : limits.max_frames))
    throw ClipError(details::TooManyClaimedFrames(where, claimed, limits.max_frames));
}

std::uint32_t DurationFromRate(std::uint32_t scale, std::uint32_t rate) {
  if (scale == 0 || rate == 0) throw ClipError(details::kNoFrameRate);
  const std::uint64_t usec = (static_cast<std::uint64_t>(scale) * 1000000u + rate / 2) / rate;
  if (usec == 0 || usec > UINT32_MAX) throw ClipError(details::kFrameRateOutOfRange);
  return static_cast<std::uint32_t>(usec);
}

void ReadPicture(std::span<const std::uint8_t> file, const Chunk& strf, const ClipLimits& limits, VideoFormat& f) {
  const auto d = strf.Data(file);
  const std::uint32_t header_size = ReadU32(d, 0, details::kStreamFormat);
  if (header_size < kBitmapInfoHeaderSize || header_size > d.size())
    throw ClipError(details::kFormatNotBitmap);
  const std::int64_t width = ReadI32(d, 4, details::kStreamFormat);
  std::int64_t height = ReadI32(d, 8, details::kStreamFormat);
  f.top_down = height < 0;
  if (height < 0) height = -height;
  if (width < 1 || height < 1 || width > limits.max_side || height > limits.max_side)
    throw ClipError(details::FrameSizeOutOfRange(width, height, limits.max_side));
  f.width = static_cast<int>(width);
  f.height = static_cast<int>(height);
  f.bits_per_pixel = ReadU16(d, 14, details::kStreamFormat);
  f.compression = ReadU32(d, 16, details::kStreamFormat);
  const bool rgb = f.compression == kBiRgb && (f.bits_per_pixel == 8 || f.bits_per_pixel == 24 || f.bits_per_pixel == 32);
  const bool rle8 = f.compression == kBiRle8 && f.bits_per_pixel == 8;
  if (!rgb && !rle8)
    throw ClipError(details::UnplayableFrames(f.bits_per_pixel, FourCCText(f.compression)));
  if (rle8 && f.top_down) throw ClipError(details::kTopDownRle8);

  for (auto& p : f.palette) p = 0xFF000000u;
  if (f.bits_per_pixel != 8) return;
  const std::uint32_t used = ReadU32(d, 32, details::kStreamFormat);
  if (used > kMaxPaletteSize) throw ClipError(details::PaletteTooLarge(used));
  const std::size_t wanted = used == 0 ? kMaxPaletteSize : used;
  const std::size_t present = std::min(wanted, (d.size() - header_size) / 4);
  for (std::size_t i = 0; i < present; ++i) {
    const std::uint32_t bgrx = ReadU32(d, header_size + 4 * i, details::kPalette);
    f.palette[i] = 0xFF000000u | (bgrx & 0x00FFFFFFu);
  }
}

}  // namespace

VideoFormat ReadVideoFormat(std::span<const std::uint8_t> file, const Chunk& hdrl, const ClipLimits& limits) {
  std::optional<MainHeader> main;
  std::optional<VideoFormat> video;
  int stream = 0;
  std::uint32_t scale = 0, rate = 0;
  ForEachChunk(file, hdrl.data_begin, hdrl.data_end, [&](const Chunk& c) {
    if (c.id == FourCC(details::kMainHeaderChunk)) {
      if (!main) main = ReadMainHeader(file, c);
      return;
    }
    if (!c.IsList(FourCC("strl"))) return;
    const int number = stream++;
    if (video) return;  // the first video stream is the one played
    std::optional<Chunk> strh, strf;
    ForEachChunk(file, c.data_begin, c.data_end, [&](const Chunk& s) {
      if (s.id == FourCC(details::kStreamHeaderChunk) && !strh) strh = s;
      if (s.id == FourCC("strf") && !strf) strf = s;
    });
    if (!strh || strh->Size() < kStrhMinSize) throw ClipError(details::StreamWithoutHeader(number));
    const auto h = strh->Data(file);
    if (ReadU32(h, 0, details::kStreamHeaderChunk) != FourCC("vids")) return;
    if (!strf) throw ClipError(details::kVideoWithoutFormat);
    VideoFormat f;
    f.stream = number;
    CheckFrameCount(ReadU32(h, 32, details::kStreamHeaderChunk), limits, details::kVideoStreamHeader);
    ReadPicture(file, *strf, limits, f);
    scale = ReadU32(h, 20, details::kStreamHeaderChunk);
    rate = ReadU32(h, 24, details::kStreamHeaderChunk);
    video = f;
  });
  if (!main) throw ClipError(details::kNoMainHeader);
  if (!video) throw ClipError(details::kNoVideoStream);
  CheckFrameCount(main->total_frames, limits, details::kMainHeader);
  video->micro_sec_per_frame = main->micro_sec_per_frame != 0 ? main->micro_sec_per_frame : DurationFromRate(scale, rate);
  return *video;
}

}  // namespace media
