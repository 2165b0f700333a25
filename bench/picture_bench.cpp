// bench_picture: pellarin-picture's photo reader on ordinary photos beside the costliest files it still accepts
// and the attack's files it refuses, with what the decoder counted.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "bench_main.h"
#include "failure.h"
#include "fixtures.h"
#include "jpeg_reader.h"
#include "photo_reader.h"

namespace {

using fixtures::Bytes;
using pellarin::picture::JpegCounts;

enum class Scans { kBaseline, kSimpleProgression, kEveryBitPlane };

// A width x height JPEG of smooth colour (or flat grey), 4:2:0, at quality 85. kEveryBitPlane writes one scan per
// coefficient and bit plane: cheap scans, each of which visits every block again, up to `max_scans` of them.
Bytes Encode(int width, int height, bool grey, Scans scans, int max_scans = 0) {
  const auto smooth = [](int x, int y) {
    std::uint32_t rgb = 0xFF000000u;
    for (int channel = 0; channel < 3; ++channel)
      rgb |= static_cast<std::uint32_t>((3 * x + channel + y) / 16 & 0xFF) << (16 - 8 * channel);
    return rgb;
  };
  const auto flat = [](int, int) { return 0xFF808080u; };
  return fixtures::EncodeJpeg(width, height, grey ? fixtures::PixelFn(flat) : fixtures::PixelFn(smooth),
                              {.grey = grey,
                               .progressive = scans == Scans::kSimpleProgression,
                               .quality = 85,
                               .subsampled = true,
                               .bit_plane_scans = scans == Scans::kEveryBitPlane ? max_scans : 0});
}

// A progressive 32768 x 32768 colour header and the first bytes of its scan, as the attack sent it.
Bytes HugeProgressiveStart() {
  Bytes jpeg = Encode(64, 64, false, Scans::kSimpleProgression);
  for (std::size_t at = 2; at + 9 < jpeg.size(); at += 2 + (std::size_t(jpeg[at + 2]) << 8 | jpeg[at + 3])) {
    if (jpeg[at + 1] == 0xC2) {
      jpeg[at + 5] = jpeg[at + 7] = 0x80;
      jpeg[at + 6] = jpeg[at + 8] = 0;
      jpeg.resize(400);
      return jpeg;
    }
  }
  throw std::logic_error("no progressive frame header");
}

void Decode(benchmark::State& state, const Bytes& bytes, bool accepted) {
  JpegCounts counts;
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(pellarin::picture::DecodePicture(bytes, &counts));
      if (!accepted) state.SkipWithError("a file that must be refused was decoded");
    } catch (const pellarin::picture::Failure&) {
      if (accepted) state.SkipWithError("a file that must decode was refused");
    }
  }
  state.counters["file_kB"] = double(bytes.size()) / 1000;
  state.counters["scans"] = counts.scans;
  state.counters["scan_blocks"] = double(counts.scan_blocks);
}

// Ordinary photos: 12 megapixels, baseline and progressive.
void BM_Photo12MpBaseline(benchmark::State& state) {
  static const Bytes bytes = Encode(4000, 3000, false, Scans::kBaseline);
  Decode(state, bytes, true);
}
void BM_Photo12MpProgressive(benchmark::State& state) {
  static const Bytes bytes = Encode(4000, 3000, false, Scans::kSimpleProgression);
  Decode(state, bytes, true);
}
// The costliest accepted: 256 cheap scans over 2048 x 2048 grey, 2^24 blocks, right at the work bound.
void BM_WorstAcceptedManyScans(benchmark::State& state) {
  static const Bytes bytes = Encode(2048, 2048, true, Scans::kEveryBitPlane, 256);
  Decode(state, bytes, true);
}
// Refused: the attack's huge progressive header, and cheap scans over 4096 x 4096 grey past the work bound.
void BM_RefusedHugeProgressiveHeader(benchmark::State& state) {
  static const Bytes bytes = HugeProgressiveStart();
  Decode(state, bytes, false);
}
void BM_RefusedWorkOverTheBound(benchmark::State& state) {
  static const Bytes bytes = Encode(4096, 4096, true, Scans::kEveryBitPlane, 500);
  Decode(state, bytes, false);
}

BENCHMARK(BM_Photo12MpBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Photo12MpProgressive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorstAcceptedManyScans)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefusedHugeProgressiveHeader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefusedWorkOverTheBound)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  return pellarin::bench::RunBenchmarks();
}
