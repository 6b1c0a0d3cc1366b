// The level object, its start page, timers, scenes and hotspots on the test level.
#include "tests/runtime/level_test_fixture.h"

namespace game::test {
namespace {

using platform::ClipEvent;

// The sizes follow from the fixture's data table, with index 0 left unused so that items, flags
// and hotspots can be addressed by their number: 25 items give 26 rows, 10 flags give 11 entries,
// and the three hotspots of scene 1 give four.
TEST_F(LevelTest, FreshLevelObjectShowsStartPageWithFreshState) {
  enterLevel();
  TestLevel& lv = *level();
  EXPECT_EQ(lv.CFRAME, 1);
  EXPECT_EQ(lv.GME_TOPCOUNT, 0);
  EXPECT_EQ(lv.GME_ID, 0);
  EXPECT_TRUE(lv.GAME_Arr.empty());
  EXPECT_EQ(lv.GAME_Total, 25);
  ASSERT_EQ(lv.OBJECTTAKE_ARR.size(), 26u);
  for (const auto& row : lv.OBJECTTAKE_ARR) EXPECT_EQ(row[1], 0);
  EXPECT_EQ(lv.HIT_ARR, std::vector<int>(11, 0));
  EXPECT_EQ(lv.COMPLETE_ARR1, (std::vector<int>{0, 0, 1, 0}));  // hotspot 2 locked
  EXPECT_EQ(lv.COMPLETE_ARR2, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(lv.Score, 0);
  EXPECT_EQ(lv.TIMECNT, 480);
  EXPECT_FALSE(lv.bg_mut);
  EXPECT_FALSE(lv.ef_mut);
  EXPECT_EQ(lv.ARROW_BTN_ARRAY.size(), 4u);
  // An empty store offers no Continue.
  ClipPtr load = child("loadbtn");
  EXPECT_EQ(load->currentFrame(), 2);
  EXPECT_EQ(tap(load), 0);
  EXPECT_FALSE(main->GAME_STARTED);
}

TEST_F(LevelTest, PlayStartsSceneOneWithTimersMusicAndFreshState) {
  enterLevel();
  // Both flags are raised beforehand, so finding them false below proves that Play clears them
  // rather than that they were never set.
  main->LevelCompletbg = true;
  main->GAME_LEVEL1_END = true;
  play();
  TestLevel& lv = *level();
  EXPECT_EQ(lv.GAME_LEVEL->currentLabel(), "a1");
  EXPECT_EQ(lv.CFRAME, 1);
  EXPECT_TRUE(main->GAME_STARTED);
  EXPECT_FALSE(main->LevelCompletbg);
  EXPECT_FALSE(main->GAME_LEVEL1_END);
  EXPECT_TRUE(rt->sound().isPlaying("bgSound"));
  EXPECT_EQ(lv.wiringCalls[1], 1);
  for (const char* hidden : {"MuteMc", "watch_vid", "HomeMc", "popUp", "CloseBtn"})
    EXPECT_FALSE(child(hidden)->visible()) << hidden;
  EXPECT_EQ(child("InWind")->currentLabel(), "empty");
  EXPECT_EQ(lv.LEVEL_SO->size(), 0u);
}

// The score gains 7 and the countdown loses 1 per tick. After 1 + 478 ticks the display reads 480
// - 479 = 1; the next tick wraps straight to 480, and one more gives 479 with a score of 7 * 481 =
// 3367, so the wrap leaves the score alone.
TEST_F(LevelTest, ScoreAndCountdownTickOncePerCountedSecond) {
  enterLevel();
  play();
  TestLevel& lv = *level();
  rt->advance(1000);
  EXPECT_EQ(lv.Score, 7);
  EXPECT_EQ(lv.TIMECNT, 479);
  EXPECT_EQ(child("Scoretxt")->text(), "7");
  EXPECT_EQ(child("TimeTxt")->text(), "479");
  rt->advance(478 * 1000);
  EXPECT_EQ(child("TimeTxt")->text(), "1");
  rt->advance(1000);  // the 480th tick starts over; 0 is never shown
  EXPECT_EQ(lv.TIMECNT, 480);
  EXPECT_EQ(child("TimeTxt")->text(), "480");
  rt->advance(1000);
  EXPECT_EQ(lv.TIMECNT, 479);
  EXPECT_EQ(lv.Score, 7 * 481);
}

// Each flag is put in its pausing state for three seconds and then released for one. A single tick
// after the release, not four, shows that paused seconds are dropped.
TEST_F(LevelTest, EachPauseFlagStopsBothCountersAndTimeIsNotMadeUp) {
  enterLevel();
  play();
  TestLevel& lv = *level();
  struct Case {
    const char* name;
    bool MainClass::*flag;
    bool pausedWhen;
  };
  const Case cases[] = {{"GAME_STARTED", &MainClass::GAME_STARTED, false},
                        {"HINT_PRESSED", &MainClass::HINT_PRESSED, true},
                        {"GAME_DEACTIVE", &MainClass::GAME_DEACTIVE, true},
                        {"HOME_PRESSED", &MainClass::HOME_PRESSED, true},
                        {"gameInterPause", &MainClass::gameInterPause, true},
                        {"MUTE_PRESSED", &MainClass::MUTE_PRESSED, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int score = lv.Score, time = lv.TIMECNT;
    main.get()->*c.flag = c.pausedWhen;
    rt->advance(3000);
    EXPECT_EQ(lv.Score, score);
    EXPECT_EQ(lv.TIMECNT, time);
    main.get()->*c.flag = !c.pausedWhen;
    rt->advance(1000);
    EXPECT_EQ(lv.Score, score + 7);
    EXPECT_EQ(lv.TIMECNT, time - 1);
  }
}

// Play has already started the intervals when INITFUN runs twice more. If the old ones survived,
// three sets would tick and one second would give 21 and 477 instead of 7 and 479.
TEST_F(LevelTest, StartingAgainReplacesTheIntervals) {
  enterLevel();
  play();
  TestLevel& lv = *level();
  lv.INITFUN();
  lv.INITFUN();
  rt->advance(1000);
  EXPECT_EQ(lv.Score, 7);
  EXPECT_EQ(lv.TIMECNT, 479);
}

TEST_F(LevelTest, ResetTwiceEqualsOnceAndAsksForAnInterstitialEachTime) {
  enterLevel();
  play();
  TestLevel& lv = *level();
  lv.HIT_ARR[3] = 1;
  lv.OBJECTTAKE_ARR[4][1] = 1;
  lv.GAME_Arr = {4};
  lv.COMPLETE_ARR1[2] = 0;
  lv.GME_TOPCOUNT = 2;
  lv.CFRAME = 4;
  lv.Score = 70;
  const int before = countTrace("createInterstitial");
  lv.RESET_FUN();
  const auto once = std::make_tuple(lv.HIT_ARR, lv.OBJECTTAKE_ARR, lv.GAME_Arr, lv.COMPLETE_ARR1,
                                    lv.GME_TOPCOUNT, lv.CFRAME);
  lv.RESET_FUN();
  EXPECT_EQ(once, std::make_tuple(lv.HIT_ARR, lv.OBJECTTAKE_ARR, lv.GAME_Arr, lv.COMPLETE_ARR1,
                                  lv.GME_TOPCOUNT, lv.CFRAME));
  EXPECT_EQ(countTrace("createInterstitial"), before + 2);
  EXPECT_EQ(lv.HIT_ARR, std::vector<int>(11, 0));
  EXPECT_EQ(lv.COMPLETE_ARR1, (std::vector<int>{0, 0, 1, 0}));
  EXPECT_EQ(lv.CFRAME, 1);
  EXPECT_EQ(lv.Score, 70);  // the counters are the callers' business
  EXPECT_TRUE(lv.ARROW_BTN_ARRAY.empty());
}

// The lock does not count its calls: one EnabledFunc undoes two DisabledFunc. The shell's
// Main_EnabledFunc also releases a lock the level set, so neither side may assume its own lock is
// still in force after the other has run.
TEST_F(LevelTest, InputLockIsOneSwitchSharedWithTheShell) {
  enterLevel();
  TestLevel& lv = *level();
  ClipPtr rate = child("rateBtn");
  lv.DisabledFunc();
  lv.DisabledFunc();
  EXPECT_EQ(tap(rate), 0);
  lv.EnabledFunc();
  EXPECT_GT(tap(rate), 0);
  lv.DisabledFunc();
  main->Main_EnabledFunc();
  EXPECT_GT(tap(rate), 0);
}

TEST_F(LevelTest, RateButtonClicksEvenWithEffectsOff) {
  enterLevel();
  level()->ef_mut = true;
  rt->sound().takeNewStarts();
  tap("rateBtn");
  EXPECT_EQ(rt->sound().takeNewStarts(), std::vector<std::string>{"Button"});
}

TEST_F(LevelTest, ArrowsWalkTheScenesInARow) {
  enterLevel();
  play();
  TestLevel& lv = *level();
  auto shown = [&] {
    std::string s;
    for (const char* a : {"LeftBtn", "RightBtn", "UpBtn", "DownBtn"})
      s += child(a)->visible() ? "1" : "0";
    return s;
  };
  EXPECT_EQ(shown(), "0100");
  // Indexed by scene number. The ends of the row have one way out, scene 1 to the right and scene
  // 5 to the left; the scenes between them have both.
  const char* expected[] = {"", "0100", "1100", "1100", "1100", "1000"};
  for (int s = 2; s <= 5; ++s) {
    ASSERT_GT(tap("RightBtn"), 0);
    EXPECT_EQ(lv.CFRAME, s);
    EXPECT_EQ(lv.GAME_LEVEL->currentLabel(), "a" + std::to_string(s));
    EXPECT_EQ(shown(), expected[s]);
    EXPECT_EQ(lv.wiringCalls[s], 1);
  }
  tap("LeftBtn");
  tap("LeftBtn");
  EXPECT_EQ(lv.CFRAME, 3);
  ASSERT_GT(tap("LeftBtn"), 0);
  EXPECT_EQ(lv.CFRAME, 2);
  EXPECT_EQ(lv.wiringCalls[3], 2);
}

TEST_F(LevelTest, RewiringTheLabelsOnASceneEntersItOnceAtTheNextStep) {
  enterLevel();
  play();
  TestLevel& lv = *level();
  tap("RightBtn");
  tap("RightBtn");
  ASSERT_EQ(lv.wiringCalls[3], 1);
  // Level_process only rewires the labels here; the handler of the label already showing waits for
  // the next frame step. The three further steps prove it does not run again while the scene rests
  // there.
  lv.Level_process();
  EXPECT_EQ(lv.wiringCalls[3], 1);
  rt->stepFrames(1);
  EXPECT_EQ(lv.wiringCalls[3], 2);
  rt->stepFrames(3);
  EXPECT_EQ(lv.wiringCalls[3], 2);
  tap("RightBtn");
  EXPECT_EQ(lv.wiringCalls[4], 1);
}

TEST_F(LevelTest, ZoomViewOpensOnTopWithOnlyDownAndDownPutsItBack) {
  inPlay();
  TestLevel& lv = *level();
  ClipPtr sceneClip = lv.scene(1);
  ClipPtr m2 = lv.hotspot(1, 3);
  const int place = sceneClip->childIndex(m2);
  ASSERT_GT(tap(m2), 0);
  EXPECT_EQ(lv.GME_TOPCOUNT, 3);
  EXPECT_EQ(lv.GME_ID, place);
  EXPECT_EQ(lv.GME_CLIP, m2);
  EXPECT_EQ(m2->currentFrame(), 2);
  EXPECT_EQ(sceneClip->childIndex(m2), sceneClip->numChildren() - 1);
  EXPECT_TRUE(child("DownBtn")->visible());
  EXPECT_FALSE(child("RightBtn")->visible());
  // Taps on the open view never open it again.
  EXPECT_EQ(m2->listenerCount(ClipEvent::Tap), 0);
  // testLevelData sets armedTarget to false, so closing must not clear HIT_ID. The auto-close test
  // further down sets it to true and expects 0.
  lv.HIT_ID = 5;  // a level without armed targets leaves these alone
  tap("DownBtn");
  EXPECT_EQ(lv.HIT_ID, 5);
  EXPECT_EQ(lv.GME_TOPCOUNT, 0);
  EXPECT_EQ(lv.GME_CLIP, nullptr);
  EXPECT_EQ(sceneClip->childIndex(m2), place);
  EXPECT_EQ(m2->currentFrame(), 1);
  EXPECT_FALSE(child("DownBtn")->visible());
  EXPECT_TRUE(child("RightBtn")->visible());
  EXPECT_EQ(lv.wiringCalls[1], 2);
  // Down with nothing open does nothing.
  tap("DownBtn");
  EXPECT_EQ(lv.wiringCalls[1], 2);
}

// The content clip is a child of the hotspot's zoom view, so reopening the view yields a different
// clip and its "a1" handler runs again. A content pointer kept from an earlier opening must not be
// reused.
TEST_F(LevelTest, EachOpeningGivesAFreshContentClip) {
  inPlay();
  TestLevel& lv = *level();
  openZoom(1, 1);
  ClipPtr first = lv.content(1, 1);
  EXPECT_EQ(lv.detailA1Runs, 1);
  tap("DownBtn");
  openZoom(1, 1);
  EXPECT_NE(lv.content(1, 1), first);
  EXPECT_EQ(lv.detailA1Runs, 2);
}

// Every opening arms the opener of a fresh content clip; the clips that went
// with their zoom views must not pile up in the level's record of armed clips.
TEST_F(LevelTest, ArmingFreshClipsAgainAndAgainKeepsNoTraceOfTheGoneOnes) {
  inPlay();
  TestLevel& lv = *level();
  openZoom(1, 1);
  tap("DownBtn");
  openZoom(1, 1);
  // Measured after the second opening, once a reopening has already happened. A leak of one record
  // per opening would make the count 20 higher at the end.
  const std::size_t settled = lv.armedClipCount();
  for (int i = 0; i < 20; ++i) {
    tap("DownBtn");
    openZoom(1, 1);
  }
  EXPECT_EQ(lv.armedClipCount(), settled);
  // The opener of the newest content clip is the one armed, and works.
  ClipPtr c = lv.content(1, 1);
  ASSERT_GT(tap(c->child("clickmc")), 0);
  EXPECT_EQ(lv.DOWN_CLIP, c);
}

// Down works from the inside out: while DOWN_CLIP is set it closes just the detail view, and
// GME_TOPCOUNT stays 1. Solving ends in the auto-close, after which flag 1 fulfils the hotspot's
// completion rule and it no longer reacts.
TEST_F(LevelTest, DetailViewClosesFirstThenTheZoomViewAndDoneHotspotStopsReacting) {
  inPlay();
  TestLevel& lv = *level();
  openZoom(1, 1);
  ClipPtr c = lv.content(1, 1);
  ASSERT_GT(tap(c->child("clickmc")), 0);
  EXPECT_EQ(lv.DOWN_CLIP, c);
  EXPECT_EQ(c->currentLabel(), "a2");
  // The first Down sends the detail view back to "a1", whose opener is armed again.
  tap("DownBtn");
  EXPECT_EQ(lv.DOWN_CLIP, nullptr);
  EXPECT_EQ(c->currentLabel(), "a1");
  EXPECT_EQ(lv.GME_TOPCOUNT, 1);
  ASSERT_GT(tap(c->child("clickmc")), 0);
  // Solving it: the success label forgets the view; the zoom view stays open
  // until the auto-close.
  ASSERT_GT(tap(c->child("solve")), 0);
  EXPECT_TRUE(lv.flag(kDetailFlag));
  EXPECT_EQ(lv.DOWN_CLIP, nullptr);
  EXPECT_EQ(lv.GME_TOPCOUNT, 1);
  rt->advance(300);
  EXPECT_EQ(lv.GME_TOPCOUNT, 0);
  EXPECT_EQ(lv.COMPLETE_ARR1[1], 1);
  EXPECT_EQ(tap(lv.hotspot(1, 1)), 0);
  EXPECT_EQ(lv.GME_TOPCOUNT, 0);
}

TEST_F(LevelTest, LockedHotspotOpensOnlyAfterItsUnlockAndAutoCloseReentersAtOnce) {
  inPlay();
  TestLevel& lv = *level();
  EXPECT_EQ(tap(lv.hotspot(1, 2)), 0);
  openZoom(1, 1);
  ClipPtr c = lv.content(1, 1);
  tap(c->child("clickmc"));
  tap(c->child("solve"));
  EXPECT_EQ(lv.wiringCalls[1], 1);
  // The delay is 300 ms: at 299 the view is still open, and the next millisecond closes it without
  // a frame step.
  rt->advance(299);
  EXPECT_EQ(lv.GME_TOPCOUNT, 1);
  rt->advance(1);
  // Level-1 style: the scene entry ran at once, input released afterwards.
  EXPECT_TRUE(lv.flag(kUnlockGuard));
  EXPECT_EQ(lv.GME_TOPCOUNT, 0);
  EXPECT_EQ(lv.wiringCalls[1], 2);
  EXPECT_EQ(lv.COMPLETE_ARR1[2], 0);
  EXPECT_FALSE(child("DownBtn")->visible());
  rt->stepFrames(1);
  openZoom(1, 2);
  EXPECT_EQ(lv.GME_TOPCOUNT, 2);
  // Taking item 2 makes it done at the next arming.
  tap(lv.content(1, 2)->child("clickmc"));
  // Down enters the scene again, and that is when completion[1][2], which asks for item 2 and no
  // flag, takes effect.
  tap("DownBtn");
  EXPECT_EQ(lv.COMPLETE_ARR1[2], 1);
  EXPECT_EQ(tap(lv.hotspot(1, 2)), 0);
}

TEST_F(LevelTest, AnUnlockWhileTheSceneShowsArmsTheHotspotAtOnce) {
  inPlay();
  TestLevel& lv = *level();
  ASSERT_EQ(tap(lv.hotspot(1, 2)), 0);
  // Zero unlocks the hotspot, and ZOOM_CALL_FUN then arms it in the running scene, the same pair
  // of steps the fixture's auto-close performs. The wiring count stays 1, so no scene entry was
  // involved.
  lv.COMPLETE_ARR1[2] = 0;
  lv.ZOOM_CALL_FUN(lv.scene(1), lv.CFRAME, 1, 3);
  EXPECT_EQ(lv.wiringCalls[1], 1);
  EXPECT_GT(tap(lv.hotspot(1, 2)), 0);
  EXPECT_EQ(lv.GME_TOPCOUNT, 2);
}

TEST_F(LevelTest, LeavingByHomeAndComingBackGivesANewObjectThatContinues) {
  inPlay();
  // Both switches are turned on to show that they belong to the level object and are not saved:
  // the new object starts with them off.
  level()->bg_mut = true;
  level()->ef_mut = true;
  rt->advance(2000);
  tap("HOME_BTN");
  ASSERT_GT(tap("HomeMc.hmeYesBtn"), 0);
  EXPECT_EQ(main->Obj1, nullptr);
  enterLevel();
  TestLevel& lv = *level();
  EXPECT_FALSE(lv.bg_mut);
  EXPECT_FALSE(lv.ef_mut);
  ASSERT_EQ(child("loadbtn")->currentFrame(), 1);
  continueLevel();
  // Two seconds at 7 points were saved on the way out and come back with Continue.
  EXPECT_EQ(lv.Score, 14);
  EXPECT_EQ(lv.GAME_LEVEL->currentLabel(), "a1");
}

TEST_F(LevelTest, AutoCloseOfLevelsTwoToFourEntersTheSceneAtTheNextFrameStep) {
  // The table must be changed before inPlay, because the level object receives it when it is
  // constructed.
  data.autoCloseEntersAtOnce = false;
  data.armedTarget = true;
  inPlay();
  TestLevel& lv = *level();
  openZoom(1, 1);
  lv.HIT_ID = 7;
  lv.HIT_PARENT_CLIP = lv.content(1, 1);
  ClipPtr c = lv.content(1, 1);
  tap(c->child("clickmc"));
  tap(c->child("solve"));
  rt->advance(300);
  EXPECT_EQ(lv.GME_TOPCOUNT, 0);
  EXPECT_EQ(lv.HIT_ID, 0);
  EXPECT_EQ(lv.HIT_PARENT_CLIP, nullptr);
  // The view is closed but the scene is not yet entered, so the count stays 1 until the frame step
  // below. The tap on Down in between must not add an entry of its own, which is why the final
  // count is 2 and not 3.
  EXPECT_EQ(lv.wiringCalls[1], 1);
  EXPECT_TRUE(child("DownBtn")->visible());  // until the entry runs
  EXPECT_GT(tap("DownBtn"), 0);              // finds nothing open
  rt->stepFrames(1);
  EXPECT_EQ(lv.wiringCalls[1], 2);
  EXPECT_FALSE(child("DownBtn")->visible());
}

TEST_F(LevelTest, AutoCloseAfterTheViewWasClosedChangesNothing) {
  inPlay();
  TestLevel& lv = *level();
  openZoom(1, 1);
  ClipPtr c = lv.content(1, 1);
  tap(c->child("clickmc"));
  tap(c->child("solve"));
  // Solving locks input until the auto-close, so without this release the tap on Down could not
  // reach the button.
  lv.EnabledFunc();  // as a view that leaves input released during its delay
  tap("DownBtn");
  ASSERT_EQ(lv.wiringCalls[1], 2);
  rt->advance(300);
  EXPECT_EQ(lv.wiringCalls[1], 2);
  EXPECT_EQ(lv.GME_TOPCOUNT, 0);
}

TEST_F(LevelTest, ClickStepSetsItsFlagAndTheHotspotIsDoneAfterDown) {
  enterLevel();
  play();
  tap("RightBtn");
  rt->stepFrames(1);
  TestLevel& lv = *level();
  openZoom(2, 1);
  ClipPtr c = lv.content(2, 1);
  ASSERT_GT(tap(c->child("clickmc")), 0);
  EXPECT_TRUE(lv.flag(kClickFlag));
  EXPECT_EQ(c->child("clickmc")->listenerCount(ClipEvent::Tap), 0);
  // "a2" locks input and "a3" releases it, so this step must pass before Down can be tapped.
  rt->stepFrames(1);
  EXPECT_EQ(c->currentLabel(), "a3");
  tap("DownBtn");
  EXPECT_EQ(lv.COMPLETE_ARR2[1], 1);
  EXPECT_EQ(tap(lv.hotspot(2, 1)), 0);
  EXPECT_EQ(lv.COMPLETE_ARR2[2], 0);  // its neighbour still reacts
  EXPECT_GT(tap(lv.hotspot(2, 2)), 0);
}

}  // namespace
}  // namespace game::test
