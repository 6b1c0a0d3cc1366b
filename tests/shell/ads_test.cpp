// The advertising service: set-up, requests, drops and the trace lines of
// the ad events.
#include "tests/shell/shell_fixture.h"

namespace game::testing {
namespace {

using platform::AdsMode;

// One set-up of the ad service and the trace it must leave. Names in lines need at least one hit,
// so a repeated event does not fail a case, while a single hit on a name in absent does.
struct TraceCase {
  const char* name;
  AdsMode ads;
  bool bannerFails;
  std::vector<std::string> lines;  // each appears in the trace
  std::vector<std::string> absent;
};

class AdTrace : public ShellTest, public ::testing::WithParamInterface<TraceCase> {};

TEST_P(AdTrace, EventsWriteTheirLines) {
  const auto& c = GetParam();
  start(c.ads);
  // Set before the walk to the level choice, because the BannerFails case expects no loaded banner
  // at all: a banner made earlier would load and write adView_loadedHandler.
  rt().ads().setBannerFails(c.bannerFails);
  toLevelChoice();
  rt().advance(1000);
  for (const auto& line : c.lines) EXPECT_GE(count(line), 1) << line;
  for (const auto& line : c.absent) EXPECT_EQ(count(line), 0) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Shell, AdTrace,
    ::testing::Values(
        TraceCase{"Fill",
                  AdsMode::Fill,
                  false,
                  {"createInterstitial", "interstitial loaded and ready to display",
                   "interstitial_showHandler", "rewardedVideo_load", "onAdLoaded", "baneer",
                   "createAdView", "adView_loadedHandler", "dispose"},
                  {"Ads not supported on this platform", "FAILED TO CREATE ADVIEW"}},
        TraceCase{"NoFill",
                  AdsMode::NoFill,
                  false,
                  {"interstitial_errorHandler: 3", "onAdFailedToLoad::3::No fill",
                   "adView_errorHandler: 3"},
                  {"interstitial loaded and ready to display", "interstitial_showHandler"}},
        TraceCase{"BannerFails",
                  AdsMode::Fill,
                  true,
                  {"createAdView", "FAILED TO CREATE ADVIEW"},
                  {"adView_loadedHandler"}},
        TraceCase{"NoAdvertising",
                  AdsMode::None,
                  false,
                  {"Ads not supported on this platform", "Rewarded Video Ads NOT SUPPORTED",
                   "createInterstitial", "createAdView"},
                  {"interstitial loaded and ready to display", "onAdLoaded"}}),
    [](const auto& info) { return std::string(info.param.name); });

// An extension without AdMob: no banner ever, and every show request is
// refused, yet the loader still reaches the play page through its own frames.
TEST_F(ShellTest, WithoutAdMobNoBannerAndTheLoaderRunsThroughItsFrames) {
  // The mode is still Fill, so what is missing below comes from the extension's lack of AdMob and
  // not from an empty ad service.
  start(AdsMode::Fill, {}, {}, 200, /*adMob=*/false);
  toLevelChoice();
  rt().advance(1000);
  EXPECT_EQ(count("AdMob not supported"), 1);
  EXPECT_EQ(adCalls("banner.create"), 0);
  EXPECT_EQ(count("interstitial_showHandler"), 0);
  EXPECT_EQ(screen(), "a4");
}

TEST_F(ShellTest, RewardedVideoShowTracesItsEventsAndIsKept) {
  start();
  toLevelChoice();
  rt().advance(1000);
  // Kept to compare by identity after the show. Together with the single rewarded.create, this
  // proves that the same object stayed in place and was not replaced by an equal one.
  auto video = m().rewardedVideo;
  tap("L2");
  tap("level_ad.levelYes");
  // Runs the clock past the length of the show, so that the dismissed event has fired as well as
  // the shown and reward events.
  rt().advance(rt().ads().showMs() + 10);
  EXPECT_EQ(count("onAdShowedFullScreenContent"), 1);
  EXPECT_EQ(count("onUserEarnedReward::1[Reward]"), 1);
  EXPECT_EQ(count("onAdDismissedFullScreenContent"), 1);
  EXPECT_EQ(m().rewardedVideo, video);
  EXPECT_EQ(adCalls("rewarded.create"), 1);
}

TEST_F(ShellTest, RequestsReloadTheSameInterstitialAndADropMakesANewOne) {
  start();
  rt().stepFrame();
  rt().advance(300);  // the set-up's request has been made too
  auto first = m().interstitial;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(adCalls("interstitial.create"), 1);
  // One create but two loads: the second request reloaded the interstitial already held instead of
  // making another.
  EXPECT_EQ(adCalls("interstitial.load"), 2);
  m().disposeInterstitial();
  EXPECT_TRUE(first->destroyed());
  EXPECT_EQ(m().interstitial, nullptr);
  EXPECT_TRUE(m().addisposed);
  // With the member emptied by the drop, the same kind of request has nothing to reload and must
  // create, which takes the create count from 1 to 2.
  m().preloadInterstitialAd();
  EXPECT_NE(m().interstitial, first);
  EXPECT_EQ(adCalls("interstitial.create"), 2);
  // The interstitial's failed-to-show event is traced with its code.
  m().interstitial->show();
  // The show came straight after the request with no time for a load, so it fails; the event
  // arrives once the clock moves.
  rt().advance(1);
  EXPECT_EQ(count("interstitial_failedToShowHandler: 1"), 1);
}

TEST_F(ShellTest, InterstitialShownAndDismissedWriteTheirLines) {
  start();
  toLevelChoice();  // nothing drops the interstitial here
  rt().advance(rt().ads().loadDelayMs());
  // A show before the load is done takes the failed-to-show path, so the test stops here if the
  // interstitial is not ready.
  ASSERT_TRUE(m().interstitial && m().interstitial->isLoaded());
  // The walk through the loader can already have written these lines, so the counts are taken
  // first and the test looks for exactly one more of each.
  const int shown = count("interstitial_showHandler");
  const int dismissed = count("interstitial_dismissedHandler");
  m().interstitial->show();
  rt().advance(rt().ads().showMs() + 1);
  EXPECT_EQ(count("interstitial_showHandler"), shown + 1);
  EXPECT_EQ(count("interstitial_dismissedHandler"), dismissed + 1);
}

TEST_F(ShellTest, UnitIdentifiersComeFromTheSettings) {
  platform::Settings s;
  s.adUnitId = "banner-id";
  s.interstitialUnitId = "interstitial-id";
  s.rewardedVideoUnitId = "rewarded-id";
  start(AdsMode::Fill, {}, s);
  toLevelChoice();
  ASSERT_NE(m().adView, nullptr);
  EXPECT_EQ(m().adView->adUnitId(), "banner-id");
  EXPECT_EQ(m().interstitial->adUnitId(), "interstitial-id");
  EXPECT_EQ(m().rewardedVideo->adUnitId(), "rewarded-id");
}

TEST_F(ShellTest, ANewBannerReplacesTheOldOneAndDestroyForgetsIt) {
  start();
  toLevelChoice();
  // Held past the replacement so that the old banner can still be asked whether it was destroyed.
  auto old = m().adView;
  ASSERT_NE(old, nullptr);
  m().banner_new();
  EXPECT_TRUE(old->destroyed());
  EXPECT_NE(m().adView, old);
  m().destroyAd();
  EXPECT_EQ(m().adView, nullptr);
  m().destroyAd();  // nothing to destroy
  // One destroy comes from banner_new replacing the old banner and one from the first destroyAd.
  // The second destroyAd finds no banner and must add none.
  EXPECT_EQ(adCalls("banner.destroy"), 2);
}

}  // namespace
}  // namespace game::testing
