// Finding a knight's tour from cell 1 by Warnsdorff's rule with backtracking.
#include "knights_tour.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "jump_table.h"

namespace pellarin {
namespace {

using Seen = std::array<bool, kCellCount + 1>;

// Searches depth-first for a path over all 64 cells. Extend tries the unseen jumps from the path's
// last cell, those with the fewest onward jumps first, and calls itself after each. path and seen
// are shared by all levels and must always name the same cells.
int OnwardJumps(std::int32_t cell, const Seen& seen) {
  const JumpRow& row = kJumpTable[static_cast<std::size_t>(cell)];
  return static_cast<int>(std::count_if(row.cells.begin(), row.cells.begin() + row.count,
                                        [&seen](std::int32_t next) { return !seen[static_cast<std::size_t>(next)]; }));
}

bool Extend(std::vector<std::int32_t>& path, Seen& seen) {
  if (path.size() == kCellCount) return true;
  const JumpRow& row = kJumpTable[static_cast<std::size_t>(path.back())];
  std::vector<std::int32_t> options;
  for (int i = 0; i < row.count; ++i) {
    const std::int32_t next = row.cells[static_cast<std::size_t>(i)];
    if (!seen[static_cast<std::size_t>(next)]) options.push_back(next);
  }
  // Stable, so ties keep the jump table's order and the tour is repeatable: from cell 1, both 18
  // and 11 have five onward jumps, and 18 goes first.
  std::stable_sort(options.begin(), options.end(),
                   [&seen](std::int32_t a, std::int32_t b) { return OnwardJumps(a, seen) < OnwardJumps(b, seen); });
  for (std::int32_t next : options) {
    seen[static_cast<std::size_t>(next)] = true;
    path.push_back(next);
    if (Extend(path, seen)) return true;
    // Undo both changes before the next option is tried.
    path.pop_back();
    seen[static_cast<std::size_t>(next)] = false;
  }
  return false;
}

}  // namespace

std::vector<std::int32_t> KnightsTourFromCorner() {
  std::vector<std::int32_t> path{1};
  Seen seen{};
  seen[1] = true;
  const bool found = Extend(path, seen);
  assert(found && path.size() == kCellCount);
  (void)found;
  return path;
}

}  // namespace pellarin
