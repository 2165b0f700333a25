// What a screen reader announces for a board cell (its number, row and column, and its state in the game) and after a turn.
#pragma once

#include <string>

#include "game_core.h"

namespace pellarin {

// "Cell 18, row 3, column 2, reachable": rows and columns counted from 1; the state is "covered",
// "reachable" or "uncovered".
std::string CellDescription(const GameCore& game, std::int32_t cell);

// What a player who cannot see the board hears after every turn and new game: the score and the cells
// the piece can reach now, each by its CellDescription, in cell order: "Score: 1. Cell 27, row 4,
// column 3, reachable. Cell 33, …". With none left: "Score: 7. No cell is reachable."
std::string TurnAnnouncement(const GameCore& game);

}  // namespace pellarin
