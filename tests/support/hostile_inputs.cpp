// Hostile inputs: JPEG scan bombs written marker by marker, and AVI clips built on the RLE8 writer's headers.
#include "hostile_inputs.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <string_view>

#include "avi.h"
#include "byte_writer.h"

namespace hostile {
namespace {

void Marker(Bytes& out, std::uint8_t code) {
  out.push_back(0xFF);
  out.push_back(code);
}

void U16(Bytes& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

// DC table 0: one code, '0', for difference category 0.
void DcTable(Bytes& out) {
  Marker(out, 0xC4);
  U16(out, 2 + 1 + 16 + 1);
  out.push_back(0x00);
  out.push_back(1);  // one code of length 1
  out.insert(out.end(), 15, 0);
  out.push_back(0);
}

// AC table 0: the end-of-band runs EOB0 … EOB14 (symbols 0x00 … 0xE0), coded by their number in 4 bits.
constexpr int kEobSymbols = 15;
void AcTable(Bytes& out) {
  Marker(out, 0xC4);
  U16(out, 2 + 1 + 16 + kEobSymbols);
  out.push_back(0x10);
  out.insert(out.end(), {0, 0, 0, kEobSymbols});
  out.insert(out.end(), 12, 0);
  for (int n = 0; n < kEobSymbols; ++n) out.push_back(static_cast<std::uint8_t>(n << 4));
}

// Entropy-coded bits, most significant first, with a 0 stuffed after every 0xFF byte.
class BitWriter {
 public:
  explicit BitWriter(Bytes& out) : out_(out) {}
  void Put(std::uint32_t bits, int count) {
    for (int i = count - 1; i >= 0; --i) {
      byte_ = static_cast<std::uint8_t>(byte_ << 1 | ((bits >> i) & 1u));
      if (++filled_ == 8) {
        out_.push_back(byte_);
        if (byte_ == 0xFF) out_.push_back(0);
        byte_ = 0;
        filled_ = 0;
      }
    }
  }
  void Flush() {  // pads the last byte with ones
    while (filled_ != 0) Put(1, 1);
  }

 private:
  Bytes& out_;
  std::uint8_t byte_ = 0;
  int filled_ = 0;
};

void Scan(Bytes& out, int ss, int se, int ah, int al) {
  Marker(out, 0xDA);
  U16(out, 6 + 2);
  out.push_back(1);     // one component
  out.push_back(1);     // component 1
  out.push_back(0x00);  // DC table 0, AC table 0
  out.push_back(static_cast<std::uint8_t>(ss));
  out.push_back(static_cast<std::uint8_t>(se));
  out.push_back(static_cast<std::uint8_t>(ah << 4 | al));
}

// Offset of the movi LIST's header in a RIFF file, found by its type code.
std::size_t MoviAt(const Bytes& file) {
  static constexpr std::string_view kMovi = "movi";
  const auto it = std::search(file.begin(), file.end(), kMovi.begin(), kMovi.end());
  assert(it != file.end() && it - file.begin() >= 8);
  return static_cast<std::size_t>(it - file.begin()) - 8;
}

void PutU32(Bytes& file, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) file[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::int64_t GreyBlocks(int width, int height) {
  return static_cast<std::int64_t>((width + 7) / 8) * ((height + 7) / 8);
}

Bytes ScanBombJpeg(int width, int height, int scans) {
  assert(width > 0 && height > 0 && width <= 65500 && height <= 65500 && scans >= 1);
  Bytes out;
  Marker(out, 0xD8);
  Marker(out, 0xDB);  // quantisation table 0: all ones
  U16(out, 2 + 1 + 64);
  out.push_back(0);
  out.insert(out.end(), 64, 1);
  Marker(out, 0xC2);  // progressive frame, one component
  U16(out, 8 + 3);
  out.push_back(8);
  U16(out, height);
  U16(out, width);
  out.push_back(1);
  out.push_back(1);     // component 1
  out.push_back(0x11);  // 1 × 1 sampling
  out.push_back(0);     // quantisation table 0
  DcTable(out);
  AcTable(out);
  const std::int64_t blocks = GreyBlocks(width, height);
  Scan(out, 0, 0, 0, 1);  // DC first scan: one '0' bit a block
  out.insert(out.end(), static_cast<std::size_t>((blocks + 7) / 8), 0);
  for (int s = 1; s < scans; ++s) {
    // AC refinement: every block in end-of-band runs of up to 32767 blocks. libjpeg still looks at each of
    // the 63 coefficients of every block in a run for a correction bit.
    Scan(out, 1, 63, 1, 0);
    BitWriter bits(out);
    for (std::int64_t left = blocks; left > 0;) {
      const auto run = static_cast<std::uint32_t>(std::min<std::int64_t>(left, 32767));
      const int n = std::bit_width(run) - 1;  // EOBn: a run of 2^n plus n more bits
      bits.Put(static_cast<std::uint32_t>(n), 4);
      bits.Put(run - (1u << n), n);
      left -= run;
    }
    bits.Flush();
  }
  Marker(out, 0xD9);
  return out;
}

Bytes RawRle8Clip(int width, int height, std::uint32_t micro_sec_per_frame, const std::vector<Bytes>& chunks,
                  const std::vector<int>& order) {
  assert(!chunks.empty() && !order.empty());
  // The writer's headers for a clip of order.size() frames; movi and idx1 are then written anew.
  media::Rle8Clip model;
  model.width = width;
  model.height = height;
  model.micro_sec_per_frame = micro_sec_per_frame;
  for (int i = 0; i < 256; ++i) model.palette[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(i * 0x010101);
  model.frames.assign(order.size(), std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, 0));
  const Bytes written = media::WriteRle8Clip(model);

  media::ByteWriter w;
  w.Bytes(std::span<const std::uint8_t>(written.data(), MoviAt(written)));
  const auto movi = w.Open("LIST", "movi");
  std::vector<std::uint32_t> offsets;
  for (const Bytes& chunk : chunks) {
    offsets.push_back(static_cast<std::uint32_t>(w.Size() - (movi + 4)));
    const auto c = w.Open("00dc");
    w.Bytes(chunk);
    w.Close(c);
  }
  w.Close(movi);
  const auto idx1 = w.Open("idx1");
  for (const int n : order) {
    w.FourCC("00dc");
    w.U32(0x10);  // key frame
    w.U32(offsets.at(static_cast<std::size_t>(n)));
    w.U32(static_cast<std::uint32_t>(chunks.at(static_cast<std::size_t>(n)).size()));
  }
  w.Close(idx1);
  Bytes file = w.Take();
  PutU32(file, 4, static_cast<std::uint32_t>(file.size() - 8));  // the RIFF size
  return file;
}

Bytes IdleRle8(std::size_t bytes) {
  Bytes data;
  data.reserve(bytes + 4);
  // Runs of 255 reach the right edge of any frame of up to 255 × 255 runs; the rest are clipped.
  while (data.size() + 2 < bytes) {
    data.push_back(255);
    data.push_back(0);
  }
  data.push_back(0);
  data.push_back(1);  // end of bitmap
  return data;
}

Bytes RepeatedChunkClip(std::size_t chunk_bytes, int times) {
  return RawRle8Clip(40, 40, 100000, {IdleRle8(chunk_bytes)}, std::vector<int>(static_cast<std::size_t>(times), 0));
}

Bytes EmptyFramesClip(int width, int height, int frames) {
  std::vector<Bytes> chunks(static_cast<std::size_t>(frames), Bytes{0, 1});
  std::vector<int> order;
  for (int i = 0; i < frames; ++i) order.push_back(i);
  return RawRle8Clip(width, height, 100000, chunks, order);
}

Bytes FastClip(std::uint32_t micro_sec_per_frame, int frames) {
  std::vector<Bytes> chunks;
  std::vector<int> order;
  for (int i = 0; i < frames; ++i) {
    chunks.push_back(Bytes{40, static_cast<std::uint8_t>(i), 0, 1});  // the first line in colour i
    order.push_back(i);
  }
  return RawRle8Clip(40, 40, micro_sec_per_frame, chunks, order);
}

}  // namespace hostile
