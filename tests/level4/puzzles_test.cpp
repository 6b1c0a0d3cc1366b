// Level 4's digit locks and order puzzles: gates tested per input, wrap
// frames, clue items leaving at the solving input, and the red glow with its
// 300 ms lock at 1.8.
#include "tests/level4/level4_fixture.h"

namespace game::testing {
namespace {

const std::vector<GatedLockCase>& locks() {
  static const std::vector<GatedLockCase> cases = {
      {2, 4, 10, {6, 5, 4}, 27, 14, 0, 0, true}, {2, 5, 8, {1, 5, 4}, 51, 17, 15, 10},
      {3, 1, 10, {5, 9, 3, 8}, 8, 21, 0, 13},    {3, 4, 11, {1, 4, 10, 10}, 47, 26, 30, 16},
      {4, 4, 5, {4, 2}, 13, 30, 0, 21},          {4, 5, 10, {3, 1, 5, 9, 4}, 48, 31, 11, 22},
      {4, 6, 10, {7, 5, 9, 3}, 33, 32, 0, 23},
  };
  return cases;
}

using PuzzleTest = Level4Play;

// The exit door's lock is left closed here (the win tests open it).
TEST_F(PuzzleTest, DigitLocksTestTheirGateAtEveryTap) {
  locksTestTheirGateAtEveryTap(locks());
}

// 1.8: every press glows red, shows frame 2 and locks input for 300 ms;
// presses made while flag 49 is 0 never solve, even once it is set; after a
// new set-up the sequence solves, removing item 18 at the fifth press.
TEST_F(PuzzleTest, OrderPuzzle18GlowsLocksAndSolvesOnlyWithItsGate) {
  runTo("playing");
  give({18});
  openHotspot(1, 8);
  cmd("tap " + viewPath(1, 8) + ".clickmc");
  cmd("step 1");
  const std::string b = viewPath(1, 8) + ".c";
  ClipPtr c1 = view(1, 8)->child("c1");
  cmd("tap " + b + "1");
  EXPECT_FALSE(inputOn());
  ASSERT_EQ(c1->filters().size(), 1u) << "glow";
  EXPECT_EQ(c1->filters()[0].color, 0xFF0000u) << "red";
  EXPECT_EQ(c1->currentFrame(), 2);
  EXPECT_TRUE(ignored(tryCmd("tap " + b + "2"))) << "no press within 300 ms";
  cmd("wait 310");
  EXPECT_TRUE(inputOn());
  EXPECT_TRUE(c1->filters().empty());
  for (int n : {2, 2, 1, 1}) {
    cmd("tap " + b + std::to_string(n));
    cmd("wait 310");
  }
  setFlag(49);
  cmd("wait 400");
  EXPECT_FALSE(lv().flag(11));
  EXPECT_TRUE(lv().held(18));

  down();  // the detail view back to its opener
  cmd("tap " + viewPath(1, 8) + ".clickmc");
  cmd("step 1");
  EXPECT_EQ(view(1, 8)->child("c1")->currentFrame(), 1) << "a fresh set-up";
  for (int n : {1, 2, 2, 1}) {
    cmd("tap " + b + std::to_string(n));
    cmd("wait 310");
  }
  cmd("tap " + b + "1");
  EXPECT_FALSE(lv().held(18));
  EXPECT_FALSE(lv().flag(11)) << "set at the success label";
  cmd("wait 320");
  EXPECT_TRUE(lv().flag(11));
  EXPECT_EQ(lv().DOWN_CLIP, nullptr);
  cmd("wait 300");
  EXPECT_EQ(view(1, 8)->currentLabel(), "a4");
  take(1, 8, 7);
}

// 2.1 in the zoom view itself: no glow, no lock; a wrong press spoils the
// attempt until the view is opened again.
TEST_F(PuzzleTest, OrderPuzzle21NeedsItsGateAndTheWholeSequence) {
  runTo("playing");
  setFlag(7);
  openHotspot(2, 1);
  const std::string b = viewPath(2, 1) + ".c";
  cmd("tap " + b + "2");  // wrong first press
  EXPECT_TRUE(inputOn());
  EXPECT_TRUE(view(2, 1)->child("c2")->filters().empty());
  for (int n : {1, 1, 1, 1, 2, 2, 2, 2}) cmd("tap " + b + std::to_string(n));
  cmd("wait 400");
  EXPECT_FALSE(lv().flag(12));

  down();
  openHotspot(2, 1);
  for (int n : {1, 1, 1, 1, 1, 2, 2, 2, 2}) cmd("tap " + b + std::to_string(n));
  EXPECT_FALSE(inputOn());
  cmd("wait 320");
  EXPECT_TRUE(lv().flag(12));
  cmd("wait 300");
  take(2, 1, 8);
  EXPECT_TRUE(lv().taken(8));
}

}  // namespace
}  // namespace game::testing
