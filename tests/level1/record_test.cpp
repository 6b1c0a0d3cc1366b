// Level 1 continued from progress records saved at the moments that matter,
// each in a new run of the app on the same data directory.
#include "tests/level1/level1_fixture.h"

namespace game::testing {
namespace {

using RecordTest = Level1Play;

// Saved with 1.1's view open after its item use (flag 1, not yet flag 9):
// Continue reopens the view on its end label, and the delay, the unlock of
// 1.2 and the automatic close follow; the rest of the script wins.
TEST_F(RecordTest, ZoomViewOpenBeforeItsAutoClose) {
  runTo("hotspot-1.1-used");
  saveAndQuit();
  start();
  continueLevel();
  EXPECT_EQ(lv().GME_TOPCOUNT, 1);
  EXPECT_EQ(view(1, 1)->currentLabel(), "a3");
  EXPECT_TRUE(lv().flag(1));
  EXPECT_EQ(lv().COMPLETE_ARR1[2], 1);
  cmd("wait 350");
  EXPECT_TRUE(lv().flag(9));
  EXPECT_EQ(lv().COMPLETE_ARR1[2], 0);
  EXPECT_EQ(lv().GME_TOPCOUNT, 0);
  EXPECT_TRUE(inputOn());
  skipTo("hotspot-1.2-unlocked");
  runTo("final-page");
  EXPECT_EQ(lv().GAME_LEVEL->currentLabel(), "FinalPage");
}

// Saved with 5.3's detail view open and its wheels turned: the zoom view comes
// back on the detail view's opener, with no detail view remembered.
TEST_F(RecordTest, DetailViewOpenIsNotKept) {
  runTo("clue-of-item-3");
  goScene(5);
  openView(5, 3, true);
  cmds({"tap " + viewPath(5, 3) + ".c1", "tap " + viewPath(5, 3) + ".c1"});
  ASSERT_EQ(lv().DOWN_CLIP, view(5, 3));
  saveAndQuit();
  start();
  continueLevel();
  EXPECT_EQ(lv().CFRAME, 5);
  EXPECT_EQ(lv().GME_TOPCOUNT, 3);
  EXPECT_EQ(lv().DOWN_CLIP, nullptr);
  EXPECT_EQ(view(5, 3)->currentLabel(), "a1");
  cmds({"tap " + viewPath(5, 3) + ".clickmc", "step 1"});
  EXPECT_EQ(view(5, 3)->child("c1")->currentFrame(), 1) << "the wheels start afresh";
  cmds({"tap level.DownBtn", "tap level.DownBtn", "step 2"});
  goScene(1);
  skipTo("clue-of-item-3");
  runTo("final-page");
  EXPECT_EQ(lv().GAME_LEVEL->currentLabel(), "FinalPage");
}

// The notebook read (its view's flag 32 set) is named and drawn open in the
// inventory from its view's done label on; Continue keeps that look, Play
// from the start takes it back with the flag.
TEST_F(RecordTest, ANoteReadLooksOpenAfterContinueAndShutAfterPlay) {
  runTo("clue-of-item-3");
  const auto notebook = [&] { return lv().slot(3); };
  EXPECT_EQ(notebook()->caption(), "an open notebook");
  EXPECT_EQ(notebook()->icon(), "game-icons:open-book");
  EXPECT_EQ(lv().slot(11)->caption(), "a silver key") << "an item with no view keeps its name";
  saveAndQuit();
  start();
  continueLevel();
  EXPECT_EQ(notebook()->caption(), "an open notebook");
  saveAndQuit();
  start();
  cmds({"wait 3000", "tap play_btn", "step 1", "tap next_btns", "step 1", "tap L1", "step 2",
        "tap level.play_btn", "step 2"});
  EXPECT_FALSE(lv().flag(32));
  EXPECT_EQ(notebook()->caption(), "a small notebook");
  EXPECT_EQ(notebook()->icon(), "game-icons:notebook");
}

// The look changes as the view comes to rest open, not at the tap that sets
// the flag while its opening still plays.
TEST_F(RecordTest, ANoteLooksOpenOnceItsViewRestsOpen) {
  runTo("playing");
  give({3});
  cmds({"press " + slotPath(3), "step 2", "tap level.InWind.in_1.clickmc", "step 1"});
  ASSERT_TRUE(lv().flag(32));
  EXPECT_EQ(lv().slot(3)->caption(), "a small notebook");
  cmd("wait 400");
  EXPECT_EQ(lv().levelChild("InWind.in_1")->currentLabel(), "a3");
  EXPECT_EQ(lv().slot(3)->caption(), "an open notebook");
}

class DoorRecordTest : public Level1Play {
 protected:
  // Continues in a new run and expects the level on its final page with its
  // record cleared; `viaBreak` tells whether the end-of-level break ran.
  void continueToFinalPage(bool viaBreak) {
    saveAndQuit();
    start();
    continueLevel();
    cmd("step 2");
    if (viaBreak) {
      EXPECT_TRUE(lv().flag(10)) << "the door opens";
      EXPECT_EQ(m().GAME_MC->child("nMc")->currentLabel(), "a2") << "the break runs";
      cmd("wait 3000");
    }
    EXPECT_EQ(lv().GAME_LEVEL->currentLabel(), "FinalPage");
    EXPECT_EQ(m().GAME_MC->child("nMc")->currentLabel(), "a1");
    EXPECT_TRUE(inputOn());
    EXPECT_TRUE(m().GAME_LEVEL1_END);
    EXPECT_EQ(lv().LEVEL_SO->size(), 0u) << "the record is cleared";
  }
};

// Between the door's lock (flag 7) and its automatic close (flag 11).
TEST_F(DoorRecordTest, BetweenTheLockAndTheAutoClose) {
  runTo("door-used");
  cmd("step 4");
  ASSERT_TRUE(lv().flag(7));
  ASSERT_FALSE(lv().flag(11));
  saveAndQuit();
  start();
  continueLevel();
  EXPECT_EQ(lv().GME_TOPCOUNT, 6);
  EXPECT_EQ(view(1, 6)->currentLabel(), "a4");
  cmd("wait 350");
  EXPECT_TRUE(lv().flag(11));
  cmd("step 2");
  EXPECT_TRUE(lv().flag(10));
  EXPECT_FALSE(inputOn());
  cmd("wait 3000");
  EXPECT_EQ(lv().GAME_LEVEL->currentLabel(), "FinalPage");
  EXPECT_EQ(lv().LEVEL_SO->size(), 0u);
}

// After the automatic close (flag 11), before the door began to open: the door
// opens on the first entry of scene 1 and the break follows.
TEST_F(DoorRecordTest, AfterTheAutoClose) {
  runTo("door-used");
  cmd("step 4");
  for (int ms = 0; ms < 400 && !lv().flag(11); ms += 5) cmd("wait 5");
  ASSERT_TRUE(lv().flag(11));
  ASSERT_FALSE(lv().flag(10));
  continueToFinalPage(true);
}

// After the door began to open (flag 10): the level ends on its final page at
// once, without the break.
TEST_F(DoorRecordTest, AfterTheDoorBeganToOpen) {
  runTo("door-used");
  cmds({"step 4", "wait 310", "step 2"});
  ASSERT_TRUE(lv().flag(10));
  continueToFinalPage(false);
}

}  // namespace
}  // namespace game::testing
