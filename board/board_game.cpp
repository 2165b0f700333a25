// BoardGame: building the board view for the game and loading its tiles.
#include "board_game.h"

#include "cell_description.h"
#include "jump_keys.h"

namespace pellarin {

BoardGame::BoardGame(QWidget* parent) : board_(parent) {
  // A click on view k runs Image<k>Click.
  board_.SetOnCellClick([this](std::int32_t cell) { CellClick(cell); });
  for (std::int32_t cell = 1; cell <= kCellCount; ++cell) {
    board_.Image(cell).SetAccessibleName([this, cell] { return QString::fromStdString(CellDescription(*this, cell)); });
  }
  board_.SetTurnAnnouncement([this] { return QString::fromStdString(TurnAnnouncement(*this)); });
  board_.SetKeyOfCell([this](std::int32_t cell) { return JumpKeyOf(*this, cell); });
}

bool BoardGame::PlayKey(char key) {
  const KeyPress press = MeaningOf(key);
  if (press.meaning == KeyMeaning::kNone) return false;
  board_.ShowKeyMarks();
  if (press.meaning == KeyMeaning::kRepeat) {
    board_.RepeatAnnouncement();
    return true;
  }
  const std::int32_t cell = JumpTarget(*this, press.number);
  if (cell == kNoCell) {
    board_.Notice().Announce(QString::fromStdString(NoJumpAnnouncement(*this, press.number)));
  } else {
    board_.JumpByKey(cell);
  }
  return true;
}

void BoardGame::LoadPic() {
  board_.LoadTiles(kStripFile);
  CoverAll();
}

}  // namespace pellarin
