// media/avi_writer.cpp: writes a palettized clip as a RIFF AVI with BI_RLE8 frames and an idx1 index.
#include <algorithm>
#include <numeric>
#include <string>

#include "avi.h"
#include "avi_format.h"
#include "byte_writer.h"
#include "file_detail_texts.h"
#include "rle8.h"

namespace media {
namespace {

namespace details = pellarin::ui::file_details;

constexpr int kMaxWriteSide = 32767;  // the stream header's frame rectangle holds 16-bit sides

struct CodedFrame {
  std::vector<std::uint8_t> data;
  bool key = false;
};

void CheckClip(const Rle8Clip& clip) {
  if (clip.width < 1 || clip.height < 1 || clip.width > kMaxWriteSide || clip.height > kMaxWriteSide)
    throw ClipError(details::CannotWriteSize(clip.width, clip.height));
  if (clip.frames.empty()) throw ClipError(details::kCannotWriteWithoutFrames);
  if (clip.micro_sec_per_frame == 0) throw ClipError(details::kCannotWriteZeroDuration);
  const std::size_t pixels = static_cast<std::size_t>(clip.width) * clip.height;
  for (std::size_t i = 0; i < clip.frames.size(); ++i)
    if (clip.frames[i].size() != pixels)
      throw ClipError(details::WrongFramePixels(i, clip.frames[i].size(), pixels));
}

std::vector<CodedFrame> CodeFrames(const Rle8Clip& clip) {
  // Some decoders take a frame whose size equals an uncompressed picture's for an uncompressed one.
  const std::size_t raw_size = RowStride(clip.width, 8) * clip.height;
  std::vector<CodedFrame> coded;
  for (std::size_t i = 0; i < clip.frames.size(); ++i) {
    CodedFrame f{EncodeRle8Key(clip.frames[i], clip.width, clip.height), true};
    if (i > 0) {
      auto delta = EncodeRle8Delta(clip.frames[i - 1], clip.frames[i], clip.width, clip.height);
      if (delta.size() < f.data.size()) f = {std::move(delta), false};
    }
    if (f.data.size() == raw_size) f.data.insert(f.data.end(), {0, 1});  // a second end of bitmap
    coded.push_back(std::move(f));
  }
  return coded;
}

}  // namespace

std::vector<std::uint8_t> WriteRle8Clip(const Rle8Clip& clip) {
  CheckClip(clip);
  const auto coded = CodeFrames(clip);
  std::size_t largest = 0;
  for (const auto& f : coded) largest = std::max(largest, f.data.size());
  const auto frames = static_cast<std::uint32_t>(coded.size());
  const auto width = static_cast<std::uint32_t>(clip.width), height = static_cast<std::uint32_t>(clip.height);
  const std::uint32_t usec = clip.micro_sec_per_frame;
  const std::uint32_t gcd = std::gcd(usec, 1000000u);
  const auto bytes_per_sec = static_cast<std::uint32_t>(
      std::min<std::uint64_t>(UINT32_MAX, static_cast<std::uint64_t>(largest) * 1000000u / usec + 1));

  ByteWriter w;
  const auto riff = w.Open("RIFF", "AVI ");
  const auto hdrl = w.Open("LIST", "hdrl");
  const auto avih = w.Open("avih");
  w.U32(usec);
  w.U32(bytes_per_sec);
  w.U32(0);                  // padding granularity
  w.U32(kAvifHasIndex);      // flags
  w.U32(frames);
  w.U32(0);                  // initial frames
  w.U32(1);                  // streams
  w.U32(static_cast<std::uint32_t>(largest));
  w.U32(width);
  w.U32(height);
  for (int i = 0; i < 4; ++i) w.U32(0);
  w.Close(avih);

  const auto strl = w.Open("LIST", "strl");
  const auto strh = w.Open("strh");
  w.FourCC("vids");
  w.FourCC("mrle");
  w.U32(0);                  // flags
  w.U16(0);                  // priority
  w.U16(0);                  // language
  w.U32(0);                  // initial frames
  w.U32(usec / gcd);         // scale
  w.U32(1000000u / gcd);     // rate: rate / scale frames a second
  w.U32(0);                  // start
  w.U32(frames);             // length
  w.U32(static_cast<std::uint32_t>(largest));
  w.U32(UINT32_MAX);         // quality: default
  w.U32(0);                  // sample size: frames vary
  w.U16(0);
  w.U16(0);
  w.U16(static_cast<std::uint16_t>(width));
  w.U16(static_cast<std::uint16_t>(height));
  w.Close(strh);

  const auto strf = w.Open("strf");
  w.U32(kBitmapInfoHeaderSize);
  w.I32(clip.width);
  w.I32(clip.height);        // positive: bottom-up, as RLE8 bitmaps always are
  w.U16(1);                  // planes
  w.U16(8);                  // bits per pixel
  w.U32(kBiRle8);
  w.U32(static_cast<std::uint32_t>(RowStride(clip.width, 8) * clip.height));
  w.U32(0);
  w.U32(0);
  w.U32(256);                // colours used
  w.U32(0);                  // colours important: all
  for (const std::uint32_t rgb : clip.palette) {
    w.U8(static_cast<std::uint8_t>(rgb));        // blue
    w.U8(static_cast<std::uint8_t>(rgb >> 8));   // green
    w.U8(static_cast<std::uint8_t>(rgb >> 16));  // red
    w.U8(0);
  }
  w.Close(strf);
  w.Close(strl);
  w.Close(hdrl);

  const auto movi = w.Open("LIST", "movi");
  const std::size_t movi_type_at = movi + 4;  // index offsets count from the list's type code
  std::vector<std::uint32_t> offsets;
  for (const auto& f : coded) {
    offsets.push_back(static_cast<std::uint32_t>(w.Size() - movi_type_at));
    const auto chunk = w.Open("00dc");
    w.Bytes(f.data);
    w.Close(chunk);
  }
  w.Close(movi);

  const auto idx1 = w.Open("idx1");
  for (std::size_t i = 0; i < coded.size(); ++i) {
    w.FourCC("00dc");
    w.U32(coded[i].key ? kAviifKeyFrame : 0);
    w.U32(offsets[i]);
    w.U32(static_cast<std::uint32_t>(coded[i].data.size()));
  }
  w.Close(idx1);
  w.Close(riff);
  return w.Take();
}

}  // namespace media
