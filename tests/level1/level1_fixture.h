// Level 1 in play on virtual time (tests/support/game_fixture.h), over the
// game's library and this test's own lock faces, with the helpers of level 1's
// views.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "levels/level1/level1.h"
#include "tests/support/game_fixture.h"

namespace game::testing {

inline const platform::AssetLibrary& library() {
  // The game's whole library, and the test's own lock faces.
  static const platform::AssetLibrary lib =
      platform::AssetLibrary::loadDirectories({TL_ASSETS_DIR, TL_TEST_ASSETS_DIR "/level1"});
  return lib;
}

class Level1Play : public LevelPlay<Level1> {
 protected:
  Level1Play() : LevelPlay(1, library()) {}

  // A tap at the centre of the clip at `path` that is expected to reach no
  // listener (the driver reports such taps as not carried out).
  void tapNothing(const std::string& path) {
    std::string why;
    ClipPtr clip = drv().resolve(path, why);
    ASSERT_NE(clip, nullptr) << why;
    rt().tap(*rt().centreOf(clip));
  }

  void setFlags(std::initializer_list<int> flags) {
    for (int f : flags) lv().setFlag(f);
  }
  // Enters scene s as an arrow does (by way of another scene when s shows
  // already), and lets its wiring run.
  void goScene(int s) {
    const std::string label = "a" + std::to_string(s);
    if (lv().GAME_LEVEL->currentLabel() == label)
      lv().GAME_LEVEL->gotoAndStop(s == 1 ? "a2" : "a1");
    lv().GAME_LEVEL->gotoAndStop(label);
    cmd("step 1");
  }
  // Opens hotspot s.k (and its detail view).
  void openView(int s, int k, bool detail = false) {
    cmds({"tap level.Clip" + std::to_string(s) + ".m" + std::to_string(k), "step 2"});
    if (detail) cmds({"tap " + viewPath(s, k) + ".clickmc", "step 1"});
  }
  // Selects item n and taps the open view's target.
  void useItem(int s, int k, int n) {
    cmds({"press " + slotPath(n), "tap " + viewPath(s, k) + ".hitMc"});
  }
};

}  // namespace game::testing
