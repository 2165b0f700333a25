// media/avi_headers.cpp: reads avih, the video stream's strh and its strf BITMAPINFOHEADER with palette.
#include "avi_headers.h"

#include <algorithm>
#include <optional>
#include <string>

#include "avi_format.h"

namespace media {
namespace {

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
  if (avih.Size() < kAvihMinSize) throw ClipError("main header 'avih' is too short");
  const auto d = avih.Data(file);
  return {ReadU32(d, 0, "avih"), ReadU32(d, 16, "avih")};
}

void CheckFrameCount(std::uint32_t claimed, const ClipLimits& limits, const char* where) {
  // A negative limit counts as 0; cast directly to unsigned, it would become huge and let
  // everything pass.
  if (claimed > static_cast<std::uint32_t>(limits.max_frames < 0 ? 0 : limits.max_frames))
    throw ClipError(std::string(where) + " claims " + std::to_string(claimed) + " frames, more than " +
                    std::to_string(limits.max_frames));
}

// Microseconds per frame, rounded to nearest by adding half the rate: scale 1 and rate 15 give
// 1000007 / 15 = 66667. The product needs 64 bits. A rate of 3000000 with scale 1 rounds to 0 and
// is refused.
std::uint32_t DurationFromRate(std::uint32_t scale, std::uint32_t rate) {
  if (scale == 0 || rate == 0) throw ClipError("the clip has no frame rate");
  const std::uint64_t usec = (static_cast<std::uint64_t>(scale) * 1000000u + rate / 2) / rate;
  if (usec == 0 || usec > UINT32_MAX) throw ClipError("the clip's frame rate is out of range");
  return static_cast<std::uint32_t>(usec);
}

void ReadPicture(std::span<const std::uint8_t> file, const Chunk& strf, const ClipLimits& limits, VideoFormat& f) {
  const auto d = strf.Data(file);
  const std::uint32_t header_size = ReadU32(d, 0, "the stream format");
  // Also keeps the subtraction that sizes the palette below from wrapping around.
  if (header_size < kBitmapInfoHeaderSize || header_size > d.size())
    throw ClipError("the video stream's format is not a bitmap header");
  // Held in 64 bits so that negating the lowest 32-bit height cannot overflow.
  const std::int64_t width = ReadI32(d, 4, "the stream format");
  std::int64_t height = ReadI32(d, 8, "the stream format");
  f.top_down = height < 0;
  if (height < 0) height = -height;
  if (width < 1 || height < 1 || width > limits.max_side || height > limits.max_side)
    throw ClipError("frame size " + std::to_string(width) + " x " + std::to_string(height) + " is out of range 1 to " +
                    std::to_string(limits.max_side));
  f.width = static_cast<int>(width);
  f.height = static_cast<int>(height);
  f.bits_per_pixel = ReadU16(d, 14, "the stream format");
  f.compression = ReadU32(d, 16, "the stream format");
  const bool rgb = f.compression == kBiRgb && (f.bits_per_pixel == 8 || f.bits_per_pixel == 24 || f.bits_per_pixel == 32);
  const bool rle8 = f.compression == kBiRle8 && f.bits_per_pixel == 8;
  if (!rgb && !rle8)
    throw ClipError("frames of " + std::to_string(f.bits_per_pixel) + " bits with compression '" +
                    FourCCText(f.compression) + "' cannot be played");
  if (rle8 && f.top_down) throw ClipError("an RLE8 bitmap cannot be top-down");

  // Entries the file does not supply stay opaque black, so every 8-bit index has a colour.
  for (auto& p : f.palette) p = 0xFF000000u;
  if (f.bits_per_pixel != 8) return;
  const std::uint32_t used = ReadU32(d, 32, "the stream format");
  if (used > kMaxPaletteSize) throw ClipError("palette of " + std::to_string(used) + " colours is too large");
  // A count of 0 stands for the full 256 entries.
  const std::size_t wanted = used == 0 ? kMaxPaletteSize : used;
  // A palette cut short is accepted: with 800 bytes after the header, 200 entries are read and the
  // other 56 stay black.
  const std::size_t present = std::min(wanted, (d.size() - header_size) / 4);
  for (std::size_t i = 0; i < present; ++i) {
    const std::uint32_t bgrx = ReadU32(d, header_size + 4 * i, "the palette");
    // The file's fourth byte is dropped and alpha set to opaque.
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
    if (c.id == FourCC("avih")) {
      if (!main) main = ReadMainHeader(file, c);
      return;
    }
    if (!c.IsList(FourCC("strl"))) return;
    // Counts every strl list, not just video, because the number has to match the one in the frame
    // chunks' ids.
    const int number = stream++;
    if (video) return;  // the first video stream is the one played
    std::optional<Chunk> strh, strf;
    ForEachChunk(file, c.data_begin, c.data_end, [&](const Chunk& s) {
      if (s.id == FourCC("strh") && !strh) strh = s;
      if (s.id == FourCC("strf") && !strf) strf = s;
    });
    // Thrown for any stream met before the video one is found, whatever its type; later streams
    // are not looked at.
    if (!strh || strh->Size() < kStrhMinSize) throw ClipError("stream " + std::to_string(number) + " has no header");
    const auto h = strh->Data(file);
    if (ReadU32(h, 0, "strh") != FourCC("vids")) return;
    if (!strf) throw ClipError("the video stream has no format");
    VideoFormat f;
    f.stream = number;
    CheckFrameCount(ReadU32(h, 32, "strh"), limits, "the video stream header");
    ReadPicture(file, *strf, limits, f);
    // Kept only from the stream that is played, for use if avih gives no duration.
    scale = ReadU32(h, 20, "strh");
    rate = ReadU32(h, 24, "strh");
    video = f;
  });
  if (!main) throw ClipError("the clip has no main header");
  if (!video) throw ClipError("the clip has no video stream");
  CheckFrameCount(main->total_frames, limits, "the main header");
  // The duration in avih wins; the stream's rate is consulted, and may be refused, only when that
  // is 0.
  video->micro_sec_per_frame = main->micro_sec_per_frame != 0 ? main->micro_sec_per_frame : DurationFromRate(scale, rate);
  return *video;
}

}  // namespace media
