// Describing a board cell and a turn for assistive technology.
#include "cell_description.h"

namespace pellarin {

// Puts the game's state into sentences for a screen reader; TurnAnnouncement builds on
// CellDescription, whose cell must be 1 … 64 because it indexes Visited().
std::string CellDescription(const GameCore& game, std::int32_t cell) {
  const char* state = game.Visited()[cell] ? "uncovered" : game.IsReachable(cell) ? "reachable" : "covered";
  return "Cell " + std::to_string(cell) + ", row " + std::to_string(RowOf(cell) + 1) + ", column " +
         std::to_string(ColumnOf(cell) + 1) + ", " + state;
}

std::string TurnAnnouncement(const GameCore& game) {
  std::string text = "Score: " + std::to_string(game.Score()) + ".";
  bool any = false;
  // Walking the cells instead of Moves gives cell order and passes over empty slots.
  for (std::int32_t cell = 1; cell <= kCellCount; ++cell) {
    if (!game.IsReachable(cell)) continue;
    text += " " + CellDescription(game, cell) + ".";
    any = true;
  }
  if (!any) text += " No cell is reachable.";
  return text;
}

}  // namespace pellarin
