// The two-use item 6 in both orders, and the level continued from records
// saved at the moments that matter.
#include "tests/level2/level2_fixture.h"

namespace game::testing {
namespace {

// The second target decides which guard flag is set. With 1.6 first and 5.5 second, flag 41 ends
// up set and flag 9 stays clear; the other order gives the reverse.
struct TwoUseOrder {
  const char* name;
  int firstS, firstK, secondS, secondK;
  int guardSet, guardClear;
};

// GoogleTest finds this by argument-dependent lookup when it reports a parameter, so it must stay
// in the namespace of the struct.
void PrintTo(const TwoUseOrder& c, std::ostream* os) {
  *os << c.name;
}

class TwoUseItem : public Level2Play, public ::testing::WithParamInterface<TwoUseOrder> {
 protected:
  // Leaves the view open, so the caller has to close it with down() before opening another
  // hotspot.
  void useItem6(int s, int k) {
    openHotspot(s, k);
    select(6);
    tapIn(s, k, "hitMc");
  }
};

TEST_P(TwoUseItem, TheSecondUseRemovesIt) {
  const TwoUseOrder& c = GetParam();
  runTo("item6-held");
  // The same clip is kept across both uses, so the checks follow one slot from hidden to shown
  // again.
  ClipPtr md6 = lv().slot(6);

  useItem6(c.firstS, c.firstK);
  EXPECT_FALSE(md6->visible()) << "a use only hides the slot";
  EXPECT_TRUE(lv().held(6));
  rt().advance(300);
  EXPECT_TRUE(md6->visible()) << "the first target's end label gives the slot back";
  EXPECT_EQ(md6->currentFrame(), 1) << "unselected";
  EXPECT_TRUE(lv().held(6));
  // Neither guard flag may be set after one use; the first use alone must not count as the last.
  EXPECT_FALSE(lv().flag(9));
  EXPECT_FALSE(lv().flag(41));
  down();

  useItem6(c.secondS, c.secondK);
  rt().advance(300);
  EXPECT_FALSE(lv().held(6));
  EXPECT_TRUE(lv().flag(c.guardSet));
  EXPECT_FALSE(lv().flag(c.guardClear));
  down();

  // Reaching the first target's end label again changes nothing in the panel.
  const std::vector<int> panel = lv().GAME_Arr;
  // The first target's end label is what gave the slot back earlier. Now that item 6 is gone,
  // passing that label again must not return it, hence the comparison with the panel saved above.
  openHotspot(c.firstS, c.firstK);
  rt().advance(300);
  EXPECT_EQ(lv().GAME_Arr, panel);
  EXPECT_FALSE(lv().held(6));
}

INSTANTIATE_TEST_SUITE_P(Level2, TwoUseItem,
                         ::testing::Values(TwoUseOrder{"Scene1First", 1, 6, 5, 5, 41, 9},
                                           TwoUseOrder{"Scene5First", 5, 5, 1, 6, 9, 41}),
                         [](const ::testing::TestParamInfo<TwoUseOrder>& i) {
                           return std::string(i.param.name);
                         });

// Hotspot 4.2 takes 7, then 22, then 20, setting flags 28, 29 and 30. Each item is also tried too
// early, or nothing is selected, to show that a tap out of turn sets no flag.
TEST_F(Level2Play, ItemUsesSharingOneTargetTakeTheirItemsInOrderOnly) {
  runTo("playing");
  give({7, 22, 20});
  openHotspot(4, 2);
  select(22);
  tapIn(4, 2, "hitMc");
  EXPECT_FALSE(lv().flag(28));
  EXPECT_TRUE(lv().held(22)) << "a wrong item stays held";
  select(7);
  tapIn(4, 2, "hitMc");
  EXPECT_TRUE(lv().flag(28));
  // Lets the use play out before the target is tapped for the next one.
  rt().advance(300);
  tapIn(4, 2, "hitMc");  // nothing selected
  select(20);
  tapIn(4, 2, "hitMc");
  EXPECT_FALSE(lv().flag(29));
  EXPECT_FALSE(lv().flag(30));
  select(22);
  tapIn(4, 2, "hitMc");
  EXPECT_TRUE(lv().flag(29));
  rt().advance(300);
  select(20);
  tapIn(4, 2, "hitMc");
  EXPECT_TRUE(lv().flag(30));
}

// The gate is read when the view opens. Setting flag 16 while the view rests on a3 is therefore
// not enough: it has to be closed and reopened to reach a4, where item 23 can be used.
TEST_F(Level2Play, StepGateOf4_5WaitsForFlag16UntilTheViewOpensAgain) {
  runTo("playing");
  give({23});
  openHotspot(4, 5);
  tapIn(4, 5, "clickmc");
  rt().advance(300);
  EXPECT_TRUE(lv().flag(33));
  EXPECT_EQ(view(4, 5)->currentLabel(), "a3");
  EXPECT_TRUE(inputOn());
  EXPECT_EQ(lv().HIT_PARENT_CLIP, nullptr) << "nothing is armed at the step gate";
  lv().setFlag(16);
  down();
  openHotspot(4, 5);
  EXPECT_EQ(view(4, 5)->currentLabel(), "a4");
  select(23);
  tapIn(4, 5, "hitMc");
  EXPECT_TRUE(lv().flag(34));
}

TEST_F(Level2Play, ReopenedItemUseOf5_6PlaysItsLastFramesAndRestsOnA3) {
  runTo("playing");
  lv().setFlag(42);
  openHotspot(5, 6);
  rt().advance(300);
  EXPECT_EQ(view(5, 6)->currentLabel(), "a3");
  EXPECT_FALSE(view(5, 6)->isPlaying());
  EXPECT_TRUE(inputOn());
}

// Two of the four presses are made before the save. Had they been kept, c1 and c3 would complete
// c2, c4, c1, c3 and set flag 14; since the count restarts at 0, they only begin a wrong attempt.
TEST_F(Level2Play, ContinuedHalfDoneOrderPuzzleStartsAfresh) {
  runTo("order-2.4");
  tapIn(2, 4, "c2");
  tapIn(2, 4, "c4");
  saveAndQuit();
  start();
  continueLevel();
  EXPECT_EQ(lv().CFRAME, 2);
  EXPECT_EQ(lv().GME_TOPCOUNT, 4);
  EXPECT_EQ(view(2, 4)->currentLabel(), "a1") << "the detail view is not reopened";
  tapIn(2, 4, "clickmc");
  EXPECT_EQ(lv().Z4_CLICK_COUNT, 0);
  tapIn(2, 4, "c1");
  tapIn(2, 4, "c3");
  // Longer than the success delay, so a late solve would show up here.
  rt().advance(700);
  EXPECT_FALSE(lv().flag(14)) << "the presses before the save do not count";
  down();
  tapIn(2, 4, "clickmc");
  for (const char* b : {"c2", "c4", "c1", "c3"}) tapIn(2, 4, b);
  EXPECT_TRUE(lv().flag(14));
}

TEST_F(Level2Play, ContinuedHalfDoneSwapPuzzleStartsAfresh) {
  runTo("swap-1.7-open");
  tapIn(1, 7, "m1");
  tapIn(1, 7, "m2");
  rt().advance(450);
  // Proves that the swap really took place before the save; otherwise the home order checked after
  // continuing would mean nothing.
  ASSERT_EQ(view(1, 7)->child("m1")->currentFrame(), 2);
  saveAndQuit();
  start();
  continueLevel();
  ASSERT_EQ(lv().GME_TOPCOUNT, 7);
  for (int i = 1; i <= 4; ++i) {
    ClipPtr piece = view(1, 7)->child("m" + std::to_string(i));
    EXPECT_EQ(piece->currentFrame(), i);
    EXPECT_TRUE(piece->buttonMode()) << "armed again";
  }
}

// The save falls after flag 43 and before flag 44, so continuing has to take up the auto-close by
// itself: flag 44 within 400 ms, flag 45 within 300 more, then the break and the final page.
TEST_F(Level2Play, ContinuedBetweenDoorLockAndAutoCloseOpensTheDoorWithTheBreak) {
  runTo("door-lock");
  ASSERT_TRUE(lv().flag(43));
  ASSERT_FALSE(lv().flag(44));
  saveAndQuit();
  start();
  continueLevel();
  EXPECT_EQ(lv().GME_TOPCOUNT, 7);
  EXPECT_EQ(view(5, 7)->currentLabel(), "a4");
  rt().advance(400);
  EXPECT_TRUE(lv().flag(44));
  rt().advance(300);
  EXPECT_TRUE(lv().flag(45));
  EXPECT_TRUE(m().LevelCompletbg);
  EXPECT_EQ(m().GAME_MC->child("nMc")->currentLabel(), "a2") << "the end-of-level break runs";
  rt().advance(3000);
  EXPECT_EQ(lv().GAME_LEVEL->currentLabel(), "FinalPage");
}

// With flag 45 already saved there is no door left to open, so nMc stays on a1 and the final page
// comes within three steps.
TEST_F(Level2Play, ContinuedAfterTheDoorOpenedEndsAtOnceWithoutTheBreak) {
  runTo("door-open");
  ASSERT_TRUE(lv().flag(45));
  saveAndQuit();
  start();
  continueLevel();
  cmd("step 3");
  EXPECT_EQ(lv().GAME_LEVEL->currentLabel(), "FinalPage");
  EXPECT_EQ(m().GAME_MC->child("nMc")->currentLabel(), "a1");
  EXPECT_TRUE(m().GAME_LEVEL2_END);
  EXPECT_TRUE(inputOn());
}

}  // namespace
}  // namespace game::testing
