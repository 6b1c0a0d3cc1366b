// Level 1's puzzle families played through the driver: the five digit locks
// (wrap and gate), the switch row, the two-use item 14 in both orders and the
// locked hotspot 1.2.
#include "tests/level1/level1_fixture.h"

namespace game::testing {
namespace {

class PuzzleTest : public Level1Play {
 protected:
  void SetUp() override {
    Level1Play::SetUp();
    runTo("playing");
  }
  int frameOf(int s, int k, const std::string& child) const {
    ClipPtr c = view(s, k) ? view(s, k)->child(child) : nullptr;
    return c ? c->currentFrame() : 0;
  }
  std::string labelOf(int s, int k) const { return view(s, k) ? view(s, k)->currentLabel() : ""; }
  void tapWheel(int s, int k, int i, int times = 1) {
    for (int t = 0; t < times; ++t) cmd("tap " + viewPath(s, k) + ".c" + std::to_string(i));
  }
};

struct LockCase {
  int s, k;
  std::vector<int> goal;
  int gate, flag, clue, yields;
};

const std::vector<LockCase> kLocks = {
    {1, 5, {8, 10, 1, 5}, 33, 6, 8, 4},   {3, 2, {4, 2, 6, 8}, 30, 17, 0, 10},
    {4, 3, {6, 4, 3, 5}, 34, 24, 10, 15}, {5, 2, {2, 4, 3}, 18, 28, 0, 20},
    {5, 3, {7, 5, 2, 6}, 32, 29, 3, 21},
};

// Gate set before the face is shown: the tap that completes the setting, and
// no earlier one, locks input; 100 ms later the success label sets the flag
// and takes the clue item out; the end label offers the item behind the lock.
TEST_F(PuzzleTest, DigitLockOpensOnTheCompletingTapWhenTheGateIsSet) {
  for (const LockCase& c : kLocks) {
    SCOPED_TRACE("lock " + std::to_string(c.s) + "." + std::to_string(c.k));
    setFlags({c.gate});
    if (c.clue) give({c.clue});
    goScene(c.s);
    openView(c.s, c.k, true);
    ASSERT_EQ(labelOf(c.s, c.k), "a2");
    const int n = static_cast<int>(c.goal.size());
    for (int i = 1; i <= n; ++i) EXPECT_EQ(frameOf(c.s, c.k, "c" + std::to_string(i)), 1);
    for (int i = 1; i < n; ++i) tapWheel(c.s, c.k, i, c.goal[static_cast<std::size_t>(i - 1)] - 1);
    tapWheel(c.s, c.k, n, c.goal.back() - 2);
    EXPECT_TRUE(inputOn()) << "one wheel short of its goal";
    tapWheel(c.s, c.k, n);
    EXPECT_FALSE(inputOn());
    cmd("wait 90");
    EXPECT_FALSE(lv().flag(c.flag)) << "the success label waits 100 ms";
    EXPECT_EQ(labelOf(c.s, c.k), "a2");
    cmd("wait 20");
    EXPECT_TRUE(lv().flag(c.flag));
    EXPECT_EQ(lv().DOWN_CLIP, nullptr);
    if (c.clue) {
      EXPECT_FALSE(lv().held(c.clue));
    }
    cmd("step 3");
    EXPECT_EQ(labelOf(c.s, c.k), "a4");
    EXPECT_TRUE(inputOn());
    cmd("tap " + viewPath(c.s, c.k) + ".obj" + std::to_string(c.yields) + "_0");
    EXPECT_TRUE(lv().taken(c.yields));
    cmds({"wait 800", "tap level.DownBtn", "step 2"});
  }
}

// A right setting while the gate flag is 0 does nothing; once the gate is
// set, nothing happens until a wheel is turned away and back (ten taps bring
// a ten-face wheel round: 10 wraps to 1).
TEST_F(PuzzleTest, DigitLockRightSettingBeforeTheGateNeedsAWheelTurnedAwayAndBack) {
  for (const LockCase& c : kLocks) {
    SCOPED_TRACE("lock " + std::to_string(c.s) + "." + std::to_string(c.k));
    goScene(c.s);
    openView(c.s, c.k, true);
    const int n = static_cast<int>(c.goal.size());
    for (int i = 1; i <= n; ++i) tapWheel(c.s, c.k, i, c.goal[static_cast<std::size_t>(i - 1)] - 1);
    cmd("wait 300");
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(labelOf(c.s, c.k), "a2");
    setFlags({c.gate});
    cmd("wait 300");
    EXPECT_FALSE(lv().flag(c.flag));
    const int start = c.goal[0];
    for (int t = 1; t < 10; ++t) {
      tapWheel(c.s, c.k, 1);
      EXPECT_EQ(frameOf(c.s, c.k, "c1"), (start + t - 1) % 10 + 1);
      EXPECT_TRUE(inputOn());
    }
    tapWheel(c.s, c.k, 1);
    EXPECT_EQ(frameOf(c.s, c.k, "c1"), start);
    EXPECT_FALSE(inputOn()) << "back on its goal with the gate set";
    cmds({"wait 300", "tap level.DownBtn", "step 2"});
  }
}

// Down on an unsolved face sends the detail view back to its opener; the next
// opening starts every wheel at frame 1. A solved lock opens on its end label.
TEST_F(PuzzleTest, DigitLockReopenedStartsAfreshAndSolvedShowsItsEndLabel) {
  goScene(1);
  openView(1, 5, true);
  tapWheel(1, 5, 1, 3);
  tapWheel(1, 5, 4, 2);
  cmd("tap level.DownBtn");
  EXPECT_EQ(labelOf(1, 5), "a1");
  EXPECT_EQ(lv().DOWN_CLIP, nullptr);
  EXPECT_EQ(lv().GME_TOPCOUNT, 5) << "the zoom view stays open";
  cmds({"tap " + viewPath(1, 5) + ".clickmc", "step 1"});
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(frameOf(1, 5, "c" + std::to_string(i)), 1);
  cmds({"tap level.DownBtn", "tap level.DownBtn", "step 2"});

  setFlags({6});
  openView(1, 5);
  EXPECT_EQ(labelOf(1, 5), "a4");
  EXPECT_GE(view(1, 5)->child("obj4_0")->listenerCount(platform::ClipEvent::Tap), 1);
}

struct SwitchCase {
  std::string name;
  std::vector<int> taps;
  std::vector<int> frames;  // c1..c6 after the taps
  int listening;            // the one switch that listens (0: none)
};

TEST_F(PuzzleTest, SwitchRowTakesOneTapPerSwitchInOrder) {
  const std::vector<SwitchCase> cases = {
      {"nothing tapped", {}, {1, 1, 1, 1, 1, 1}, 1},
      {"c2 before c1", {2}, {1, 1, 1, 1, 1, 1}, 1},
      {"c1 twice", {1, 1}, {2, 1, 1, 1, 1, 1}, 2},
      {"c3 before c2", {1, 3}, {2, 1, 1, 1, 1, 1}, 2},
      {"three in order", {1, 2, 3}, {2, 2, 2, 1, 1, 1}, 4},
      {"five in order, then c4 again", {1, 2, 3, 4, 5, 4}, {2, 2, 2, 2, 2, 1}, 6},
  };
  goScene(3);
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    openView(3, 3, true);
    for (int i : c.taps) tapNothing(viewPath(3, 3) + ".c" + std::to_string(i));
    for (int i = 1; i <= 6; ++i) {
      ClipPtr sw = view(3, 3)->child("c" + std::to_string(i));
      EXPECT_EQ(sw->currentFrame(), c.frames[static_cast<std::size_t>(i - 1)]) << "c" << i;
      EXPECT_EQ(sw->listenerCount(platform::ClipEvent::Tap), i == c.listening ? 1 : 0) << "c" << i;
    }
    EXPECT_TRUE(inputOn());
    cmds({"tap level.DownBtn", "tap level.DownBtn", "step 2"});
  }
  // The whole row: the sixth tap locks input, 300 ms later "a3" sets flag 35.
  openView(3, 3, true);
  for (int i = 1; i <= 6; ++i) cmd("tap " + viewPath(3, 3) + ".c" + std::to_string(i));
  EXPECT_FALSE(inputOn());
  cmd("wait 280");
  EXPECT_FALSE(lv().flag(35));
  cmd("wait 60");
  EXPECT_TRUE(lv().flag(35));
  cmd("step 3");
  EXPECT_EQ(labelOf(3, 3), "a4");
  EXPECT_TRUE(inputOn());
}

// Item 14 serves 3.1 and 1.2 in either order: the first use hides its slot
// and shows it again, still selected, at the end label; the second removes it
// and sets that view's guard flag.
class TwoUseTest : public PuzzleTest {
 protected:
  void useAt(int s, int k) {
    goScene(s);
    openView(s, k);
    useItem(s, k, 14);
    cmd("step 3");
  }
  // Takes the item the view offers (which lays the panel out again) and closes it.
  void takeAndClose(int s, int k, int n) {
    cmds({"tap " + viewPath(s, k) + ".obj" + std::to_string(n) + "_0", "wait 800",
          "tap level.DownBtn", "step 2"});
  }
  void play(bool hotspot31First, int guardSet, int guardClear) {
    setFlags({1, 9, 2});  // 1.2 unlocked, its first step done
    lv().COMPLETE_ARR1[2] = 0;
    give({14});
    struct Use {
      int s, k, yields;
    };
    const Use at31{3, 1, 9}, at12{1, 2, 1};
    const Use first = hotspot31First ? at31 : at12, second = hotspot31First ? at12 : at31;
    useAt(first.s, first.k);
    EXPECT_TRUE(lv().held(14));
    EXPECT_TRUE(lv().slot(14)->visible());
    EXPECT_EQ(lv().slot(14)->currentFrame(), 2) << "still selected";
    takeAndClose(first.s, first.k, first.yields);
    useAt(second.s, second.k);
    EXPECT_FALSE(lv().held(14));
    EXPECT_TRUE(lv().flag(guardSet));
    EXPECT_FALSE(lv().flag(guardClear));
    EXPECT_TRUE(lv().flag(3) && lv().flag(16));
  }
};

TEST_F(TwoUseTest, FirstAt31ThenAt12) {
  play(true, 20, 21);
}
TEST_F(TwoUseTest, FirstAt12ThenAt31) {
  play(false, 21, 20);
}

// Before 1.1's step a tap on 1.2 opens nothing; 300 ms after 1.1's end label
// the view closes by itself and 1.2 opens from then on.
TEST_F(PuzzleTest, LockedHotspotOpensOnlyAfterItsUnlock) {
  tapNothing("level.Clip1.m2");
  cmd("step 2");
  EXPECT_EQ(lv().GME_TOPCOUNT, 0);
  cmds({"tap level.Clip1.obj23_0", "wait 800"});
  openView(1, 1);
  cmds({"press " + slotPath(23), "tap " + viewPath(1, 1) + ".hitMc", "step 2"});
  ASSERT_EQ(labelOf(1, 1), "a3");
  cmd("wait 280");
  EXPECT_FALSE(inputOn());
  EXPECT_EQ(lv().COMPLETE_ARR1[2], 1);
  EXPECT_EQ(lv().GME_TOPCOUNT, 1);
  cmd("wait 40");
  EXPECT_EQ(lv().COMPLETE_ARR1[2], 0);
  EXPECT_EQ(lv().GME_TOPCOUNT, 0);
  EXPECT_TRUE(inputOn());
  cmds({"tap level.Clip1.m2", "step 2"});
  EXPECT_EQ(lv().GME_TOPCOUNT, 2);
  EXPECT_EQ(labelOf(1, 2), "a1");
  // Only item 9 works at the first step.
  give({14});
  cmd("press " + slotPath(14));
  tapNothing(viewPath(1, 2) + ".hitMc");
  EXPECT_FALSE(lv().flag(3));
  EXPECT_TRUE(lv().slot(14)->visible());
}

}  // namespace
}  // namespace game::testing
