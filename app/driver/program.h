// The tobrin-lodge program: reads the command line, loads the assets and the
// settings, starts the app and runs a script or the terminal mode. main()
// only hands it the process's streams; tests hand it their own.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "shell/level_api.h"

namespace driver {

struct ProgramIo {
  std::istream& in;  // the script when no --script is given and `in` is no terminal
  bool inIsTerminal = false;
  int terminalFd = 0;  // read by the terminal mode
  std::ostream& out;
  std::ostream& err;
  // Whether the terminal mode is offered: without it, standard input that is
  // a terminal is refused with a message (status 2) unless --script is given.
  bool terminalMode = true;
  // The width of the terminal `out` writes to, asked anew for each output
  // (it follows a resize); 0 or none: `out` is no terminal, and the terminal
  // mode's lines go out as they are, unbroken.
  std::function<int()> outWidth{};
};

// The usage text printed with an argument error and for --help.
extern const char* const kUsage;

// Runs the program with `args` (without the program name) and returns its
// exit status: 0 when the script ran to its end or the app quit, 2 for
// unusable arguments, assets, settings or script file, a script line longer
// than kMaxScriptLineBytes, or (for a script) a data folder that cannot be
// made or written to; the terminal then plays on and says so at start.
// Without --assets the library is taken from `defaultPack` (the build's
// binary form of the library in `defaultAssets`) when that is the one of its
// files, and otherwise loaded from the JSON files with a trace line saying
// why the pack was not used.
int runProgram(const std::vector<std::string>& args, const std::string& defaultAssets,
               game::LevelFactory factory, ProgramIo io, const std::string& defaultPack = {});

}  // namespace driver
