// The benchmark programs' shared start: the working directory, the offscreen application, and a console reporter that counts errors.
#include "bench_main.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "offscreen.h"

namespace pellarin::bench {
namespace {

// Whether a run ended in an error: Google Benchmark 1.7 (Debian 12) says so in error_occurred, 1.8 and later
// (Debian 13) in skipped, which also tells a deliberate skip (not an error) from one with an error.
template <typename Run>
bool EndedInError(const Run& run) {
  if constexpr (requires { run.error_occurred; }) {
    return run.error_occurred;
  } else {
    return run.skipped == decltype(run.skipped)::SkippedWithError;
  }
}

class CountingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (EndedInError(run)) ++errors;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  int errors = 0;
};

}  // namespace

bool EnterDataDir(const char* program) {
  const char* data = std::getenv("PELLARIN_DATA");
  if (chdir(data != nullptr ? data : PELLARIN_DATA_DIR) == 0) return true;
  std::fprintf(stderr, "%s: data directory: ", program);
  std::perror(data != nullptr ? data : PELLARIN_DATA_DIR);
  return false;
}

int RunBenchmarks() {
  CountingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (reporter.errors == 0) return 0;
  std::fprintf(stderr, "%d benchmark(s) reported an error\n", reporter.errors);
  return 1;
}

int RunOffscreenBenchmarks(int argc, char** argv, const char* program) {
  test_support::UseOffscreenPlatform();
  // The code under test opens "graphics" and "pellarin.vid" by their bare names, as the program does.
  if (!EnterDataDir(program)) return 1;
  benchmark::Initialize(&argc, argv);
  QApplication app(argc, argv);
  return RunBenchmarks();
}

}  // namespace pellarin::bench
