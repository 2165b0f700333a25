// media/avi_reader.cpp: ReadClip: checks the RIFF frame, reads the headers, finds the frames and decodes them.
#include <algorithm>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

#include "avi.h"
#include "avi_format.h"
#include "avi_headers.h"
#include "bitmap_formats.h"
#include "file_detail_texts.h"
#include "frame_index.h"
#include "rle8.h"

namespace media {
namespace {

namespace details = pellarin::ui::file_details;

// Turns the bytes of an AVI file into a clip of 32-bit pixel frames. ReadClip wraps Decode, which
// locates the top-level chunks, reads the video format from the header list, and uses that
// format's stream number to find the frames. Pixel memory is allocated only after the whole decode
// has been checked against the byte budget. Frames are decoded strictly in order, because RLE8
// frames share one index picture and an empty uncompressed frame repeats the one before it.
struct Layout {
  Chunk hdrl, movi;
  std::optional<Chunk> idx1;
};

Layout ReadLayout(std::span<const std::uint8_t> file) {
  if (file.size() < 12 || ReadU32(file, 0, details::kRiffHeader) != FourCC("RIFF") ||
      ReadU32(file, 8, details::kRiffHeader) != FourCC("AVI "))
    throw ClipError(details::kNotAvi);
  const std::uint32_t riff_size = ReadU32(file, 4, details::kRiffHeader);
  if (riff_size < 4 || riff_size > file.size() - 8)
    throw ClipError(details::TruncatedRiff(riff_size, file.size() - 8));
  std::optional<Chunk> hdrl, movi, idx1;
  ForEachChunk(file, 12, 8 + static_cast<std::size_t>(riff_size), [&](const Chunk& c) {
    if (c.IsList(FourCC("hdrl")) && !hdrl) hdrl = c;
    if (c.IsList(FourCC("movi")) && !movi) movi = c;
    if (c.id == FourCC("idx1") && !idx1) idx1 = c;
  });
  if (!hdrl) throw ClipError(details::kNoHeaderList);
  if (!movi) throw ClipError(details::kNoMoviList);
  return {*hdrl, *movi, idx1};
}

std::vector<FrameRef> FindFrames(std::span<const std::uint8_t> file, const Layout& layout, int stream,
                                 std::size_t max_frames) {
  if (layout.idx1)
    if (auto frames = FramesFromIndex(file, layout.movi, *layout.idx1, stream, max_frames)) return *frames;
  auto frames = FramesFromMovi(file, layout.movi, stream, max_frames);
  if (frames.empty()) throw ClipError(details::kNoFrames);
  return frames;
}

Clip Decode(std::span<const std::uint8_t> bytes, int max_frames_to_decode, const ClipLimits& limits) {
  const Layout layout = ReadLayout(bytes);
  const VideoFormat format = ReadVideoFormat(bytes, layout.hdrl, limits);
  const std::size_t max_frames = static_cast<std::size_t>(std::max(limits.max_frames, 0));
  const auto frames = FindFrames(bytes, layout, format.stream, max_frames);

  const std::size_t count = std::min(frames.size(), static_cast<std::size_t>(std::max(max_frames_to_decode, 0)));
  const std::size_t pixels = static_cast<std::size_t>(format.width) * format.height;
  const std::size_t scratch = format.compression == kBiRle8 && count > 0 ? pixels : 0;  // the RLE8 picture
  const std::size_t copies = static_cast<std::size_t>(std::max(limits.frame_copies, 1));
  // width and height are at most max_side, so one frame's bytes fit; the product is checked by division.
  const std::size_t frame_bytes = pixels * sizeof(std::uint32_t);
  if (scratch > limits.max_decoded_bytes ||
      (count > 0 && frame_bytes > (limits.max_decoded_bytes - scratch) / count / copies))
    throw ClipError(details::DecodingTooLarge(count, format.width, format.height, copies, limits.max_decoded_bytes));

  Clip clip;
  clip.budgeted_bytes = count * frame_bytes * copies + scratch;
  clip.width = format.width;
  clip.height = format.height;
  clip.micro_sec_per_frame = format.micro_sec_per_frame;
  clip.frames.reserve(count);
  std::vector<std::uint8_t> indices(scratch, 0);
  for (std::size_t i = 0; i < count; ++i) {
    const auto data = bytes.subspan(frames[i].begin, frames[i].end - frames[i].begin);
    clip.frame_bytes_read += data.size();
    std::vector<std::uint32_t> frame;
    try {
      if (format.compression == kBiRle8) {
        DecodeRle8(data, format.width, format.height, indices);
        frame.resize(pixels);
        ApplyPalette(format, indices, frame);
      } else if (data.empty()) {  // a dropped frame: the picture stays
        frame = i > 0 ? clip.frames.back() : std::vector<std::uint32_t>(pixels, format.palette[0]);
      } else {
        RgbFrameStride(format, data.size());  // refuses a short frame before its pixels are allocated
        frame.resize(pixels);
        DecodeRgbFrame(format, data, frame);
      }
    } catch (const ClipError& e) {
      throw ClipError(details::InFrame(i + 1, e.what()));
    }
    clip.frames.push_back(std::move(frame));
  }
  return clip;
}

}  // namespace

Clip ReadClip(std::span<const std::uint8_t> bytes, int max_frames_to_decode, const ClipLimits& limits) {
  try {
    return Decode(bytes, max_frames_to_decode, limits);
  } catch (const std::bad_alloc&) {  // only with limits far above the defaults
    throw ClipError(details::kNoMemoryForClip);
  } catch (const std::length_error&) {
    throw ClipError(details::kNoMemoryForClip);
  }
}

}  // namespace media
