// A complete knight's tour of the board from the top-left corner, for tests, benchmarks and tools.
#pragma once

#include <cstdint>
#include <vector>

namespace pellarin {

// 64 cells starting with cell 1, each a knight's jump from the one before: Warnsdorff's rule (the
// jump with the fewest onward jumps first), backtracking on a dead end. Always the same tour.
std::vector<std::int32_t> KnightsTourFromCorner();

}  // namespace pellarin
