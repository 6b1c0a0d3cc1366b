// The inventory panel: scrolling, selection on press, the in-window opening
// from a slot, layout and removal.
#include "tests/runtime/level_play_fixture.h"

namespace game::testing {
namespace {

class InventoryTest : public LevelPlayTest {
 protected:
  double stripY() const { return child("PAN_MC.CONT_MC")->y(); }
  // Scrolls one step with the arrow at `path`; checks the lock holds for the step.
  void scroll(const std::string& path, bool moves) {
    const double before = stripY();
    tap(path);
    if (moves) {
      EXPECT_FALSE(inputOn());
    }
    rt().advance(300);
    EXPECT_TRUE(inputOn());
    if (!moves) {
      EXPECT_EQ(stripY(), before);
    }
  }
};

class ScrollBounds : public InventoryTest, public ::testing::WithParamInterface<int> {};

TEST_P(ScrollBounds, EightUpsThenNothingAndDownsBackToTop) {
  play(2);
  std::vector<int> items;
  for (int n = 1; n <= GetParam(); ++n) items.push_back(n + 12);
  holdItems(items);
  ASSERT_EQ(stripY(), 0);
  scroll("PAN_MC.Down_Arr", false);
  for (int i = 1; i <= 8; ++i) {
    scroll("PAN_MC.Up_Arr", true);
    EXPECT_EQ(stripY(), -340.0 * i);
  }
  scroll("PAN_MC.Up_Arr", false);
  EXPECT_EQ(stripY(), -2720);
  for (int i = 7; i >= 0; --i) {
    scroll("PAN_MC.Down_Arr", true);
    EXPECT_EQ(stripY(), -340.0 * i);
  }
  scroll("PAN_MC.Down_Arr", false);
  EXPECT_EQ(stripY(), 0);
}

INSTANTIATE_TEST_SUITE_P(HeldItems, ScrollBounds, ::testing::Values(0, 1, 6));

TEST_F(InventoryTest, ScrollStepLocksInputUntilItEnds) {
  play(2);
  holdItems({7, 1, 2, 3, 4});  // item 7's slot on placeholder 4 stays in view
  tap("PAN_MC.Up_Arr");
  rt().advance(150);
  EXPECT_GT(stripY(), -340);
  EXPECT_LT(stripY(), 0);
  EXPECT_EQ(pressSlot(7), 0);  // the press is held back
  EXPECT_EQ(frameOf(7), 1);
  rt().advance(150);
  EXPECT_EQ(stripY(), -340);
  EXPECT_TRUE(inputOn());
}

// The panel's window shows exactly the four positions of one scroll step: a
// slot is seen whole there and not at all elsewhere.
TEST_F(InventoryTest, TheWindowShowsTheFourPositionsOfOneStep) {
  play(2);
  holdItems({1, 2, 3, 4, 5, 6, 7, 8, 9});  // position i holds item 9 - i
  for (int steps = 0; steps <= 2; ++steps) {
    for (int i = 0; i < 9; ++i) {
      SCOPED_TRACE("after " + std::to_string(steps) + " Up, position " + std::to_string(i));
      const ClipPtr s = lv().slot(9 - i);
      const auto seen = platform::visibleStageBounds(*s);
      if (i / 4 != steps) {
        EXPECT_FALSE(seen);
        continue;
      }
      ASSERT_TRUE(seen);
      const platform::Point corner = s->localToStage({0, 0});
      EXPECT_EQ((platform::Point{seen->x, seen->y}), corner);
      EXPECT_EQ(seen->h, 70);
    }
    tap("PAN_MC.Up_Arr");
    rt().advance(300);
  }
}

// A slot laid out beyond the window takes no press where it lies: the press
// reaches what lies beneath the panel, and the selection stays.
TEST_F(InventoryTest, ASlotOutsideTheWindowTakesNoPress) {
  play(2);
  holdItems({13, 14, 15, 16, 17, 18});  // 18 on placeholder 0 ... 13 on placeholder 5
  ASSERT_TRUE(onPlaceholder(13, 5));
  ASSERT_TRUE(onPlaceholder(15, 3));
  auto beneath = [&](platform::Point p) {
    const ClipPtr panel = child("PAN_MC");
    panel->setVisible(false);
    const ClipPtr under = rt().hitTest(p);
    panel->setVisible(true);
    return under;
  };
  // Slot n, at `where` on the stage, is not pressed there; `kept` stays selected.
  auto noPress = [&](int n, platform::Point where, int kept) {
    SCOPED_TRACE("slot " + std::to_string(n));
    const platform::Point at = lv().slot(n)->localToStage({35, 35});
    ASSERT_EQ(at, where);
    EXPECT_FALSE(rt().centreOf(lv().slot(n)));
    ASSERT_NE(beneath(at), nullptr);
    EXPECT_EQ(rt().hitTest(at), beneath(at));
    rt().press(at);
    EXPECT_EQ(frameOf(n), 1);
    EXPECT_TRUE(lv().selected(kept));
  };
  pressSlot(18);
  ASSERT_TRUE(lv().selected(18));
  noPress(13, {45, 555}, 18);

  tap("PAN_MC.Up_Arr");
  rt().advance(300);
  ASSERT_EQ(stripY(), -340);
  pressSlot(13);  // now in the window
  EXPECT_TRUE(lv().selected(13));
  noPress(15, {45, 45}, 13);
}

TEST_F(InventoryTest, PressSelectsDeselectsAndMovesTheSelection) {
  play(2);
  holdItems({12, 4, 7});
  pressSlot(7);
  EXPECT_EQ(frameOf(7), 2);
  EXPECT_TRUE(lv().selected(7));
  pressSlot(4);
  EXPECT_EQ(frameOf(4), 2);
  EXPECT_EQ(frameOf(7), 1);
  pressSlot(4);
  for (int n : {4, 7, 12}) EXPECT_EQ(frameOf(n), 1) << "item " << n;
  EXPECT_EQ(child("called")->currentFrame(), 4);  // the fly-in clip shows the pressed item
}

// The fly-in clip at frame n shows item n as its inventory slot does: the
// same picture, colour and name, in every level.
class FlyInLooks : public InventoryTest, public ::testing::WithParamInterface<int> {};

TEST_P(FlyInLooks, FrameNShowsItemN) {
  play(GetParam());
  ClipPtr called = child("called");
  ASSERT_TRUE(called);
  for (int n = 1; n <= called->totalFrames(); ++n) {
    ClipPtr slot = lv().slot(n);
    if (!slot || slot->caption().empty()) continue;  // a number no item of the level uses
    called->gotoAndStop(n);
    EXPECT_EQ(called->icon(), slot->icon()) << "item " << n;
    EXPECT_EQ(called->tint(), slot->tint()) << "item " << n;
    EXPECT_EQ(called->caption(), slot->caption()) << "item " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, FlyInLooks, ::testing::Values(1, 2, 3, 4));

TEST_F(InventoryTest, SlotsReactToThePressAlone) {
  play(2);
  holdItems({7});
  EXPECT_EQ(lv().slot(7)->listenerCount(platform::ClipEvent::Press), 1);
  EXPECT_EQ(lv().slot(7)->listenerCount(platform::ClipEvent::Tap), 0);
  EXPECT_EQ(lv().slot(7)->prop("id"), 7);
}

// A press on the slot of an item owning a view (level 2: item 21, view 1).
struct OwnerPress {
  const char* name;
  bool selectedBefore;
  bool viewOpenBefore;
  int frameAfter;
  std::string labelAfter;  // of InWind
};

class OwnerSlotPress : public InventoryTest, public ::testing::WithParamInterface<OwnerPress> {};

TEST_P(OwnerSlotPress, Outcome) {
  const OwnerPress& c = GetParam();
  play(2);
  holdItems({4, 21});
  if (c.selectedBefore) {  // only a press while a view is open selects an owner's slot
    pressSlot(21);
    rt().stepFrame();
    pressSlot(21);
    ASSERT_EQ(frameOf(21), 2);
    if (!c.viewOpenBefore) tap("CloseBtn");
  } else if (c.viewOpenBefore) {
    pressSlot(21);
    rt().stepFrame();
    pressSlot(21);
    pressSlot(21);
  } else {
    pressSlot(4);
  }
  ASSERT_EQ(child("InWind")->currentLabel(), c.viewOpenBefore ? "a1" : "empty");
  ASSERT_EQ(frameOf(21), c.selectedBefore ? 2 : 1);

  pressSlot(21);
  EXPECT_EQ(frameOf(21), c.frameAfter);
  EXPECT_EQ(child("InWind")->currentLabel(), c.labelAfter);
  EXPECT_TRUE(child("CloseBtn")->visible());
  if (!c.viewOpenBefore) {
    EXPECT_EQ(frameOf(4), 1);
    EXPECT_EQ(lv().GME_IN_WIN_NUM, 1);
  } else {
    EXPECT_EQ(lv().GME_IN_WIN_NUM, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnerSlotPress,
                         ::testing::Values(OwnerPress{"UnselectedNoView", false, false, 1, "a1"},
                                           OwnerPress{"SelectedNoView", true, false, 1, "a1"},
                                           OwnerPress{"UnselectedViewOpen", false, true, 2, "a1"},
                                           OwnerPress{"SelectedViewOpen", true, true, 1, "a1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InventoryTest, OpeningAViewCopiesTheArmedTargetAndLeavesItArmed) {
  play(2);
  holdItems({21});
  ClipPtr target = lv().scene(1)->child("m1");
  lv().HIT_PARENT_CLIP = target;
  pressSlot(21);
  EXPECT_EQ(lv().TEMP_HIT_PARENT_CLIP, target);
  EXPECT_EQ(lv().HIT_PARENT_CLIP, target);
  tap("CloseBtn");
  lv().HIT_PARENT_CLIP = nullptr;
  pressSlot(21);
  EXPECT_EQ(lv().TEMP_HIT_PARENT_CLIP, nullptr);
}

TEST_F(InventoryTest, RemovalClosesTheGapAndParksTheSlot) {
  play(2);
  holdItems({12, 3, 7});
  ASSERT_EQ(lv().GAME_Arr, (std::vector<int>{7, 3, 12}));
  EXPECT_TRUE(onPlaceholder(7, 0));
  EXPECT_TRUE(onPlaceholder(3, 1));
  EXPECT_TRUE(onPlaceholder(12, 2));
  pressSlot(12);
  lv().OBJECT_SPLICE_FUN(3);
  EXPECT_EQ(lv().GAME_Arr, (std::vector<int>{7, 12}));
  EXPECT_TRUE(onPlaceholder(12, 1));
  EXPECT_EQ(lv().slot(3)->position(), (platform::Point{1500, 1000}));
  EXPECT_EQ(frameOf(7), 1);
  EXPECT_EQ(frameOf(12), 1);
  EXPECT_EQ(lv().OBJECTTAKE_ARR[3][1], 1);

  // Removing it again, or an item never taken, changes nothing.
  for (int n : {3, 20}) {
    const platform::Point art = lv().slot(20)->position();
    lv().OBJECT_SPLICE_FUN(n);
    EXPECT_EQ(lv().GAME_Arr, (std::vector<int>{7, 12}));
    EXPECT_EQ(lv().slot(20)->position(), art);
  }
}

TEST_F(InventoryTest, RemovalKeepsTheParkedSlotsFrameAndVisibility) {
  play(2);
  holdItems({13, 7});
  pressSlot(13);
  lv().slot(13)->setVisible(false);
  lv().OBJECT_SPLICE_FUN(13);
  EXPECT_EQ(frameOf(13), 2);
  EXPECT_FALSE(lv().slot(13)->visible());
  EXPECT_FALSE(lv().held(13));
}

TEST_F(InventoryTest, HiddenTwoUseSlotKeepsItsGap) {
  play(2);
  holdItems({12, 6, 7});
  lv().slot(6)->setVisible(false);  // its first use hides it
  holdItems({4});
  EXPECT_EQ(lv().GAME_Arr, (std::vector<int>{4, 7, 6, 12}));
  EXPECT_TRUE(onPlaceholder(6, 2));
  EXPECT_FALSE(lv().slot(6)->visible());
  EXPECT_TRUE(onPlaceholder(12, 3));
  lv().OBJECT_SPLICE_FUN(7);
  EXPECT_TRUE(onPlaceholder(6, 1));
  EXPECT_FALSE(lv().slot(6)->visible());
  EXPECT_TRUE(onPlaceholder(12, 2));
}

TEST_F(InventoryTest, WalkingToAnotherSceneKeepsThePanel) {
  play(2);
  holdItems({12, 7});
  pressSlot(12);
  tap("PAN_MC.Up_Arr");
  rt().advance(300);
  ClipPtr strip = child("PAN_MC.CONT_MC");
  tap("RightBtn");
  ASSERT_EQ(lv().CFRAME, 2);
  rt().stepFrame();
  EXPECT_EQ(child("PAN_MC.CONT_MC"), strip);
  EXPECT_EQ(strip->y(), -340);
  EXPECT_EQ(lv().GAME_Arr, (std::vector<int>{7, 12}));
  EXPECT_EQ(frameOf(12), 2);
  EXPECT_TRUE(onPlaceholder(12, 1));
}

}  // namespace
}  // namespace game::testing
