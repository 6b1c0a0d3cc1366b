// Level 3 won by script from the level choice, with the chain's milestones,
// and continued from progress records saved at the moments that matter.
#include <unistd.h>

#include <sstream>

#include "tests/level3/level3_fixture.h"

namespace game::testing {
namespace {

using WinTest = Level3Play;

TEST_F(WinTest, WinsFromLevelChoiceToFinalPage) {
  runTo("playing");
  ASSERT_NE(lvp(), nullptr);
  EXPECT_EQ(lv().GAME_LEVEL->currentLabel(), "a1");
  for (int i = 1; i <= 40; ++i) EXPECT_FALSE(lv().flag(i)) << "flag " << i;

  runTo("scene3-open-steps");
  EXPECT_TRUE(lv().taken(13));
  EXPECT_TRUE(lv().taken(15));
  EXPECT_TRUE(lv().flag(19));
  EXPECT_EQ(lv().GAME_Arr, (std::vector<int>{15, 13}));
  EXPECT_EQ(lv().COMPLETE_ARR3[5], 1) << "3.5 is done once item 13 is taken";

  runTo("lamp-panel");
  EXPECT_TRUE(lv().flag(9));
  EXPECT_TRUE(lv().flag(10));
  EXPECT_FALSE(lv().held(4));
  EXPECT_EQ(lv().COMPLETE_ARR1[7], 0) << "1.7 keeps opening until 4.2 is solved";

  runTo("set-press");
  EXPECT_TRUE(lv().flag(23));
  EXPECT_TRUE(lv().flag(33));
  EXPECT_EQ(lv().COMPLETE_ARR2[4], 0) << "2.4 is done only at the next entry of scene 2";

  runTo("door-key");
  for (int i = 1; i <= 40; ++i) EXPECT_EQ(lv().flag(i), i < 3 || i > 5) << "flag " << i;
  for (int n = 1; n <= 24; ++n) EXPECT_TRUE(lv().taken(n)) << "item " << n;
  EXPECT_FALSE(lv().taken(25));
  EXPECT_EQ(lv().GAME_Arr, (std::vector<int>{8})) << "item 10 left with the solve of 4.7";
  for (std::size_t k = 1; k <= 8; ++k) EXPECT_EQ(lv().COMPLETE_ARR2[k], 1) << "hotspot 2." << k;

  runTo("door-used");
  cmd("step 4");
  EXPECT_TRUE(lv().flag(3));
  EXPECT_FALSE(inputOn()) << "the door's lock keeps input locked";
  cmd("wait 400");
  EXPECT_TRUE(lv().flag(4));
  EXPECT_TRUE(lv().flag(5));
  EXPECT_TRUE(m().LevelCompletbg);
  EXPECT_FALSE(lv().levelChild("LeftBtn")->visible());
  EXPECT_FALSE(lv().levelChild("RightBtn")->visible());

  runTo("final-page");
  EXPECT_EQ(lv().GAME_LEVEL->currentLabel(), "FinalPage");
  EXPECT_TRUE(m().GAME_LEVEL3_END);
  EXPECT_TRUE(inputOn());
}

// The terminal mode takes the same commands typed in, between which it lets
// real time pass.
TEST_F(WinTest, WinsInTheInteractiveMode) {
  std::string typed;
  for (const std::string& line : script()) typed += line + "\n";
  typed += "quit\n";
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  ::close(fds[1]);
  std::ostringstream screen;
  drv().interactive(fds[0], screen);
  ::close(fds[0]);
  EXPECT_EQ(screen.str().find("ignored"), std::string::npos);
  ASSERT_NE(lvp(), nullptr);
  EXPECT_EQ(lv().GAME_LEVEL->currentLabel(), "FinalPage");
}

// A record written in the middle of the chain: the rest of the script wins
// the level after Continue in a new run of the app.
TEST_F(WinTest, ContinuesMidChainAndWins) {
  runTo("lamp-panel");
  saveAndQuit();
  start();
  continueLevel();
  EXPECT_TRUE(lv().flag(10));
  EXPECT_EQ(lv().CFRAME, 1);
  skipTo("lamp-panel");
  runTo("final-page");
  EXPECT_EQ(lv().GAME_LEVEL->currentLabel(), "FinalPage");
}

// Saved while the door's view waits for its auto-close (flag 3, not 4):
// Continue reopens the view on "a3", with input free, and 300 ms later the
// view closes and the door opens.
TEST_F(WinTest, DoorViewSavedBeforeItsAutoCloseClosesAfterContinue) {
  runTo("door-used");
  cmd("step 4");
  ASSERT_TRUE(lv().flag(3));
  ASSERT_FALSE(lv().flag(4));
  saveAndQuit();
  start();
  continueLevel();
  EXPECT_EQ(lv().GME_TOPCOUNT, 3);
  EXPECT_EQ(view(1, 3)->currentLabel(), "a3");
  EXPECT_TRUE(inputOn());
  cmd("wait 400");
  EXPECT_TRUE(lv().flag(4));
  EXPECT_TRUE(lv().flag(5));
  cmd("wait 5000");
  EXPECT_EQ(lv().GAME_LEVEL->currentLabel(), "FinalPage");
}

// Saved after the auto-close and before the door opened: entering scene 1
// opens the door again and the end-of-level break follows.
TEST_F(WinTest, DoorClosedButNotOpenedOpensAgainAfterContinue) {
  runTo("door-used");
  ASSERT_TRUE(advanceUntil([&] { return lv().flag(4); })) << "the auto-close never came";
  ASSERT_FALSE(lv().flag(5));
  saveAndQuit();
  start();
  continueLevel();
  EXPECT_TRUE(lv().flag(5));
  EXPECT_TRUE(m().LevelCompletbg);
  cmd("step 6");
  EXPECT_TRUE(m().breakRuns()) << "the end-of-level break runs";
  cmd("wait 5000");
  EXPECT_EQ(lv().GAME_LEVEL->currentLabel(), "FinalPage");
}

// Saved once the door had opened: entering scene 1 ends the level at once,
// with no advertisement.
TEST_F(WinTest, DoorOpenedEndsTheLevelAtOnceAfterContinue) {
  runTo("door-used");
  ASSERT_TRUE(advanceUntil([&] { return lv().flag(5); })) << "the door never opened";
  saveAndQuit();
  start();
  continueLevel();
  EXPECT_EQ(lv().GAME_LEVEL->currentLabel(), "FinalPage");
  EXPECT_FALSE(m().breakRuns());
  EXPECT_TRUE(inputOn());
}

}  // namespace
}  // namespace game::testing
