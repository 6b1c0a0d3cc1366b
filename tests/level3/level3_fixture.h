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
  void openDetail(int s, int k) { cmds({"tap " + viewPath(s, k) + ".clickmc", "step 1"}); }
};

}  // namespace game::testing
