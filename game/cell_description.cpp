// Describing a board cell and a turn for assistive technology.
#include "cell_description.h"

#include "jump_keys.h"

namespace pellarin {
namespace {

// "Cell 18, row 3, column 2": where a cell is, without its state.
std::string CellPlace(std::int32_t cell) {
  return "Cell " + std::to_string(cell) + ", row " + std::to_string(RowOf(cell) + 1) + ", column " +
         std::to_string(ColumnOf(cell) + 1);
}

int JumpKeysInUse(const Game& game) {
  int count = 0;
  for (const std::int32_t cell : JumpTargetsOf(game)) count += cell != kNoCell;
  return count;
}

}  // namespace

std::string CellDescription(const Game& game, std::int32_t cell) {
  const char* state = game.Visited()[cell] ? "uncovered" : game.IsReachable(cell) ? "reachable" : "covered";
  return CellPlace(cell) + ", " + state;
}

std::string TurnAnnouncement(const Game& game) {
  std::string text = "Score: " + std::to_string(game.Score()) + ".";
  const JumpTargets targets = JumpTargetsOf(game);
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (targets[i] == kNoCell) break;
    text += " " + std::to_string(i + 1) + ": " + CellPlace(targets[i]) + ".";
  }
  if (targets[0] == kNoCell) text += " No cell is reachable.";
  return text;
}

std::string NoJumpAnnouncement(const Game& game, int number) {
  std::string text = "No cell for key " + std::to_string(number) + ".";
  const int keys = JumpKeysInUse(game);
  if (keys == 0) return text + " No cell is reachable.";
  if (keys == 1) return text + " Key 1 jumps.";
  return text + " Keys 1 to " + std::to_string(keys) + " jump.";
}

}  // namespace pellarin
