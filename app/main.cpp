// tobrin-lodge: plays the game in the terminal, or runs a script of driver
// commands on virtual time (see README.md for both).
#include <sys/ioctl.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/driver/program.h"
#include "app/game/factory.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace {

#ifdef __EMSCRIPTEN__
// Under node, standard input is node's own: node tells whether it is a
// terminal. The terminal mode needs the system's poll(), which node's file
// system lacks, so this build runs scripts only.
bool stdinIsTerminal() {
  return EM_ASM_INT({ return require('tty').isatty(0) ? 1 : 0; }) == 1;
}
constexpr bool kTerminalMode = false;
#else
bool stdinIsTerminal() {
  return ::isatty(STDIN_FILENO) == 1;
}
constexpr bool kTerminalMode = true;
#endif

// The columns of the terminal standard output writes to; 0 when it is none.
int stdoutWidth() {
#ifdef TIOCGWINSZ
  winsize ws{};
  if (::isatty(STDOUT_FILENO) == 1 && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0)
    return ws.ws_col;
#endif
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return driver::runProgram(
      args, TL_DEFAULT_ASSETS_DIR, game::levelFactory(),
      {std::cin, stdinIsTerminal(), STDIN_FILENO, std::cout, std::cerr, kTerminalMode, stdoutWidth},
      TL_DEFAULT_ASSETS_PACK);
}
