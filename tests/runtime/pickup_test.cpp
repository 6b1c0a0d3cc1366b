// Pick-ups and the fly-in.
#include <cmath>

#include "tests/runtime/level_play_fixture.h"

namespace game::testing {
namespace {

// Checks what a tap on an item lying in a scene changes at once and what waits for the 500 ms
// flight to end. The taken flag, the held list and the hidden picture change on the tap, while the
// panel's slots and the input lock change back only at the landing. Several tests wire pictures
// through SINGLE_OBJECT_PROC_FUN, tap them and step the clock, so their checks depend on the
// milliseconds advanced before them.
class PickupTest : public LevelPlayTest {
 protected:
  ClipPtr pic(int n) const { return lv().scene(1)->child("obj" + std::to_string(n) + "_0"); }
};

TEST_F(PickupTest, TakingPutsTheItemFirstAndFliesItIn) {
  play(2);
  holdItems({3});
  lv().SINGLE_OBJECT_PROC_FUN(lv().scene(1), {7});
  const platform::Point tapPoint = *rt().centreOf(pic(7));
  const platform::Point slot3 = lv().slot(3)->position();
  tapAt(pic(7));

  // Taken before the flight: flag, held list, picture hidden, input locked.
  EXPECT_FALSE(pic(7)->visible());
  EXPECT_EQ(lv().OBJECTTAKE_ARR[7][1], 1);
  EXPECT_EQ(lv().GAME_Arr, (std::vector<int>{7, 3}));
  EXPECT_FALSE(inputOn());
  ClipPtr called = child("called");
  EXPECT_EQ(called->currentFrame(), 7);
  EXPECT_EQ(called->position(), lv().GAME_LEVEL->stageToLocal(tapPoint));

  // The panel stays as it was until the landing.
  rt().advance(250);
  EXPECT_EQ(lv().slot(3)->position(), slot3);
  EXPECT_FALSE(onPlaceholder(7, 0));
  EXPECT_FALSE(inputOn());
  // Sine ease-in: less than a third of the way at half time.
  const double whole = std::hypot(45 - tapPoint.x, 95 - tapPoint.y);
  // A sine ease-in covers 1 - cos(45 degrees), about 0.29 of the way, at 250 of 500 ms; a linear
  // flight would give 0.5 and fail the bound.
  const double done = std::hypot(called->x() - tapPoint.x, called->y() - tapPoint.y);
  EXPECT_GT(done, 0);
  EXPECT_LT(done / whole, 0.33);

  rt().advance(250);
  EXPECT_TRUE(inputOn());
  EXPECT_EQ(called->position(), (platform::Point{1000, 800}));
  EXPECT_TRUE(onPlaceholder(7, 0));
  EXPECT_TRUE(onPlaceholder(3, 1));
  EXPECT_EQ(frameOf(7), 1);
  EXPECT_EQ(frameOf(3), 1);
}

TEST_F(PickupTest, StripReturnsToItsTopDuringTheFlight) {
  play(2);
  holdItems({3});
  for (int i = 0; i < 3; ++i) {
    tap("PAN_MC.Up_Arr");
    rt().advance(300);
  }
  // Without this scrolled start, the later check for y 0 would hold even if the strip never moved.
  ASSERT_EQ(child("PAN_MC.CONT_MC")->y(), -1020);
  lv().SINGLE_OBJECT_PROC_FUN(lv().scene(1), {7});
  tapAt(pic(7));
  rt().advance(200);
  EXPECT_EQ(child("PAN_MC.CONT_MC")->y(), 0);
  EXPECT_NE(child("called")->position(), (platform::Point{45, 95}));
  EXPECT_FALSE(inputOn());
  rt().advance(300);
  EXPECT_TRUE(inputOn());
  EXPECT_TRUE(onPlaceholder(7, 0));
}

TEST_F(PickupTest, LandingUnselectsTheSelectedItem) {
  play(2);
  holdItems({13});
  pressSlot(13);
  ASSERT_EQ(frameOf(13), 2);
  holdItems({7});
  EXPECT_EQ(frameOf(13), 1);
  EXPECT_EQ(frameOf(7), 1);
}

TEST_F(PickupTest, WiringHidesTakenItemsAndArmsTheOthers) {
  play(2);
  holdItems({20});
  ClipPtr scene = lv().scene(1);
  pic(20)->setVisible(true);  // as a fresh clip would show it
  lv().SINGLE_OBJECT_PROC_FUN(scene, {16, 20, 21});
  // The second call wires the same scene again; the listener count of 1 below shows that it adds
  // no second Tap handler.
  lv().SINGLE_OBJECT_PROC_FUN(scene, {16, 20, 21});
  EXPECT_FALSE(pic(20)->visible());
  for (int n : {16, 21}) {
    EXPECT_TRUE(pic(n)->visible());
    EXPECT_TRUE(pic(n)->buttonMode());
    EXPECT_EQ(pic(n)->prop("num"), n);
    EXPECT_EQ(pic(n)->listenerCount(platform::ClipEvent::Tap), 1) << "one registration";
  }
}

TEST_F(PickupTest, NoSecondPickUpDuringAFlight) {
  play(2);
  // Both are wired, so the refused tap on 7 comes from the flight of 3 and not from a missing
  // listener.
  lv().SINGLE_OBJECT_PROC_FUN(lv().scene(1), {3, 7});
  tapAt(pic(3));
  rt().advance(100);
  EXPECT_EQ(tapAt(pic(7)), 0);
  EXPECT_EQ(lv().OBJECTTAKE_ARR[7][1], 0);
  rt().advance(400);
  // At 500 ms the flight is over and 7 is still not held, so the refused tap was dropped, not
  // queued.
  EXPECT_EQ(lv().GAME_Arr, (std::vector<int>{3}));
}

TEST_F(PickupTest, TakenLooseItemIsHiddenOnTheNextEntry) {
  play(1);  // level 1's loose item 23 lies in scene 1
  pickUp(23);
  tap("RightBtn");
  tap("LeftBtn");
  ASSERT_EQ(lv().CFRAME, 1);
  EXPECT_FALSE(pic(23)->visible());
  EXPECT_EQ(lv().GAME_Arr, (std::vector<int>{23}));
}

}  // namespace
}  // namespace game::testing
