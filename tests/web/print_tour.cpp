// Prints the game's knight's tour from the corner, one cell number per line, for the page's tests.
#include <iostream>

#include "knights_tour.h"

int main() {
  for (const int cell : pellarin::KnightsTourFromCorner()) std::cout << cell << '\n';
  return 0;
}
