// BoardGame: building the board view for the game, loading its tiles and showing each turn's steps on it.
#include "board_game.h"

#include "cell_description.h"
#include "jump_keys.h"

namespace pellarin {

BoardGame::BoardGame(QWidget* parent) : board_(parent) {
  // A click on view k runs Image<k>Click.
  board_.SetOnCellClick([this](std::int32_t cell) { CellClick(cell); });
  for (std::int32_t cell = 1; cell <= kCellCount; ++cell) {
    board_.Image(cell).SetAccessibleName([this, cell] { return QString::fromStdString(CellDescription(game_, cell)); });
  }
  board_.SetTurnAnnouncement([this] { return QString::fromStdString(TurnAnnouncement(game_)); });
  board_.SetKeyOfCell([this](std::int32_t cell) { return JumpKeyOf(game_, cell); });
}

void BoardGame::ShowTurn(const TurnChanges& turn) {
  for (const ScreenStep& step : turn) {
    switch (step.kind) {
      case StepKind::kShowTile: board_.ShowTile(step.cell, step.tile); break;
      case StepKind::kEnableCell: board_.EnableCell(step.cell); break;
      case StepKind::kDisableCell: board_.DisableCell(step.cell); break;
      case StepKind::kMoveOverlay: board_.MoveOverlay(step.cell); break;
      case StepKind::kShowOverlay: board_.ShowOverlay(); break;
      case StepKind::kHideOverlay: board_.HideOverlay(); break;
      case StepKind::kScoreCaption:
      case StepKind::kShowEndWindow:
      case StepKind::kInitEndWindow:
        if (on_window_step_) on_window_step_(step);
        break;
    }
  }
}

bool BoardGame::PlayKey(char key) {
  const KeyPress press = MeaningOf(key);
  if (press.meaning == KeyMeaning::kNone) return false;
  board_.ShowKeyMarks();
  if (press.meaning == KeyMeaning::kRepeat) {
    board_.RepeatAnnouncement();
    return true;
  }
  const std::int32_t cell = JumpTarget(game_, press.number);
  if (cell == kNoCell) {
    board_.Notice().Announce(QString::fromStdString(NoJumpAnnouncement(game_, press.number)));
  } else {
    board_.JumpByKey(cell);
  }
  return true;
}

void BoardGame::LoadTilesAndStart() {
  board_.LoadTiles(kStripFile);
  ShowTurn(game_.FirstGame());
}

}  // namespace pellarin
