// The advertising service: set-up, banner, interstitial and rewarded video,
// with the debug-trace lines of their events.
#include <string>

#include "shell/main_class.h"

namespace game {

using platform::AdEvent;
namespace ev = platform::ad_events;

namespace {
// Binds an event handler of the main instance as an ad event handler.
platform::AdHandler bindAd(MainClass* self, void (MainClass::*handler)(const AdEvent&)) {
  // The main instance is captured as a raw pointer, so the handler must not run after it is gone.
  // The callers pass life() to on() along with it.
  return [self, handler](const AdEvent& e) { (self->*handler)(e); };
}
}  // namespace

void MainClass::AdMobExample() {
  auto& ads = runtime_.ads();
  if (!ads.isSupported()) {
    runtime_.trace().line("Ads not supported on this platform");
    return;
  }
  if (!ads.isAdMobSupported()) {
    runtime_.trace().line("AdMob not supported");
    return;
  }
  // Set-up finishes in the callback, not here. If either support check fails, initialisedHandler
  // is not registered and _setupComplete is left as it was.
  ads.initialise([this] { initialisedHandler(); }, life());
}

void MainClass::initialisedHandler() {
  // Opens the gate that createAdView tests. The two full-screen ads are loaded ahead at this
  // point, whereas a banner is built only on request.
  _setupComplete = true;
  preloadInterstitialAd();
  preloadRewardAd();
}

// ------------------------------------------------------------------ banner

void MainClass::banner_new() {
  runtime_.trace().line("baneer");
  createAdView();
}

void MainClass::createAdView() {
  runtime_.trace().line("createAdView");
  auto& ads = runtime_.ads();
  if (!ads.isSupported() || !_setupComplete) return;
  // An earlier banner is removed first, so a repeated call replaces it instead of leaving two.
  // Before set-up is complete the method has already returned, and the old banner stays.
  destroyAd();
  adView = ads.createBanner();
  if (!adView) {
    runtime_.trace().line("FAILED TO CREATE ADVIEW");
    return;
  }
  adView->setAdUnitId(_adUnitId);
  adView->setAdaptiveSize();
  adView->placeBottomCentre();
  // Handlers are attached before load, so that an early result cannot be missed. The show call
  // below does not wait for the loaded event.
  adView->on(ev::kBannerLoaded, bindAd(this, &MainClass::adView_loadedHandler), life());
  adView->on(ev::kBannerError, bindAd(this, &MainClass::adView_errorHandler), life());
  adView->load();
  adView->show();
}

void MainClass::destroyAd() {
  if (!adView) return;
  adView->destroy();
  // Destroying ends the banner itself, and the reset makes adView null, so a second destroyAd does
  // nothing.
  adView.reset();
}

// ------------------------------------------------------------------ interstitial

void MainClass::preloadInterstitialAd() {
  createInterstitial();
}

void MainClass::createInterstitial() {
  runtime_.trace().line("createInterstitial");
  auto& ads = runtime_.ads();
  if (!ads.isSupported() || !ads.interstitialsSupported()) return;
  // One object is reused for all loads, and its handlers are attached only when it is created,
  // since wiring on each call would add them again. If creation fails the pointer stays null and
  // the next call tries anew.
  if (!interstitial) {
    interstitial = ads.createInterstitial();
    if (!interstitial) return;
    interstitial->setAdUnitId(_interstitialUnitId);
    wireInterstitialEvents();
  }
  interstitial->load();
}

void MainClass::wireInterstitialEvents() {
  interstitial->on(ev::kLoaded, bindAd(this, &MainClass::interstitial_loadedHandler), life());
  interstitial->on(ev::kError, bindAd(this, &MainClass::interstitial_errorHandler), life());
  interstitial->on(ev::kShown, bindAd(this, &MainClass::interstitial_showHandler), life());
  interstitial->on(ev::kFailedToShow, bindAd(this, &MainClass::interstitial_failedToShowHandler),
                   life());
  interstitial->on(ev::kDismissed, bindAd(this, &MainClass::interstitial_dismissedHandler), life());
}

void MainClass::showPendingInterstitial() {
  if (!runtime_.ads().isAdMobSupported() || GAME_DEACTIVE) return;
  // Past the guard above, PlayGoFun runs whether or not an ad was ready, and it follows show
  // directly without waiting for the dismissal event.
  if (interstitial && interstitial->isLoaded()) interstitial->show();
  PlayGoFun();
}

void MainClass::disposeInterstitial() {
  runtime_.trace().line("dispose");
  // Set even when there is no interstitial to destroy, so that requestDroppedInterstitial will ask
  // for one afterwards.
  addisposed = true;
  if (runtime_.ads().isAdMobSupported() && interstitial) {
    interstitial->destroy();
    interstitial.reset();
  }
}

void MainClass::requestDroppedInterstitial() {
  if (!addisposed) return;
  // Cleared before loading, so one disposal leads to one request and a second call returns at
  // once. As disposal left the pointer null, createInterstitial builds and wires a new object
  // where AdMob is supported.
  addisposed = false;
  preloadInterstitialAd();
}

// ------------------------------------------------------------------ rewarded video

void MainClass::preloadRewardAd() {
  rewardedVideo_load();
}

void MainClass::rewardedVideo_load() {
  runtime_.trace().line("rewardedVideo_load");
  auto& ads = runtime_.ads();
  if (!ads.isSupported() || !ads.rewardedSupported()) {
    runtime_.trace().line("Rewarded Video Ads NOT SUPPORTED");
    return;
  }
  // Follows the same pattern as createInterstitial: create and wire once, then only load on later
  // calls.
  if (!rewardedVideo) {
    rewardedVideo = ads.createRewarded();
    if (!rewardedVideo) return;
    wireRewardedEvents();
    rewardedVideo->setAdUnitId(_rewardedVideoUnitId);
  }
  rewardedVideo->load();
}

void MainClass::wireRewardedEvents() {
  rewardedVideo->on(ev::kLoaded, bindAd(this, &MainClass::rewarded_loadedHandler), life());
  rewardedVideo->on(ev::kError, bindAd(this, &MainClass::rewarded_errorHandler), life());
  rewardedVideo->on(ev::kShown, bindAd(this, &MainClass::rewarded_fullscreenEventHandler), life());
  rewardedVideo->on(ev::kDismissed,
                    bindAd(this, &MainClass::rewarded_fullscreenDismissEventHandler), life());
  rewardedVideo->on(ev::kReward, bindAd(this, &MainClass::rewarded_rewardHandler), life());
}

void MainClass::showPendingReward() {
  // Without an ad object the call ends silently, while an object that has not finished loading
  // leaves a trace line. Neither case starts a new load.
  if (!rewardedVideo) return;
  if (rewardedVideo->isLoaded()) {
    rewardedVideo->show();
  } else {
    runtime_.trace().line("Not loaded");
  }
}

// ------------------------------------------------------------------ event trace lines

void MainClass::adView_loadedHandler(const AdEvent&) {
  runtime_.trace().line("adView_loadedHandler");
}

void MainClass::adView_errorHandler(const AdEvent& e) {
  runtime_.trace().line("adView_errorHandler: " + std::to_string(e.code));
}

void MainClass::interstitial_loadedHandler(const AdEvent&) {
  runtime_.trace().line("interstitial loaded and ready to display");
}

void MainClass::interstitial_errorHandler(const AdEvent& e) {
  // The error is only traced and the object is kept, so a later createInterstitial loads again on
  // the same one.
  runtime_.trace().line("interstitial_errorHandler: " + std::to_string(e.code));
}

void MainClass::interstitial_showHandler(const AdEvent&) {
  runtime_.trace().line("interstitial_showHandler");
}

void MainClass::interstitial_failedToShowHandler(const AdEvent& e) {
  runtime_.trace().line("interstitial_failedToShowHandler: " + std::to_string(e.code));
}

void MainClass::interstitial_dismissedHandler(const AdEvent&) {
  runtime_.trace().line("interstitial_dismissedHandler");
}

void MainClass::rewarded_loadedHandler(const AdEvent& e) {
  runtime_.trace().line(e.type);
}

void MainClass::rewarded_errorHandler(const AdEvent& e) {
  // Joins type, code and message with double colons, so code 3 with the message "no fill" ends the
  // line in "::3::no fill".
  runtime_.trace().line(e.type + "::" + std::to_string(e.code) + "::" + e.message);
}

void MainClass::rewarded_rewardHandler(const AdEvent& e) {
  // The reward type follows the amount directly in square brackets, which tells this line apart
  // from an error line.
  runtime_.trace().line(e.type + "::" + std::to_string(e.amount) + "[" + e.rewardType + "]");
}

void MainClass::rewarded_fullscreenEventHandler(const AdEvent& e) {
  runtime_.trace().line(e.type);
}

void MainClass::rewarded_fullscreenDismissEventHandler(const AdEvent& e) {
  runtime_.trace().line(e.type);
}

}  // namespace game
