// What a screen reader announces for a board cell (its number, row and column, and its state in the game) and after a turn.
#pragma once

#include <string>

#include "game_core.h"

namespace pellarin {

// "Cell 18, row 3, column 2, reachable": rows and columns counted from 1; the state is "covered",
// "reachable" or "uncovered".
std::string CellDescription(const Game& game, std::int32_t cell);

// What a player who cannot see the board hears after every turn and new game: the score and the cells
// the piece can reach now, in cell order, each with the digit that jumps there (jump_keys.h): "Score: 1.
// 1: Cell 3, row 1, column 3. 2: Cell 12, row 2, column 4. …". With none left: "Score: 7. No cell is
// reachable."
std::string TurnAnnouncement(const Game& game);

// What a jump key that reaches no cell says: "No cell for key 5. Keys 1 to 3 jump." ("Key 1 jumps." with
// one reachable cell, "No cell is reachable." with none).
std::string NoJumpAnnouncement(const Game& game, int number);

}  // namespace pellarin
