// bench_hostile: how long the worst strips and clips take, refused and accepted, beside the real data files.
// Each benchmark reports what the code counted (blocks decoded, frame bytes read) next to its time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "clip_view.h"
#include "board_view.h"
#include "avi.h"
#include "bench_main.h"
#include "bitmap.h"
#include "colours.h"
#include "errors.h"
#include "fixtures.h"
#include "hostile_inputs.h"
#include "jpeg_picture.h"
#include "offscreen.h"
#include "tile_set.h"

namespace {

using fixtures::Bytes;

// A data file, by its bare name in the data folder (the working directory).
Bytes ReadData(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Noise, which no entropy coder shrinks: the costliest picture data per block there is (4:4:4, quality 100).
Bytes NoiseJpeg(int side, bool progressive) {
  return fixtures::EncodeJpeg(side, side, [](int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x9E3779B1u ^ static_cast<std::uint32_t>(y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return 0xFF000000u | (h & 0xFFFFFFu);
  }, {false, progressive, 100});
}

// The strip's path: parse and decode within the game's bounds, refused or not.
void DecodeStrip(benchmark::State& state, const Bytes& bytes) {
  media::JpegWork work;
  bool refused = false;
  for (auto _ : state) {
    forms::JpegPicture jpeg;
    jpeg.SetLimits(media::kStripLimits);
    forms::Bitmap bitmap;
    try {
      jpeg.LoadFromMemory(bytes);
      bitmap.Assign(jpeg);
      refused = false;
    } catch (const forms::Exception&) {
      refused = true;
    }
    work = jpeg.LastWork();
    benchmark::DoNotOptimize(bitmap.Width());
  }
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
  state.counters["scans"] = work.scans;
  state.counters["scan_blocks"] = static_cast<double>(work.scan_blocks);
  state.counters["refused"] = refused;
}

constexpr int kSide = 2048;  // the largest square within the strip's pixel bound

// The largest square of noise (colour, 4:4:4, quality 100) whose file the strip's file bound accepts.
Bytes LargestNoise(bool progressive) {
  for (int side = kSide;; side -= side / 16) {
    Bytes bytes = NoiseJpeg(side, progressive);
    if (bytes.size() <= media::kStripLimits.max_file_bytes) return bytes;
  }
}

void BM_Strip_Real(benchmark::State& state) { DecodeStrip(state, ReadData(pellarin::kStripFile)); }

// The attack's file: 501 empty refinement scans over 4096 × 4096 grey, 40 KB (refused for its size now), and
// the same over 2048 × 2048.
void BM_Strip_ScanBomb_Refused(benchmark::State& state) {
  DecodeStrip(state, hostile::ScanBombJpeg(4096, 4096, 501));
}
void BM_Strip_ScanBomb_2048_Refused(benchmark::State& state) {
  DecodeStrip(state, hostile::ScanBombJpeg(kSide, kSide, 501));
}

// As many empty scans over 2048 × 2048 as the block bound accepts.
void BM_Strip_ScanBomb_WorstAccepted(benchmark::State& state) {
  const auto scans = static_cast<int>(media::kStripLimits.max_scan_blocks / hostile::GreyBlocks(kSide, kSide));
  DecodeStrip(state, hostile::ScanBombJpeg(kSide, kSide, scans));
}

// Noise as large as the file bound accepts, baseline and progressive.
void BM_Strip_Noise_Baseline(benchmark::State& state) { DecodeStrip(state, LargestNoise(false)); }
void BM_Strip_Noise_Progressive(benchmark::State& state) { DecodeStrip(state, LargestNoise(true)); }

BENCHMARK(BM_Strip_Real)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Strip_ScanBomb_Refused)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Strip_ScanBomb_2048_Refused)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Strip_ScanBomb_WorstAccepted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Strip_Noise_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Strip_Noise_Progressive)->Unit(benchmark::kMillisecond);

// The overlay's path: open the clip file as the main window does, frames 1 … 17, keyed.
void OpenClip(benchmark::State& state, const Bytes& bytes) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("clip.vid").toStdString();
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  bool refused = false;
  int frames = 0;
  for (auto _ : state) {
    forms::ClipView animate;
    animate.SetFileName(path);
    animate.SetStopFrame(17);
    animate.SetColor(pellarin::ui::kBrown);
    try {
      animate.SetActive(true);
      refused = false;
    } catch (const forms::Exception&) {
      refused = true;
    }
    frames = animate.FrameCount();
  }
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
  state.counters["frames"] = frames;
  state.counters["refused"] = refused;
}

void BM_Clip_Real(benchmark::State& state) { OpenClip(state, ReadData(pellarin::kClipFile)); }

// The attack's clip: one 63 MB chunk of RLE8 codes that write nothing, indexed 17 times.
void BM_Clip_RepeatedChunk(benchmark::State& state) {
  OpenClip(state, hostile::RepeatedChunkClip(std::size_t{63} << 20, 17));
}

// 17 empty frames of 1024 × 960 in 1.7 KB, and the largest empty frames the overlay's budget accepts.
void BM_Clip_HugeEmptyFrames(benchmark::State& state) { OpenClip(state, hostile::EmptyFramesClip(1024, 960, 17)); }

BENCHMARK(BM_Clip_Real)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clip_RepeatedChunk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clip_HugeEmptyFrames)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return pellarin::bench::RunOffscreenBenchmarks(argc, argv, "bench_hostile"); }
