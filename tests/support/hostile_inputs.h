// Hostile inputs for the game's two data files, made in memory: a progressive JPEG strip that makes libjpeg
// visit every block in every one of many scans, and AVI clips that repeat one chunk in their index, claim huge
// frames in a tiny file, or ask for a frame every microsecond. Tests, benchmarks and the fuzz corpora use them.
#pragma once

#include <cstdint>
#include <vector>

namespace hostile {

using Bytes = std::vector<std::uint8_t>;

// A progressive greyscale JPEG of width × height: one DC scan coding every coefficient as 0 (one bit a block),
// then scans − 1 AC refinement scans, each a few end-of-band runs that cover every block in some twenty bytes.
// The decoding work is scans × blocks for a file of about blocks / 8 + 30 × scans bytes (49 KB for 501 scans
// over 4096 × 4096, the attack's file).
Bytes ScanBombJpeg(int width, int height, int scans);

// Blocks of 8 × 8 pixels in a greyscale picture of width × height: the work of one of ScanBombJpeg's scans.
std::int64_t GreyBlocks(int width, int height);

// An RLE8 clip of width × height whose movi holds the given frame chunks, stored as given, and whose idx1 lists
// the chunks in `order` (indices into `chunks`, repeats allowed). The headers claim order.size() frames.
Bytes RawRle8Clip(int width, int height, std::uint32_t micro_sec_per_frame, const std::vector<Bytes>& chunks,
                  const std::vector<int>& order);

// RLE8 data of about `bytes` bytes that writes nothing: runs at the right edge of the first line, which the
// decoder clips, then an end of bitmap. Every byte of it is read while a frame is decoded.
Bytes IdleRle8(std::size_t bytes);

// One chunk of IdleRle8(chunk_bytes) listed `times` in the index of a 40 × 40 clip.
Bytes RepeatedChunkClip(std::size_t chunk_bytes, int times);

// `frames` frames of width × height, each an RLE8 end of bitmap: a few bytes a frame that decode to whole
// pictures.
Bytes EmptyFramesClip(int width, int height, int frames);

// A 40 × 40 clip of `frames` frames that asks for a new frame every `micro_sec_per_frame` microseconds.
Bytes FastClip(std::uint32_t micro_sec_per_frame, int frames);

}  // namespace hostile
