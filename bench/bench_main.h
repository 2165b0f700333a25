// What both benchmark programs' mains share: the data folder as working directory, and a run that fails on errors.
#pragma once

namespace pellarin::bench {

// Makes the data folder (PELLARIN_DATA, else the source tree's data/) the working directory, as the game's is;
// false, with the reason on stderr, when it cannot.
bool EnterDataDir(const char* program);

// Runs the benchmarks selected on the command line with the console reporter and returns the exit code:
// 0 when every one ran to its end, 1 when any reported an error (SkipWithError).
int RunBenchmarks();

}  // namespace pellarin::bench
