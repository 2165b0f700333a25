// bench_app's entry: the real application object and its four windows on the offscreen platform, then the benchmarks.
#include <benchmark/benchmark.h>
#include "application.h"
#include "bench_main.h"
#include "startup.h"
#include "main_window.h"
#include "offscreen.h"

int main(int argc, char** argv) {
  pellarin::test_support::UseOffscreenPlatform();
  // The windows open the data files by their bare names, as the program does.
  if (!pellarin::bench::EnterDataDir("bench_app")) return 1;
  pellarin::test_support::QuietOffscreenNotes();
  benchmark::Initialize(&argc, argv);
  forms::TApplication application(argc, argv);
  pellarin::StartUp(application);
  QApplication::processEvents();
  return pellarin::bench::RunBenchmarks();
}
