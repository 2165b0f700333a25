// What a screen reader announces for a board cell: its number, row and column, and its state in the game.
#pragma once

#include <string>

#include "game_core.h"

namespace pellarin {

// "Cell 18, row 3, column 2, reachable": rows and columns counted from 1; the state is "covered",
// "reachable" or "uncovered".
std::string CellDescription(const GameCore& game, std::int32_t cell);

}  // namespace pellarin
