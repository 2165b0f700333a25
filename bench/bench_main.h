// What the benchmark programs' mains share: the data folder as working directory, the offscreen application, and a run that fails on errors.
#pragma once

namespace pellarin::bench {

// Makes the data folder (PELLARIN_DATA, else the source tree's data/) the working directory, as the game's is;
// false, with the reason on stderr, when it cannot.
bool EnterDataDir(const char* program);

// Runs the benchmarks selected on the command line with the console reporter and returns the exit code:
// 0 when every one ran to its end, 1 when any reported an error (SkipWithError).
int RunBenchmarks();

// The whole main of a benchmark program that needs a QApplication on the offscreen platform and the data folder
// as its working directory: sets them up, then runs the benchmarks as RunBenchmarks does.
int RunOffscreenBenchmarks(int argc, char** argv, const char* program);

}  // namespace pellarin::bench
