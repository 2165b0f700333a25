// The turn cycle of the game: new game, one turn per click, the end test.
#include "game_core.h"

#include <algorithm>

namespace pellarin {

// Plays the turns on four shared state variables and reaches the screen through the virtual
// operations. A click sets the current cell and runs Check; PlayAgain resets the state and runs
// CoverAll, which lands on cell 1 by the same steps. moves_ links one turn to the next: Cover
// reads the old slots before ShowMoves replaces them.
void GameCore::ShowMoves(std::int32_t cell) {
  moves_.Fill(kNoCell);
  if (!IsCell(cell)) return;
  const JumpRow& row = kJumpTable[static_cast<std::size_t>(cell)];
  for (int slot = 1; slot <= row.count; ++slot) moves_[slot] = row.cells[static_cast<std::size_t>(slot - 1)];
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
  for (std::int32_t cell : moves_) {
    if (cell == kNoCell) continue;
    DrawButton(cell, kCoveredFace);
    StopActive(cell);
  }
}

void GameCore::ChooseMove() {
  for (std::int32_t cell : moves_) {
    if (cell == kNoCell) continue;
    DrawButton(cell, kReachableFace);
    MakeActive(cell);
  }
}

// Draws directly, not through DrawButton, and sets the visited flag last; from then on LeavesAlone
// protects the picture piece.
void GameCore::MoveB() {
  assert(IsCell(current_cell_));
  score_ += 1;
  FetchTile(PieceTile(current_cell_));
  MoveOverlay(current_cell_);
  ShowTileBuffer(current_cell_);
  visited_[current_cell_] = 1;
}

bool GameCore::InMoves(std::int32_t cell) const {
  return IsCell(cell) && std::find(moves_.begin(), moves_.end(), cell) != moves_.end();
}

std::int32_t GameCore::Unvisited() const {
  std::int32_t count = 0;
  for (const std::uint8_t visited : visited_) count += visited == 0;
  return count;
}

// Moves lists visited cells too, so full slots alone do not keep a game going.
bool GameCore::IsOver() const {
  return std::none_of(moves_.begin(), moves_.end(),
                      [this](std::int32_t cell) { return cell != kNoCell && visited_[cell] == 0; });
}

void GameCore::HaveWon() {
  if (!IsOver()) return;
  HideOverlay();
  ShowEndWindow();
  InitEndWindow(score_);
}

// Cover must precede MoveB: the clicked cell is still unvisited then, so StopActive disables it;
// once visited, it would be left alone and keep taking clicks.
void GameCore::Check() {
  Cover();
  MoveB();
  ShowMoves(current_cell_);
  ChooseMove();
  SetScoreCaption(std::to_string(score_));
  HaveWon();
  assert(score_ + 1 == std::count(visited_.begin(), visited_.end(), std::uint8_t{1}));
}

void GameCore::CoverAll() {
  for (std::int32_t cell = 1; cell <= kCellCount; ++cell) {
    // Cleared first, or LeavesAlone would skip the cell.
    visited_[cell] = 0;
    DrawButton(cell, kCoveredFace);
    StopActive(cell);
  }
  current_cell_ = 1;
  ShowOverlay();
  Cover();
  MoveB();
  ShowMoves(current_cell_);
  ChooseMove();
  SetScoreCaption(std::to_string(score_));
  assert(score_ == 0);
}

void GameCore::PlayAgain() {
  current_cell_ = 1;
  moves_.Fill(1);
  // The landing on cell 1 adds one, so a game starts at 0.
  score_ = -1;
  CoverAll();
}

void GameCore::CellClick(std::int32_t k) {
  current_cell_ = k;
  Check();
}

}  // namespace pellarin
