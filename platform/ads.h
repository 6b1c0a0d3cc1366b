// A stand-in for the advertising extension. Its behaviour is a setting:
//   None:   the extension is not supported on this device;
//   Fill:   ads load `loadDelayMs` after a load request and can be shown;
//   NoFill: loads fail after `loadDelayMs` with error code 3 (no fill).
// Events arrive on the runtime's thread, between other work, as timed jobs.
// Every call is recorded in `calls()` for tests ("banner.create", ...).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/listener.h"

namespace platform {

class Runtime;

enum class AdsMode { None, Fill, NoFill };

struct AdEvent {
  std::string type;  // the event's type name (ad_events), e.g. "onAdLoaded"
  int code = 0;
  std::string message;
  int amount = 0;
  std::string rewardType;
};
using AdHandler = std::function<void(const AdEvent&)>;

class AdsService;

// Shared parts of the three ad kinds: events and loaded state.
class AdUnit {
 public:
  AdUnit(AdsService& service, std::string kind) : service_(&service), kind_(std::move(kind)) {}
  virtual ~AdUnit() = default;
  void setAdUnitId(std::string id) { unitId_ = std::move(id); }
  const std::string& adUnitId() const { return unitId_; }
  // Registers the handler of event `type` (one per type, replacing).
  void on(const std::string& type, AdHandler handler, std::weak_ptr<const void> life = forever());
  // Loads with a default request (no targeting, no options). The answer comes
  // `loadDelayMs` later: "loaded" in Fill mode, "error" (code 3, "No fill") in
  // NoFill mode, none in None mode, as the mode stood at the request. A newer
  // load supersedes an unanswered one.
  void load();
  bool isLoaded() const { return loaded_; }
  bool destroyed() const { return destroyed_; }
  void destroy();
  void emit(const AdEvent& e);  // runs the handler of e.type, if live

 protected:
  friend class AdsService;
  AdsService* service_;
  std::string kind_;
  std::string unitId_;
  bool loaded_ = false;
  bool destroyed_ = false;
  int loadSerial_ = 0;
  // Expires with the unit: events still on the runtime's queue go quiet.
  std::shared_ptr<char> token_ = std::make_shared<char>(0);
  // Runs `e` through emit() `ms` from now, on the runtime's queue.
  void emitLater(std::int64_t ms, AdEvent e);
  struct Slot {
    std::string type;
    AdHandler fn;
    std::weak_ptr<const void> life;
  };
  std::vector<Slot> handlers_;
};

// Event type names used by the units.
namespace ad_events {
inline constexpr const char* kBannerLoaded = "onAdLoaded";
inline constexpr const char* kBannerError = "onAdFailedToLoad";
inline constexpr const char* kLoaded = "onAdLoaded";
inline constexpr const char* kError = "onAdFailedToLoad";
inline constexpr const char* kShown = "onAdShowedFullScreenContent";
inline constexpr const char* kFailedToShow = "onAdFailedToShowFullScreenContent";
inline constexpr const char* kDismissed = "onAdDismissedFullScreenContent";
inline constexpr const char* kReward = "onUserEarnedReward";
}  // namespace ad_events

class BannerAd : public AdUnit {
 public:
  using AdUnit::AdUnit;
  void setAdaptiveSize() { adaptive_ = true; }
  void placeBottomCentre() { bottomCentre_ = true; }
  void show();
  bool shown() const { return shown_ && !destroyed_; }

 private:
  bool adaptive_ = false;
  bool bottomCentre_ = false;
  bool shown_ = false;
};

// Interstitial and rewarded video: show() plays the full-screen ad when loaded.
class FullScreenAd : public AdUnit {
 public:
  using AdUnit::AdUnit;
  // Shows a loaded ad: emits "shown" at once and "dismissed" (and, for a
  // rewarded video, the reward before it) `showMs` later, or as soon as
  // close() is called; the ad is used up. An ad that is not loaded emits
  // "failed to show" with code 1.
  void show();
  // Whether the ad is on show now, and until when (virtual ms).
  bool onShow() const { return onShow_ && !destroyed_; }
  std::int64_t showEndsAt() const { return showEndsAt_; }
  const std::string& kind() const { return kind_; }
  // The player closes the ad on show: it ends now, with the events it would
  // have sent at its end. Nothing happens when it is not on show.
  void close();

 private:
  void endShow();
  bool onShow_ = false;
  std::int64_t showEndsAt_ = 0;
  std::uint64_t endTimer_ = 0;
};

class AdsService {
 public:
  explicit AdsService(Runtime& rt) : rt_(rt) {}
  void setMode(AdsMode mode) { mode_ = mode; }
  AdsMode mode() const { return mode_; }
  void setLoadDelayMs(int ms) { loadDelayMs_ = ms; }
  void setShowMs(int ms) { showMs_ = ms; }
  void setInitDelayMs(int ms) { initDelayMs_ = ms; }

  // Support checks.
  // Each support check can be switched off on its own, as devices differ.
  bool isSupported() const { return mode_ != AdsMode::None; }
  bool isAdMobSupported() const { return isSupported() && adMob_; }
  bool interstitialsSupported() const { return isSupported() && interstitials_; }
  bool rewardedSupported() const { return isSupported() && rewarded_; }
  void setSupport(bool adMob, bool interstitials, bool rewarded) {
    adMob_ = adMob;
    interstitials_ = interstitials;
    rewarded_ = rewarded;
  }

  // Set-up: choose AdMob and start; `onInitialised` runs initDelayMs later.
  void initialise(std::function<void()> onInitialised, std::weak_ptr<const void> life = forever());
  bool initialised() const { return initialised_; }

  // Creation. createBanner returns null when the banner cannot be made
  // (setBannerFails(true), or no support).
  std::shared_ptr<BannerAd> createBanner();
  std::shared_ptr<FullScreenAd> createInterstitial();
  std::shared_ptr<FullScreenAd> createRewarded();
  void setBannerFails(bool fails) { bannerFails_ = fails; }

  // What a front end draws of the stand-in: whether a banner is on show
  // (shown and loaded), and the full-screen ad on show, if any.
  bool bannerOnShow() const;
  std::shared_ptr<FullScreenAd> fullScreenOnShow() const;

  const std::vector<std::string>& calls() const { return calls_; }
  void record(std::string call) { calls_.push_back(std::move(call)); }
  Runtime& runtime() { return rt_; }
  int loadDelayMs() const { return loadDelayMs_; }
  int showMs() const { return showMs_; }

 private:
  std::shared_ptr<FullScreenAd> createFullScreen(const std::string& kind);

  Runtime& rt_;
  AdsMode mode_ = AdsMode::Fill;
  int loadDelayMs_ = 500;
  int showMs_ = 2000;
  int initDelayMs_ = 200;
  bool initialised_ = false;
  bool bannerFails_ = false;
  bool adMob_ = true;
  bool interstitials_ = true;
  bool rewarded_ = true;
  std::vector<std::string> calls_;
  std::weak_ptr<BannerAd> banner_;                        // the banner created last
  std::vector<std::weak_ptr<FullScreenAd>> fullScreens_;  // every live one created
};

}  // namespace platform
