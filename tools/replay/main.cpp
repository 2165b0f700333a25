// pellarin-replay: plays cell numbers (arguments, or standard input) through the game and prints the board.
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "text_game.h"

namespace {

// Parses the whole list with ParseCells before any game exists, so a bad word ends with exit code
// 2 and no board. TextGame then plays the cells in order. A refused jump prints the board reached
// so far and ends with 1; help and a complete replay end with 0.
const char kUsage[] =
    "Usage: pellarin-replay [CELL ...]\n"
    "Plays the jumps onto the given cells (1 ... 64, row by row from the top-left) from the start of a game,\n"
    "reading them from standard input when none are given, and prints the board: jump numbers on the\n"
    "uncovered cells, ** on the reachable ones, .. on the covered ones. A list may begin with 1, the\n"
    "starting cell. An illegal jump stops the replay with exit code 1.\n";

}  // namespace

int main(int argc, char** argv) {
  std::string text;
  if (argc > 1) {
    const std::string first = argv[1];
    if (first == "-h" || first == "--help") {
      std::cout << kUsage;
      return 0;
    }
    // The added blank keeps arguments apart: 18 and 3 become "18 3 ", not "183".
    for (int i = 1; i < argc; ++i) text += std::string(argv[i]) + ' ';
  } else {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }

  std::vector<int> cells;
  std::string error;
  if (!pellarin::ParseCells(text, cells, error)) {
    std::cerr << "pellarin-replay: " << error << '\n' << kUsage;
    return 2;
  }

  pellarin::TextGame game;
  // Only a leading 1 is skipped, as the starting cell: for 1 18 3, cell 18 is jump 1.
  size_t start = (!cells.empty() && cells.front() == 1) ? 1 : 0;
  for (size_t i = start; i < cells.size(); ++i) {
    const std::string refused = game.Jump(cells[i]);
    if (!refused.empty()) {
      game.Print(std::cout);
      std::cerr << "pellarin-replay: jump " << (i - start + 1) << " refused: " << refused << '\n';
      return 1;
    }
  }
  game.Print(std::cout);
  return 0;
}
