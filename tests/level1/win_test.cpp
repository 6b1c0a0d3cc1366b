// Level 1 won by script from the level choice, with the chain's milestones.
#include "tests/level1/level1_fixture.h"

namespace game::testing {
namespace {

using WinTest = Level1Play;

// The milestones are stages of one playthrough, so the blocks build on each other and cannot be
// reordered.
TEST_F(WinTest, WinsFromLevelChoiceToFinalPage) {
  runTo("playing");
  // ASSERT rather than EXPECT, because the checks below read the level and make no sense without
  // one.
  ASSERT_NE(lvp(), nullptr);
  EXPECT_EQ(lv().GAME_LEVEL->currentLabel(), "a1");
  // Index 0 is a spare entry, which is why 35 flags need 36 places.
  EXPECT_EQ(lv().HIT_ARR.size(), 36u) << "flags 1 to 35";
  // Entry k stands for hotspot 1.k and entry 0 is spare. The 1 at index 2 keeps 1.2 closed; it
  // must drop to 0 once 1.2 is unlocked.
  EXPECT_EQ(lv().COMPLETE_ARR1, (std::vector<int>{0, 0, 1, 0, 0, 0, 0})) << "1.2 starts locked";

  runTo("hotspot-1.1-used");
  EXPECT_TRUE(lv().flag(1));
  EXPECT_FALSE(lv().held(23));
  EXPECT_FALSE(inputOn()) << "the end label waits for the auto-close with input locked";
  // GME_TOPCOUNT is the number of the open view within its scene, here 1.1, and 0 when none is
  // open.
  EXPECT_EQ(lv().GME_TOPCOUNT, 1);
  runTo("hotspot-1.2-unlocked");
  EXPECT_TRUE(lv().flag(9));
  EXPECT_TRUE(inputOn());
  EXPECT_EQ(lv().GME_TOPCOUNT, 0) << "the view closed by itself";
  EXPECT_EQ(lv().COMPLETE_ARR1[1], 1);
  EXPECT_EQ(lv().COMPLETE_ARR1[2], 0);
  EXPECT_GE(lv().hotspot(1, 2)->listenerCount(platform::ClipEvent::Tap), 1) << "1.2 is armed";

  runTo("clue-of-item-3");
  EXPECT_TRUE(lv().flag(35));
  EXPECT_TRUE(lv().flag(5));
  EXPECT_TRUE(lv().flag(32));
  EXPECT_EQ(lv().GAME_Arr, (std::vector<int>{3}));

  runTo("lock-5.3-open");
  EXPECT_TRUE(lv().flag(29));
  EXPECT_FALSE(lv().held(3)) << "the clue item left with the solve";
  EXPECT_EQ(lv().GAME_Arr, (std::vector<int>{21}));

  runTo("lock-1.5-open");
  for (int f : {22, 12, 25, 19, 4, 14, 15, 33, 6}) EXPECT_TRUE(lv().flag(f)) << "flag " << f;
  EXPECT_EQ(lv().GAME_Arr, (std::vector<int>{4}));

  runTo("first-use-of-14");
  EXPECT_TRUE(lv().flag(16));
  EXPECT_FALSE(lv().flag(21)) << "the other use is still to come";
  EXPECT_TRUE(lv().held(14));
  EXPECT_TRUE(lv().slot(14)->visible());
  EXPECT_EQ(lv().GAME_Arr, (std::vector<int>{9, 14}));

  runTo("second-use-of-14");
  for (int f : {2, 3, 20}) EXPECT_TRUE(lv().flag(f)) << "flag " << f;
  EXPECT_FALSE(lv().held(14));
  EXPECT_EQ(lv().GAME_Arr, (std::vector<int>{1}));

  // The chain is done except for the door: flags 7, 11 and 10 follow in that order in the door's
  // own steps.
  runTo("door-key");
  for (int i = 1; i <= 35; ++i)
    EXPECT_EQ(lv().flag(i), !(i == 7 || i == 8 || i == 10 || i == 11 || i == 21)) << "flag " << i;
  // Expects items 1 to 16 and 18 to 23 as taken, and 17, 24 and 25 as not taken.
  for (int n = 1; n <= 25; ++n) EXPECT_EQ(lv().taken(n), n != 17 && n < 24) << "item " << n;
  EXPECT_EQ(lv().GAME_Arr, (std::vector<int>{15}));
  for (int s = 2; s <= 5; ++s)
    for (std::size_t k = 1; k < lv().completeArr(s).size(); ++k)
      EXPECT_EQ(lv().completeArr(s)[k], s == 5 && k == 4 ? 0 : 1) << "hotspot " << s << "." << k;
  // 5.4 is done by flag 17, set after scene 5 was last entered: its mark
  // follows at the next entry.

  runTo("door-used");
  EXPECT_TRUE(lv().flag(7));
  EXPECT_FALSE(lv().held(15));
  // The door ends in stages: flag 7 at the use, flag 11 with the view closed after the wait, then
  // flag 10 two steps later. Merging these commands would hide the order.
  cmd("step 4");
  EXPECT_FALSE(inputOn()) << "the door's lock keeps input locked";
  cmd("wait 350");
  EXPECT_TRUE(lv().flag(11));
  EXPECT_EQ(lv().GME_TOPCOUNT, 0);
  cmd("step 2");
  EXPECT_TRUE(lv().flag(10));
  EXPECT_TRUE(m().LevelCompletbg);
  EXPECT_FALSE(lv().levelChild("LeftBtn")->visible());
  EXPECT_FALSE(lv().levelChild("RightBtn")->visible());
  EXPECT_FALSE(inputOn()) << "the door opens with input locked";

  runTo("final-page");
  EXPECT_EQ(lv().GAME_LEVEL->currentLabel(), "FinalPage");
  EXPECT_TRUE(m().GAME_LEVEL1_END);
  EXPECT_TRUE(inputOn());
  EXPECT_EQ(lv().levelChild("total_txt")->text(), std::to_string(lv().Score));
  // Without this check, a score that stayed 0 would still match its text above.
  EXPECT_GT(lv().Score, 0);

  runTo("level-choice");
  EXPECT_EQ(m().GAME_MC->currentLabel(), "a4");
  EXPECT_EQ(lvp(), nullptr);
}

// From the final page: Again shows the start page without Continue, and Play
// starts a fresh level (1.2 locked again).
TEST_F(WinTest, FinalPageAgainStartsAFreshLevel) {
  runTo("final-page");
  cmds({"tap level.again_btn", "step 2"});
  EXPECT_EQ(lv().GAME_LEVEL->currentLabel(), "StartPage");
  EXPECT_NE(lv().GAME_LEVEL->child("loadbtn")->currentFrame(), 1) << "no Continue after the end";
  cmds({"tap level.play_btn", "step 2"});
  EXPECT_EQ(lv().GAME_LEVEL->currentLabel(), "a1");
  for (int i = 1; i <= 35; ++i) EXPECT_FALSE(lv().flag(i)) << "flag " << i;
  // Entry 2 was 0 when the finished level was left, so a 1 here shows the array was set up anew
  // and not carried over.
  EXPECT_EQ(lv().COMPLETE_ARR1[2], 1);
  EXPECT_TRUE(lv().GAME_Arr.empty());
  EXPECT_TRUE(lv().levelChild("Clip1.obj23_0")->visible());
}

TEST_F(WinTest, FinalPageHomeLeavesForTheLevelChoice) {
  runTo("final-page");
  // Home asks first: the level is left by the yes button of HomeMc, tapped one step after the Home
  // button.
  cmds({"tap level.HOME_BTN", "step 1", "tap level.HomeMc.hmeYesBtn", "step 2"});
  EXPECT_EQ(m().GAME_MC->currentLabel(), "a4");
  EXPECT_EQ(lvp(), nullptr);
}

}  // namespace
}  // namespace game::testing
