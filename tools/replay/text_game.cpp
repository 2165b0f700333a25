// TextGame: replays jumps through the game core and prints the board as text.
#include "text_game.h"

#include <charconv>
#include <iomanip>
#include <ostream>

namespace pellarin {

TextGame::TextGame() {
  game_.FirstGame();
  path_.push_back(game_.KnightCell());
}

std::string TextGame::Jump(int cell) {
  if (!IsCell(cell)) return "cell " + std::to_string(cell) + " is not on the board (1 ... 64)";
  if (game_.IsOver()) return "the game is over; no jump onto cell " + std::to_string(cell);
  if (game_.Visited()[cell]) return "cell " + std::to_string(cell) + " has been visited already";
  if (!game_.IsReachable(cell)) {
    return "cell " + std::to_string(cell) + " is not a knight's jump away from cell " +
           std::to_string(game_.KnightCell());
  }
  for (const ScreenStep& step : game_.CellClick(cell)) {
    if (step.kind == StepKind::kInitEndWindow) end_score_ = step.score;
  }
  path_.push_back(cell);
  return {};
}

void TextGame::Print(std::ostream& out) const {
  std::array<int, kCellCount + 1> order{};
  order.fill(-1);
  for (size_t i = 0; i < path_.size(); ++i) order[static_cast<size_t>(path_[i])] = static_cast<int>(i);
  for (int row = 0; row < kBoardSide; ++row) {
    for (int column = 0; column < kBoardSide; ++column) {
      const int cell = CellAt(row, column);
      out << (column ? " " : "");
      if (game_.Visited()[cell]) {
        out << std::setw(2) << order[static_cast<size_t>(cell)];
      } else {
        out << (game_.IsReachable(cell) ? "**" : "..");
      }
    }
    out << '\n';
  }
  const GameSummary summary = game_.Summary();
  out << "Score: " << summary.score << '\n';
  out << "Piece on cell: " << game_.KnightCell() << '\n';
  if (summary.over) {
    out << "Game over: ";
    if (summary.won) {
      out << "won, the whole picture is uncovered\n";
    } else {
      out << "no more moves, " << summary.unvisited << " cells left unvisited\n";
    }
  } else {
    out << "Reachable:";
    for (int cell : game_.Candidates()) {
      if (game_.IsReachable(cell)) out << ' ' << cell;
    }
    out << '\n';
  }
}

bool ParseCells(const std::string& text, std::vector<int>& cells, std::string& error) {
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',') {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && text.find_first_of(" \t\r\n,", end) != end) ++end;
    const std::string word = text.substr(i, end - i);
    int value = 0;
    const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be a number: 12x leaves ptr at the x, and a value too large for int sets
    // ec. Numbers read before the bad word stay in cells.
    if (ec != std::errc() || ptr != word.data() + word.size()) {
      error = "'" + word + "' is not a cell number";
      return false;
    }
    cells.push_back(value);
    i = end;
  }
  return true;
}

}  // namespace pellarin
