// Start-up, the loader with its two endings, the play and instruction pages.
#include "tests/shell/shell_fixture.h"

namespace game::testing {
namespace {

using platform::AdsMode;

TEST_F(ShellTest, StartUpWaitsOnTheLoaderThenPlaysIt) {
  start();
  EXPECT_EQ(screen(), "a1");
  EXPECT_EQ(MainClass::from(rt().mainTimeline()), &m());
  // The art stretched over the whole screen from the top left; touches as gestures.
  EXPECT_TRUE(rt().stageSettings().exactFit);
  EXPECT_TRUE(rt().stageSettings().alignTopLeft);
  EXPECT_TRUE(rt().stageSettings().gestureInput);
  rt().stepFrame();  // the main timeline's "a1" wires the loader
  EXPECT_EQ(count("createInterstitial"), 0);
  rt().stepFrame();  // the loader's "a1" runs at its next frame step
  EXPECT_EQ(count("createInterstitial"), 1);
  // The loader waits on frame 1 for 1000 ms after its a1 handler has run. Splitting the wait into
  // 999 and 1 pins both sides of the limit: nothing has moved at 999 ms, and at 1000 ms the loader
  // is at a2 and playing.
  rt().advance(999);
  EXPECT_EQ(loader()->currentFrame(), 1);
  EXPECT_FALSE(m().onLoaderStart);
  rt().advance(1);
  EXPECT_EQ(loader()->currentLabel(), "a2");
  EXPECT_TRUE(m().onLoaderStart);
  EXPECT_TRUE(loader()->isPlaying());
}

TEST_F(ShellTest, TapsAreLockedFromTheLoadersA2UntilThePlayPage) {
  start();
  stepUntilLoaderLabel("a2");
  // The lock is read before each step, so it is checked at every loader frame until the main
  // timeline leaves a1. A null hit in the middle of the screen shows that a tap would find no clip
  // at all, not merely a clip without a listener.
  while (screen() == "a1") {
    ASSERT_FALSE(inputOn()) << "at loader frame " << loader()->currentFrame();
    EXPECT_EQ(rt().hitTest({640, 360}), nullptr);
    rt().stepFrame();
  }
  EXPECT_EQ(screen(), "a2");
  EXPECT_TRUE(inputOn());
  EXPECT_EQ(tap("play_btn"), 1);
}

struct LoaderCase {
  const char* name;
  AdsMode ads;
  // Swaps in a loader with a3 at frame 25 and a4 at frame 33, so a4 is reached before 700 ms have
  // passed.
  bool fastLoader;
  bool timedEnding;  // the play page comes 700 ms after the show request
  bool shown;        // an interstitial was shown
};

class LoaderEnding : public ShellTest, public ::testing::WithParamInterface<LoaderCase> {};

// Two events can end the loader: its own frame a4, or the step 700 ms after the show request made
// at a3. Whichever comes first opens the play page, and the other must then have no effect.
TEST_P(LoaderEnding, PlayPageFollowsTheFirstOfTheTwoEvents) {
  const auto& c = GetParam();
  start(c.ads, {.fastLoader = c.fastLoader});
  stepUntilLoaderLabel("a3");
  const auto tA3 = rt().now();
  const int a4Frame = loader()->frameOf("a4");
  // The time the loader would need by frames alone. With the fast loader that is 33 - 25 = 8
  // frames times the frame length.
  const double a3ToA4Ms = (a4Frame - loader()->frameOf("a3")) * rt().frameMs();
  stepUntil([&] { return screen() != "a1"; });
  const auto elapsed = rt().now() - tA3;
  EXPECT_EQ(screen(), "a2");
  if (c.timedEnding) {
    EXPECT_GE(elapsed, 700);
    // stepUntil moves the clock in whole frames, so the page change can be noticed up to one frame
    // after the 700 ms.
    EXPECT_LT(elapsed, 700 + rt().frameMs());
    // Checks the art as much as the shell: a4 must lie beyond the timed ending, or this case would
    // not show which event won.
    EXPECT_LT(elapsed, a3ToA4Ms);
    EXPECT_EQ(count("dispose"), 1) << "the loader's a4 handler must not run";
  } else {
    EXPECT_NEAR(elapsed, a3ToA4Ms, 1);
    EXPECT_EQ(count("dispose"), 2) << "the loader's a4 handler and the play page both drop";
  }
  // A shown interstitial may leave its mark in the trace or in the ad call list, so either one
  // counts.
  EXPECT_EQ(count("interstitial_showHandler") > 0 || adCalls("interstitial.show") > 0, c.shown);
  EXPECT_TRUE(inputOn());
  // A later 700 ms step does nothing, also after moving on to the instruction page.
  tap("play_btn");
  // 1500 ms is more than twice the 700 ms, so a timed step still pending would have fired by now
  // and pulled the screen away from a3.
  rt().advance(1500);
  EXPECT_EQ(screen(), "a3");
}

// A request can be accepted with nothing loaded, and the 700 ms ending applies then too. Without
// advertising there is no timed ending, so even the slow loader runs to a4.
INSTANTIATE_TEST_SUITE_P(
    Shell, LoaderEnding,
    ::testing::Values(LoaderCase{"AcceptedSlowLoader", AdsMode::Fill, false, true, true},
                      LoaderCase{"AcceptedFastLoader", AdsMode::Fill, true, false, true},
                      LoaderCase{"AcceptedNothingLoaded", AdsMode::NoFill, false, true, false},
                      LoaderCase{"NoAdvertising", AdsMode::None, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTest, AppAwayDuringTheLoaderFreezesItUntilItComesBack) {
  start();
  stepUntilLoaderLabel("a2");
  // One step past a2 puts the loader in the middle of its run, so a restart from the label would
  // show up as a different frame.
  rt().stepFrame();
  const int frame = loader()->currentFrame();
  rt().appAway();
  rt().advance(5000);
  EXPECT_EQ(screen(), "a1");
  EXPECT_EQ(loader()->currentFrame(), frame);
  rt().appBack();
  EXPECT_TRUE(rt().keepAwake());
  rt().stepFrame();
  EXPECT_EQ(loader()->currentFrame(), frame + 1);
  stepUntilLoaderLabel("a3");
  const auto tA3 = rt().now();
  stepUntil([&] { return screen() == "a2"; });
  // The time away must not disturb what follows: the request at a3 is still made and its timed
  // ending still opens the play page.
  EXPECT_NEAR(rt().now() - tA3, 700, rt().frameMs());
}

TEST_F(ShellTest, PlayAndNextReactOncePerVisitAndClick) {
  start();
  toPlayPage();
  // The pointer is kept because the listener count is read after the screen has moved on to a3.
  auto play = clip("play_btn");
  EXPECT_TRUE(play->buttonMode());
  EXPECT_FALSE(play->tabEnabled());
  // Called to empty the list of new sound starts, so the later check sees the click alone.
  rt().sound().takeNewStarts();
  EXPECT_EQ(tap("play_btn"), 1);
  EXPECT_EQ(screen(), "a3");
  EXPECT_EQ(play->listenerCount(platform::ClipEvent::Tap), 0);
  EXPECT_EQ(rt().sound().takeNewStarts(), std::vector<std::string>{"Button"});

  auto next = clip("next_btns");
  // Gives the next button some music to silence; the log must then show the stop before the click,
  // or the stop would cut off the click as well.
  rt().sound().play("bgSound", 5);
  const auto before = rt().sound().log().size();
  EXPECT_EQ(tap("next_btns"), 1);
  EXPECT_EQ(screen(), "a4");
  EXPECT_EQ(next->listenerCount(platform::ClipEvent::Tap), 0);
  const auto& log = rt().sound().log();
  ASSERT_EQ(log.size(), before + 2);
  EXPECT_EQ(log[before].name, "");  // every sound stops first
  EXPECT_EQ(log[before + 1].name, "Button");
}

TEST_F(ShellTest, RateAndPrivacyButtonsClickAndOpenTheConfiguredLink) {
  platform::Settings settings;
  settings.privacyLink = "https://example.test/privacy-of-this-build";
  start(AdsMode::Fill, {}, settings);
  toPlayPage();
  rt().sound().takeNewStarts();
  EXPECT_EQ(tap("rateBtn"), 1);
  EXPECT_EQ(screen(), "a2");
  EXPECT_EQ(rt().sound().takeNewStarts(), std::vector<std::string>{"Button"});
  tap("play_btn");
  rt().sound().takeNewStarts();
  EXPECT_EQ(tap("rateBtn"), 1);
  EXPECT_EQ(tap("PrivacyClip"), 1);
  EXPECT_EQ(screen(), "a3");
  EXPECT_EQ(rt().sound().takeNewStarts(), (std::vector<std::string>{"Button", "Button"}));
  // Three buttons were tapped but one address is listed: with just privacyLink configured, the two
  // rateBtn taps click without opening a page.
  EXPECT_EQ(rt().browser().opened(),
            std::vector<std::string>{"https://example.test/privacy-of-this-build"});
  EXPECT_EQ(rt().browser().windows(), std::vector<std::string>{"_blank"});
}

// The lock is a flag and not a counter: two disabling calls are undone by a single enabling call,
// so callers need not pair them.
TEST_F(ShellTest, InputLockIsOneSwitch) {
  start();
  m().Main_DisabledFunc();
  m().Main_DisabledFunc();
  EXPECT_FALSE(inputOn());
  m().Main_EnabledFunc();
  EXPECT_TRUE(inputOn());
}

}  // namespace
}  // namespace game::testing
