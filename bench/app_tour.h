// A knight's tour of the board from cell 1, found with Warnsdorff's rule (fewest onward jumps first) and backtracking.
#pragma once

#include <cstdint>
#include <vector>

namespace bench {

// The 63 cells after cell 1, in the order a complete tour visits them.
std::vector<std::int32_t> KnightsTour();

// The cells a knight reaches from `cell` (1 … 64), by the board's geometry alone.
std::vector<std::int32_t> KnightTargets(std::int32_t cell);

}  // namespace bench
