// The two-use items 25 (1.3 and 3.3) and 7 (5.3 and 5.6), each in both orders:
// the end label of the first use gives the slot back, the second removes the
// item, and no later run of either end label brings it back.
#include "tests/level4/level4_fixture.h"

namespace game::testing {
namespace {

struct Target {
  int scene;
  int hotspot;
  int flag;   // set by its use
  int guard;  // set when its end label removes the item
};

struct TwoUseCase {
  const char* name;
  int item;
  Target first;
  Target second;
};

class TwoUseTest : public Level4Play, public ::testing::WithParamInterface<TwoUseCase> {};

TEST_P(TwoUseTest, SecondEndLabelRemovesTheItem) {
  const TwoUseCase& c = GetParam();
  runTo("playing");
  give({c.item});

  openHotspot(c.first.scene, c.first.hotspot);
  use(c.first.scene, c.first.hotspot, c.item);
  EXPECT_TRUE(lv().flag(c.first.flag));
  EXPECT_TRUE(lv().held(c.item));
  EXPECT_TRUE(slotOf(c.item)->visible()) << "the slot comes back";
  EXPECT_EQ(slotOf(c.item)->currentFrame(), 2) << "still selected";
  EXPECT_FALSE(lv().flag(c.first.guard));
  EXPECT_TRUE(inputOn());
  down();

  openHotspot(c.second.scene, c.second.hotspot);
  // The slot is still selected from the first use: the tap uses it again.
  cmd("tap " + viewPath(c.second.scene, c.second.hotspot) + ".hitMc");
  cmd("wait 600");
  EXPECT_TRUE(lv().flag(c.second.flag));
  EXPECT_TRUE(lv().flag(c.second.guard));
  EXPECT_FALSE(lv().held(c.item));
  down();

  // The first target's end label runs again on reopening: it sets its guard
  // and asks to remove an item that is already gone.
  openHotspot(c.first.scene, c.first.hotspot);
  EXPECT_TRUE(lv().flag(c.first.guard));
  EXPECT_FALSE(lv().held(c.item));
  EXPECT_EQ(slotOf(c.item)->position(), (platform::Point{1500, 1000}));
}

INSTANTIATE_TEST_SUITE_P(
    Items, TwoUseTest,
    ::testing::Values(TwoUseCase{"item25_13_first", 25, {1, 3, 4, 6}, {3, 3, 5, 25}},
                      TwoUseCase{"item25_33_first", 25, {3, 3, 5, 25}, {1, 3, 4, 6}},
                      TwoUseCase{"item7_53_first", 7, {5, 3, 36, 44}, {5, 6, 39, 45}},
                      TwoUseCase{"item7_56_first", 7, {5, 6, 39, 45}, {5, 3, 36, 44}}),
    [](const ::testing::TestParamInfo<TwoUseCase>& info) { return info.param.name; });

// At 5.6's "a3" the target that took item 7 waits for item 26 only.
TEST_F(Level4Play, After56TookItem7ItsTargetWaitsForItem26) {
  runTo("playing");
  give({26});
  give({7});
  openHotspot(5, 6);
  use(5, 6, 7);
  EXPECT_EQ(view(5, 6)->currentLabel(), "a3");
  EXPECT_TRUE(lv().held(7));
  cmd("tap " + viewPath(5, 6) + ".hitMc");  // item 7 still selected
  cmd("wait 600");
  EXPECT_FALSE(lv().flag(40));
  EXPECT_TRUE(lv().held(7));
  use(5, 6, 26);
  EXPECT_TRUE(lv().flag(40));
  EXPECT_EQ(view(5, 6)->currentLabel(), "a5");
}

}  // namespace
}  // namespace game::testing
