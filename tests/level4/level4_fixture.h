// Level 4 in play on virtual time (tests/support/game_fixture.h), over the
// game's whole library, with the helpers of level 4's views.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/level4/level4.h"
#include "tests/support/game_fixture.h"

namespace game::testing {

class Level4Play : public LevelPlay<Level4> {
 protected:
  Level4Play() : LevelPlay(4, gameLibrary()) {}

  // A driver command that may be ignored (its output is returned).
  std::string tryCmd(const std::string& line) { return drv().command(line); }
  static bool ignored(const std::string& out) { return out.find("ignored") != std::string::npos; }
  // The clips a tap or press would reach now (paths from the main timeline).
  std::vector<driver::Tappable> tappables() const { return drv().tappables(); }
  // A tap or press on a clip, by its centre, that may find nothing to act on.
  std::string tapClip(const driver::Tappable& t) {
    return drv().command(std::string(t.pressOnly ? "press " : "tap ") + t.path);
  }

  // Selects item n and taps the target of the open view of hotspot s.k.
  void use(int s, int k, int n) {
    select(n);
    cmds({"tap " + viewPath(s, k) + ".hitMc", "wait 600"});
  }
  // Takes item n from the open view of hotspot s.k.
  void take(int s, int k, int n) {
    cmds({"tap " + viewPath(s, k) + ".obj" + std::to_string(n) + "_0", "wait 800"});
  }
  ClipPtr slotOf(int n) const { return lv().slot(n); }
};

}  // namespace game::testing
