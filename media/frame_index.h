// media/frame_index.h: finding the video frames of an AVI file, through idx1 or by walking the movi list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "riff.h"

namespace media {

// Where one frame's data lies in the file.
struct FrameRef {
  std::size_t begin = 0, end = 0;
};

// True for the chunk ids of the given stream's frames: "NNdb" and "NNdc".
bool IsFrameChunk(std::uint32_t id, int stream);

// The stream's frames in the order idx1 lists them, when every one of its entries for them names a frame chunk
// inside movi (offsets counted from the movi list's type code, or from the start of the file) and no two name the
// same or overlapping chunks; nothing otherwise.
std::optional<std::vector<FrameRef>> FramesFromIndex(std::span<const std::uint8_t> file, const Chunk& movi,
                                                      const Chunk& idx1, int stream, std::size_t max_frames);

// The stream's frames in file order, found by walking movi and the lists ('rec ' and others) inside it.
std::vector<FrameRef> FramesFromMovi(std::span<const std::uint8_t> file, const Chunk& movi, int stream,
                                     std::size_t max_frames);

}  // namespace media
