// bench_board: the board's hot paths on the offscreen platform, with counted allocations to show what allocates.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_main.h"
#include "board_game.h"
#include "jump_table.h"
#include "tile_set.h"
#include "knights_tour.h"
#include "offscreen.h"

// ---- every allocation of the process is counted ----------------------------------------------------
// malloc, calloc and realloc are interposed (operator new and QImage's pixel memory both come through
// them) and counted. Sanitizer builds bring their own allocator: there nothing is counted and the
// counters read -1.

#if defined(__SANITIZE_ADDRESS__)
#define BENCH_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BENCH_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef BENCH_COUNTS_ALLOCATIONS
#define BENCH_COUNTS_ALLOCATIONS 1
#endif

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

#if BENCH_COUNTS_ALLOCATIONS
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);

void* malloc(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, size);
}
}
#endif

namespace {

// Allocations per iteration since `before`, or -1 where they are not counted.
double PerIteration(long allocations, const benchmark::State& state) {
  if (!BENCH_COUNTS_ALLOCATIONS) return -1;
  return static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

}  // namespace

namespace {

using pellarin::BoardGame;

// A window standing in for the main window: the turns' window steps (the caption, the end window) go nowhere here.
class BenchForm : public QWidget, public BoardGame {
 public:
  BenchForm() : QWidget(nullptr), BoardGame(this) { resize(320, 320); }
};

void BM_FetchTile(benchmark::State& state) {
  pellarin::TileSet tiles;
  tiles.Load();
  tiles.Fetch(0);  // the first fetch cuts the strip down to 40 × 40
  int index = 0;
  const long before = g_allocations.load();
  for (auto _ : state) {
    tiles.Fetch(index);
    index = (index + 1) % pellarin::kStripTiles;
    benchmark::DoNotOptimize(tiles.FetchedTile->Image().constBits());
  }
  state.counters["allocs_per_fetch"] = PerIteration(g_allocations.load() - before, state);
}
BENCHMARK(BM_FetchTile);

// One turn: a click on the next cell of a tour, through the real view (pictures, enabling, the overlay).
void BM_Turn(benchmark::State& state) {
  BenchForm form;
  form.LoadTilesAndStart();
  const std::vector<int> tour = pellarin::KnightsTourFromCorner();
  std::size_t next = 1;
  long allocations = 0;
  for (auto _ : state) {
    if (next == tour.size()) {
      state.PauseTiming();
      form.NewGame();
      next = 1;
      state.ResumeTiming();
    }
    const long before = g_allocations.load();
    form.CellClick(tour[next++]);
    allocations += g_allocations.load() - before;
  }
  state.counters["allocs_per_turn"] = PerIteration(allocations, state);
  state.counters["tour_length"] = static_cast<double>(tour.size());
}
BENCHMARK(BM_Turn);

void BM_NewGame(benchmark::State& state) {
  BenchForm form;
  form.LoadTilesAndStart();
  for (auto _ : state) form.NewGame();
}
BENCHMARK(BM_NewGame);

// The loading steps on the real 2640 × 40 strip: read, parse, decode, cut into 66 tiles.
void BM_LoadTiles(benchmark::State& state) {
  const long before = g_allocations.load();
  for (auto _ : state) {
    pellarin::TileSet tiles;
    tiles.Load();
    benchmark::DoNotOptimize(tiles.TileImages.Count());
  }
  state.counters["allocs_per_load"] = PerIteration(g_allocations.load() - before, state);
}
BENCHMARK(BM_LoadTiles)->Unit(benchmark::kMicrosecond);

// Opening the clip: read, decode frames 1 … 17, key them.
void BM_OpenClip(benchmark::State& state) {
  for (auto _ : state) {
    forms::ClipView animate;
    animate.SetFileName(pellarin::kClipFile);
    animate.SetStopFrame(pellarin::kOverlayFrames);
    animate.SetColor(pellarin::kOverlayColor);
    animate.SetActive(true);
    benchmark::DoNotOptimize(animate.FrameCount());
  }
}
BENCHMARK(BM_OpenClip)->Unit(benchmark::kMicrosecond);

// One overlay frame: the next frame chosen and painted into a 40 × 40 surface.
void BM_OverlayFrame(benchmark::State& state) {
  forms::ClipView animate;
  animate.resize(40, 40);
  animate.SetFileName(pellarin::kClipFile);
  animate.SetStopFrame(pellarin::kOverlayFrames);
  animate.SetColor(pellarin::kOverlayColor);
  animate.SetActive(true);
  QImage surface(40, 40, QImage::Format_RGB32);
  for (auto _ : state) {
    animate.AdvanceFrames(1);
    QPainter painter(&surface);
    animate.render(&painter);
  }
  state.counters["frames"] = animate.FrameCount();
}
BENCHMARK(BM_OverlayFrame);

}  // namespace

int main(int argc, char** argv) { return pellarin::bench::RunOffscreenBenchmarks(argc, argv, "bench_board"); }
