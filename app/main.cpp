// tobrin-lodge: plays the game in the terminal, or runs a script of driver
// commands on virtual time (see README.md for both).
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/driver/program.h"
#include "app/game/factory.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return driver::runProgram(
      args, TL_DEFAULT_ASSETS_DIR, game::levelFactory(),
      {std::cin, ::isatty(STDIN_FILENO) == 1, STDIN_FILENO, std::cout, std::cerr},
      TL_DEFAULT_ASSETS_PACK);
}
