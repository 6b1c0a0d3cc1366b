// Level 3's views that reopen in a step of their own: the replayed item uses
// 5.1 and 5.5, the three-step view 3.1 and the free pick-up 3.5.
#include "tests/level3/level3_fixture.h"

namespace game::testing {
namespace {

using ViewTest = Level3Play;

struct ReplayCase {
  int scene, hotspot, flag;
  std::string restLabel;
};

// Opened again while the puzzle they gate is unsolved, 5.1 replays "a4" to
// "a5" and 5.5 "a2" to "a3", input locked until the resting label.
TEST_F(ViewTest, ItemUsesOf5_1And5_5ReplayTheirLastAnimation) {
  playLevel();
  for (const ReplayCase& tc : {ReplayCase{5, 1, 33, "a5"}, ReplayCase{5, 5, 37, "a3"}}) {
    SCOPED_TRACE("hotspot 5." + std::to_string(tc.hotspot));
    setFlag(tc.flag);
    openHotspot(tc.scene, tc.hotspot);
    ClipPtr c = view(tc.scene, tc.hotspot);
    EXPECT_TRUE(c->isPlaying());
    EXPECT_FALSE(inputOn());
    cmd("wait 500");
    EXPECT_EQ(c->currentLabel(), tc.restLabel);
    EXPECT_TRUE(inputOn());
    down();
    EXPECT_EQ(lv().completeArr(tc.scene)[static_cast<std::size_t>(tc.hotspot)], 0)
        << "keeps opening until its puzzle is solved";
  }
}

struct StepCase {
  std::vector<int> flags;
  std::string label;  // where the view opens
  std::string look;   // the state clip in the scene
};

TEST_F(ViewTest, ThreeStepViewOf3_1OpensAtItsFirstUnfinishedStep) {
  const std::vector<StepCase> cases = {
      {{}, "a1", "a1"},
      {{19}, "a3", "a2"},
      {{19, 20}, "a5", "a3"},
      {{19, 20, 21}, "a7", "a4"},
  };
  playLevel();
  walkToScene(3);
  for (const StepCase& tc : cases) {
    SCOPED_TRACE(tc.label);
    for (int f : tc.flags) setFlag(f);
    walkToScene(2);
    walkToScene(3);
    EXPECT_EQ(lv().hotspot(3, 1)->child("m1_2")->currentLabel(), tc.look);
    openHotspot(3, 1);
    ClipPtr c = view(3, 1);
    EXPECT_EQ(c->currentLabel(), tc.label);
    if (tc.label == "a3" || tc.label == "a5") {
      EXPECT_EQ(lv().HIT_PARENT_CLIP, c);
      EXPECT_EQ(lv().HIT_ID, tc.label == "a3" ? 5 : 15);
    }
    down();
  }
  openHotspot(3, 1);
  cmd("tap " + viewPath(3, 1) + ".obj9_0");
  cmd("wait 800");
  down();
  EXPECT_FALSE(lv().hotspot(3, 1)->find("m1_2.obj9_0")->visible());
  EXPECT_EQ(lv().COMPLETE_ARR3[1], 1) << "done once item 9 is taken";
}

TEST_F(ViewTest, FreePickUpOf3_5HidesItsCopyOnceTaken) {
  playLevel();
  openHotspot(3, 5);
  EXPECT_TRUE(inputOn());
  cmd("tap " + viewPath(3, 5) + ".obj13_0");
  cmd("wait 800");
  down();
  EXPECT_TRUE(lv().taken(13));
  EXPECT_FALSE(lv().hotspot(3, 5)->child("obj13_0")->visible());
  EXPECT_EQ(lv().COMPLETE_ARR3[5], 1);
  EXPECT_EQ(lv().hotspot(3, 5)->listenerCount(platform::ClipEvent::Tap), 0);
}

// The clue a finished view shows is the answer of the puzzle it gates.
std::string spaced(const std::vector<int>& oneBased) {
  std::string s;
  for (std::size_t i = 1; i < oneBased.size(); ++i)
    s += (i > 1 ? " " : "") + std::to_string(oneBased[i]);
  return s;
}

TEST_F(ViewTest, FinishedViewsShowTheAnswersOfThePuzzlesTheyGate) {
  playLevel();
  const Level3& l = lv();
  std::string cells = "cells";
  for (std::size_t i = 1; i < l.Z_4_CLIP1_FIN_ARR.size(); ++i)
    if (l.Z_4_CLIP1_FIN_ARR[i] == 2) cells += " " + std::to_string(i);
  struct ClueCase {
    int scene, hotspot, flag;
    std::string clue;
  };
  const std::vector<ClueCase> cases = {
      // 2.1 before 1.4: flag 6 completes 2.1.
      {1, 1, 1, spaced(l.Z_5_CLIP4_FIN_ARR)},  {2, 1, 11, cells},
      {1, 4, 6, spaced(l.Z_2_CLIP5_FIN_ARR)},  {2, 4, 14, spaced(l.Z_3_CLIP3_OrderArr[1])},
      {2, 7, 17, spaced(l.Z_8_CLIP2_FIN_ARR)}, {4, 1, 26, spaced(l.Z4_ORDER_ARR)},
      {4, 3, 28, spaced(l.Z_7_CLIP5_FIN_ARR)}, {4, 4, 29, spaced(l.Z_2_CLIP2_ORDER_ARR)},
      {5, 1, 33, spaced(l.Z2_ORDER_ARR)},      {5, 5, 37, spaced(l.Z_5_CLIP2_FIN_ARR)},
  };
  for (const ClueCase& tc : cases) {
    SCOPED_TRACE("hotspot " + std::to_string(tc.scene) + "." + std::to_string(tc.hotspot));
    setFlag(tc.flag);
    openHotspot(tc.scene, tc.hotspot);
    cmd("wait 500");
    ClipPtr clue = view(tc.scene, tc.hotspot)->child("clue");
    ASSERT_NE(clue, nullptr);
    EXPECT_EQ(clueAnswer(clue->text()), tc.clue);
    down();
  }
  // The in-window view of item 10, after its click step, for the order puzzle 4.7.
  give({10});
  cmds({"press " + slotPath(10), "step 2", "tap level.InWind.in_1.clickmc", "step 1"});
  ASSERT_TRUE(lv().flag(40));
  ClipPtr clue = lv().levelChild("InWind.in_1.clue");
  ASSERT_NE(clue, nullptr);
  EXPECT_EQ(clueAnswer(clue->text()), spaced(lv().Z7_ORDER_ARR));
}

}  // namespace
}  // namespace game::testing
