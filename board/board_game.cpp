// BoardGame: building the board view for the game and loading its tiles.
#include "board_game.h"

#include "cell_description.h"

namespace pellarin {

BoardGame::BoardGame(QWidget* parent) : board_(parent) {
  // A click on view k runs Image<k>Click.
  board_.SetOnCellClick([this](std::int32_t cell) { CellClick(cell); });
  for (std::int32_t cell = 1; cell <= kCellCount; ++cell) {
    board_.Image(cell).SetAccessibleName([this, cell] { return QString::fromStdString(CellDescription(*this, cell)); });
  }
  board_.SetTurnAnnouncement([this] { return QString::fromStdString(TurnAnnouncement(*this)); });
}

void BoardGame::LoadPic() {
  board_.LoadTiles(kStripFile);
  CoverAll();
}

}  // namespace pellarin
