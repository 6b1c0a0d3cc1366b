// Level 3 in play on virtual time (tests/support/game_fixture.h), over the
// game's whole library, with the helpers of level 3's views.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "levels/level3/level3.h"
#include "tests/support/game_fixture.h"

namespace game::testing {

class Level3Play : public LevelPlay<Level3> {
 protected:
  Level3Play() : LevelPlay(3, gameLibrary()) {}

  // Fresh play of level 3: the script up to its "playing" marker (scene 1).
  void playLevel() {
    runTo("playing");
    ASSERT_NE(lvp(), nullptr);
  }
  void goScene(int s) {
    while (lv().CFRAME < s) cmds({"tap level.RightBtn", "step 2"});
    while (lv().CFRAME > s) cmds({"tap level.LeftBtn", "step 2"});
  }
  // Opens the zoom view of hotspot k of scene s; its content clip has run "a1".
  void openHotspot(int s, int k) {
    goScene(s);
    cmds({"tap level.Clip" + std::to_string(s) + ".m" + std::to_string(k), "step 2"});
  }
  void openDetail(int s, int k) { cmds({"tap " + viewPath(s, k) + ".clickmc", "step 1"}); }
  void tapChild(int s, int k, const std::string& name) {
    cmd("tap " + viewPath(s, k) + "." + name);
  }
  void setFlag(int i) { lv().HIT_ARR.at(static_cast<std::size_t>(i)) = 1; }
};

}  // namespace game::testing
