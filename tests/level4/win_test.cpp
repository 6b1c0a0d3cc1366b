// Level 4 won by script from the level choice, with the chain's milestones;
// continued from progress records saved at the moments that matter; and the
// exit door's opening, which no tap can get into.
#include <functional>

#include "tests/level4/level4_fixture.h"

namespace game::testing {
namespace {

class WinTest : public Level4Play {
 protected:
  // The rest of the script to the final page, then Next.
  void finalPageThenNext() {
    runTo("final-page");
    EXPECT_EQ(lv().GAME_LEVEL->currentLabel(), "FinalPage");
    EXPECT_TRUE(m().GAME_LEVEL4_END);
    EXPECT_TRUE(inputOn());
    cmd("tap level.NextLevel");
    cmd("step 2");
    EXPECT_EQ(m().GAME_MC->currentLabel(), "a4") << "Next leads back to the level choice";
    EXPECT_EQ(lvp(), nullptr);
  }
};

TEST_F(WinTest, WinsFromLevelChoiceToFinalPageAndNextLeadsToLevelChoice) {
  runTo("playing");
  ASSERT_NE(lvp(), nullptr);
  EXPECT_EQ(lv().GAME_LEVEL->currentLabel(), "a1");
  for (int i = 1; i <= 52; ++i) EXPECT_FALSE(lv().flag(i)) << "flag " << i;
  EXPECT_EQ(lv().COMPLETE_ARR2[7], 1) << "2.7 starts locked";
  EXPECT_EQ(lv().COMPLETE_ARR5[7], 1) << "5.7 starts locked";

  runTo("free-pickups");
  EXPECT_EQ(lv().GAME_Arr, (std::vector<int>{30, 20, 19, 17, 9}));
  EXPECT_TRUE(lv().flag(22));
  EXPECT_TRUE(lv().flag(23));
  EXPECT_FALSE(lv().levelChild("Clip4.obj30_0")->visible()) << "the loose item is gone";

  runTo("item25-first-use");
  EXPECT_TRUE(lv().flag(5));
  EXPECT_FALSE(lv().flag(25));
  EXPECT_TRUE(lv().held(25)) << "the first use only hides the slot";
  EXPECT_TRUE(slotOf(25)->visible());

  runTo("item25-gone");
  EXPECT_TRUE(lv().flag(4));
  EXPECT_TRUE(lv().flag(6)) << "1.3 ended second and removed item 25";
  EXPECT_FALSE(lv().held(25));

  runTo("item1");
  for (int f : {18, 48, 31, 8, 21, 34, 1, 2}) EXPECT_TRUE(lv().flag(f)) << "flag " << f;
  EXPECT_FALSE(lv().held(11)) << "the lock 4.5 removed its clue item";
  EXPECT_TRUE(lv().held(1));

  runTo("item7");
  for (int f : {24, 37, 51, 17, 7, 12, 28, 49, 11}) EXPECT_TRUE(lv().flag(f)) << "flag " << f;
  EXPECT_FALSE(lv().held(15));
  EXPECT_FALSE(lv().held(18));
  EXPECT_EQ(lv().COMPLETE_ARR1[4], 1) << "1.4 is done once 2.1 is solved";

  runTo("5.6-flag40");
  EXPECT_TRUE(lv().flag(40));
  EXPECT_EQ(lv().COMPLETE_ARR5[7], 1) << "5.7 opens only once 5.6 shows in the scene";
  runTo("unlock-5.7");
  EXPECT_TRUE(lv().flag(45)) << "5.6 ended second and removed item 7";
  EXPECT_FALSE(lv().flag(44));
  EXPECT_FALSE(lv().held(7));
  EXPECT_TRUE(lv().flag(46));
  EXPECT_EQ(lv().COMPLETE_ARR5[7], 0);

  runTo("item21");
  for (int f : {42, 43, 41, 38, 47, 26, 13, 30}) EXPECT_TRUE(lv().flag(f)) << "flag " << f;
  EXPECT_FALSE(lv().held(30));
  EXPECT_EQ(lv().COMPLETE_ARR2[7], 1);

  runTo("target-used");
  EXPECT_TRUE(lv().flag(19));
  EXPECT_TRUE(lv().flag(20));
  EXPECT_EQ(lv().COMPLETE_ARR2[7], 0);
  EXPECT_FALSE(lv().held(21));

  runTo("item31");
  EXPECT_TRUE(lv().flag(50));
  EXPECT_TRUE(lv().held(31));
  EXPECT_FALSE(lv().held(12)) << "taking item 31 in its view removed the container";

  runTo("door-gate");
  EXPECT_TRUE(lv().flag(27));
  EXPECT_TRUE(lv().GAME_Arr.empty());
  for (int n = 1; n <= 35; ++n) EXPECT_EQ(lv().taken(n), n != 5 && n < 33) << "item " << n;
  // All flags but the door's and the guards of the two uses that ended first.
  for (int i = 1; i <= 52; ++i)
    EXPECT_EQ(lv().flag(i), (i < 14 || i > 16) && i != 25 && i != 44) << "flag " << i;

  runTo("door-solved");
  EXPECT_FALSE(inputOn());
  cmd("wait 320");
  EXPECT_TRUE(lv().flag(14));
  EXPECT_EQ(lv().DOWN_CLIP, nullptr);
  cmd("wait 600");
  EXPECT_TRUE(lv().flag(15));
  EXPECT_TRUE(lv().flag(16));
  EXPECT_TRUE(m().LevelCompletbg);
  EXPECT_TRUE(m().breakRuns());
  EXPECT_FALSE(lv().levelChild("LeftBtn")->visible());
  EXPECT_FALSE(lv().levelChild("RightBtn")->visible());

  finalPageThenNext();
}

// Records written in the middle of the chain: Continue in a new run of the
// app resumes every view where it stood, and the rest of the script wins.
TEST_F(WinTest, ContinuesMidChainAndWins) {
  runTo("item7");
  saveAndQuit();
  start();
  continueLevel();
  EXPECT_EQ(lv().CFRAME, 1);
  EXPECT_TRUE(lv().flag(11));
  EXPECT_TRUE(lv().held(7));
  skipTo("item7");
  runTo("final-page");
  EXPECT_EQ(lv().GAME_LEVEL->currentLabel(), "FinalPage");
}

// Saved with 5.6's zoom view open after the use of item 26: Continue reopens
// that view, and closing it unlocks 5.7.
TEST_F(WinTest, ZoomViewOf56SavedOpenUnlocks57WhenClosedAfterContinue) {
  runTo("5.6-flag40");
  saveAndQuit();
  start();
  continueLevel();
  EXPECT_EQ(lv().GME_TOPCOUNT, 6);
  EXPECT_EQ(view(5, 6)->currentLabel(), "a5");
  EXPECT_EQ(lv().COMPLETE_ARR5[7], 1);
  down();
  EXPECT_TRUE(lv().flag(46));
  EXPECT_EQ(lv().COMPLETE_ARR5[7], 0);
  skipTo("5.6-flag40");
  skipTo("unlock-5.7");
  runTo("final-page");
  EXPECT_EQ(lv().GAME_LEVEL->currentLabel(), "FinalPage");
}

// Saved between the use of item 21 and the target's "a3" (flag 19, not 20):
// the next entry of scene 2 unlocks 2.7.
TEST_F(WinTest, TargetUsedButNotAtRestUnlocks27OnTheNextEntry) {
  runTo("item21");
  walkToScene(2);
  select(21);
  cmd("tap level.Clip2.m8.hitMc");
  ASSERT_TRUE(lv().flag(19));
  ASSERT_FALSE(lv().flag(20));
  saveAndQuit();
  start();
  continueLevel();
  EXPECT_EQ(lv().CFRAME, 2);
  EXPECT_TRUE(lv().flag(20));
  EXPECT_EQ(lv().COMPLETE_ARR2[7], 0);
  EXPECT_EQ(lv().Z_8_CLIP2->currentLabel(), "a3");
  skipTo("target-used");
  runTo("final-page");
  EXPECT_EQ(lv().GAME_LEVEL->currentLabel(), "FinalPage");
}

// The exit door saved at each of its moments, then Continue in a new run.
TEST_F(WinTest, ExitDoorSavedAtEachMomentEndsTheLevelAfterContinue) {
  struct Case {
    const char* moment;
    std::function<bool(const Level4&)> reached;
    bool viewReopens;  // the door's zoom view comes back open
    bool breakRuns;    // the end-of-level break runs before the final page
  };
  const std::vector<Case> cases = {
      {"lock solved, flag 14 not yet set", [](const Level4&) { return true; }, true, true},
      {"flag 14 set, before the auto-close", [](const Level4& l) { return l.flag(14); }, true,
       true},
      {"auto-closed, the door not yet open", [](const Level4& l) { return l.flag(15); }, false,
       true},
      {"the door open (flag 16)", [](const Level4& l) { return l.flag(16); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    stop();
    start();
    runTo("door-solved");
    ASSERT_TRUE(advanceUntil([&] { return c.reached(lv()); })) << "never reached";
    const bool lockOpen = lv().flag(14);
    saveAndQuit();
    start();
    continueLevel();
    ASSERT_NE(lvp(), nullptr);
    if (c.viewReopens) {
      EXPECT_EQ(lv().GME_TOPCOUNT, 4);
      if (!lockOpen) {
        // The lock shows again with its wheels on frame 1; the gate stays set.
        EXPECT_EQ(view(2, 4)->currentLabel(), "a1");
        cmd("tap " + viewPath(2, 4) + ".clickmc");
        cmd("step 1");
        for (int wheel = 1; wheel <= 3; ++wheel)
          for (int t = 0; t < 6 - wheel; ++t)
            cmd("tap " + viewPath(2, 4) + ".c" + std::to_string(wheel));
      }
    }
    bool sawBreak = false;
    for (int i = 0; i < 500 && lv().GAME_LEVEL->currentLabel() != "FinalPage"; ++i) {
      rt().advance(20);
      sawBreak = sawBreak || m().breakRuns();
    }
    EXPECT_EQ(lv().GAME_LEVEL->currentLabel(), "FinalPage");
    EXPECT_EQ(sawBreak, c.breakRuns);
    EXPECT_TRUE(m().GAME_LEVEL4_END);
    EXPECT_TRUE(inputOn());
  }
}

// From the solving wheel tap until the end-of-level break runs, input stays
// locked: the in-scene target's "a3" releases it on the scene entry after the
// auto-close, in the same frame step in which the door reaches "a3" and the
// break locks it again. Taps on everything a finger could reach on the game
// screen, made at every moment in between, change nothing.
TEST_F(WinTest, TapsWhileTheDoorOpensCannotBreakTheBreakOrTheFinalPage) {
  runTo("door-solved");
  const std::vector<std::string> targets = {
      "level.LeftBtn",        "level.RightBtn", "level.DownBtn",       "level.MUTE_BTN",
      "level.HOME_BTN",       "level.HINT_BTN", "level.PAN_MC.Up_Arr", "level.PAN_MC.Down_Arr",
      "level.Clip2.m8.hitMc", "level.Clip2.m4", "level.Clip2.m1"};
  int moments = 0;
  while (!m().breakRuns() && moments < 200) {
    EXPECT_FALSE(inputOn()) << "input free at moment " << moments;
    for (const std::string& t : targets) tryCmd("tap " + t);
    EXPECT_TRUE(tappables().empty());
    rt().advance(10);
    ++moments;
  }
  ASSERT_TRUE(m().breakRuns());
  EXPECT_TRUE(lv().flag(16));
  EXPECT_EQ(lv().Z_8_CLIP2->currentLabel(), "a3");
  EXPECT_FALSE(m().MUTE_PRESSED);
  EXPECT_FALSE(m().HOME_PRESSED);
  EXPECT_FALSE(lv().levelChild("MuteMc")->visible());
  EXPECT_FALSE(lv().levelChild("HomeMc")->visible());
  EXPECT_EQ(lv().levelChild("PAN_MC.CONT_MC")->y(), 0) << "the strip did not scroll";
  EXPECT_EQ(lv().GME_TOPCOUNT, 0);

  // The break holds the lock until it hands over, the in-scene target's
  // release in the same frame step notwithstanding.
  for (int i = 0; i < 200 && m().breakRuns(); ++i) {
    EXPECT_FALSE(inputOn()) << "input free during the break at moment " << i;
    for (const std::string& t : targets) tryCmd("tap " + t);
    rt().advance(10);
  }
  EXPECT_FALSE(m().MUTE_PRESSED);
  EXPECT_FALSE(m().HOME_PRESSED);

  finalPageThenNext();
}

}  // namespace
}  // namespace game::testing
