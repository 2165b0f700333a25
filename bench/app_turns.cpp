// Benchmarks of play through the real main window: one turn, a turn with its repaint, a whole tour, an overlay frame.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdint>
#include <vector>

#include "knights_tour.h"
#include "main_window.h"

namespace {

using pellarin::main_window;

// The 63 jumps of a complete tour: the cells after cell 1, where every game starts.
const std::vector<std::int32_t>& Tour() {
  static const std::vector<std::int32_t> jumps = [] {
    std::vector<std::int32_t> tour = pellarin::KnightsTourFromCorner();
    tour.erase(tour.begin());
    return tour;
  }();
  return jumps;
}

// Plays the tour's jumps one call at a time; after the 63rd it starts a new game, untimed, first.
class TourPlayer {
 public:
  explicit TourPlayer(benchmark::State& state) : state_(state) {
    main_window->NewGame();
    QApplication::processEvents();
  }
  void Jump() {
    if (next_ == Tour().size()) {
      state_.PauseTiming();
      main_window->NewGame();
      QApplication::processEvents();
      next_ = 0;
      state_.ResumeTiming();
    }
    main_window->CellClick(Tour()[next_++]);
  }
  std::size_t JumpsThisGame() const { return next_; }

 private:
  benchmark::State& state_;
  std::size_t next_ = 0;
};

// One jump of a complete tour per iteration, through CellClick as a cell's click handler plays it.
void BM_Turn(benchmark::State& state) {
  TourPlayer player(state);
  for (auto _ : state) player.Jump();
  if (main_window->Game().Score() != static_cast<std::int32_t>(player.JumpsThisGame())) state.SkipWithError("the turns did not all count");
}
BENCHMARK(BM_Turn);

// The same turn followed by the event loop's repaint of what it changed (offscreen backing store).
void BM_TurnAndRepaint(benchmark::State& state) {
  TourPlayer player(state);
  for (auto _ : state) {
    player.Jump();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_TurnAndRepaint);

// A new game and the 63 jumps of a knight's tour, which wins it (the end-of-game window opens).
void BM_WholeGame(benchmark::State& state) {
  const auto& tour = Tour();
  for (auto _ : state) {
    main_window->NewGame();
    for (std::int32_t cell : tour) {
      main_window->CellClick(cell);
    }
    QApplication::processEvents();
  }
  if (main_window->Game().Score() != 63) state.SkipWithError("the tour did not win");
}
BENCHMARK(BM_WholeGame)->Unit(benchmark::kMicrosecond);

// Play: a new game from cell 1 on a board left by a won game (SetUpBoard repaints all 64 cells).
void BM_NewGame(benchmark::State& state) {
  for (auto _ : state) {
    main_window->NewGame();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_NewGame)->Unit(benchmark::kMicrosecond);

// One frame of the overlay: the clock moves on by a frame, the tick picks it, the event loop paints it.
void BM_OverlayFrame(benchmark::State& state) {
  main_window->NewGame();
  QApplication::processEvents();
  forms::ClipView& overlay = main_window->Overlay;
  const int before = overlay.CurrentFrame();
  for (auto _ : state) {
    overlay.AdvanceFrames(1);
    overlay.Tick();
    QApplication::processEvents();
  }
  if (overlay.FrameCount() > 1 && overlay.CurrentFrame() == before && state.iterations() % overlay.FrameCount() != 0)
    state.SkipWithError("the overlay did not move on");
}
BENCHMARK(BM_OverlayFrame);

// The tick alone (frame choice and update request), without painting.
void BM_OverlayTick(benchmark::State& state) {
  forms::ClipView& overlay = main_window->Overlay;
  for (auto _ : state) {
    overlay.AdvanceFrames(1);
    overlay.Tick();
  }
  QApplication::processEvents();
}
BENCHMARK(BM_OverlayTick);

}  // namespace
