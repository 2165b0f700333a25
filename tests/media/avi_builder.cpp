// tests/media/avi_builder.cpp: the hand-made AVI files of the reader's tests.
#include "avi_builder.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace media_test {
namespace {

// Little-endian byte writer with nested chunks. Begin leaves a zero size and returns where it
// stands; End fills it in from what was written since. Inner chunks must be ended before outer
// ones, so that their bytes and padding count in the outer size.
class Out {
 public:
  void U8(std::uint32_t v) { b_.push_back(static_cast<std::uint8_t>(v)); }
  void U16(std::uint32_t v) { U8(v), U8(v >> 8); }
  void U32(std::uint32_t v) { U16(v), U16(v >> 16); }
  void Id(const std::string& id) {
    if (id.size() != 4) throw std::logic_error("chunk id must have four characters: " + id);
    for (char c : id) U8(static_cast<unsigned char>(c));
  }
  // Returns the offset of the size field, four bytes past the chunk's id. A list type is written
  // after the size and so counts as part of it.
  std::size_t Begin(const std::string& id, const std::string& type = "") {
    Id(id);
    const std::size_t at = b_.size();
    U32(0);
    if (!type.empty()) Id(type);
    return at;
  }
  void End(std::size_t at) {
    // The size leaves out the id, the size field itself and the pad byte. A 13-byte JUNK chunk
    // stores 13 but takes 8 + 13 + 1 = 22 bytes, all of which count in the list around it.
    const std::size_t size = b_.size() - at - 4;
    PutU32(b_, at, static_cast<std::uint32_t>(size));
    if (size & 1) U8(0);
  }
  void Raw(const Bytes& data) { b_.insert(b_.end(), data.begin(), data.end()); }
  std::size_t Size() const { return b_.size(); }
  Bytes Take() { return std::move(b_); }

 private:
  Bytes b_;
};

// One idx1 line. header_at is the file offset of the chunk's id, so it has to be taken before
// Begin; size is the data without padding.
struct Entry {
  std::string id;
  std::size_t header_at;
  std::size_t size;
};

void Strh(Out& o, const std::string& type, const std::string& handler, std::uint32_t scale, std::uint32_t rate,
          std::uint32_t length) {
  const auto at = o.Begin("strh");
  o.Id(type);
  o.Id(handler);
  for (std::uint32_t v : {0u, 0u, 0u, scale, rate, 0u, length, 0u, 0xFFFFFFFFu, 0u}) o.U32(v);
  o.U32(0);
  o.U32(0);  // rcFrame
  o.End(at);
}

}  // namespace

// Overwrites four bytes in place, low byte first, and never grows the file: at() throws if one of
// them lies past the end.
void PutU32(Bytes& file, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) file.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetU32(const Bytes& file, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | file.at(at + i);
  return v;
}

Bytes BuildAvi(const AviRecipe& r) {
  const auto frames = static_cast<std::uint32_t>(r.frames.size());
  // Chunk ids start with the stream's number, which follows the order of the strl lists, so
  // putting audio first makes the video stream 01.
  const std::string video = r.audio_first ? "01" : "00";
  const std::string audio = r.audio_first ? "00" : "01";
  Out o;
  const auto riff = o.Begin("RIFF", "AVI ");
  const auto hdrl = o.Begin("LIST", "hdrl");
  const auto avih = o.Begin("avih");
  // A zero avih_frames stands for the real frame count; another value makes the header disagree
  // with the frames. The height goes in without its sign, -240 as 240, while strf below keeps the
  // sign.
  for (std::uint32_t v : {r.avih_usec, 0u, 0u, r.index == Index::kNone ? 0u : 0x10u,
                          r.avih_frames ? r.avih_frames : frames, 0u, r.audio_first ? 2u : 1u, 0u,
                          static_cast<std::uint32_t>(r.width), (r.height < 0 ? 0u - static_cast<std::uint32_t>(r.height) : static_cast<std::uint32_t>(r.height)),
                          0u, 0u, 0u, 0u})
    o.U32(v);
  o.End(avih);
  if (r.audio_first) {
    const auto strl = o.Begin("LIST", "strl");
    Strh(o, "auds", std::string(4, '\0'), 1, 8000, 100);
    const auto strf = o.Begin("strf");
    // The outer two values each pack two 16-bit fields, low half first: 0x00080001 is 1, then 8.
    for (std::uint32_t v : {0x00010001u, 8000u, 8000u, 0x00080001u}) o.U32(v);  // PCM, mono, 8 kHz, 8 bits
    o.End(strf);
    o.End(strl);
  }
  const auto strl = o.Begin("LIST", "strl");
  Strh(o, "vids", r.handler, r.scale, r.rate, r.strh_length ? r.strh_length : frames);
  const auto strf = o.Begin("strf");
  // The 40 covers the fixed fields only; the palette comes after them, so strf holds 40 bytes plus
  // 4 for each palette entry. colours_used is written as given and need not match the palette's
  // length.
  o.U32(40);
  o.U32(static_cast<std::uint32_t>(r.width));
  o.U32(static_cast<std::uint32_t>(r.height));
  o.U16(1);
  o.U16(static_cast<std::uint32_t>(r.bits));
  o.U32(r.compression);
  for (std::uint32_t v : {0u, 0u, 0u, r.colours_used, 0u}) o.U32(v);
  for (std::uint32_t rgb : r.palette) o.U32(rgb & 0xFFFFFFu);  // B, G, R, 0 in file order
  o.End(strf);
  o.End(strl);
  o.End(hdrl);
  if (r.junk) {
    const auto junk = o.Begin("JUNK");
    o.Raw(Bytes(13, 0xEE));
    o.End(junk);
  }

  std::vector<Entry> entries;
  const auto movi = o.Begin("LIST", "movi");
  // Relative index offsets count from the "movi" type, not from the list's header: a chunk right
  // after the type has offset 4.
  const std::size_t movi_type_at = movi + 4;
  for (const Bytes& frame : r.frames) {
    const std::size_t rec = r.rec_lists ? o.Begin("LIST", "rec ") : 0;
    if (r.audio_chunks) {
      entries.push_back({audio + "wb", o.Size(), 3});
      const auto a = o.Begin(audio + "wb");
      o.Raw(Bytes(3, 0x80));
      o.End(a);
    }
    if (r.palette_changes) {
      entries.push_back({video + "pc", o.Size(), 4});
      const auto pc = o.Begin(video + "pc");
      o.U32(0);  // first entry 0, no entries: a harmless change
      o.End(pc);
    }
    // Only audio, palette and frame chunks are indexed; "rec " lists and JUNK are not, though they
    // shift the offsets of what follows.
    entries.push_back({video + r.frame_kind, o.Size(), frame.size()});
    const auto c = o.Begin(video + r.frame_kind);
    o.Raw(frame);
    o.End(c);
    if (r.junk) {
      const auto junk = o.Begin("JUNK");
      o.Raw(Bytes(5, 0xEE));
      o.End(junk);
    }
    if (r.rec_lists) o.End(rec);
  }
  o.End(movi);
  if (r.index != Index::kNone) {
    const auto idx1 = o.Begin("idx1");
    for (const Entry& e : entries) {
      o.Id(e.id);
      // The key frame flag, set on every entry whatever its kind.
      o.U32(0x10);
      o.U32(static_cast<std::uint32_t>(r.index == Index::kRelative ? e.header_at - movi_type_at : e.header_at));
      o.U32(static_cast<std::uint32_t>(e.size));
    }
    o.End(idx1);
  }
  o.End(riff);
  return o.Take();
}

// Gives the offset of a chunk's id, or of "LIST" when the id is a list's type, such as "movi";
// npos if there is none. Each level is scanned to its end before the lists in it, and the last
// list found is entered first. With "rec " lists, a frame id therefore finds the last record's
// chunk, not the first.
std::size_t FindChunk(const Bytes& file, const std::string& id) {
  // Skips the 12 bytes of "RIFF", size and "AVI ".
  std::vector<std::pair<std::size_t, std::size_t>> ranges{{12, file.size()}};
  while (!ranges.empty()) {
    auto [at, end] = ranges.back();
    ranges.pop_back();
    while (at + 8 <= end) {
      const std::string here(file.begin() + static_cast<std::ptrdiff_t>(at), file.begin() + static_cast<std::ptrdiff_t>(at) + 4);
      const std::size_t size = GetU32(file, at + 4);
      if (here == id) return at;
      if (here == "LIST" && at + 12 <= end) {
        if (std::string(file.begin() + static_cast<std::ptrdiff_t>(at) + 8, file.begin() + static_cast<std::ptrdiff_t>(at) + 12) == id)
          return at;
        // A list that claims more than its parent holds is cut at the parent's end.
        ranges.push_back({at + 12, std::min(end, at + 8 + size)});
      }
      // Moves on by at least 8 bytes even when the size is 0, so the scan ends.
      at += 8 + size + (size & 1);
    }
  }
  return std::string::npos;
}

}  // namespace media_test
