// bench_app's entry: the real application object and its four windows on the offscreen platform, then the benchmarks.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "application.h"
#include "startup.h"
#include "main_window.h"
#include "offscreen.h"

int main(int argc, char** argv) {
  pellarin::test_support::UseOffscreenPlatform();
  // The windows open the data files by their bare names, as the program does.
  const char* data = std::getenv("PELLARIN_DATA");
  if (chdir(data != nullptr ? data : PELLARIN_DATA_DIR) != 0) {
    std::perror("bench_app: data directory");
    return 1;
  }
  pellarin::test_support::QuietOffscreenNotes();
  benchmark::Initialize(&argc, argv);
  forms::TApplication application(argc, argv);
  pellarin::StartUp(application);
  QApplication::processEvents();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
