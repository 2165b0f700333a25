// A complete knight's tour of the board from the top-left corner, for tests, benchmarks and tools.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace pellarin {

// 64 cells starting with cell 1, each a knight's jump from the one before: Warnsdorff's rule (the
// jump with the fewest onward jumps first), backtracking on a dead end. Always the same tour.
std::vector<std::int32_t> KnightsTourFromCorner();

// A shortest game: from cell 1 the seven jumps onto 18, 33, 27, 42, 36, 51 and 57. Both candidates
// of cell 57, 42 and 51, have been visited by then, so the seventh jump ends the game with score 7.
inline constexpr std::array<std::int32_t, 7> kShortestGame{18, 33, 27, 42, 36, 51, 57};

}  // namespace pellarin
