// Level 3's own puzzles as tables of cases: the set press of 3.3, the lamp
// panel of 1.7, the glow-and-lock order puzzle of 1.2, the order puzzle 4.7
// gated by the in-window view of item 10, and the constants of the five
// digit locks.
#include "tests/level3/level3_fixture.h"

namespace game::testing {
namespace {

using PuzzleTest = Level3Play;

// ------------------------------------------------------------ set press (3.3)

enum class Press { Accepted, StartsOver, Solves };

struct SetPressCase {
  const char* name;
  bool gate;  // flag 14
  std::vector<std::pair<int, Press>> presses;
};

const std::vector<SetPressCase> kSetPressCases = {
    {"members in table order",
     true,
     {{1, Press::Accepted}, {4, Press::Accepted}, {7, Press::Solves}}},
    {"members in any order",
     true,
     {{7, Press::Accepted}, {1, Press::Accepted}, {4, Press::Solves}}},
    {"a member pressed twice",
     true,
     {{1, Press::Accepted},
      {1, Press::StartsOver},
      {1, Press::Accepted},
      {4, Press::Accepted},
      {7, Press::Solves}}},
    {"a button outside the set loses earlier presses",
     true,
     {{1, Press::Accepted},
      {4, Press::Accepted},
      {2, Press::StartsOver},
      {7, Press::Accepted},
      {1, Press::Accepted},
      {4, Press::Solves}}},
    {"a button outside the set first",
     true,
     {{8, Press::StartsOver}, {4, Press::Accepted}, {7, Press::Accepted}, {1, Press::Solves}}},
    {"any press while the gate flag is clear",
     false,
     {{1, Press::StartsOver}, {4, Press::StartsOver}, {7, Press::StartsOver}}},
};

TEST_F(PuzzleTest, SetPress) {
  for (const SetPressCase& tc : kSetPressCases) {
    SCOPED_TRACE(tc.name);
    stop();
    start();
    playLevel();
    if (tc.gate) setFlag(14);
    openHotspot(3, 3);
    openDetail(3, 3);
    ClipPtr c = view(3, 3);
    ASSERT_EQ(c->currentLabel(), "a2");
    for (auto [button, outcome] : tc.presses) {
      SCOPED_TRACE("button " + std::to_string(button));
      tapIn(3, 3, "c" + std::to_string(button));
      EXPECT_EQ(c->child("c" + std::to_string(button))->currentFrame(), 2);
      switch (outcome) {
        case Press::Accepted:
          EXPECT_TRUE(inputOn());
          EXPECT_FALSE(lv().flag(23));
          break;
        case Press::StartsOver:
          EXPECT_FALSE(inputOn());
          rt().advance(499);
          EXPECT_FALSE(inputOn()) << "starts over only after 500 ms";
          rt().advance(1);
          EXPECT_TRUE(inputOn());
          for (int i = 1; i <= 8; ++i)
            EXPECT_EQ(c->child("c" + std::to_string(i))->currentFrame(), 1) << "c" << i;
          EXPECT_FALSE(lv().flag(23));
          break;
        case Press::Solves:
          EXPECT_TRUE(lv().flag(23)) << "set at the solving press";
          EXPECT_FALSE(inputOn());
          for (int i = 1; i <= 8; ++i)
            EXPECT_EQ(c->child("c" + std::to_string(i))->listenerCount(platform::ClipEvent::Tap),
                      0);
          cmd("wait 600");
          EXPECT_EQ(c->currentLabel(), "a4");
          EXPECT_TRUE(inputOn());
          EXPECT_EQ(lv().DOWN_CLIP, nullptr);
          cmd("tap " + viewPath(3, 3) + ".obj11_0");
          cmd("wait 800");
          EXPECT_TRUE(lv().taken(11));
          break;
      }
    }
    if (tc.presses.back().second != Press::Solves) {
      EXPECT_FALSE(lv().flag(23));
    }
  }
}

TEST_F(PuzzleTest, SetPressStartsAfreshWhenItsDetailViewIsOpenedAgain) {
  playLevel();
  setFlag(14);
  openHotspot(3, 3);
  openDetail(3, 3);
  tapIn(3, 3, "c1");
  tapIn(3, 3, "c4");
  down();
  ASSERT_EQ(view(3, 3)->currentLabel(), "a1");
  openDetail(3, 3);
  for (int i = 1; i <= 8; ++i)
    EXPECT_EQ(view(3, 3)->child("c" + std::to_string(i))->currentFrame(), 1);
  tapIn(3, 3, "c7");
  EXPECT_FALSE(lv().flag(23)) << "the presses before Down are lost";
  tapIn(3, 3, "c1");
  tapIn(3, 3, "c4");
  EXPECT_TRUE(lv().flag(23));
}

// The exit dialog, asked for just before the solving press, comes up during
// the success delay and releases input; closed with no, it lets the player
// close the view before the delay ends. The delay must then leave input free
// rather than lock it at the success label of a view that has left the
// stage, even one that something still holds (here the test, as a front end
// may hold the clips it drew).
TEST_F(PuzzleTest, SetPressViewClosedDuringTheSuccessDelayLeavesInputFree) {
  playLevel();
  setFlag(14);
  openHotspot(3, 3);
  openDetail(3, 3);
  const ClipPtr held = view(3, 3);
  tapIn(3, 3, "c4");
  tapIn(3, 3, "c7");
  cmd("key back");  // the dialog follows 700 ms later
  cmd("wait 500");
  tapIn(3, 3, "c1");
  ASSERT_TRUE(lv().flag(23));
  ASSERT_FALSE(inputOn());
  cmd("wait 210");
  ASSERT_TRUE(inputOn()) << "the exit dialog is up";
  cmd("tap ext_level.exNo");
  cmd("tap level.DownBtn");  // the detail view: a1 skips to a4
  cmd("tap level.DownBtn");  // the zoom view
  ASSERT_EQ(lv().GME_TOPCOUNT, 0);
  ASSERT_FALSE(held->onStage());
  cmd("wait 1000");
  EXPECT_TRUE(inputOn());
  EXPECT_EQ(held->currentLabel(), "a4") << "the view that left stays where Down put it";
  EXPECT_EQ(lv().DOWN_CLIP, nullptr);
  openHotspot(3, 3);
  EXPECT_EQ(view(3, 3)->currentLabel(), "a4") << "solved: the view opens on its pick-up";
}

// ------------------------------------------------------------ lamp panel (1.7)

struct LampCase {
  const char* name;
  std::vector<int> presses;
};

const std::vector<LampCase> kLampCases = {
    {"one press", {1}},
    {"the light moves", {2, 3}},
    {"the same button again, then another", {3, 3, 1}},
};

TEST_F(PuzzleTest, LampPanel) {
  playLevel();
  setFlag(9);  // item 4 used: the view opens on the panel
  for (const LampCase& tc : kLampCases) {
    SCOPED_TRACE(tc.name);
    openHotspot(1, 7);
    ClipPtr c = view(1, 7);
    ASSERT_EQ(c->currentLabel(), "a3");
    for (int i = 1; i <= 3; ++i)
      EXPECT_EQ(c->child("d" + std::to_string(i))->currentFrame(), 1) << "all lamps out at set-up";
    for (int pressed : tc.presses) {
      tapIn(1, 7, "c" + std::to_string(pressed));
      EXPECT_TRUE(lv().flag(10));
      EXPECT_TRUE(inputOn()) << "a press takes no lock";
      for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(c->child("d" + std::to_string(i))->currentFrame(), i == pressed ? 2 : 1)
            << "lamp " << i << " after button " << pressed;
        EXPECT_EQ(c->child("c" + std::to_string(i))->currentFrame(), 1) << "buttons never move";
      }
    }
    down();
  }
  EXPECT_EQ(lv().COMPLETE_ARR1[7], 0) << "1.7 opens until the order puzzle 4.2 is solved";
  setFlag(27);
  walkToScene(2);
  walkToScene(1);
  EXPECT_EQ(lv().COMPLETE_ARR1[7], 1);
  rt().tap(*rt().centreOf(lv().hotspot(1, 7)));
  EXPECT_EQ(lv().GME_TOPCOUNT, 0) << "a done hotspot does not open";
}

// ------------------------------------------------------------ order puzzle, glow and lock (1.2)

TEST_F(PuzzleTest, OrderPuzzleGlowsAndLocksAfterEveryPress) {
  playLevel();
  setFlag(33);
  openHotspot(1, 2);
  ClipPtr c = view(1, 2);
  ASSERT_EQ(c->currentLabel(), "a1");
  const std::vector<int> sequence{1, 1, 2, 1, 2};
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    ClipPtr button = c->child("c" + std::to_string(sequence[i]));
    tapIn(1, 2, button->name());
    EXPECT_EQ(button->currentFrame(), 2);
    ASSERT_EQ(button->filters().size(), 1u);
    EXPECT_EQ(button->filters()[0], *lv().glow);
    EXPECT_EQ(lv().glow->color, 0xFF0000u);
    EXPECT_FALSE(inputOn());
    if (i == 0) {
      // A second press within the 300 ms is not taken.
      rt().tap(*rt().centreOf(c->child("c2")));
      EXPECT_EQ(lv().Z2_CLICK_COUNT, 1);
    }
    rt().advance(300);
    EXPECT_TRUE(button->filters().empty());
    if (i + 1 < sequence.size()) {
      EXPECT_TRUE(inputOn());
    }
  }
  // The solving press: the release came first, then "a2" locked and set flag 2.
  EXPECT_TRUE(lv().flag(2));
  EXPECT_EQ(c->child("c1"), nullptr) << "the buttons stand on \"a1\" only";
  cmd("wait 300");
  EXPECT_EQ(c->currentLabel(), "a3");
  EXPECT_TRUE(inputOn());
  cmd("tap " + viewPath(1, 2) + ".obj1_0");
  cmd("wait 800");
  EXPECT_TRUE(lv().taken(1));
}

struct OrderCase {
  const char* name;
  bool gate;  // flag 33 before the view opens
  std::vector<int> presses;
  bool solves;
};

const std::vector<OrderCase> kOrder1_2Cases = {
    {"right sequence", true, {1, 1, 2, 1, 2}, true},
    {"a wrong first press spoils the attempt", true, {2, 1, 1, 2, 1, 2}, false},
    {"a wrong press in the middle", true, {1, 1, 1, 1, 2}, false},
    {"right sequence before the gate flag", false, {1, 1, 2, 1, 2}, false},
};

TEST_F(PuzzleTest, OrderPuzzleOfScene1SolvesOnlyTheRightGatedSequence) {
  for (const OrderCase& tc : kOrder1_2Cases) {
    SCOPED_TRACE(tc.name);
    stop();
    start();
    playLevel();
    if (tc.gate) setFlag(33);
    openHotspot(1, 2);
    for (int b : tc.presses) {
      tapIn(1, 2, "c" + std::to_string(b));
      cmd("wait 300");
    }
    cmd("wait 300");
    EXPECT_EQ(lv().flag(2), tc.solves);
    if (tc.solves) continue;
    // Only a new set-up, by closing and opening the zoom view, gives a new try.
    EXPECT_EQ(view(1, 2)->currentLabel(), "a1");
    setFlag(33);
    down();
    openHotspot(1, 2);
    for (int b : {1, 1, 2, 1, 2}) {
      tapIn(1, 2, "c" + std::to_string(b));
      cmd("wait 300");
    }
    cmd("wait 300");
    EXPECT_TRUE(lv().flag(2));
  }
}

// ------------------------------------------------------------ order puzzle 4.7 and item 10

TEST_F(PuzzleTest, InWindowViewOfItem10GatesTheOrderPuzzleOfScene4) {
  playLevel();
  setFlag(22);  // item 1 used at 3.2: the view offers item 10
  openHotspot(3, 2);
  cmd("tap " + viewPath(3, 2) + ".obj10_0");
  cmd("wait 800");
  down();
  ASSERT_TRUE(lv().held(10));

  openHotspot(4, 7);
  openDetail(4, 7);
  tapIn(4, 7, "c1");  // before flag 40: counts as a wrong press
  cmd("press level.PAN_MC.CONT_MC.md10");
  cmd("step 2");
  cmd("tap level.InWind.in_1.clickmc");
  cmd("step 1");
  EXPECT_TRUE(lv().flag(40));
  cmd("tap level.CloseBtn");
  cmd("step 1");
  for (int b : {1, 5, 2, 4, 2}) tapIn(4, 7, "c" + std::to_string(b));
  EXPECT_FALSE(lv().flag(32)) << "presses made before flag 40 spoil the attempt";

  down();
  openDetail(4, 7);
  for (int b : {1, 5, 2, 4}) tapIn(4, 7, "c" + std::to_string(b));
  EXPECT_TRUE(lv().held(10));
  tapIn(4, 7, "c2");
  EXPECT_TRUE(lv().flag(32)) << "set at the solving press";
  EXPECT_FALSE(lv().held(10)) << "the clue item leaves the panel at once";
  EXPECT_FALSE(inputOn());
  cmd("wait 600");
  EXPECT_EQ(view(4, 7)->currentLabel(), "a4");
  EXPECT_TRUE(inputOn());
}

// ------------------------------------------------------------ plain order puzzles

struct PlainOrderCase {
  int scene, hotspot;
  int gateFlag, solvedFlag;
  bool flagAtSolve;  // set at the solving press (else only at "a3")
  std::vector<int> sequence;
  int wrongFirst;  // a button that is not the first of the sequence
};

const std::vector<PlainOrderCase> kPlainOrders = {
    {2, 2, 29, 12, false, {1, 3, 4}, 2},
    {3, 4, 26, 24, true, {3, 2, 5}, 1},
    {4, 2, 10, 27, false, {1, 1, 1, 1, 1, 2, 2, 3, 3, 3}, 2},
    {4, 7, 40, 32, true, {1, 5, 2, 4, 2}, 3},
};

// Presses show frame 2 and take no lock; presses before the gate flag, or an
// attempt with a wrong press, never solve until the detail view is shown
// again; the right sequence solves, its flag set at the press or at "a3".
TEST_F(PuzzleTest, PlainOrderPuzzles) {
  playLevel();
  for (const PlainOrderCase& tc : kPlainOrders) {
    SCOPED_TRACE("hotspot " + std::to_string(tc.scene) + "." + std::to_string(tc.hotspot));
    auto press = [&](const std::vector<int>& buttons) {
      for (int b : buttons) tapIn(tc.scene, tc.hotspot, "c" + std::to_string(b));
    };
    openHotspot(tc.scene, tc.hotspot);
    openDetail(tc.scene, tc.hotspot);
    ClipPtr c = view(tc.scene, tc.hotspot);
    press(tc.sequence);
    EXPECT_EQ(c->child("c" + std::to_string(tc.sequence[0]))->currentFrame(), 2);
    EXPECT_TRUE(inputOn());
    cmd("wait 400");
    EXPECT_EQ(c->currentLabel(), "a2") << "the gate flag is clear";

    setFlag(tc.gateFlag);
    down();
    openDetail(tc.scene, tc.hotspot);
    press({tc.wrongFirst});
    press(tc.sequence);
    cmd("wait 400");
    EXPECT_EQ(c->currentLabel(), "a2") << "a wrong press spoils the attempt";
    EXPECT_FALSE(lv().flag(tc.solvedFlag));

    down();
    openDetail(tc.scene, tc.hotspot);
    press(tc.sequence);
    EXPECT_EQ(lv().flag(tc.solvedFlag), tc.flagAtSolve);
    EXPECT_FALSE(inputOn());
    for (int i = 1; ClipPtr b = c->child("c" + std::to_string(i)); ++i)
      EXPECT_EQ(b->listenerCount(platform::ClipEvent::Tap), 0) << "c" << i << " disarmed";
    cmd("wait 300");
    EXPECT_TRUE(lv().flag(tc.solvedFlag));
    cmd("wait 300");
    EXPECT_EQ(c->currentLabel(), "a4");
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(lv().DOWN_CLIP, nullptr);
    down();
  }
}

// ------------------------------------------------------------ digit locks

struct LockCase {
  int scene, hotspot;
  int gateFlag, solvedFlag, wrapFrame;
  std::vector<int> goal;
};

const std::vector<LockCase> kLocks = {
    // The 32-cell two-state panel of 1.4: the later lock with wrap frame 3.
    {1, 4, 11, 6, 3, {2, 1, 1, 2, 1, 1, 1, 1, 1, 2, 1, 2, 2, 1, 1, 1,
                      1, 1, 2, 1, 1, 2, 1, 1, 1, 1, 1, 2, 2, 1, 2, 1}},
    {2, 5, 37, 15, 7, {2, 5, 4, 6}},
    {2, 8, 17, 18, 6, {5, 3, 2}},
    {4, 5, 1, 30, 10, {1, 2, 3, 4, 5, 6}},
    {5, 2, 6, 34, 6, {5, 2, 3}},
    {5, 7, 28, 39, 11, {2, 1, 3, 4, 5, 6}},
};

TEST_F(PuzzleTest, DigitLocksOpenAtTheirGoalOnlyWithTheirGate) {
  for (const LockCase& tc : kLocks) {
    SCOPED_TRACE("hotspot " + std::to_string(tc.scene) + "." + std::to_string(tc.hotspot));
    // A fresh level each: 1.4's flag is the gate of 5.2, whose flag completes 1.4.
    stop();
    start();
    playLevel();
    openHotspot(tc.scene, tc.hotspot);
    openDetail(tc.scene, tc.hotspot);
    ClipPtr c = view(tc.scene, tc.hotspot);
    auto turn = [&](int wheel, int taps) {
      for (int t = 0; t < taps; ++t) tapIn(tc.scene, tc.hotspot, "c" + std::to_string(wheel));
    };
    // A full turn of wheel 1 wraps at its wrap frame.
    turn(1, tc.wrapFrame - 2);
    EXPECT_EQ(c->child("c1")->currentFrame(), tc.wrapFrame - 1);
    turn(1, 1);
    EXPECT_EQ(c->child("c1")->currentFrame(), 1);
    // The goal without the gate flag: nothing happens.
    for (std::size_t i = 0; i < tc.goal.size(); ++i) turn(static_cast<int>(i) + 1, tc.goal[i] - 1);
    cmd("wait 400");
    EXPECT_EQ(c->currentLabel(), "a2");
    EXPECT_FALSE(lv().flag(tc.solvedFlag));
    // With the gate flag, the detail view shown again starts on frame 1.
    setFlag(tc.gateFlag);
    down();
    openDetail(tc.scene, tc.hotspot);
    for (std::size_t i = 0; i < tc.goal.size(); ++i) turn(static_cast<int>(i) + 1, tc.goal[i] - 1);
    EXPECT_FALSE(inputOn());
    cmd("wait 600");
    EXPECT_TRUE(lv().flag(tc.solvedFlag));
    EXPECT_EQ(c->currentLabel(), "a4");
    EXPECT_TRUE(inputOn());
    down();
  }
}

// The same locks, the gate tested at every tap: set while the goal shows, it
// opens the lock only at a later tap.
TEST_F(PuzzleTest, DigitLocksTestTheirGateAtEveryTap) {
  std::vector<GatedLockCase> locks;
  const std::vector<int> yields = {0, 6, 8, 17, 20, 24};  // kLocks' order
  for (std::size_t i = 0; i < kLocks.size(); ++i) {
    const LockCase& l = kLocks[i];
    locks.push_back(
        {l.scene, l.hotspot, l.wrapFrame, l.goal, l.gateFlag, l.solvedFlag, 0, yields[i]});
  }
  locksTestTheirGateAtEveryTap(locks);
}

}  // namespace
}  // namespace game::testing
