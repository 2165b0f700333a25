// The jump keys: which cell each digit reaches in the current turn.
#include "jump_keys.h"

namespace pellarin {

JumpTargets JumpTargetsOf(const Game& game) {
  JumpTargets targets{};
  targets.fill(kNoCell);
  std::size_t next = 0;
  for (std::int32_t cell = 1; cell <= kCellCount && next < targets.size(); ++cell) {
    if (game.IsReachable(cell)) targets[next++] = cell;
  }
  return targets;
}

std::int32_t JumpTarget(const Game& game, int number) {
  if (number < 1 || number > kJumpKeyCount) return kNoCell;
  return JumpTargetsOf(game)[static_cast<std::size_t>(number - 1)];
}

int JumpKeyOf(const Game& game, std::int32_t cell) {
  if (!IsCell(cell)) return 0;
  const JumpTargets targets = JumpTargetsOf(game);
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (targets[i] == cell) return static_cast<int>(i) + 1;
  }
  return 0;
}

}  // namespace pellarin
