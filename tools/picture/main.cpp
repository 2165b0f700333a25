// pellarin-picture: makes a Pellarin "graphics" strip from a picture of the player's own.
#include <iostream>
#include <string>
#include <vector>

#include "run.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return pellarin::picture::Run(args, PELLARIN_INSTALLED_FACES, std::cout, std::cerr);
}
