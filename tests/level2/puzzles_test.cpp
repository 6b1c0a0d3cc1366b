// Level 2's order puzzles, swap puzzles, two-state panels and digit-lock
// wraps, played in their views through the driver.
#include <string>
#include <vector>

#include "tests/level2/level2_fixture.h"

namespace game::testing {
namespace {

// Filter lists are compared for equality with this value, so a change to any of its fields in the
// game's press glow has to be made here too.
constexpr platform::GlowFilter kGreen{0x00FF00, 2, 5, 5, 2, 1, false, false};

// ------------------------------------------------------------ order puzzles

struct OrderCase {
  const char* name;
  const char* milestone;  // where the script stops before the case
  // Scene and hotspot number, as in 2.4.
  int s, k;
  // Two flags and an item: the gate must be set for presses to count, solved is set by the last
  // right press, and the clue item is removed by that same press.
  int gate, solved, clue;  // clue 0: none checked
  // "cN" presses button N, "gate" sets the gate flag, "again" closes the
  // detail view with Down and opens it again (a new set-up).
  std::vector<std::string> steps;
  // Chooses which half of the test body applies: the unsolved checks with their early return, or
  // the solved ones.
  bool solves;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << c.name;
}

class OrderPuzzle : public Level2Play, public ::testing::WithParamInterface<OrderCase> {};

// Opens the zoom view, then its detail view through clickmc, replays the steps and checks the
// outcome. No time passes between presses, so a press has to be accepted while earlier glows still
// run.
TEST_P(OrderPuzzle, Rules) {
  const OrderCase& c = GetParam();
  runTo(c.milestone);
  // The item must be held at the start, or its absence after the solve would prove nothing.
  if (c.clue) {
    ASSERT_TRUE(lv().held(c.clue));
  }
  openHotspot(c.s, c.k);
  tapIn(c.s, c.k, "clickmc");
  for (const std::string& step : c.steps) {
    if (step == "gate") {
      lv().setFlag(c.gate);
    } else if (step == "again") {
      // Down closes only the detail view here. The zoom view stays open, so clickmc can be tapped
      // again without reopening the hotspot.
      down();
      tapIn(c.s, c.k, "clickmc");
    } else {
      tapIn(c.s, c.k, step);
    }
  }
  ClipPtr content = view(c.s, c.k);
  if (!c.solves) {
    // Well past the 300 ms success delay, so an attempt that solves late would be caught.
    rt().advance(1000);
    EXPECT_FALSE(lv().flag(c.solved));
    EXPECT_EQ(content->currentLabel(), "a2");
    EXPECT_TRUE(inputOn());
    return;
  }
  EXPECT_TRUE(lv().flag(c.solved)) << "the solving press sets the flag";
  EXPECT_FALSE(inputOn());
  EXPECT_FALSE(content->child("c1")->buttonMode()) << "buttons disarmed";
  if (c.clue) {
    EXPECT_FALSE(lv().held(c.clue)) << "the clue item leaves at the solving press";
  }
  // Stops 10 ms short of the delay; the next advance brings the total to 690 ms, past it.
  rt().advance(290);
  EXPECT_EQ(content->currentLabel(), "a2") << "300 ms before the success label";
  rt().advance(400);
  EXPECT_NE(content->currentLabel(), "a2");
  EXPECT_EQ(lv().DOWN_CLIP, nullptr);
}

const std::vector<std::string> kRight24{"c2", "c4", "c1", "c3"};

// Takes its first list by value and appends to that copy, so kRight24 is left as it is for the
// other cases. For example, joining gate with kRight24 gives gate, c2, c4, c1, c3.
std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A wrong press, or one made before the gate is set, spoils the attempt until a new set-up. So c2,
// c4, gate, c1, c3 fails, while the full order repeated after gate and again solves. In 3.3 the
// one button needs five presses; a press before the gate is not made good by five more. The case
// for item 5 starts at a later milestone because the item must already be held.
INSTANTIATE_TEST_SUITE_P(
    Level2, OrderPuzzle,
    ::testing::Values(OrderCase{"InOrderWithGate", "playing", 2, 4, 25, 14, 0,
                                join({"gate"}, kRight24), true},
                      OrderCase{"WrongFirstPressStaysUnsolved", "playing", 2, 4, 25, 14, 0,
                                join({"gate", "c1"}, kRight24), false},
                      OrderCase{"NewSetUpStartsOver", "playing", 2, 4, 25, 14, 0,
                                join({"gate", "c1", "c3", "again"}, kRight24), true},
                      OrderCase{"GateSetDuringAttemptDoesNotRescueIt",
                                "playing",
                                2,
                                4,
                                25,
                                14,
                                0,
                                {"c2", "c4", "gate", "c1", "c3"},
                                false},
                      OrderCase{"GateThenNewSetUpSolves", "playing", 2, 4, 25, 14, 0,
                                join(join(kRight24, {"gate", "again"}), kRight24), true},
                      OrderCase{"OneButtonFivePresses",
                                "playing",
                                3,
                                3,
                                42,
                                18,
                                0,
                                {"gate", "c1", "c1", "c1", "c1", "c1"},
                                true},
                      OrderCase{"OneButtonPressBeforeGateSpoils",
                                "playing",
                                3,
                                3,
                                42,
                                18,
                                0,
                                {"c1", "gate", "c1", "c1", "c1", "c1", "c1"},
                                false},
                      OrderCase{"FivePressesRemoveClueItem5",
                                "swap-1.7",
                                3,
                                5,
                                49,
                                21,
                                5,
                                {"gate", "c4", "c1", "c3", "c5", "c2"},
                                true},
                      OrderCase{"DoorLockTenKeys",
                                "playing",
                                5,
                                7,
                                47,
                                43,
                                0,
                                {"gate", "c7", "c6", "c4", "c9", "c3"},
                                true},
                      OrderCase{"DoorLockDecoyPressSpoils",
                                "playing",
                                5,
                                7,
                                47,
                                43,
                                0,
                                {"gate", "c7", "c6", "c1", "c4", "c9", "c3"},
                                false}),
    [](const ::testing::TestParamInfo<OrderCase>& i) { return std::string(i.param.name); });

// Each press has its own timer: c1 is pressed at 0 ms and c2 at 100 ms, so c1 goes dark at 300 ms
// while c2 glows on until 400 ms.
TEST_F(Level2Play, OrderPressGlowsGreenFor300MsEach) {
  runTo("playing");
  openHotspot(2, 4);
  tapIn(2, 4, "clickmc");
  ClipPtr c1 = view(2, 4)->child("c1"), c2 = view(2, 4)->child("c2");
  tapIn(2, 4, "c1");
  EXPECT_EQ(c1->filters(), std::vector<platform::GlowFilter>{kGreen});
  EXPECT_EQ(c1->currentFrame(), 1) << "level 2 shows a press on frame 1";
  EXPECT_TRUE(inputOn()) << "a press does not lock input";
  rt().advance(100);
  tapIn(2, 4, "c2");
  // Presses are counted even when wrong: the right order for 2.4 starts with c2, not c1.
  EXPECT_EQ(lv().Z4_CLICK_COUNT, 2);
  rt().advance(200);
  EXPECT_TRUE(c1->filters().empty());
  EXPECT_FALSE(c2->filters().empty());
  rt().advance(100);
  EXPECT_TRUE(c2->filters().empty());
}

// The glow of an earlier press releases input while the success delay runs,
// so the player can close the view before the success label: the delay must
// then leave input free, not lock it at a label of a clip that is gone.
TEST_F(Level2Play, OrderViewClosedDuringTheSuccessDelayLeavesInputFree) {
  runTo("playing");
  lv().setFlag(25);
  openHotspot(2, 4);
  tapIn(2, 4, "clickmc");
  for (const char* b : {"c2", "c4", "c1"}) tapIn(2, 4, b);
  // Spreads the presses so that the timers overlap: three glows start at 0 ms and end at 300,
  // while the solving press at 200 ms has its success label due at 500. At 310 ms input is free
  // with the delay still running.
  rt().advance(200);
  tapIn(2, 4, "c3");
  ASSERT_TRUE(lv().flag(14));
  rt().advance(110);
  ASSERT_TRUE(inputOn()) << "the first presses' glows are over";
  cmd("tap level.DownBtn");  // the detail view: a1 skips to a4
  cmd("tap level.DownBtn");  // the zoom view
  ASSERT_EQ(lv().GME_TOPCOUNT, 0);
  // Runs past the moment when the success label was due, with its view already closed.
  rt().advance(1000);
  EXPECT_TRUE(inputOn());
  EXPECT_EQ(lv().DOWN_CLIP, nullptr);
  openHotspot(2, 4);
  EXPECT_EQ(view(2, 4)->currentLabel(), "a4") << "solved: the view opens on its pick-up";
}

// ------------------------------------------------------------ swap puzzles

TEST_F(Level2Play, SwapWrongPickIsUndoneAfter50Ms) {
  runTo("playing");
  openHotspot(1, 7);
  ClipPtr m1 = view(1, 7)->child("m1"), m3 = view(1, 7)->child("m3");
  tapIn(1, 7, "m1");
  EXPECT_EQ(m1->filters(), std::vector<platform::GlowFilter>{kGreen});
  EXPECT_TRUE(inputOn()) << "a first pick leaves input free";
  tapIn(1, 7, "m3");  // not a neighbour of m1
  EXPECT_FALSE(inputOn());
  EXPECT_TRUE(m3->filters().empty());
  // Checks both sides of the limit: the glow is still there at 49 ms and gone at 50 ms.
  rt().advance(49);
  EXPECT_FALSE(m1->filters().empty());
  rt().advance(1);
  EXPECT_TRUE(m1->filters().empty());
  EXPECT_TRUE(inputOn());
  // The pick is forgotten along with its glow, so the next tap starts a new pair.
  EXPECT_EQ(lv().Z_7_CLIP1_temp, nullptr);
  for (int i = 1; i <= 4; ++i)
    EXPECT_EQ(view(1, 7)->child("m" + std::to_string(i))->currentFrame(), i);

  // Tapping the picked piece again counts as a wrong second pick, which makes it a way to cancel.
  tapIn(1, 7, "m2");
  tapIn(1, 7, "m2");  // the picked piece is not its own neighbour
  rt().advance(50);
  EXPECT_TRUE(view(1, 7)->child("m2")->filters().empty());
  EXPECT_EQ(view(1, 7)->child("m2")->currentFrame(), 2);
}

// The clips do not trade places for good. They slide towards each other, return to their home
// positions and exchange frames, so m1 remains the left place whatever piece it shows.
TEST_F(Level2Play, SwapSlidesBothPiecesThenExchangesTheirFrames) {
  runTo("playing");
  openHotspot(1, 7);
  ClipPtr m1 = view(1, 7)->child("m1"), m2 = view(1, 7)->child("m2");
  const platform::Point home1 = m1->position(), home2 = m2->position();
  tapIn(1, 7, "m1");
  tapIn(1, 7, "m2");
  EXPECT_FALSE(m1->filters().empty());
  EXPECT_FALSE(m2->filters().empty());
  EXPECT_FALSE(inputOn());
  // Halfway through the slide; the next advance brings the total to 410 ms, by when both clips are
  // home again.
  rt().advance(200);
  EXPECT_GT(m1->x(), home1.x);
  EXPECT_LT(m2->x(), home2.x);
  rt().advance(210);
  EXPECT_EQ(m1->position(), home1);
  EXPECT_EQ(m2->position(), home2);
  EXPECT_EQ(m1->currentFrame(), 2);
  EXPECT_EQ(m2->currentFrame(), 1);
  EXPECT_TRUE(m1->filters().empty());
  EXPECT_TRUE(m2->filters().empty());
  EXPECT_TRUE(inputOn());
}

struct SwapCase {
  const char* name;
  int s, k;
  // True when the pieces lie in a detail view that has to be opened with clickmc first.
  bool detail;
  int gate;    // 0: ungated
  int before;  // a flag the view needs before the puzzle (0: none)
  int solved;
  // Pairs of neighbouring places, not of pieces: the numbers name the clips tapped, whatever frame
  // they show by then.
  std::vector<std::pair<int, int>> swaps;
};

void PrintTo(const SwapCase& c, std::ostream* os) {
  *os << c.name;
}

class SwapPuzzle : public Level2Play, public ::testing::WithParamInterface<SwapCase> {
 protected:
  // Plays the swaps of the case with or without its gate flag, which is set before the view opens.
  // The puzzle is left open at its goal so that a test can go on from there.
  void solveWithGate(bool gateSet) {
    const SwapCase& c = GetParam();
    runTo("playing");
    if (c.gate && gateSet) lv().setFlag(c.gate);
    if (c.before) lv().setFlag(c.before);
    openHotspot(c.s, c.k);
    if (c.detail) tapIn(c.s, c.k, "clickmc");
    for (auto [a, b] : c.swaps) {
      tapIn(c.s, c.k, "m" + std::to_string(a));
      tapIn(c.s, c.k, "m" + std::to_string(b));
      // Input is locked while two pieces slide, so the next pair has to wait until the exchange is
      // over.
      rt().advance(450);
    }
  }
};

TEST_P(SwapPuzzle, ItsSwapsSolveIt) {
  solveWithGate(true);
  EXPECT_TRUE(lv().flag(GetParam().solved));
}

// A suite of its own, because the test needs a gate to withhold and an ungated puzzle has none.
class GatedSwapPuzzle : public SwapPuzzle {};

// Reaching the goal with the gate clear sets nothing, and setting the gate afterwards does not
// trigger a test by itself. Tapping m1 twice changes no piece but runs the solved test again,
// which now succeeds.
TEST_P(GatedSwapPuzzle, WithoutItsGateTheGoalSolvesNothingUntilACancellingTap) {
  const SwapCase& c = GetParam();
  solveWithGate(false);
  EXPECT_FALSE(lv().flag(c.solved));
  lv().setFlag(c.gate);
  tapIn(c.s, c.k, "m1");
  tapIn(c.s, c.k, "m1");  // a cancelling tap runs the solved test, which solves at once
  EXPECT_TRUE(lv().flag(c.solved));
  EXPECT_FALSE(inputOn());
  rt().advance(50);
  EXPECT_TRUE(inputOn()) << "the cancel's 50 ms callback still releases input";
}

// Places 1 to 4 start as 1 2 3 4 and go through 2 1 3 4, 2 3 1 4, 2 3 4 1, 3 2 4 1 and 3 4 2 1 to
// 4 3 2 1.
const SwapCase kRow1_7{"Row1_7", 1, 7,  false,
                       17,       0, 10, {{1, 2}, {2, 3}, {3, 4}, {1, 2}, {2, 3}, {1, 2}}};
// With pieces numbered by their starting place, the first row goes from 1 2 3 to 3 1 2 and the
// second from 4 5 6 to 5 6 4. No swap crosses between the rows.
const SwapCase kTwoRows2_3{"TwoRows2_3", 2, 3, true, 51, 0, 13, {{2, 3}, {1, 2}, {4, 5}, {5, 6}}};
// Gate 0 means ungated, while flag 26 must be set before the pieces can be reached. The swaps turn
// 1 2 3 into 3 2 1.
const SwapCase kUngated4_6{"Ungated4_6", 4, 6, true, 0, 26, 27, {{1, 2}, {2, 3}, {1, 2}}};
// Becomes part of the test name, where GoogleTest accepts only letters, digits and underscores,
// hence Row1_7 and not 1.7.
std::string swapName(const ::testing::TestParamInfo<SwapCase>& i) {
  return i.param.name;
}

INSTANTIATE_TEST_SUITE_P(Level2, SwapPuzzle, ::testing::Values(kRow1_7, kTwoRows2_3, kUngated4_6),
                         swapName);
INSTANTIATE_TEST_SUITE_P(Level2, GatedSwapPuzzle, ::testing::Values(kRow1_7, kTwoRows2_3),
                         swapName);

// ------------------------------------------------------------ two-state panels and wraps

struct PanelCase {
  const char* name;
  const char* milestone;
  int s, k;
  int gate, solved, clue;
  // Tapped once each, from face 1 to face 2; elements left out must stay on face 1.
  std::vector<int> toggled;  // elements to face 2
};

void PrintTo(const PanelCase& c, std::ostream* os) {
  *os << c.name;
}

class TwoStatePanel : public Level2Play, public ::testing::WithParamInterface<PanelCase> {
 protected:
  // Brings the panel to its goal without setting the gate, for tests that set it later.
  void setGoal() {
    const PanelCase& c = GetParam();
    runTo(c.milestone);
    openHotspot(c.s, c.k);
    tapIn(c.s, c.k, "clickmc");
    for (int e : c.toggled) tapIn(c.s, c.k, "c" + std::to_string(e));
  }
};

TEST_P(TwoStatePanel, GoalWithGateSolvesAtTheTap) {
  const PanelCase& c = GetParam();
  runTo(c.milestone);
  lv().setFlag(c.gate);
  openHotspot(c.s, c.k);
  tapIn(c.s, c.k, "clickmc");
  for (int e : c.toggled) tapIn(c.s, c.k, "c" + std::to_string(e));
  // Input locks at the solving tap itself, while the flag is read only after the wait below.
  EXPECT_FALSE(inputOn());
  if (c.clue) {
    EXPECT_FALSE(lv().held(c.clue)) << "the clue item leaves at the solving tap";
  }
  rt().advance(400);
  EXPECT_TRUE(lv().flag(c.solved));
}

TEST_P(TwoStatePanel, GateSetAtTheGoalSolvesAtTheSecondTapOnOneElement) {
  const PanelCase& c = GetParam();
  setGoal();
  rt().advance(400);
  EXPECT_FALSE(lv().flag(c.solved));
  EXPECT_TRUE(inputOn());
  lv().setFlag(c.gate);
  // Element c1 belongs to both goals, so it shows face 2 here. This tap turns it to face 1 and the
  // next one back to face 2, where the goal is tested again with the gate now set.
  tapIn(c.s, c.k, "c1");
  EXPECT_TRUE(inputOn()) << "the first tap leaves the goal";
  tapIn(c.s, c.k, "c1");
  EXPECT_FALSE(inputOn());
  rt().advance(400);
  EXPECT_TRUE(lv().flag(c.solved));
}

INSTANTIATE_TEST_SUITE_P(
    Level2, TwoStatePanel,
    ::testing::Values(PanelCase{"Switches2_2", "playing", 2, 2, 38, 12, 0, {1, 2, 3, 4, 6}},
                      PanelCase{"Cells2_5", "swap-1.7", 2, 5, 50, 52, 9, {1, 3, 4, 5, 6, 7, 9}}),
    [](const ::testing::TestParamInfo<PanelCase>& i) { return std::string(i.param.name); });

struct WrapCase {
  const char* name;
  // The wrap is the first frame that is not shown as a face. With 11, a wheel runs through faces 1
  // to 10 and its tenth tap returns it to 1.
  int s, k, wrap;
};

void PrintTo(const WrapCase& c, std::ostream* os) {
  *os << c.name;
}

class LockWrap : public Level2Play, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(LockWrap, AWheelShowsFacesBelowItsWrapFrame) {
  const WrapCase& c = GetParam();
  runTo("playing");
  openHotspot(c.s, c.k);
  tapIn(c.s, c.k, "clickmc");
  ClipPtr wheel = view(c.s, c.k)->child("c1");
  for (int face = 2; face < c.wrap; ++face) {
    tapIn(c.s, c.k, "c1");
    // Stops at the first wrong face, since the later ones would only repeat the same error.
    ASSERT_EQ(wheel->currentFrame(), face);
  }
  tapIn(c.s, c.k, "c1");
  EXPECT_EQ(wheel->currentFrame(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Level2, LockWrap,
    ::testing::Values(WrapCase{"Lock1_5", 1, 5, 11}, WrapCase{"Lock2_1", 2, 1, 10},
                      WrapCase{"Lock4_3", 4, 3, 9}, WrapCase{"Lock5_1", 5, 1, 6},
                      WrapCase{"Panel2_2", 2, 2, 3}),
    [](const ::testing::TestParamInfo<WrapCase>& i) { return std::string(i.param.name); });

// The third number of each row is the wrap of that lock, as in the cases above, and the faces in
// braces stay below it.
TEST_F(Level2Play, DigitLocksTestTheirGateAtEveryTap) {
  locksTestTheirGateAtEveryTap({
      {1, 5, 11, {2, 8, 5, 10}, 40, 6, 0, 7},
      {2, 1, 10, {6, 9, 4}, 8, 11, 0, 10},
      {4, 3, 9, {8, 6, 4, 2}, 2, 24, 0, 18},
      {5, 1, 6, {5, 1, 2}, 36, 37, 0, 19},
  });
}

// The dial starts on frame 1, so ten taps bring it to frame 11 with input still free. The eleventh
// opens it instead of turning it back to 1, and flag 20 is set within 400 ms.
TEST_F(Level2Play, DialOpensAtItsEleventhTapAndNeverWraps) {
  runTo("playing");
  lv().setFlag(19);  // the item use before the dial is done
  openHotspot(3, 4);
  tapIn(3, 4, "clickmc");
  ClipPtr dial = view(3, 4)->child("c1");
  ASSERT_EQ(view(3, 4)->currentLabel(), "a4");
  for (int i = 0; i < 10; ++i) tapIn(3, 4, "c1");
  EXPECT_EQ(dial->currentFrame(), 11);
  EXPECT_TRUE(inputOn());
  tapIn(3, 4, "c1");
  EXPECT_FALSE(inputOn());
  rt().advance(400);
  EXPECT_TRUE(lv().flag(20));
}

}  // namespace
}  // namespace game::testing
