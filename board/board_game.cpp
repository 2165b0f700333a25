// BoardGame: building the board view for the game and loading its tiles.
#include "board_game.h"

namespace pellarin {

BoardGame::BoardGame(QWidget* parent) : board_(parent) {
  board_.SetOnCellClick([this](std::int32_t cell) { CellClick(cell); });
}

void BoardGame::LoadPic() {
  board_.LoadTiles(kStripFile);
  CoverAll();
}

}  // namespace pellarin
