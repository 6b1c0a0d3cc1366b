// The in-window views of the four levels, the close button, the container
// rule and the armed target kept behind an open view.
#include "tests/runtime/level_play_fixture.h"

namespace game::testing {
namespace {

// Opens item views inside the clip InWind and plays them through. A press on an owner's slot shows
// view j, whose content clip in_j runs its own steps, sets flags and may take an item. One table
// drives every view from opening to reopening, with the step kind choosing the branch; further
// tests take an item out of a view or keep a scene's target waiting behind one. HIT_PARENT_CLIP
// ties them together: it holds the one clip that currently accepts an item, so the order of
// opening, closing and changing scene matters.
enum class Step { Click, QuietClick, Show, Use, OwnFirstThenUse };

// One row of the table. L2V3, for example, is view 3 of level 2, opened by item 5: its own step
// sets flag 48, item 10 then sets flag 49, and it ends on "a5".
struct ViewCase {
  const char* name;
  int level;
  int view;
  int owner;
  Step step;
  int awaited;             // the item its target takes (Use, OwnFirstThenUse)
  std::vector<int> flags;  // set by the view, in the order its steps set them
  std::string doneLabel;   // of the content clip, on reopening
};

class InWindowTest : public LevelPlayTest {
 protected:
  ClipPtr inWind() const { return child("InWind"); }
  // Null once the view is closed, so the tests look the clip up again after each opening instead
  // of keeping it.
  ClipPtr content(int j) const { return inWind()->child("in_" + std::to_string(j)); }
  // Opens the view of `owner` and lets its "a1" run.
  void open(int owner) {
    pressSlot(owner);
    rt().stepFrame();
  }
  // Needs the item held and the view's target armed. Frame 2 is the selected look of a slot;
  // checking it first tells a failed selection from a refused use.
  void useOn(int j, int item) {
    pressSlot(item);
    ASSERT_EQ(frameOf(item), 2);
    tapAt(content(j)->child("hitMc"));
  }
  void stepTo(int j, const std::string& label) {
    stepUntil([&] { return content(j)->currentLabel() == label; }, 100);
  }
};

class EveryView : public InWindowTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(EveryView, RunsItsStepsSetsItsFlagsAndReopensDone) {
  const ViewCase& c = GetParam();
  play(c.level);
  // The owner comes first, and the awaited item only if there is one, since 0 stands for none.
  // L2V3 starts with {5, 10}.
  std::vector<int> items{c.owner};
  if (c.awaited) items.push_back(c.awaited);
  holdItems(items);
  // A flag already set would make the later checks pass without the view doing anything.
  for (int f : c.flags) ASSERT_FALSE(lv().flag(f));

  pressSlot(c.owner);
  EXPECT_EQ(inWind()->currentFrame(), c.view);
  // On InWind the label number is the view, so view 3 stands on "a3"; on the content clip the same
  // labels mark how far its steps have come.
  EXPECT_EQ(inWind()->currentLabel(), "a" + std::to_string(c.view));
  EXPECT_TRUE(child("CloseBtn")->visible());
  // The press that opens a view does not leave its owner selected.
  EXPECT_EQ(frameOf(c.owner), 1);
  rt().stepFrame();
  const int j = c.view;

  switch (c.step) {
    // The flag is set by the tap itself, before the animation ends; input stays locked until "a3".
    case Step::Click:
      EXPECT_FALSE(lv().flag(c.flags[0]));
      EXPECT_TRUE(content(j)->child("clickmc")->buttonMode());
      tapAt(content(j)->child("clickmc"));
      EXPECT_TRUE(lv().flag(c.flags[0]));
      EXPECT_FALSE(inputOn());
      stepTo(j, "a3");
      break;
    // No lock and no animation to wait for: the tap lands on "a2" at once, and that is already the
    // done state.
    case Step::QuietClick:
      EXPECT_TRUE(inputOn());
      tapAt(content(j)->child("clickmc"));
      EXPECT_EQ(content(j)->currentLabel(), "a2");
      EXPECT_TRUE(lv().flag(c.flags[0]));
      break;
    // Nothing to tap here. Opening alone sets the flag, which the loop after the switch checks.
    case Step::Show:
      EXPECT_EQ(content(j)->currentLabel(), "a1");
      break;
    // The opened view has armed its own target, naming both the clip and the item it wants. Using
    // the item spends it.
    case Step::Use:
      EXPECT_EQ(lv().HIT_PARENT_CLIP, content(j));
      EXPECT_EQ(lv().HIT_ID, c.awaited);
      useOn(j, c.awaited);
      EXPECT_FALSE(lv().held(c.awaited));
      EXPECT_TRUE(lv().flag(c.flags[0]));
      EXPECT_FALSE(inputOn());
      stepTo(j, "a3");
      break;
    // Two stages: the first flag is set by the frame step above with no tap, and only at "a3" does
    // the view unlock input and arm its target. The item then carries it on to "a5".
    case Step::OwnFirstThenUse:
      EXPECT_TRUE(lv().flag(c.flags[0]));  // played by itself, with input locked
      EXPECT_FALSE(inputOn());
      stepTo(j, "a3");
      EXPECT_TRUE(inputOn());
      EXPECT_EQ(lv().HIT_PARENT_CLIP, content(j));
      useOn(j, c.awaited);
      EXPECT_TRUE(lv().flag(c.flags[1]));
      stepTo(j, "a5");
      break;
  }
  EXPECT_TRUE(inputOn());
  for (int f : c.flags) EXPECT_TRUE(lv().flag(f)) << "flag " << f;
  // Holds for container owners too, such as item 21, because nothing has been taken from inside
  // yet.
  EXPECT_TRUE(lv().held(c.owner));

  tap("CloseBtn");
  EXPECT_EQ(inWind()->currentLabel(), "empty");
  EXPECT_FALSE(child("CloseBtn")->visible());
  EXPECT_EQ(content(j), nullptr);

  // Reopened, the view shows its done state at once.
  open(c.owner);
  // No stepping to the label here: the flags set earlier make the view start in its final state.
  EXPECT_EQ(content(j)->currentLabel(), c.doneLabel);
  EXPECT_TRUE(inputOn());
}

INSTANTIATE_TEST_SUITE_P(
    Levels, EveryView,
    ::testing::Values(ViewCase{"L1V1", 1, 1, 3, Step::Click, 0, {32}, "a3"},
                      ViewCase{"L1V2", 1, 2, 8, Step::Show, 0, {33}, "a1"},
                      ViewCase{"L1V3", 1, 3, 10, Step::Click, 0, {34}, "a3"},
                      ViewCase{"L2V1", 2, 1, 21, Step::Click, 0, {46}, "a3"},
                      ViewCase{"L2V2", 2, 2, 11, Step::Click, 0, {47}, "a3"},
                      ViewCase{"L2V3", 2, 3, 5, Step::OwnFirstThenUse, 10, {48, 49}, "a5"},
                      ViewCase{"L2V4", 2, 4, 9, Step::Click, 0, {50}, "a3"},
                      ViewCase{"L2V5", 2, 5, 3, Step::Click, 0, {51}, "a3"},
                      ViewCase{"L3V1", 3, 1, 10, Step::QuietClick, 0, {40}, "a2"},
                      ViewCase{"L4V1", 4, 1, 30, Step::Use, 28, {47}, "a3"},
                      ViewCase{"L4V2", 4, 2, 11, Step::Show, 0, {48}, "a1"},
                      ViewCase{"L4V3", 4, 3, 18, Step::Show, 0, {49}, "a1"},
                      ViewCase{"L4V4", 4, 4, 12, Step::Use, 17, {50}, "a3"},
                      ViewCase{"L4V5", 4, 5, 15, Step::Use, 27, {51}, "a3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InWindowTest, LevelOneClickSetsTheFlagOnTheTapLevelTwoAtThePlayLabel) {
  play(1);
  holdItems({3});
  open(3);
  EXPECT_TRUE(content(1)->child("clickmc")->hasListener(platform::ClipEvent::Tap,
                                                        lv().listenerId("Z_IN_1_WIN_CLIP_CLICK")));
  tapAt(content(1)->child("clickmc"));
  EXPECT_TRUE(lv().flag(32));
  // The flag and the move to "a2" both follow from the one tap, with no frame step between.
  EXPECT_EQ(content(1)->currentLabel(), "a2");
}

TEST_F(InWindowTest, OwnFirstStepPlaysOnlyOnTheFirstOpening) {
  play(2);
  holdItems({10, 5});
  open(5);
  stepTo(3, "a3");
  tap("CloseBtn");
  // Flag 48 is set by now, so the opening step is skipped and the target is armed without a lock.
  open(5);
  EXPECT_EQ(content(3)->currentLabel(), "a3");  // straight to the item use
  EXPECT_TRUE(inputOn());
  EXPECT_EQ(lv().HIT_PARENT_CLIP, content(3));
}

// Container items: taking the item inside removes the owner at once.
struct ContainerCase {
  const char* name;
  int level;
  int view;
  int owner;
  int awaited;  // 0: a click step opens it
  int inside;
};

class Container : public InWindowTest, public ::testing::WithParamInterface<ContainerCase> {};

TEST_P(Container, TakingTheItemInsideRemovesTheOwner) {
  const ContainerCase& c = GetParam();
  play(c.level);
  // Item 1 is a bystander. With the newest item at the front, level 2 goes from {21, 1} to {2, 21,
  // 1} and ends as {22, 2, 1}: only the owner drops out.
  holdItems(c.awaited ? std::vector<int>{c.awaited, c.owner, 1} : std::vector<int>{c.owner, 1});
  open(c.owner);
  // Taking another item while the view is open gives nothing up.
  lv().SINGLE_OBJECT_PROC_FUN(lv().scene(1), {2});
  pickUp(2);
  ASSERT_TRUE(lv().held(c.owner));
  if (c.awaited) {
    useOn(c.view, c.awaited);
  } else {
    tapAt(content(c.view)->child("clickmc"));
  }
  stepTo(c.view, "a3");
  ClipPtr pic = content(c.view)->child("obj" + std::to_string(c.inside) + "_0");
  ASSERT_TRUE(pic && pic->visible() && pic->buttonMode());
  tapAt(pic);
  EXPECT_FALSE(lv().held(c.owner));
  // The removed owner's slot is parked at this point, away from the placeholders.
  EXPECT_EQ(lv().slot(c.owner)->position(), (platform::Point{1500, 1000}));
  EXPECT_EQ(lv().GAME_Arr.front(), c.inside);
  // The list changes on the tap, but the slot is expected on its placeholder only after this wait.
  rt().advance(500);
  EXPECT_TRUE(onPlaceholder(c.inside, 0));
  EXPECT_EQ(inWind()->currentLabel(), "a" + std::to_string(c.view));  // the view stays open
  EXPECT_EQ(lv().GAME_Arr, (std::vector<int>{c.inside, 2, 1}));
}

INSTANTIATE_TEST_SUITE_P(Views, Container,
                         ::testing::Values(ContainerCase{"Level2Item21", 2, 1, 21, 0, 22},
                                           ContainerCase{"Level4Item12", 4, 4, 12, 17, 31}),
                         [](const auto& info) { return std::string(info.param.name); });

// Item 11 opens a view but is no container, so it stays held when another item is taken.
TEST_F(InWindowTest, OtherViewsGiveNothingUp) {
  play(2);
  holdItems({11, 1});
  open(11);
  lv().SINGLE_OBJECT_PROC_FUN(lv().scene(1), {2});
  pickUp(2);
  EXPECT_TRUE(lv().held(11));
}

TEST_F(InWindowTest, PressOnAnOwnerWhileAViewIsOpenOnlySelects) {
  play(2);
  holdItems({11, 21});
  open(21);
  // With a view open, the press turns the slot to its selected frame and leaves view 1 standing,
  // where it would otherwise open view 2.
  pressSlot(11);
  EXPECT_EQ(frameOf(11), 2);
  EXPECT_EQ(inWind()->currentFrame(), 1);
  EXPECT_EQ(lv().GME_IN_WIN_NUM, 0);
}

// A zoom view's target (t1 of scene 2, awaiting item 7) behind an open view.
class ArmedBehindView : public InWindowTest {
 protected:
  void SetUp() override {
    // Registered before play(2), so that entering scene 2 arms t1 for item 7, with flag 5 set on
    // use.
    hooks[2] = [](HookedLevel& lv) { wireTarget(lv, lv.scene(2)->child("t1"), 7, 0, 5, 0); };
  }
  void toTarget(const std::vector<int>& items) {
    holdItems(items);
    tap("RightBtn");
    rt().stepFrame();
    ASSERT_EQ(lv().HIT_PARENT_CLIP, t1());
  }
  ClipPtr t1() const { return lv().scene(2)->child("t1"); }
  void useOnT1() {
    pressSlot(7);
    tapAt(t1()->child("hitMc"));
  }
};

TEST_F(ArmedBehindView, ViewOpenedAndClosedLeavesTheTargetArmed) {
  play(2);
  toTarget({7, 11});
  open(11);
  // Opening a view keeps a copy of the armed clip. Item 11's view has no target of its own, so t1
  // stays armed as well; closing clears the copy.
  EXPECT_EQ(lv().TEMP_HIT_PARENT_CLIP, t1());
  EXPECT_EQ(lv().HIT_PARENT_CLIP, t1());
  tap("CloseBtn");
  EXPECT_EQ(lv().HIT_PARENT_CLIP, t1());
  EXPECT_EQ(lv().TEMP_HIT_PARENT_CLIP, nullptr);
  useOnT1();
  EXPECT_TRUE(lv().flag(5));
}

TEST_F(ArmedBehindView, ViewWithItsOwnTargetThenClosedGivesTheTargetBack) {
  play(2);
  toTarget({7, 10, 5});
  open(5);
  stepTo(3, "a3");
  EXPECT_EQ(lv().HIT_PARENT_CLIP, content(3));
  // Only the clip in HIT_PARENT_CLIP accepts items, so item 7 is refused on t1 while the view's
  // target holds that place.
  EXPECT_FALSE(lv().itemUseValid(7, t1()));  // the zoom view's target waits
  useOn(3, 10);
  stepTo(3, "a5");
  EXPECT_TRUE(lv().flag(49));
  tap("CloseBtn");
  // Closing hands the place back to t1 even though the view's target has been used up.
  EXPECT_EQ(lv().HIT_PARENT_CLIP, t1());
  useOnT1();
  EXPECT_TRUE(lv().flag(5));
  EXPECT_FALSE(lv().held(7));
}

TEST_F(ArmedBehindView, SceneEntryDisarmsTheViewsTargetUntilReopened) {
  play(2);
  toTarget({7, 10, 5});
  open(5);
  stepTo(3, "a3");
  tap("LeftBtn");  // a scene entry while the view is open
  ASSERT_EQ(lv().CFRAME, 1);
  // Entering a scene clears the armed target, even that of a view still standing open, so item 10
  // is refused there.
  EXPECT_EQ(lv().HIT_PARENT_CLIP, nullptr);
  EXPECT_FALSE(lv().itemUseValid(10, content(3)));
  tap("CloseBtn");
  // Flag 48 is already set, so the reopened view starts at "a3" and arms its target within this
  // one frame step.
  open(5);
  EXPECT_EQ(lv().HIT_PARENT_CLIP, content(3));
}

}  // namespace
}  // namespace game::testing
