// The turn cycle of the game: new game, one turn per click, the end test.
#include "game_core.h"

#include <algorithm>

namespace pellarin {

void GameCore::ShowMoves(std::int32_t cell) {
  Moves.Fill(kNoCell);
  if (!IsCell(cell)) return;
  const JumpRow& row = kJumpTable[static_cast<std::size_t>(cell)];
  for (int slot = 1; slot <= row.count; ++slot) Moves[slot] = row.cells[static_cast<std::size_t>(slot - 1)];
}

void GameCore::DrawButton(std::int32_t cell, std::int32_t face) {
  if (LeavesAlone(cell)) return;
  FetchTile(face);
  ShowTileBuffer(cell);
}

void GameCore::MakeActive(std::int32_t cell) {
  if (LeavesAlone(cell)) return;
  EnableCell(cell);
}

void GameCore::StopActive(std::int32_t cell) {
  if (LeavesAlone(cell)) return;
  DisableCell(cell);
}

void GameCore::Cover() {
  for (std::int32_t cell : Moves) {
    if (cell == kNoCell) continue;
    DrawButton(cell, kCoveredFace);
    StopActive(cell);
  }
}

void GameCore::ChooseMove() {
  for (std::int32_t cell : Moves) {
    if (cell == kNoCell) continue;
    DrawButton(cell, kReachableFace);
    MakeActive(cell);
  }
}

void GameCore::MoveB() {
  assert(IsCell(CurrentCell));
  Score += 1;
  FetchTile(PieceTile(CurrentCell));
  MoveOverlay(CurrentCell);
  ShowTileBuffer(CurrentCell);
  Visited[CurrentCell] = 1;
}

bool GameCore::InMoves(std::int32_t cell) const {
  return IsCell(cell) && std::find(Moves.begin(), Moves.end(), cell) != Moves.end();
}

bool GameCore::IsOver() const {
  return std::none_of(Moves.begin(), Moves.end(),
                      [this](std::int32_t cell) { return cell != kNoCell && Visited[cell] == 0; });
}

void GameCore::HaveWon() {
  if (!IsOver()) return;
  HideOverlay();
  ShowEndWindow();
  InitEndWindow(Score);
}

void GameCore::Check() {
  Cover();
  MoveB();
  ShowMoves(CurrentCell);
  ChooseMove();
  SetScoreCaption(std::to_string(Score));
  HaveWon();
  assert(Score + 1 == std::count(Visited.begin(), Visited.end(), std::uint8_t{1}));
}

void GameCore::CoverAll() {
  for (std::int32_t cell = 1; cell <= kCellCount; ++cell) {
    Visited[cell] = 0;
    DrawButton(cell, kCoveredFace);
    StopActive(cell);
  }
  CurrentCell = 1;
  ShowOverlay();
  Cover();
  MoveB();
  ShowMoves(CurrentCell);
  ChooseMove();
  SetScoreCaption(std::to_string(Score));
  assert(Score == 0);
}

void GameCore::PlayAgain() {
  CurrentCell = 1;
  Moves.Fill(1);
  Score = -1;
  CoverAll();
}

void GameCore::CellClick(std::int32_t k) {
  CurrentCell = k;
  Check();
}

}  // namespace pellarin
