// Level 2 in play on virtual time (tests/support/game_fixture.h), over the
// game's whole library, with the helpers of level 2's views.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "levels/level2/level2.h"
#include "tests/support/game_fixture.h"

namespace game::testing {

class Level2Play : public LevelPlay<Level2> {
 protected:
  Level2Play() : LevelPlay(2, gameLibrary()) {}

  // Flags that are set, among those listed.
  std::vector<int> setAmong(std::initializer_list<int> flags) const {
    std::vector<int> out;
    for (int f : flags)
      if (lv().flag(f)) out.push_back(f);
    return out;
  }
};

}  // namespace game::testing
