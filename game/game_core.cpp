// The turn cycle of the game: new game, one turn per click, the end test, each step written into the turn's changes.
#include "game_core.h"

#include <algorithm>

namespace pellarin {
namespace {

ScreenStep CellStep(StepKind kind, std::int32_t cell, std::int32_t tile = 0) { return {kind, cell, tile, 0}; }
ScreenStep ScoreStep(StepKind kind, std::int32_t score) { return {kind, kNoCell, 0, score}; }
ScreenStep PlainStep(StepKind kind) { return {kind, kNoCell, 0, 0}; }

}  // namespace

void Game::ShowMoves(std::int32_t cell) {
  moves_.Fill(kNoCell);
  if (!IsCell(cell)) return;
  const JumpRow& row = kJumpTable[static_cast<std::size_t>(cell)];
  for (int slot = 1; slot <= row.count; ++slot) moves_[slot] = row.cells[static_cast<std::size_t>(slot - 1)];
}

void Game::DrawButton(TurnChanges& turn, std::int32_t cell, std::int32_t face) {
  if (LeavesAlone(cell)) return;
  turn.Add(CellStep(StepKind::kShowTile, cell, face));
}

void Game::MakeActive(TurnChanges& turn, std::int32_t cell) {
  if (LeavesAlone(cell)) return;
  turn.Add(CellStep(StepKind::kEnableCell, cell));
}

void Game::StopActive(TurnChanges& turn, std::int32_t cell) {
  if (LeavesAlone(cell)) return;
  turn.Add(CellStep(StepKind::kDisableCell, cell));
}

void Game::Cover(TurnChanges& turn) {
  for (std::int32_t cell : moves_) {
    if (cell == kNoCell) continue;
    DrawButton(turn, cell, kCoveredFace);
    StopActive(turn, cell);
  }
}

void Game::ChooseMove(TurnChanges& turn) {
  for (std::int32_t cell : moves_) {
    if (cell == kNoCell) continue;
    DrawButton(turn, cell, kReachableFace);
    MakeActive(turn, cell);
  }
}

// The landing: the overlay moves onto the cell, then the cell shows its piece; its Visited flag is set last.
void Game::MoveB(TurnChanges& turn) {
  assert(IsCell(current_cell_));
  score_ += 1;
  turn.Add(CellStep(StepKind::kMoveOverlay, current_cell_));
  turn.Add(CellStep(StepKind::kShowTile, current_cell_, PieceTile(current_cell_)));
  visited_[current_cell_] = 1;
}

bool Game::InMoves(std::int32_t cell) const {
  return IsCell(cell) && std::find(moves_.begin(), moves_.end(), cell) != moves_.end();
}

std::int32_t Game::Unvisited() const {
  std::int32_t count = 0;
  for (const std::uint8_t visited : visited_) count += visited == 0;
  return count;
}

bool Game::IsOver() const {
  return std::none_of(moves_.begin(), moves_.end(),
                      [this](std::int32_t cell) { return cell != kNoCell && visited_[cell] == 0; });
}

GameSummary Game::Summary() const {
  const bool over = IsOver();
  return {.score = score_, .over = over, .won = over && IsWinningScore(score_), .unvisited = Unvisited()};
}

void Game::HaveWon(TurnChanges& turn) {
  if (!IsOver()) return;
  turn.Add(PlainStep(StepKind::kHideOverlay));
  turn.Add(PlainStep(StepKind::kShowEndWindow));
  turn.Add(ScoreStep(StepKind::kInitEndWindow, score_));
}

void Game::Check(TurnChanges& turn) {
  Cover(turn);
  MoveB(turn);
  ShowMoves(current_cell_);
  ChooseMove(turn);
  turn.Add(ScoreStep(StepKind::kScoreCaption, score_));
  HaveWon(turn);
  assert(score_ + 1 == std::count(visited_.begin(), visited_.end(), std::uint8_t{1}));
}

void Game::CoverAll(TurnChanges& turn) {
  for (std::int32_t cell = 1; cell <= kCellCount; ++cell) {
    visited_[cell] = 0;
    DrawButton(turn, cell, kCoveredFace);
    StopActive(turn, cell);
  }
  current_cell_ = 1;
  turn.Add(PlainStep(StepKind::kShowOverlay));
  Cover(turn);
  MoveB(turn);
  ShowMoves(current_cell_);
  ChooseMove(turn);
  turn.Add(ScoreStep(StepKind::kScoreCaption, score_));
  assert(score_ == 0);
}

TurnChanges Game::FirstGame() {
  TurnChanges turn;
  CoverAll(turn);
  turn.summary = Summary();
  return turn;
}

TurnChanges Game::PlayAgain() {
  TurnChanges turn;
  current_cell_ = 1;
  moves_.Fill(1);
  score_ = -1;
  CoverAll(turn);
  turn.summary = Summary();
  return turn;
}

TurnChanges Game::CellClick(std::int32_t k) {
  TurnChanges turn;
  current_cell_ = k;
  Check(turn);
  turn.summary = Summary();
  return turn;
}

}  // namespace pellarin
