// Sound log and the advertising stand-in, on the virtual clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "platform/runtime.h"

namespace platform {
namespace {

// A library with just two known sounds, so any other name is unknown to the runtime.
constexpr const char* kLibrary = R"({
  "stage": { "width": 800, "height": 600, "fps": 10 },
  "document": "Main",
  "sounds": ["Button", "bgSound"],
  "symbols": { "Main": { "box": [0, 0, 800, 600] } }
})";

// The order of the members matters: library_ is built first because rt_ is constructed from it,
// and it is destroyed last.
class ServicesTest : public ::testing::Test {
 protected:
  ServicesTest()
      : library_(AssetLibrary::loadText(kLibrary)),
        rt_(library_, RuntimeOptions{std::filesystem::temp_directory_path() /
                                     ("tl-services-test-" + std::to_string(::getpid()))}) {}
  AssetLibrary library_;
  Runtime rt_;
};

TEST_F(ServicesTest, SoundLogsPlaysAndStopsOnVirtualTime) {
  Sound& s = rt_.sound();
  s.play("bgSound", INT_MAX);  // the music loops 2^31 - 1 times
  rt_.advance(250);
  s.play("Button");
  s.play("Button");  // every play is a new channel
  s.play("NoSuchSound");
  // Three entries from four plays: the unknown name leaves a trace line and no log entry.
  ASSERT_EQ(s.log().size(), 3u);
  EXPECT_EQ(s.log()[0].loops, INT_MAX);
  EXPECT_EQ(s.log()[1].t, 250);
  EXPECT_EQ(rt_.trace().lines().size(), 1u) << "an unknown sound is traced";
  // Button was started at this very instant and still is not listed; only the looping music counts
  // as playing.
  EXPECT_EQ(s.playing(), std::vector<std::string>{"bgSound"});
  EXPECT_EQ(s.takeNewStarts(), (std::vector<std::string>{"bgSound", "Button", "Button"}));
  s.stopAll();
  EXPECT_FALSE(s.isPlaying("bgSound"));
  // stopAll adds a log entry of its own, marked by an empty name. It is not a start, so the
  // takeNewStarts below returns only the new bgSound.
  EXPECT_TRUE(s.log().back().name.empty());
  s.play("bgSound", 3);
  EXPECT_TRUE(s.isPlaying("bgSound"));
  EXPECT_EQ(s.takeNewStarts(), std::vector<std::string>{"bgSound"});
}

// Collects the events of a unit as "type" or "type:code".
struct EventLog {
  std::vector<std::string> seen;
  // The handlers capture this log by pointer, so it must stay in place for as long as the unit can
  // send events.
  void wire(AdUnit& unit) {
    for (const char* type : {ad_events::kLoaded, ad_events::kError, ad_events::kShown,
                             ad_events::kFailedToShow, ad_events::kDismissed, ad_events::kReward}) {
      unit.on(type, [this](const AdEvent& e) {
        std::string s = e.type;
        // Zero values are left out. A reward of amount 1 and type "Reward" is logged as its type
        // followed by ":1[Reward]", and a failure with code 3 ends in ":3".
        if (e.code) s += ":" + std::to_string(e.code);
        if (e.amount) s += ":" + std::to_string(e.amount) + "[" + e.rewardType + "]";
        seen.push_back(s);
      });
    }
  }
};

TEST_F(ServicesTest, FillModeLoadsAfterTheDelayAndShowsOnTheQueue) {
  AdsService& ads = rt_.ads();
  ads.setLoadDelayMs(500);
  ads.setShowMs(2000);
  bool initialised = false;
  ads.initialise([&] { initialised = true; });
  EXPECT_FALSE(initialised) << "start-up does not wait for the initialisation";
  rt_.advance(1000);
  EXPECT_TRUE(initialised);
  EXPECT_TRUE(ads.initialised());

  auto inter = ads.createInterstitial();
  EventLog log;
  log.wire(*inter);
  inter->load();
  // 499 ms is one short of the delay of 500, so the next single millisecond brings the answer.
  rt_.advance(499);
  EXPECT_FALSE(inter->isLoaded());
  rt_.advance(1);
  EXPECT_TRUE(inter->isLoaded());
  inter->show();
  EXPECT_EQ(log.seen, std::vector<std::string>{"onAdLoaded"}) << "no event inside the call";
  // Advancing by 0 runs what is already due without moving the clock, which is how the queued
  // event gets delivered.
  rt_.advance(0);
  EXPECT_EQ(log.seen.back(), ad_events::kShown);
  EXPECT_FALSE(inter->isLoaded()) << "a shown ad is used up";
  rt_.advance(2000);
  EXPECT_EQ(log.seen.back(), ad_events::kDismissed);
  // The first show used up the ad and nothing was loaded since, so this one is answered with a
  // failure of code 1, again through the queue.
  inter->show();
  rt_.advance(0);
  EXPECT_EQ(log.seen.back(), std::string(ad_events::kFailedToShow) + ":1");

  auto rewarded = ads.createRewarded();
  EventLog rlog;
  rlog.wire(*rewarded);
  rewarded->load();
  rt_.advance(500);
  rewarded->show();
  // A single step covers the whole show: the shown event, then the reward, and only then the
  // dismissal.
  rt_.advance(2000);
  EXPECT_EQ(rlog.seen, (std::vector<std::string>{"onAdLoaded", "onAdShowedFullScreenContent",
                                                 "onUserEarnedReward:1[Reward]",
                                                 "onAdDismissedFullScreenContent"}));

  auto banner = ads.createBanner();
  ASSERT_NE(banner, nullptr);
  EventLog blog;
  blog.wire(*banner);
  banner->load();
  // A banner may be shown before its load has been answered: shown is true at once, and the only
  // event is the one for loading.
  banner->show();
  EXPECT_TRUE(banner->shown());
  rt_.advance(500);
  EXPECT_EQ(blog.seen, std::vector<std::string>{ad_events::kBannerLoaded});
  banner->destroy();
  EXPECT_FALSE(banner->shown());
  // The calls are recorded as made, whatever came of them: the interstitial's show appears twice
  // although the second failed.
  EXPECT_EQ(ads.calls(),
            (std::vector<std::string>{"initialise", "interstitial.create", "interstitial.load",
                                      "interstitial.show", "interstitial.show", "rewarded.create",
                                      "rewarded.load", "rewarded.show", "banner.create",
                                      "banner.load", "banner.show", "banner.destroy"}));
}

// What a front end draws: the banner once shown and loaded, a full-screen ad
// from its show to its end; closing it ends it at once with the same answers.
TEST_F(ServicesTest, AdsOnShowAndClosedEarly) {
  AdsService& ads = rt_.ads();
  ads.setLoadDelayMs(500);
  ads.setShowMs(2000);
  auto banner = ads.createBanner();
  banner->load();
  banner->show();
  EXPECT_FALSE(ads.bannerOnShow()) << "not loaded yet";
  rt_.advance(500);
  EXPECT_TRUE(ads.bannerOnShow());
  banner->destroy();
  EXPECT_FALSE(ads.bannerOnShow());

  auto rewarded = ads.createRewarded();
  EventLog log;
  log.wire(*rewarded);
  rewarded->load();
  rt_.advance(500);
  EXPECT_EQ(ads.fullScreenOnShow(), nullptr);
  rewarded->show();
  // The ad counts as on show as soon as show returns, before the clock has moved and delivered the
  // shown event.
  EXPECT_EQ(ads.fullScreenOnShow(), rewarded);
  EXPECT_EQ(rewarded->showEndsAt(), rt_.now() + 2000);
  rt_.advance(300);
  // Closed 300 ms into a show of 2000. The reward and the dismissal arrive inside this call, as
  // the clock is not advanced before they are checked.
  rewarded->close();
  EXPECT_EQ(ads.fullScreenOnShow(), nullptr);
  EXPECT_EQ(log.seen, (std::vector<std::string>{"onAdLoaded", "onAdShowedFullScreenContent",
                                                "onUserEarnedReward:1[Reward]",
                                                "onAdDismissedFullScreenContent"}));
  // The planned end, 1700 ms after the close, falls within this step and must add nothing.
  rt_.advance(5000);
  rewarded->close();
  EXPECT_EQ(log.seen.size(), 4u) << "no second end, by the clock or by a late close";

  auto inter = ads.createInterstitial();
  EventLog ilog;
  ilog.wire(*inter);
  inter->load();
  rt_.advance(500);
  inter->show();
  rt_.advance(100);
  // Unlike close, destroy sends no events: the last one stays the shown event, even after the
  // planned end has passed.
  inter->destroy();
  EXPECT_EQ(ads.fullScreenOnShow(), nullptr) << "a destroyed ad is off show";
  rt_.advance(5000);
  EXPECT_EQ(ilog.seen.back(), ad_events::kShown);
}

TEST_F(ServicesTest, NoFillModeFailsLoadsWithACode) {
  AdsService& ads = rt_.ads();
  ads.setMode(AdsMode::NoFill);
  EXPECT_TRUE(ads.isSupported());
  auto inter = ads.createInterstitial();
  EventLog log;
  log.wire(*inter);
  inter->load();
  // The delay is read from the service because this test sets none. A load without fill is
  // answered after that delay too, with code 3, and the show that follows fails with code 1 as
  // nothing was loaded.
  rt_.advance(ads.loadDelayMs());
  EXPECT_FALSE(inter->isLoaded());
  inter->show();
  rt_.advance(0);
  EXPECT_EQ(log.seen, (std::vector<std::string>{std::string(ad_events::kError) + ":3",
                                                std::string(ad_events::kFailedToShow) + ":1"}));
}

TEST_F(ServicesTest, NoneModeHasNoSupportAndNeverAnswers) {
  AdsService& ads = rt_.ads();
  ads.setMode(AdsMode::None);
  EXPECT_FALSE(ads.isSupported());
  EXPECT_FALSE(ads.isAdMobSupported());
  EXPECT_FALSE(ads.interstitialsSupported());
  EXPECT_FALSE(ads.rewardedSupported());
  EXPECT_EQ(ads.createBanner(), nullptr);
  bool initialised = false;
  ads.initialise([&] { initialised = true; });
  // Only the banner is null in this mode. An interstitial is still created and takes calls, but
  // its load gets no answer, not even an error.
  auto inter = ads.createInterstitial();
  EventLog log;
  log.wire(*inter);
  inter->load();
  rt_.advance(10000);
  EXPECT_FALSE(initialised);
  EXPECT_TRUE(log.seen.empty());
}

TEST_F(ServicesTest, AnswersFollowTheModeAtRequestAndGoQuietWhenStale) {
  AdsService& ads = rt_.ads();
  auto inter = ads.createInterstitial();
  EventLog log;
  log.wire(*inter);
  inter->load();
  // The mode is taken when load is called, not when the answer falls due.
  ads.setMode(AdsMode::NoFill);  // from now on: the request above still fills
  rt_.advance(ads.loadDelayMs());
  EXPECT_EQ(log.seen, std::vector<std::string>{ad_events::kLoaded});

  ads.setMode(AdsMode::Fill);
  inter->load();
  rt_.advance(100);
  // The first request would fall due 100 ms before the second, and the step below passes both
  // times. One answer was logged earlier, so a total of 2 means that only one of these two
  // answered.
  inter->load();  // supersedes the first: one answer
  rt_.advance(ads.loadDelayMs());
  EXPECT_EQ(log.seen.size(), 2u);

  inter->load();
  inter->destroy();  // a destroyed unit gets nothing more
  rt_.advance(ads.loadDelayMs());
  EXPECT_EQ(log.seen.size(), 2u);

  auto dropped = ads.createRewarded();
  dropped->load();
  // The request is still pending when the unit is destroyed, so its answer must not touch the
  // unit. There is no check here: the clock only has to run past that time without a crash.
  dropped.reset();  // the unit itself is gone before its answer
  rt_.advance(ads.loadDelayMs());

  auto owned = ads.createInterstitial();
  int calls = 0;
  {
    // The owner ends with this block, after the load was requested and before it is answered. Its
    // life guards the handler only: the unit still becomes loaded.
    Owner owner;
    owned->on(
        ad_events::kLoaded, [&](const AdEvent&) { ++calls; }, owner.life());
    owned->load();
  }
  rt_.advance(ads.loadDelayMs());
  EXPECT_EQ(calls, 0) << "a handler whose owner is gone stays quiet";
  EXPECT_TRUE(owned->isLoaded());

  // The mode is Fill here, so the null banner comes from this switch alone.
  ads.setBannerFails(true);
  EXPECT_EQ(ads.createBanner(), nullptr);
}

}  // namespace
}  // namespace platform
