// The document class: the one application object that owns the main timeline
// for the whole run. It drives the front screens (loader, play page,
// instruction page, level choice, game screen), creates the level objects,
// runs the advertising service and the end-of-level break, and answers the
// app's lifecycle and the hardware keys with pause, resume and the exit dialog.
//
// Fields and handlers are public: the level objects read and write the shared
// flags and call a few operations (rateBtnFun, HINT_CHECK_FUN, Level_next,
// the ad calls) on the main instance, which they reach as the grandparent of
// their level clip (MainClass::from).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads.h"
#include "platform/clip.h"
#include "platform/listener.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "shell/level_api.h"

namespace game {

class MainClass : public platform::Owner, public std::enable_shared_from_this<MainClass> {
 public:
  // Builds the main instance, places the document on the stage and lets
  // StageInit run when the main timeline is added to the stage.
  static std::shared_ptr<MainClass> create(platform::Runtime& runtime, LevelFactory factory,
                                           platform::Settings settings = {});
  // The main instance that scripts `mainTimeline` (null when none does).
  static MainClass* from(const platform::ClipPtr& mainTimeline);

  // Use create(): the instance must be owned by a shared_ptr before it is placed.
  MainClass(platform::Runtime& runtime, LevelFactory factory, platform::Settings settings);
  MainClass(const MainClass&) = delete;
  MainClass& operator=(const MainClass&) = delete;
  ~MainClass() override;

  platform::Runtime& runtime() const { return runtime_; }
  const platform::Settings& settings() const { return settings_; }

  // ------------------------------------------------------------ start-up and front screens
  platform::ClipPtr GAME_MC;  // the main timeline
  bool onLoaderStart = false;

  void StageInit(const platform::AppEventInfo& e);
  void GAME_START_FUN();
  void MAIN_LOADER_FUN();
  void PLAY_PAGE_FUN();
  void INSTRUCTION_PAGE_FUN();
  void loader_FUN1();
  void loader_FUN2();
  void loader_FUN3();
  void loader_FUN4();
  void PLAY_FUN(const platform::TapEvent& e);
  void NEXT_FUN(const platform::TapEvent& e);
  void PrivacyBtnFun(const platform::TapEvent& e);
  void rateBtnFun(const platform::TapEvent& e);
  void playSound(const std::string& name);
  void Main_DisabledFunc();
  void Main_EnabledFunc();

  // ------------------------------------------------------------ level choice and game screen
  int LEVEL_NUM = 0;
  bool LevelAdShow2 = false;
  bool LevelAdShow3 = false;
  bool LevelAdShow4 = false;
  bool GAME_ONCE = false;
  platform::ClipPtr GAME_MC_SUB;  // StartGameMc of the game screen shown last
  platform::ClipPtr LOADPANCLIP;  // Loadpan_mc of the game screen shown last
  platform::ClipPtr GAME_MC_SUB_LEVEL1;
  platform::ClipPtr GAME_MC_SUB_LEVEL2;
  platform::ClipPtr GAME_MC_SUB_LEVEL3;
  platform::ClipPtr GAME_MC_SUB_LEVEL4;
  std::shared_ptr<LevelApi> Obj1;
  std::shared_ptr<LevelApi> Obj2;
  std::shared_ptr<LevelApi> Obj3;
  std::shared_ptr<LevelApi> Obj4;

  void LEVEL_SELECT_PAGE_FUN();
  void SELECT_LEVEL_FUN(const platform::TapEvent& e);
  void Ad_Show_Func();
  void Yes_Tween(const platform::TapEvent& e);
  void No_Tween(const platform::TapEvent& e);
  void Level_next();
  void GAME_PROCESS_FUN();
  void LOADPANCLIP_1();
  void GAMELEVEL_START_FUN();
  void LEVEL_1_FUN();
  void LEVEL_2_FUN();
  void LEVEL_3_FUN();
  void LEVEL_4_FUN();

  // The live level: the first filled slot of Obj1..Obj4 (null when none is).
  std::shared_ptr<LevelApi> liveLevel() const;
  // The slot of level `n` (1..4); null for any other number.
  std::shared_ptr<LevelApi>* levelSlot(int n);
  // Whether level `n` is open on the level choice (level 1 always is).
  bool levelUnlocked(int n) const;
  // The end flag of level `n` (GAME_LEVEL<n>_END); null for any other number.
  bool* levelEndFlag(int n);
  const bool* levelEndFlag(int n) const;

  // ------------------------------------------------------------ advertising service
  bool _setupComplete = false;
  bool addisposed = false;
  std::string _adUnitId;
  std::string _interstitialUnitId;
  std::string _rewardedVideoUnitId;
  std::shared_ptr<platform::BannerAd> adView;             // the banner created last
  std::shared_ptr<platform::FullScreenAd> interstitial;   // none after a drop
  std::shared_ptr<platform::FullScreenAd> rewardedVideo;  // kept for the whole run

  void AdMobExample();
  void initialisedHandler();
  void banner_new();
  void createAdView();
  void destroyAd();
  void preloadInterstitialAd();
  void createInterstitial();
  void showPendingInterstitial();
  void disposeInterstitial();
  void preloadRewardAd();
  void rewardedVideo_load();
  void showPendingReward();

  void adView_loadedHandler(const platform::AdEvent& e);
  void adView_errorHandler(const platform::AdEvent& e);
  void interstitial_loadedHandler(const platform::AdEvent& e);
  void interstitial_errorHandler(const platform::AdEvent& e);
  void interstitial_showHandler(const platform::AdEvent& e);
  void interstitial_failedToShowHandler(const platform::AdEvent& e);
  void interstitial_dismissedHandler(const platform::AdEvent& e);
  void rewarded_loadedHandler(const platform::AdEvent& e);
  void rewarded_errorHandler(const platform::AdEvent& e);
  void rewarded_rewardHandler(const platform::AdEvent& e);
  void rewarded_fullscreenEventHandler(const platform::AdEvent& e);
  void rewarded_fullscreenDismissEventHandler(const platform::AdEvent& e);

  // ------------------------------------------------------------ end-of-level break
  platform::ClipPtr ADSCLIP;      // nMc of the game screen shown last
  platform::ClipPtr ADS_SUBCLIP;  // ins of nMc, taken when nMc reaches "a2"
  bool FinalAdShow = false;
  bool ExitAdShow = false;

  void GAME_AD_FUN();
  void ADSCLIP_1();
  void ADSCLIP_2();
  void ADS_SUBCLIP_1();
  void ADS_SUBCLIP_2();
  void ADS_SUBCLIP_3();
  void ADS_SUBCLIP_4();
  void PlayGoFun();
  void InterstitialAdFun();

  // ------------------------------------------------------------ pause, keys, exit dialog
  // Pause flags (the level timers count only while all six allow).
  bool GAME_STARTED = false;
  bool HINT_PRESSED = false;
  bool GAME_DEACTIVE = false;
  bool HOME_PRESSED = false;
  bool gameInterPause = false;
  bool MUTE_PRESSED = false;
  // Level flags.
  bool LevelCompletbg = false;
  bool GAME_LEVEL1_END = false;
  bool GAME_LEVEL2_END = false;
  bool GAME_LEVEL3_END = false;
  bool GAME_LEVEL4_END = false;

  bool BackPressed = false;
  bool OnLoaderComplete = false;
  bool LoadOnce = false;
  std::array<std::string, 5> WalkIdArr;  // [0] empty, [n] the walkthrough link of level n

  void handleActivate(const platform::AppEventInfo& e);
  void handleDeactivate(const platform::AppEventInfo& e);
  void onInvoke(const platform::AppEventInfo& e);
  void onResume(const platform::AppEventInfo& e);
  void handleKeys(const platform::KeyEvent& e);
  void ExitAdFun();
  void ETween1();
  void ETween2(const platform::TapEvent& e);
  void ETween3(const platform::TapEvent& e);
  void HINT_CHECK_FUN();

  // The hidden position of the shell's dialogs, and the wait after a show request.
  static constexpr double kDialogHiddenY = -800;
  static constexpr std::int64_t kAfterShowRequestMs = 700;

  // Whether the main timeline shows the screen label `label` ("a1".."a5").
  bool showsScreen(const std::string& label) const;
  // Whether the game screen shows with nMc on its running frame "a2".
  bool breakRuns() const;

 private:
  void adoptMainTimeline(const platform::ClipPtr& main);
  using Wiring = std::vector<std::pair<std::string, void (MainClass::*)()>>;
  // Maps `clip`'s labels to their frames and attaches each listed handler.
  void wireLabels(const platform::ClipPtr& clip, const Wiring& wiring);
  // Button look, out of the focus order, and `handler` (named `name`) on tap.
  void makeButton(const platform::ClipPtr& clip, const std::string& name,
                  void (MainClass::*handler)(const platform::TapEvent&));
  void removeTap(const platform::ClipPtr& clip, const std::string& name);
  platform::ClipPtr mainChild(const std::string& name) const;
  platform::ClipPtr loaderClip() const;
  void startLevel(int n);
  void runExitBranch();
  void handOver();
  void requestDroppedInterstitial();
  void resumeLiveLevelMusic();
  void saveLiveLevel();
  void wireInterstitialEvents();
  void wireRewardedEvents();

  platform::Runtime& runtime_;
  LevelFactory factory_;
  bool exitFlowUnderWay_ = false;  // from the key that starts the exit flow to yes or no
  platform::Settings settings_;
};

}  // namespace game
