// A level won at the terminal by keys alone: each tap of the level's winning
// script becomes the key the screen shows for that clip (read from the
// --debug lines); the waits are left out, as the terminal lets the game
// settle. With TL_TERMINAL_TRANSCRIPT=DIR set, the whole play is written to
// DIR/level<N>.txt for reading.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/driver/driver.h"

namespace game::testing {

struct TerminalPlay {
  std::string transcript;  // what the player typed ("> KEY") and saw
  std::string last;        // the last screen
  int keys = 0;
};

// The key the --debug screen `s` lists for the clip at `path` (or for the
// listed clip a tap on `path` lands on), or "".
inline std::string debugKeyOf(const std::string& s, const std::string& path) {
  std::string key;
  for (std::size_t at = s.find("[debug] "); at != std::string::npos;
       at = s.find("[debug] ", at + 1)) {
    const auto eq = s.find(" = ", at);
    const auto end = s.find('\n', at);
    if (eq == std::string::npos || eq > end) continue;
    std::string listed = s.substr(eq + 3, end - eq - 3);
    if (const auto p = listed.find(" (press)"); p != std::string::npos) listed.resize(p);
    if (listed == path || path.rfind(listed + ".", 0) == 0 || listed.rfind(path + ".", 0) == 0)
      key = s.substr(at + 8, eq - at - 8);
    if (listed == path) break;
  }
  return key;
}

// Plays `script` by keys on `debug` (a driver with DriverOptions::debug).
// Each line after a key must not say "Nothing happens".
inline TerminalPlay playByKeys(driver::Driver& debug, const std::vector<std::string>& script,
                               int level) {
  TerminalPlay play;
  std::string s = debug.type("");
  play.transcript += s;
  for (const auto& line : script) {
    const bool tap = line.rfind("tap ", 0) == 0, press = line.rfind("press ", 0) == 0;
    if (line.rfind("wait 3000", 0) == 0) {  // the loader: the player waits
      s = debug.type("");
      play.transcript += s;
    }
    if (!tap && !press) continue;
    const std::string path = line.substr(line.find(' ') + 1);
    const std::string key = debugKeyOf(s, path);
    EXPECT_FALSE(key.empty()) << line << " not on the screen:\n" << s;
    if (key.empty()) break;
    const std::string out = debug.type(key);
    play.transcript += key + "\n" + out;
    ++play.keys;
    if (out.find("[debug] ") != std::string::npos) s = out;
    EXPECT_EQ(out.find("Nothing happens"), std::string::npos) << line << " (key " << key << "):\n"
                                                              << out;
  }
  play.last = s;
  if (const char* dir = std::getenv("TL_TERMINAL_TRANSCRIPT")) {
    std::ofstream(std::string(dir) + "/level" + std::to_string(level) + ".txt") << play.transcript;
  }
  return play;
}

}  // namespace game::testing
