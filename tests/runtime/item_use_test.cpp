// Item use on the armed target (levels 2 to 4).
#include "tests/runtime/level_play_fixture.h"

namespace game::testing {
namespace {

constexpr int kFirstFlag = 5;   // set by t1's first play label
constexpr int kSecondFlag = 6;  // set by t1's second play label

// Scene 2 of the stand-in art holds three targets t1..t3, each resting on
// "a1" and "a3" with its play labels on the frames after them.
class ItemUseTest : public LevelPlayTest {
 protected:
  void SetUp() override {
    // t1 awaits item 7 at "a1", then item 12 at "a3" (the same hitMc armed again).
    hooks[2] = [this](HookedLevel& lv) {
      wireTarget(lv, lv.scene(2)->child("t1"), 7, 12, kFirstFlag, kSecondFlag);
      if (sceneHook) sceneHook(lv);
    };
  }

  // Holds the items, walks to scene 2 and lets its targets arm.
  void toTargets(const std::vector<int>& items) {
    holdItems(items);
    tap("RightBtn");
    ASSERT_EQ(lv().CFRAME, 2);
    rt().stepFrame();
  }
  ClipPtr target(int t) const { return lv().scene(2)->child("t" + std::to_string(t)); }
  ClipPtr hit(int t) const { return target(t)->child("hitMc"); }

  HookedLevel::Hook sceneHook;
};

TEST_F(ItemUseTest, RightItemLeavesThePanelAndPlaysTheTarget) {
  play(2);
  toTargets({12, 4, 7});
  ASSERT_EQ(lv().HIT_PARENT_CLIP, target(1));
  ASSERT_EQ(lv().HIT_ID, 7);
  pressSlot(4);
  pressSlot(7);
  tapAt(hit(1));
  EXPECT_EQ(lv().GAME_Arr, (std::vector<int>{4, 12}));
  EXPECT_TRUE(onPlaceholder(4, 0));
  EXPECT_TRUE(onPlaceholder(12, 1));
  EXPECT_EQ(frameOf(4), 1);
  EXPECT_EQ(target(1)->currentFrame(), 2);
  EXPECT_TRUE(lv().flag(kFirstFlag));
  EXPECT_FALSE(inputOn());
  stepUntil([&] { return target(1)->currentLabel() == "a3"; });
  EXPECT_TRUE(inputOn());
  EXPECT_EQ(lv().HIT_PARENT_CLIP, target(1));  // armed again, now for item 12
  EXPECT_EQ(lv().HIT_ID, 12);
}

struct WrongUse {
  const char* name;
  int selectedItem;  // 0 = none
};

class WrongOrNoItem : public ItemUseTest, public ::testing::WithParamInterface<WrongUse> {};

TEST_P(WrongOrNoItem, DoesNothing) {
  play(2);
  toTargets({4, 7});
  if (GetParam().selectedItem) pressSlot(GetParam().selectedItem);
  tapAt(hit(1));
  EXPECT_EQ(lv().GAME_Arr, (std::vector<int>{7, 4}));
  EXPECT_EQ(target(1)->currentFrame(), 1);
  EXPECT_FALSE(lv().flag(kFirstFlag));
  EXPECT_EQ(lv().HIT_PARENT_CLIP, target(1));
  EXPECT_TRUE(inputOn());
  if (GetParam().selectedItem) {
    EXPECT_EQ(frameOf(GetParam().selectedItem), 2);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, WrongOrNoItem,
                         ::testing::Values(WrongUse{"WrongItem", 4}, WrongUse{"NoItem", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemUseTest, ArmingAgainReplacesTheEarlierListener) {
  play(2);
  toTargets({4, 7});
  lv().armItemUse(hit(1), 4, target(1));  // the same target armed for another item
  EXPECT_EQ(hit(1)->listenerCount(platform::ClipEvent::Tap), 1);
  pressSlot(7);
  tapAt(hit(1));
  EXPECT_TRUE(lv().held(7));
  EXPECT_EQ(target(1)->currentFrame(), 1);
  pressSlot(4);
  tapAt(hit(1));
  EXPECT_FALSE(lv().held(4));
  EXPECT_EQ(target(1)->currentFrame(), 2);
}

TEST_F(ItemUseTest, ListenerOfAnEarlierArmingDoesNotActForAUsedItem) {
  play(2);
  toTargets({4, 7});
  pressSlot(7);
  tapAt(hit(1));
  stepUntil([&] { return target(1)->currentLabel() == "a3"; });
  // The used item's parked slot still shows its selected frame.
  ASSERT_EQ(frameOf(7), 2);
  // A listener from the first arming, left on the hitMc beside the new one.
  hit(1)->addListener(platform::ClipEvent::Tap, lv().HitCheckFun(7, target(1)));
  tapAt(hit(1));
  EXPECT_EQ(target(1)->currentLabel(), "a3");
  EXPECT_FALSE(lv().flag(kSecondFlag));
  EXPECT_EQ(lv().HIT_PARENT_CLIP, target(1));
}

TEST_F(ItemUseTest, OnlyTheArmedTargetTakesItsItem) {
  play(2);
  toTargets({4, 7});
  ASSERT_EQ(lv().HIT_PARENT_CLIP, target(1));
  lv().armItemUse(hit(2), 4, target(2));  // arming another target replaces it
  pressSlot(7);
  tapAt(hit(1));
  EXPECT_TRUE(lv().held(7));
  EXPECT_EQ(target(1)->currentFrame(), 1);
  pressSlot(4);
  tapAt(hit(2));
  EXPECT_FALSE(lv().held(4));
  EXPECT_EQ(target(2)->currentFrame(), 2);
  EXPECT_EQ(lv().HIT_PARENT_CLIP, nullptr);
  EXPECT_EQ(lv().HIT_ID, 0);
}

TEST_F(ItemUseTest, SceneEntryDisarms) {
  play(2);
  toTargets({7});
  tap("LeftBtn");
  EXPECT_EQ(lv().HIT_PARENT_CLIP, nullptr);
  EXPECT_EQ(lv().HIT_ID, 0);
  tap("RightBtn");
  rt().stepFrame();
  EXPECT_EQ(lv().HIT_PARENT_CLIP, target(1));  // the fresh target armed again
  pressSlot(7);
  tapAt(hit(1));
  EXPECT_FALSE(lv().held(7));
}

// Level 2's two-use item 6: each use hides the slot; the target that finishes
// second removes the item (the end-label rule of the content, as t2/t3 do here).
TEST_F(ItemUseTest, TwoUseItemOnItsTwoTargets) {
  static constexpr int kFlags[] = {0, 0, 8, 9};
  static constexpr int kGuards[] = {0, 0, 10, 11};
  sceneHook = [](HookedLevel& lv) {
    for (int t : {2, 3}) {
      ClipPtr c = lv.scene(2)->child("t" + std::to_string(t));
      std::weak_ptr<platform::Clip> w = c;
      const int other = t == 2 ? 3 : 2;
      lv.wireLabels(c,
                    {{"a2",
                      [&lv, t] {
                        lv.DisabledFunc();
                        lv.setFlag(kFlags[t]);
                      }},
                     {"a3", [&lv, w, t, other] {
                        w.lock()->stop();
                        lv.EnabledFunc();
                        if (lv.flag(kFlags[t]) && lv.flag(kFlags[other]) && !lv.flag(kGuards[t])) {
                          lv.setFlag(kGuards[t]);
                          lv.OBJECT_SPLICE_FUN(6);
                        } else {
                          lv.slot(6)->setVisible(true);
                          lv.slot(6)->gotoAndStop(1);
                        }
                      }}});
    }
  };
  play(2);
  toTargets({4, 6});
  for (int t : {3, 2}) {
    lv().armTwoUse(hit(t), 6, target(t));
    pressSlot(6);
    tapAt(hit(t));
    EXPECT_FALSE(lv().slot(6)->visible()) << "t" << t;
    EXPECT_TRUE(lv().held(6)) << "t" << t;
    EXPECT_EQ(frameOf(6), 2) << "t" << t;
    EXPECT_EQ(lv().GAME_Arr, (std::vector<int>{6, 4}));
    EXPECT_EQ(lv().HIT_PARENT_CLIP, nullptr);
    stepUntil([&] { return target(t)->currentLabel() == "a3"; });
  }
  EXPECT_FALSE(lv().held(6));
  EXPECT_EQ(lv().GAME_Arr, (std::vector<int>{4}));
}

}  // namespace
}  // namespace game::testing
