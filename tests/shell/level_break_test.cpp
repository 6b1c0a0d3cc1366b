// The end-of-level break and its hand-over to the live level.
#include "tests/shell/shell_fixture.h"

namespace game::testing {
namespace {

using platform::AdsMode;

struct BreakCase {
  const char* name;
  AdsMode ads;
  bool fastIns;
  bool timedFirst;  // the 700 ms step after the show request ends the break
  // How many times the level gets the pair REMOVE_LIST and FINAL_PAGE_FUN. It is 2 when ins
  // reaches a4 first, because the timed step still follows and hands over again.
  int handOvers;
};

class BreakEnding : public ShellTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(BreakEnding, HandsOverAtTheFirstEndingAndAgainAtTheTimedOne) {
  const auto& c = GetParam();
  start(c.ads, {.fastIns = c.fastIns});
  toLevelChoice();
  enterLevel(1);
  rt().advance(1000);  // an interstitial is loaded by now (when the device has ads)
  // Drops the "create 1" entry, so the first line to appear in the log marks the first ending.
  log.clear();
  openExitDoor();
  // Held in a local pointer so that its label can still be read after ins has left the timeline.
  auto ins = m().ADS_SUBCLIP;
  ASSERT_NE(ins, nullptr);
  EXPECT_EQ(ins, clip("nMc.ins"));
  EXPECT_EQ(ins->currentLabel(), "a2");
  EXPECT_TRUE(m().FinalAdShow);
  EXPECT_FALSE(inputOn());

  int steps = 0;
  std::int64_t tA3 = -1;
  // The level's log is the signal that the break has ended; the cap of 500 steps keeps a break
  // that never ends from hanging the test.
  while (log.empty() && steps < 500) {
    rt().stepFrame();
    ++steps;
    if (tA3 < 0 && ins->currentLabel() == "a3") tA3 = rt().now();
  }
  const auto first = rt().now();
  EXPECT_EQ(log, (std::vector<std::string>{"REMOVE_LIST 1", "FINAL_PAGE_FUN 1"}));
  EXPECT_FALSE(m().FinalAdShow);
  EXPECT_EQ(m().ADSCLIP->currentLabel(), "a1");
  if (c.timedFirst) {
    EXPECT_GE(first - tA3, 700);
    EXPECT_LT(first - tA3, 700 + rt().frameMs());
    EXPECT_FALSE(m().ADSCLIP->visible());
    EXPECT_NE(ins->currentLabel(), "a4") << "ins leaves with nMc's running frame";
  } else {
    // Each step moves ins one frame, so with the fast clip this is 22 - 2 = 20 steps.
    EXPECT_EQ(steps, ins->frameOf("a4") - ins->frameOf("a2")) << "ins plays from a2 to a4";
    EXPECT_TRUE(inputOn()) << "the frame ending releases the input lock";
    EXPECT_TRUE(m().ADSCLIP->visible());
  }
  rt().advance(2000);
  // Each hand-over logs two lines, so the fast clip ends with four. The 2000 ms before this give a
  // late timed step ample time to run.
  EXPECT_EQ(static_cast<int>(log.size()), 2 * c.handOvers);
  EXPECT_EQ(m().ADSCLIP->currentLabel(), "a1");
  EXPECT_FALSE(m().FinalAdShow);
}

INSTANTIATE_TEST_SUITE_P(
    Shell, BreakEnding,
    ::testing::Values(BreakCase{"AcceptedSlowIns", AdsMode::Fill, false, true, 1},
                      BreakCase{"AcceptedFastIns", AdsMode::Fill, true, false, 2},
                      BreakCase{"AcceptedNothingLoaded", AdsMode::NoFill, false, true, 1},
                      BreakCase{"NoAdvertising", AdsMode::None, false, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTest, HandOverGoesToTheSlotThatLevelNumNames) {
  start();
  enterLevel(1);
  m().Obj1.reset();  // an empty slot means no hand-over
  log.clear();
  openExitDoor();
  rt().advance(5000);
  EXPECT_TRUE(log.empty());
  // The break still closes itself when no level is there to take the hand-over.
  EXPECT_EQ(m().ADSCLIP->currentLabel(), "a1");
}

// openExitDoor sends nMc to a2 and ins to its own a2 with no frame step in between. One step later
// ins must still be playing from there, not held by whatever its first frame does.
TEST_F(ShellTest, InsFirstFrameHandlerDoesNotRunDuringABreak) {
  start(AdsMode::None);
  enterLevel(1);
  openExitDoor();
  rt().stepFrame();
  EXPECT_TRUE(m().ADS_SUBCLIP->isPlaying());
  EXPECT_EQ(m().ADS_SUBCLIP->currentLabel(), "a2");
}

}  // namespace
}  // namespace game::testing
