// Prints one of the games game/knights_tour.h holds, one cell number per line, for the scripted tests: the tour from
// the corner, or with --shortest the seven-jump game (without the start on cell 1).
#include <cstring>
#include <iostream>

#include "knights_tour.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--shortest") == 0) {
    for (const int cell : pellarin::kShortestGame) std::cout << cell << '\n';
    return 0;
  }
  if (argc != 1) {
    std::cerr << "usage: web_tour [--shortest]\n";
    return 2;
  }
  for (const int cell : pellarin::KnightsTourFromCorner()) std::cout << cell << '\n';
  return 0;
}
