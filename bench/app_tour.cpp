// Warnsdorff's rule with backtracking: a complete knight's tour from cell 1, computed from board geometry only.
#include "app_tour.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace bench {

// Cells are numbered row by row from 1, so cell 1 is row 0, column 0, and its two jumps that stay
// on the board give 11 and 18, in kJumps order.
std::vector<std::int32_t> KnightTargets(std::int32_t cell) {
  static constexpr std::array<std::array<int, 2>, 8> kJumps{
      {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2}, {1, -2}, {1, 2}, {2, -1}, {2, 1}}};
  const int row = (cell - 1) / 8, column = (cell - 1) % 8;
  std::vector<std::int32_t> out;
  for (const auto& [dr, dc] : kJumps) {
    const int r = row + dr, c = column + dc;
    if (r >= 0 && r < 8 && c >= 0 && c < 8) out.push_back(r * 8 + c + 1);
  }
  return out;
}

namespace {

// Depth-first search: path and visited must agree on entry, and a false return leaves both as they
// were, so the caller can try its next candidate.
bool Extend(std::vector<std::int32_t>& path, std::array<bool, 65>& visited) {
  if (path.size() == 64) return true;
  auto onward = [&](std::int32_t cell) {
    int n = 0;
    for (std::int32_t t : KnightTargets(cell)) n += visited[static_cast<std::size_t>(t)] ? 0 : 1;
    return n;
  };
  std::vector<std::int32_t> next;
  for (std::int32_t t : KnightTargets(path.back())) {
    if (!visited[static_cast<std::size_t>(t)]) next.push_back(t);
  }
  // Ties keep the kJumps order, so every run finds the same tour.
  std::stable_sort(next.begin(), next.end(), [&](std::int32_t a, std::int32_t b) { return onward(a) < onward(b); });
  for (std::int32_t t : next) {
    visited[static_cast<std::size_t>(t)] = true;
    path.push_back(t);
    if (Extend(path, visited)) return true;
    path.pop_back();
    visited[static_cast<std::size_t>(t)] = false;
  }
  return false;
}

}  // namespace

std::vector<std::int32_t> KnightsTour() {
  std::vector<std::int32_t> path{1};
  // Indexed directly by cell number, 1 to 64; slot 0 stays unused.
  std::array<bool, 65> visited{};
  visited[1] = true;
  const bool found = Extend(path, visited);
  assert(found);
  (void)found;
  // Extend needed cell 1 as its starting path.back(); dropping it leaves the 63 jumps.
  path.erase(path.begin());
  return path;
}

}  // namespace bench
