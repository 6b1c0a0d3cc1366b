// The advertising extension stand-in. Every answer is a timed job on the
// runtime's queue, so events reach the game between its other handlers.
#include "platform/ads.h"

#include "platform/runtime.h"

namespace platform {

namespace {
constexpr int kNoFillCode = 3;
constexpr int kNotLoadedCode = 1;
constexpr int kRewardAmount = 1;
constexpr const char* kRewardType = "Reward";

// Leaves the reward fields at their defaults; endShow() fills them in for the reward event.
AdEvent event(const char* type, int code = 0, std::string message = {}) {
  AdEvent e;
  e.type = type;
  e.code = code;
  e.message = std::move(message);
  return e;
}
}  // namespace

// ---------------------------------------------------------------- units

void AdUnit::on(const std::string& type, AdHandler handler, std::weak_ptr<const void> life) {
  // Replacing in place keeps one slot per type, which emit() relies on when it stops at the first
  // match. The banner and full-screen names for "loaded" are the same string, so they share a
  // slot.
  for (auto& slot : handlers_) {
    if (slot.type == type) {
      slot.fn = std::move(handler);
      slot.life = std::move(life);
      return;
    }
  }
  handlers_.push_back({type, std::move(handler), std::move(life)});
}

void AdUnit::emit(const AdEvent& e) {
  if (destroyed_) return;
  for (const auto& slot : handlers_) {
    if (slot.type != e.type) continue;
    // An expired owner or an empty handler drops the event; no later slot can have the same type.
    if (slot.life.expired() || !slot.fn) return;
    const AdHandler fn = slot.fn;  // the handler may replace itself
    fn(e);
    // Leaving right after the call matters: the handler may have called on(), and a grown vector
    // would invalidate this loop's iterator.
    return;
  }
}

void AdUnit::emitLater(std::int64_t ms, AdEvent e) {
  // The job holds a bare `this`, so token_ is passed along to tie it to the unit's life.
  service_->runtime().setTimeout(
      ms, [this, e = std::move(e)] { emit(e); }, token_);
}

void AdUnit::load() {
  service_->record(kind_ + ".load");
  if (destroyed_) return;
  // With a 500 ms delay, loads at 0 and 200 get serials 1 and 2; the answer due at 500 finds 2 and
  // is dropped, and the one at 700 counts. In None mode the serial still rises, so an older
  // pending answer is dropped too.
  const int serial = ++loadSerial_;
  const AdsMode mode = service_->mode();
  if (mode == AdsMode::None) return;
  service_->runtime().setTimeout(
      service_->loadDelayMs(),
      [this, serial, mode] {
        if (serial != loadSerial_ || destroyed_) return;  // superseded or gone
        if (mode == AdsMode::Fill) {
          // Set before the event goes out, so a handler can call show() straight away.
          loaded_ = true;
          emit(event(ad_events::kLoaded));
        } else {
          loaded_ = false;
          emit(event(ad_events::kError, kNoFillCode, "No fill"));
        }
      },
      token_);
}

void AdUnit::destroy() {
  service_->record(kind_ + ".destroy");
  destroyed_ = true;
  loaded_ = false;
  ++loadSerial_;
}

void BannerAd::show() {
  service_->record("banner.show");
  shown_ = true;
}

void FullScreenAd::show() {
  service_->record(kind_ + ".show");
  if (destroyed_) return;
  if (!loaded_) {
    // Even a failure goes through the queue, so the handler runs after show() has returned.
    emitLater(0, event(ad_events::kFailedToShow, kNotLoadedCode, "Ad not ready"));
    return;
  }
  loaded_ = false;  // a shown ad is used up
  emitLater(0, event(ad_events::kShown));
  Runtime& rt = service_->runtime();
  // An ad can be loaded and shown again while still on show; dropping the old timer leaves one end
  // for both.
  if (onShow_) rt.clearTimer(endTimer_);
  onShow_ = true;
  showEndsAt_ = rt.now() + service_->showMs();
  endTimer_ = rt.setTimeout(
      service_->showMs(), [this] { endShow(); }, token_);
}

void FullScreenAd::close() {
  if (!onShow()) return;
  service_->record(kind_ + ".close");
  // Without this the timer would end the ad a second time.
  service_->runtime().clearTimer(endTimer_);
  endShow();
}

void FullScreenAd::endShow() {
  // Cleared before the events, so their handlers find the ad already off show and may start
  // another.
  onShow_ = false;
  if (kind_ == "rewarded") {
    AdEvent reward = event(ad_events::kReward);
    reward.amount = kRewardAmount;
    reward.rewardType = kRewardType;
    emit(reward);
  }
  emit(event(ad_events::kDismissed));
}

// ---------------------------------------------------------------- service

void AdsService::initialise(std::function<void()> onInitialised, std::weak_ptr<const void> life) {
  record("initialise");
  if (mode_ == AdsMode::None) return;
  // The service counts as initialised even when the callback's owner has gone.
  rt_.setTimeout(initDelayMs_, [this, fn = std::move(onInitialised), life = std::move(life)] {
    initialised_ = true;
    if (!life.expired() && fn) fn();
  });
}

std::shared_ptr<BannerAd> AdsService::createBanner() {
  record("banner.create");
  if (!isSupported() || bannerFails_) return nullptr;
  auto banner = std::make_shared<BannerAd>(*this, "banner");
  // Held weakly: the caller owns the banner, and a newer one takes its place in bannerOnShow().
  banner_ = banner;
  return banner;
}

std::shared_ptr<FullScreenAd> AdsService::createFullScreen(const std::string& kind) {
  record(kind + ".create");
  auto ad = std::make_shared<FullScreenAd>(*this, kind);
  // Drops entries whose ads are gone, so the list does not grow with each ad created.
  std::erase_if(fullScreens_, [](const auto& w) { return w.expired(); });
  fullScreens_.push_back(ad);
  return ad;
}

std::shared_ptr<FullScreenAd> AdsService::createInterstitial() {
  return createFullScreen("interstitial");
}

std::shared_ptr<FullScreenAd> AdsService::createRewarded() {
  return createFullScreen("rewarded");
}

bool AdsService::bannerOnShow() const {
  const auto banner = banner_.lock();
  return banner && banner->shown() && banner->isLoaded();
}

std::shared_ptr<FullScreenAd> AdsService::fullScreenOnShow() const {
  for (const auto& w : fullScreens_)
    if (auto ad = w.lock(); ad && ad->onShow()) return ad;
  return nullptr;
}

}  // namespace platform
