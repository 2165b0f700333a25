// media/frame_index.cpp: checks idx1 entries against the movi list, and walks movi when the index cannot be used.
#include "frame_index.h"

#include <algorithm>
#include <string>

#include "avi.h"
#include "file_detail_texts.h"

namespace media {
namespace {

namespace details = pellarin::ui::file_details;

constexpr std::size_t kIndexEntrySize = 16;
constexpr int kMaxListDepth = 8;  // lists nested deeper inside movi are skipped

struct IndexEntry {
  std::uint32_t id, offset, size;
};

void TooMany(std::size_t max_frames) {
  throw ClipError(details::TooManyFrames(max_frames));
}

// Whether any two chunks share a byte: an index that lists one chunk twice, or chunks inside one another.
bool Overlap(std::vector<FrameRef> frames) {
  std::sort(frames.begin(), frames.end(), [](const FrameRef& a, const FrameRef& b) { return a.begin < b.begin; });
  for (std::size_t i = 1; i < frames.size(); ++i)
    if (frames[i].begin - 8 < frames[i - 1].end) return true;  // each chunk's 8-byte header comes first
  return false;
}

// Whether every entry names a chunk with its id and size inside movi when offsets count from base, and no two
// entries name the same bytes.
std::optional<std::vector<FrameRef>> Resolve(std::span<const std::uint8_t> file, const Chunk& movi,
                                              const std::vector<IndexEntry>& entries, std::size_t base) {
  std::vector<FrameRef> frames;
  frames.reserve(entries.size());
  for (const IndexEntry& e : entries) {
    const std::uint64_t at = static_cast<std::uint64_t>(base) + e.offset;
    if (at < movi.data_begin || at > movi.data_end || movi.data_end - at < 8) return std::nullopt;
    const auto where = static_cast<std::size_t>(at);
    if (ReadU32(file, where, details::kIndexedChunk) != e.id || ReadU32(file, where + 4, details::kIndexedChunk) != e.size)
      return std::nullopt;
    if (e.size > movi.data_end - where - 8) return std::nullopt;
    frames.push_back({where + 8, where + 8 + e.size});
  }
  if (Overlap(frames)) return std::nullopt;
  return frames;
}

void Walk(std::span<const std::uint8_t> file, std::size_t begin, std::size_t end, int stream, int depth,
          std::size_t max_frames, std::vector<FrameRef>& frames) {
  ForEachChunk(file, begin, end, [&](const Chunk& c) {
    if (c.id == FourCC("LIST")) {
      if (depth < kMaxListDepth) Walk(file, c.data_begin, c.data_end, stream, depth + 1, max_frames, frames);
    } else if (IsFrameChunk(c.id, stream)) {
      if (frames.size() >= max_frames) TooMany(max_frames);
      frames.push_back({c.data_begin, c.data_end});
    }
  });
}

}  // namespace

bool IsFrameChunk(std::uint32_t id, int stream) {
  if (stream < 0 || stream > 99) return false;
  const std::uint32_t digits = static_cast<std::uint32_t>('0' + stream / 10) | static_cast<std::uint32_t>('0' + stream % 10) << 8;
  const std::uint32_t kind = id >> 16;
  return (id & 0xFFFFu) == digits && (kind == ('d' | 'b' << 8) || kind == ('d' | 'c' << 8));
}

std::optional<std::vector<FrameRef>> FramesFromIndex(std::span<const std::uint8_t> file, const Chunk& movi,
                                                      const Chunk& idx1, int stream, std::size_t max_frames) {
  std::vector<IndexEntry> entries;
  const auto d = idx1.Data(file);
  for (std::size_t at = 0; d.size() - at >= kIndexEntrySize; at += kIndexEntrySize) {
    const std::uint32_t id = ReadU32(d, at, details::kIndexChunk);
    if (!IsFrameChunk(id, stream)) continue;  // other streams, palette changes
    if (entries.size() >= max_frames) TooMany(max_frames);
    entries.push_back({id, ReadU32(d, at + 8, details::kIndexChunk), ReadU32(d, at + 12, details::kIndexChunk)});
  }
  if (entries.empty()) return std::nullopt;
  const std::size_t movi_type_at = movi.data_begin - 4;
  if (auto frames = Resolve(file, movi, entries, movi_type_at)) return frames;
  return Resolve(file, movi, entries, 0);
}

std::vector<FrameRef> FramesFromMovi(std::span<const std::uint8_t> file, const Chunk& movi, int stream,
                                     std::size_t max_frames) {
  std::vector<FrameRef> frames;
  Walk(file, movi.data_begin, movi.data_end, stream, 0, max_frames, frames);
  return frames;
}

}  // namespace media
