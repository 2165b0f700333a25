// Benchmarks of loading: LoadTilesAndStart's read-decode-cut of "graphics", the same strip through libjpeg alone and through
// djpeg, and opening and decoding the piece's clip.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "clip_view.h"
#include "avi.h"
#include "board_view.h"
#include "tile_set.h"

extern char** environ;

namespace {

// LoadTilesAndStart's loading steps on a tile set of its own: read the file, decode it, cut it into tiles.
void BM_LoadTiles(benchmark::State& state) {
  for (auto _ : state) {
    pellarin::TileSet tiles;
    tiles.Load(pellarin::kStripFile);
    benchmark::DoNotOptimize(tiles.TileImages.Count());
  }
  pellarin::TileSet tiles;
  tiles.Load(pellarin::kStripFile);
  state.counters["tiles"] = tiles.TileImages.Count();
}
BENCHMARK(BM_LoadTiles)->Unit(benchmark::kMicrosecond);

// What djpeg does with the strip, in process: libjpeg reading the file through stdio, default parameters,
// 24-bit rows (argument 0), or 32-bit B, G, R, X rows as the program decodes (argument 1).
void BM_LibjpegDecode(benchmark::State& state) {
  const bool four_bytes = state.range(0) == 1;
  for (auto _ : state) {
    FILE* in = std::fopen(pellarin::kStripFile, "rb");
    if (in == nullptr) {
      state.SkipWithError("cannot open graphics");
      break;
    }
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, in);
    jpeg_read_header(&info, TRUE);
    if (four_bytes) info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(info.output_width) * info.output_components *
                                      info.output_height);
    while (info.output_scanline < info.output_height) {
      JSAMPROW row = pixels.data() + static_cast<std::size_t>(info.output_scanline) * info.output_width *
                                         info.output_components;
      jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(in);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_LibjpegDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// djpeg itself decoding the strip to /dev/null, as a whole process.
void BM_DjpegProcess(benchmark::State& state) {
  char djpeg[] = "djpeg", outfile[] = "-outfile", null[] = "/dev/null", file[] = "graphics";
  char* argv[] = {djpeg, outfile, null, file, nullptr};
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, argv, environ) != 0) {
      state.SkipWithError("djpeg is not installed (scripts/install-deps --bench)");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("djpeg failed");
      break;
    }
  }
}
BENCHMARK(BM_DjpegProcess)->Unit(benchmark::kMicrosecond);

// Opening the clip as the overlay does at the main window's creation: read, decode frames 1 … 17, key them.
void BM_OpenClip(benchmark::State& state) {
  for (auto _ : state) {
    auto overlay = std::make_unique<forms::ClipView>();
    overlay->SetFileName(pellarin::kClipFile);
    overlay->SetStopFrame(pellarin::kOverlayFrames);
    overlay->SetColor(pellarin::kOverlayColor);
    overlay->SetActive(true);
    benchmark::DoNotOptimize(overlay->FrameCount());
  }
}
BENCHMARK(BM_OpenClip)->Unit(benchmark::kMicrosecond);

// The clip reader alone.
void BM_ReadClipFile(benchmark::State& state) {
  for (auto _ : state) {
    media::Clip clip = media::ReadClipFile(pellarin::kClipFile, pellarin::kOverlayFrames);
    benchmark::DoNotOptimize(clip.frames.data());
  }
}
BENCHMARK(BM_ReadClipFile)->Unit(benchmark::kMicrosecond);

}  // namespace
