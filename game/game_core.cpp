// The turn cycle of the game: new game, one turn per click, the end test, each step written into the turn's changes.
#include "game_core.h"

#include <algorithm>

namespace pellarin {
namespace {

ScreenStep CellStep(StepKind kind, std::int32_t cell, std::int32_t tile = 0) { return {kind, cell, tile, 0}; }
ScreenStep ScoreStep(StepKind kind, std::int32_t score) { return {kind, kNoCell, 0, score}; }
ScreenStep PlainStep(StepKind kind) { return {kind, kNoCell, 0, 0}; }

}  // namespace

void Game::FindCandidates(std::int32_t cell) {
  candidates_.Fill(kNoCell);
  if (!IsCell(cell)) return;
  const JumpRow& row = kJumpTable[static_cast<std::size_t>(cell)];
  for (int slot = 1; slot <= row.count; ++slot) candidates_[slot] = row.cells[static_cast<std::size_t>(slot - 1)];
}

void Game::ShowFace(TurnChanges& turn, std::int32_t cell, std::int32_t face) {
  if (LeavesAlone(cell)) return;
  turn.Add(CellStep(StepKind::kShowTile, cell, face));
}

void Game::EnableCell(TurnChanges& turn, std::int32_t cell) {
  if (LeavesAlone(cell)) return;
  turn.Add(CellStep(StepKind::kEnableCell, cell));
}

void Game::DisableCell(TurnChanges& turn, std::int32_t cell) {
  if (LeavesAlone(cell)) return;
  turn.Add(CellStep(StepKind::kDisableCell, cell));
}

void Game::CoverCandidates(TurnChanges& turn) {
  for (std::int32_t cell : candidates_) {
    if (cell == kNoCell) continue;
    ShowFace(turn, cell, kCoveredFace);
    DisableCell(turn, cell);
  }
}

void Game::OfferCandidates(TurnChanges& turn) {
  for (std::int32_t cell : candidates_) {
    if (cell == kNoCell) continue;
    ShowFace(turn, cell, kReachableFace);
    EnableCell(turn, cell);
  }
}

// The landing: the overlay moves onto the cell, then the cell shows its piece; its Visited flag is set last.
void Game::Land(TurnChanges& turn) {
  assert(IsCell(knight_cell_));
  score_ += 1;
  turn.Add(CellStep(StepKind::kMoveOverlay, knight_cell_));
  turn.Add(CellStep(StepKind::kShowTile, knight_cell_, PieceTile(knight_cell_)));
  visited_[knight_cell_] = 1;
}

bool Game::IsCandidate(std::int32_t cell) const {
  return IsCell(cell) && std::find(candidates_.begin(), candidates_.end(), cell) != candidates_.end();
}

std::int32_t Game::Unvisited() const {
  std::int32_t count = 0;
  for (const std::uint8_t visited : visited_) count += visited == 0;
  return count;
}

bool Game::IsOver() const {
  return std::none_of(candidates_.begin(), candidates_.end(),
                      [this](std::int32_t cell) { return cell != kNoCell && visited_[cell] == 0; });
}

GameSummary Game::Summary() const {
  const bool over = IsOver();
  return {.score = score_, .over = over, .won = over && IsWinningScore(score_), .unvisited = Unvisited()};
}

void Game::EndIfStuck(TurnChanges& turn) {
  if (!IsOver()) return;
  turn.Add(PlainStep(StepKind::kHideOverlay));
  turn.Add(PlainStep(StepKind::kShowEndWindow));
  turn.Add(ScoreStep(StepKind::kInitEndWindow, score_));
}

void Game::TakeTurn(TurnChanges& turn) {
  CoverCandidates(turn);
  Land(turn);
  FindCandidates(knight_cell_);
  OfferCandidates(turn);
  turn.Add(ScoreStep(StepKind::kScoreCaption, score_));
  EndIfStuck(turn);
  assert(score_ + 1 == std::count(visited_.begin(), visited_.end(), std::uint8_t{1}));
}

void Game::SetUpBoard(TurnChanges& turn) {
  for (std::int32_t cell = 1; cell <= kCellCount; ++cell) {
    visited_[cell] = 0;
    ShowFace(turn, cell, kCoveredFace);
    DisableCell(turn, cell);
  }
  knight_cell_ = 1;
  turn.Add(PlainStep(StepKind::kShowOverlay));
  CoverCandidates(turn);
  Land(turn);
  FindCandidates(knight_cell_);
  OfferCandidates(turn);
  turn.Add(ScoreStep(StepKind::kScoreCaption, score_));
  assert(score_ == 0);
}

TurnChanges Game::FirstGame() {
  TurnChanges turn;
  SetUpBoard(turn);
  turn.summary = Summary();
  return turn;
}

TurnChanges Game::NewGame() {
  TurnChanges turn;
  knight_cell_ = 1;
  candidates_.Fill(1);
  score_ = -1;
  SetUpBoard(turn);
  turn.summary = Summary();
  return turn;
}

TurnChanges Game::CellClick(std::int32_t k) {
  TurnChanges turn;
  knight_cell_ = k;
  TakeTurn(turn);
  turn.summary = Summary();
  return turn;
}

}  // namespace pellarin
