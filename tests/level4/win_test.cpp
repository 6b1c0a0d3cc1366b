// Level 4 won by script from the level choice, with the chain's milestones,
// and continued from progress records saved at the moments that matter.
#include "tests/level4/level4_fixture.h"

namespace game::testing {
namespace {

using WinTest = Level4Play;

TEST_F(WinTest, WinsFromLevelChoiceToFinalPage) {
  runTo("playing");
  ASSERT_NE(lvp(), nullptr);
  EXPECT_EQ(lv().GAME_LEVEL->currentLabel(), "a1");
  runTo("final-page");
  EXPECT_EQ(lv().GAME_LEVEL->currentLabel(), "FinalPage");
}

}  // namespace
}  // namespace game::testing
