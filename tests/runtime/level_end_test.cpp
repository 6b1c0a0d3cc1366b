// The level's end: the exit door's hand-over, the final page, Again and Next.
#include "tests/runtime/level_test_fixture.h"

namespace game::test {
namespace {

using platform::ClipEvent;

class LevelEndTest : public LevelTest {
 protected:
  ClipPtr door() const { return level()->hotspot(1, 3)->child("m3_2")->child("door"); }
  ClipPtr adClip() const { return main->GAME_MC->child("nMc"); }

  // Solves the door's lock: its view plays to "a3", which asks for the auto-close.
  void solveDoorLock() {
    openZoom(1, 3);
    ASSERT_GT(tap(level()->content(1, 3)->child("clickmc")), 0);
    rt->stepFrames(1);
    ASSERT_TRUE(level()->flag(kDoorLock));
    ASSERT_EQ(level()->content(1, 3)->currentLabel(), "a3");
  }

  void expectFinalPage(int score) {
    TestLevel& lv = *level();
    EXPECT_EQ(lv.GAME_LEVEL->currentLabel(), "FinalPage");
    EXPECT_EQ(child("total_txt")->text(), std::to_string(score));
    EXPECT_TRUE(main->LevelCompletbg);
    EXPECT_TRUE(main->GAME_LEVEL1_END);
    EXPECT_FALSE(main->GAME_STARTED);
    EXPECT_TRUE(main->GAME_MC->tapEnabled());
    EXPECT_TRUE(main->GAME_MC->childrenTapEnabled());
    EXPECT_EQ(adClip()->currentLabel(), "a1");
    EXPECT_TRUE(adClip()->visible());
    EXPECT_FALSE(rt->timerActive(lv.gid));
    EXPECT_FALSE(rt->timerActive(lv.tInt));
    EXPECT_EQ(lv.HIT_ARR, std::vector<int>(11, 0));
    EXPECT_EQ(lv.TIMECNT, 480);
    EXPECT_EQ(lv.LEVEL_SO->size(), 0u);
    for (const char* b : {"again_btn", "NextLevel", "HOME_BTN", "rateBtn"})
      EXPECT_EQ(child(b)->listenerCount(ClipEvent::Tap), 1) << b;
    EXPECT_FALSE(child("HomeMc")->visible());
  }
};

TEST_F(LevelEndTest, TheDoorOpensThroughTheBreakToTheFinalPage) {
  inPlay();
  rt->advance(2000);
  solveDoorLock();
  rt->advance(300);  // the auto-close; input stays locked
  TestLevel& lv = *level();
  EXPECT_TRUE(lv.flag(kDoorGuard));
  EXPECT_EQ(lv.GME_TOPCOUNT, 0);
  EXPECT_EQ(lv.COMPLETE_ARR1[3], 1);
  EXPECT_FALSE(main->GAME_MC->tapEnabled());
  rt->stepFrames(2);  // the hotspot's "a1" wires the door, whose "a1" plays the opening
  EXPECT_TRUE(lv.flag(kDoorOpen));
  EXPECT_TRUE(main->LevelCompletbg);
  EXPECT_FALSE(child("LeftBtn")->visible());
  EXPECT_FALSE(child("RightBtn")->visible());
  rt->stepFrames(3);
  EXPECT_EQ(door()->currentLabel(), "a3");
  EXPECT_EQ(adClip()->currentLabel(), "a2");
  rt->advance(4000);  // the break hands over twice: after its show request and at its end
  const int score = lv.Score;
  expectFinalPage(score);
  rt->advance(2000);
  EXPECT_EQ(lv.Score, score);
}

TEST_F(LevelEndTest, HandOverTwiceWhileASceneShowsGivesOneFinalPage) {
  enterLevel();
  play();
  rt->advance(4000);
  TestLevel& lv = *level();
  // The panel goes with the scene frames: keep its slots to look at them after.
  std::vector<ClipPtr> slots;
  for (int n = 1; n <= 25; ++n) slots.push_back(child("PAN_MC.CONT_MC.md" + std::to_string(n)));
  ASSERT_TRUE(slots.front() && slots.back());
  ASSERT_TRUE(slots.front()->buttonMode());
  for (int i = 0; i < 2; ++i) {
    lv.REMOVE_LIST();
    lv.FINAL_PAGE_FUN();
  }
  expectFinalPage(28);
  EXPECT_TRUE(rt->sound().playing().empty());
  // Slots no longer react to presses, nor look like buttons.
  for (const ClipPtr& s : slots) {
    ASSERT_TRUE(s);
    EXPECT_EQ(s->listenerCount(ClipEvent::Press), 0) << s->name();
    EXPECT_FALSE(s->buttonMode()) << s->name();
  }
}

TEST_F(LevelEndTest, AnAutoCloseDueAfterTheFinalPageLeavesItShown) {
  inPlay();
  TestLevel& lv = *level();
  openZoom(1, 1);
  tap(lv.content(1, 1)->child("clickmc"));
  tap(lv.content(1, 1)->child("solve"));  // its auto-close is due in 300 ms
  lv.REMOVE_LIST();
  lv.FINAL_PAGE_FUN();
  rt->advance(300);
  EXPECT_EQ(lv.GAME_LEVEL->currentLabel(), "FinalPage");
  EXPECT_FALSE(main->GAME_STARTED);
}

// A pop-up open when the level ends must not leave its pause flag behind.
TEST_F(LevelEndTest, APopUpOpenAtTheEndDoesNotFreezeTheNextPlay) {
  for (const char* button : {"MUTE_BTN", "HOME_BTN"}) {
    SCOPED_TRACE(button);
    boot();
    inPlay();
    ASSERT_GT(tap(button), 0);
    ASSERT_TRUE(main->MUTE_PRESSED || main->HOME_PRESSED);
    TestLevel& lv = *level();
    lv.REMOVE_LIST();
    lv.FINAL_PAGE_FUN();
    EXPECT_FALSE(main->MUTE_PRESSED);
    EXPECT_FALSE(main->HOME_PRESSED);
    tap("again_btn");
    play();
    rt->advance(3000);
    EXPECT_GT(lv.Score, 0);
  }
}

TEST_F(LevelEndTest, RemoveListWithoutAPanelStillEndsPlay) {
  enterLevel();
  TestLevel& lv = *level();
  main->GAME_STARTED = true;
  lv.REMOVE_LIST();
  lv.REMOVE_LIST();
  EXPECT_FALSE(main->GAME_STARTED);
}

// The door's three Continue cases, each from a record written at its moment.
enum class SavedAt { BeforeAutoClose, AfterAutoClose, AfterDoorOpened };

class DoorContinueTest : public LevelEndTest, public ::testing::WithParamInterface<SavedAt> {};

TEST_P(DoorContinueTest, ContinueFromTheDoorsMoments) {
  inPlay();
  rt->advance(1000);
  solveDoorLock();
  if (GetParam() != SavedAt::BeforeAutoClose) rt->advance(300);
  if (GetParam() == SavedAt::AfterDoorOpened) {
    rt->stepFrames(2);
    ASSERT_TRUE(level()->flag(kDoorOpen));
  }
  level()->SAVE_FUN();
  boot();
  enterLevel();
  continueLevel();
  TestLevel& lv = *level();
  switch (GetParam()) {
    case SavedAt::BeforeAutoClose:
      // The lock's view is open again; its last label asks for the auto-close anew.
      EXPECT_EQ(lv.GME_TOPCOUNT, 3);
      rt->advance(300);
      EXPECT_EQ(lv.GME_TOPCOUNT, 0);
      rt->stepFrames(2);
      EXPECT_TRUE(lv.flag(kDoorOpen));
      rt->stepFrames(4);
      EXPECT_EQ(adClip()->currentLabel(), "a2");  // with the break
      break;
    case SavedAt::AfterAutoClose:
      EXPECT_EQ(lv.GME_TOPCOUNT, 0);
      EXPECT_TRUE(lv.flag(kDoorOpen));  // the closed door opens on the second step
      rt->stepFrames(3);
      EXPECT_EQ(adClip()->currentLabel(), "a2");
      break;
    case SavedAt::AfterDoorOpened:
      // Continue's two steps showed the door, which went straight to "a4": no break.
      EXPECT_EQ(lv.GAME_LEVEL->currentLabel(), "FinalPage");
      EXPECT_EQ(adClip()->currentLabel(), "a1");
      expectFinalPage(7);
      return;
  }
  rt->advance(4000);
  EXPECT_EQ(lv.GAME_LEVEL->currentLabel(), "FinalPage");
  EXPECT_TRUE(main->LevelCompletbg);
}

INSTANTIATE_TEST_SUITE_P(Door, DoorContinueTest,
                         ::testing::Values(SavedAt::BeforeAutoClose, SavedAt::AfterAutoClose,
                                           SavedAt::AfterDoorOpened));

TEST_F(LevelEndTest, AgainShowsTheStartPageWithoutContinueOrSound) {
  enterLevel();
  play();
  rt->advance(2000);
  TestLevel& lv = *level();
  lv.bg_mut = true;
  lv.REMOVE_LIST();
  lv.FINAL_PAGE_FUN();
  rt->sound().takeNewStarts();
  ASSERT_GT(tap("again_btn"), 0);
  EXPECT_EQ(lv.GAME_LEVEL->currentLabel(), "StartPage");
  EXPECT_EQ(child("loadbtn")->currentFrame(), 2);
  EXPECT_EQ(lv.Score, 0);
  EXPECT_TRUE(lv.bg_mut);  // the same object keeps its switches
  EXPECT_TRUE(rt->sound().takeNewStarts().empty());
  EXPECT_EQ(main->Obj1.get(), &lv);
  // Play clears the end marks again.
  play();
  EXPECT_FALSE(main->LevelCompletbg);
  EXPECT_FALSE(main->GAME_LEVEL1_END);
}

// The views open when the level ends go with the scene: after Again and
// Play, one Down closes a zoom view opened anew, whether a zoom view or a
// detail view inside it was open at the end (the references kept to the old
// clips count as open only while those clips are on the stage).
TEST_F(LevelEndTest, AfterAgainOneDownClosesAZoomViewWhateverWasOpenAtTheEnd) {
  struct Case {
    const char* openAtTheEnd;
    bool detailView;
  };
  for (const Case& c : {Case{"a zoom view", false}, Case{"a detail view", true}}) {
    SCOPED_TRACE(c.openAtTheEnd);
    boot();
    inPlay();
    TestLevel& lv = *level();
    openZoom(1, 1);
    if (c.detailView) {
      ASSERT_GT(tap(lv.content(1, 1)->child("clickmc")), 0);
      ASSERT_NE(lv.DOWN_CLIP, nullptr);
    }
    lv.REMOVE_LIST();
    lv.FINAL_PAGE_FUN();
    ASSERT_GT(tap("again_btn"), 0);
    play();
    rt->stepFrames(1);
    openZoom(1, 1);
    ASSERT_EQ(lv.GME_TOPCOUNT, 1);
    ASSERT_EQ(lv.content(1, 1)->currentLabel(), "a1");
    tap("DownBtn");
    EXPECT_EQ(lv.GME_TOPCOUNT, 0) << "one Down closes the zoom view";
    EXPECT_EQ(lv.hotspot(1, 1)->currentFrame(), 1);
  }
}

TEST_F(LevelEndTest, NextDropsTheLevelAndShowsTheLevelChoice) {
  enterLevel();
  play();
  TestLevel& lv = *level();
  lv.REMOVE_LIST();
  lv.FINAL_PAGE_FUN();
  std::weak_ptr<LevelApi> weak = main->Obj1;
  main->HOME_PRESSED = true;
  rt->sound().takeNewStarts();
  ASSERT_GT(tap("NextLevel"), 0);
  EXPECT_EQ(rt->sound().takeNewStarts(), std::vector<std::string>{"Button"});
  EXPECT_EQ(main->Obj1, nullptr);
  EXPECT_TRUE(weak.expired());
  EXPECT_FALSE(main->HOME_PRESSED);
  EXPECT_FALSE(main->GAME_STARTED);
  EXPECT_TRUE(main->showsScreen("a4"));
  rt->advance(5000);  // nothing of the dropped object runs
}

TEST_F(LevelEndTest, ADroppedLevelsDelaysGoQuiet) {
  inPlay();
  TestLevel& lv = *level();
  openZoom(1, 1);
  tap(lv.content(1, 1)->child("clickmc"));
  tap(lv.content(1, 1)->child("solve"));  // its auto-close is due in 300 ms
  std::weak_ptr<LevelApi> weak = main->Obj1;
  main->Obj1 = nullptr;
  main->GAME_MC->gotoAndStop("a4");
  ASSERT_TRUE(weak.expired());
  rt->advance(2000);
  EXPECT_EQ(main->Obj1, nullptr);
}

}  // namespace
}  // namespace game::test
