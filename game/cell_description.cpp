// Describing a board cell for assistive technology.
#include "cell_description.h"

namespace pellarin {

std::string CellDescription(const GameCore& game, std::int32_t cell) {
  const char* state = game.Visited()[cell] ? "uncovered" : game.IsReachable(cell) ? "reachable" : "covered";
  return "Cell " + std::to_string(cell) + ", row " + std::to_string(RowOf(cell) + 1) + ", column " +
         std::to_string(ColumnOf(cell) + 1) + ", " + state;
}

}  // namespace pellarin
