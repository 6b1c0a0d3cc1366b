// Construction, stage set-up, the main timeline's label wiring, the loader,
// the play page, the instruction page, the click sound and the input lock.
#include "shell/main_class.h"

#include <utility>

namespace game {

using platform::AppEvent;
using platform::AppEventInfo;
using platform::ClipEvent;
using platform::ClipPtr;
using platform::TapEvent;
using platform::TapListener;

namespace {
// Starts the application object and runs the front screens up to the level choice. StageInit
// registers the app and key listeners, then GAME_START_FUN ties each label of the main timeline to
// a handler. From there a screen change is just a move of GAME_MC to a label, and that frame's
// handler wires the clips found there. The loader works the same way on its own clip, with taps
// locked from its "a2" until "a4" or the play page unlocks them.
constexpr std::int64_t kLoaderStartMs = 1000;
}  // namespace

// The listener is registered before the document is placed, since placing it may already raise
// AddedToStage. The instance is put in a shared_ptr first because the document and the main
// timeline both receive it as their owner.
std::shared_ptr<MainClass> MainClass::create(platform::Runtime& runtime, LevelFactory factory,
                                             platform::Settings settings) {
  auto self = std::make_shared<MainClass>(runtime, std::move(factory), std::move(settings));
  MainClass* raw = self.get();
  // StageInit waits for the main timeline to be added to the stage.
  runtime.addAppListener(
      AppEvent::AddedToStage,
      platform::Listener<AppEventInfo>::bound(raw, "StageInit",
                                              [raw](const AppEventInfo& e) { raw->StageInit(e); }));
  ClipPtr main = runtime.placeDocument(self);
  main->setOwnerObject(self);
  // Does nothing when StageInit has already adopted this clip.
  raw->adoptMainTimeline(main);
  return self;
}

MainClass* MainClass::from(const ClipPtr& mainTimeline) {
  // Only the main timeline is scripted by the main instance.
  if (!mainTimeline || mainTimeline != mainTimeline->runtime().mainTimeline()) return nullptr;
  // create makes the instance the owner object of the main timeline, and the comparison above is
  // what justifies this unchecked cast.
  return static_cast<MainClass*>(mainTimeline->ownerObject().get());
}

MainClass::MainClass(platform::Runtime& runtime, LevelFactory factory, platform::Settings settings)
    : runtime_(runtime), factory_(std::move(factory)), settings_(std::move(settings)) {
  _adUnitId = settings_.adUnitId;
  _interstitialUnitId = settings_.interstitialUnitId;
  _rewardedVideoUnitId = settings_.rewardedVideoUnitId;
  WalkIdArr[0] = "";
  // The settings count links from 0 and WalkIdArr counts by level: level 3 takes
  // walkthroughLinks[2]. HINT_CHECK_FUN can then index with LEVEL_NUM directly.
  for (int n = 1; n <= 4; ++n) WalkIdArr[n] = settings_.walkthroughLinks[n - 1];
}

MainClass::~MainClass() = default;

void MainClass::adoptMainTimeline(const ClipPtr& main) {
  // A second call with the same clip must not send a timeline that has moved on back to frame 1.
  if (GAME_MC == main) return;
  GAME_MC = main;
  GAME_MC->gotoAndStop(1);
  GAME_MC->setPosition({0, 0});
}

void MainClass::StageInit(const AppEventInfo&) {
  // The document may be added to the stage before placeDocument returns.
  if (!GAME_MC) adoptMainTimeline(runtime_.mainTimeline());

  runtime_.setStageScaleExactFit();
  runtime_.setStageAlignTopLeft();
  // Resuming hangs on the stage's activation; the app's own Activate event below only keeps the
  // device awake.
  runtime_.addAppListener(AppEvent::StageActivate,
                          platform::Listener<AppEventInfo>::bound(
                              this, "onResume", [this](const AppEventInfo& e) { onResume(e); }));
  runtime_.setGestureInput();
  runtime_.addAppListener(
      AppEvent::Activate,
      platform::Listener<AppEventInfo>::bound(
          this, "handleActivate", [this](const AppEventInfo& e) { handleActivate(e); }));
  runtime_.addAppListener(
      AppEvent::Deactivate,
      platform::Listener<AppEventInfo>::bound(
          this, "handleDeactivate", [this](const AppEventInfo& e) { handleDeactivate(e); }));
  runtime_.addAppListener(AppEvent::Invoke,
                          platform::Listener<AppEventInfo>::bound(
                              this, "onInvoke", [this](const AppEventInfo& e) { onInvoke(e); }));
  runtime_.addKeyListener(platform::Listener<platform::KeyEvent>::bound(
      this, "handleKeys", [this](const platform::KeyEvent& e) { handleKeys(e); }));
  AdMobExample();
  // Removes its own listener so that the set-up runs once and no listener is registered twice.
  runtime_.removeAppListener(AppEvent::AddedToStage, {this, "StageInit"});
  GAME_START_FUN();
}

// ------------------------------------------------------------------ helpers

void MainClass::wireLabels(const ClipPtr& clip, const Wiring& wiring) {
  // Callers pass the result of a child lookup unchecked, so a missing clip is simply left unwired.
  if (!clip) return;
  // Walks the labels the clip really has, so a listed label it lacks is skipped. If "a2" sits on
  // frame 10, the pair for "a2" puts its handler on frame 10.
  for (const auto& [label, frame] : clip->labels()) {
    for (const auto& [name, handler] : wiring) {
      if (name != label) continue;
      // The handler is copied into the closure because the wiring list is usually a temporary that
      // is gone by the time the frame is reached.
      clip->setFrameHandler(
          frame, [this, handler = handler] { (this->*handler)(); }, life());
    }
  }
}

void MainClass::makeButton(const ClipPtr& clip, const std::string& name,
                           void (MainClass::*handler)(const TapEvent&)) {
  if (!clip) return;
  clip->setButtonMode(true);
  clip->setTabEnabled(false);
  // The name and this instance together identify the listener; removeTap must be given the same
  // name to find it.
  clip->addListener(
      ClipEvent::Tap,
      TapListener::bound(this, name, [this, handler](const TapEvent& e) { (this->*handler)(e); }));
}

void MainClass::removeTap(const ClipPtr& clip, const std::string& name) {
  if (clip) clip->removeListener(ClipEvent::Tap, {this, name});
}

ClipPtr MainClass::mainChild(const std::string& name) const {
  // Looks the child up afresh on each call and gives null before the timeline is adopted, so
  // callers test the result.
  return GAME_MC ? GAME_MC->child(name) : nullptr;
}

ClipPtr MainClass::loaderClip() const {
  return mainChild("mainloadmc");
}

bool MainClass::showsScreen(const std::string& label) const {
  return GAME_MC && GAME_MC->currentLabel() == label;
}

// ------------------------------------------------------------------ label wiring

void MainClass::GAME_START_FUN() {
  wireLabels(GAME_MC, {{"a1", &MainClass::MAIN_LOADER_FUN},
                       {"a2", &MainClass::PLAY_PAGE_FUN},
                       {"a3", &MainClass::INSTRUCTION_PAGE_FUN},
                       {"a4", &MainClass::LEVEL_SELECT_PAGE_FUN},
                       {"a5", &MainClass::GAME_PROCESS_FUN}});
}

// ------------------------------------------------------------------ loader

void MainClass::MAIN_LOADER_FUN() {
  GAME_MC->gotoAndStop("a1");
  // Fetched after the move to "a1", the screen that holds the loader.
  wireLabels(loaderClip(), {{"a1", &MainClass::loader_FUN1},
                            {"a2", &MainClass::loader_FUN2},
                            {"a3", &MainClass::loader_FUN3},
                            {"a4", &MainClass::loader_FUN4}});
}

void MainClass::loader_FUN1() {
  preloadInterstitialAd();
  if (auto loader = loaderClip()) loader->gotoAndStop("a1");
  // Once the loader has run past its start, coming back to its first frame sets no new timer.
  if (!onLoaderStart) {
    runtime_.setTimeout(
        kLoaderStartMs,
        [this] {
          // Plays on from "a2" instead of stopping there, so the loader reaches "a3" and "a4" by
          // itself.
          if (auto loader = loaderClip()) loader->gotoAndPlay("a2");
        },
        life());
  }
}

void MainClass::loader_FUN2() {
  // From here on a key opens the exit dialog instead of quitting directly.
  onLoaderStart = true;
  Main_DisabledFunc();
}

void MainClass::loader_FUN3() {
  // No show request while the exit flow is under way or the app is inactive.
  if (!BackPressed && !GAME_DEACTIVE) showPendingInterstitial();
}

void MainClass::loader_FUN4() {
  Main_EnabledFunc();
  // Dropped before InterstitialAdFun below, which ends in requestDroppedInterstitial.
  disposeInterstitial();
  GAME_MC->gotoAndStop("a2");
  InterstitialAdFun();
}

// ------------------------------------------------------------------ play and instruction pages

void MainClass::PLAY_PAGE_FUN() {
  GAME_MC->gotoAndStop("a2");
  // Repeats the clean-up of loader_FUN4 because PlayGoFun can move from the loader to this page
  // without passing through it; taps would otherwise stay locked.
  disposeInterstitial();
  Main_EnabledFunc();
  makeButton(mainChild("play_btn"), "PLAY_FUN", &MainClass::PLAY_FUN);
  makeButton(mainChild("rateBtn"), "rateBtnFun", &MainClass::rateBtnFun);
}

void MainClass::PLAY_FUN(const TapEvent& e) {
  playSound("Button");
  // A second tap must not trigger the page change again; PLAY_PAGE_FUN attaches the handler anew
  // when the page is next entered.
  removeTap(e.currentTarget, "PLAY_FUN");
  GAME_MC->gotoAndStop("a3");
}

void MainClass::INSTRUCTION_PAGE_FUN() {
  GAME_MC->gotoAndStop("a3");
  makeButton(mainChild("next_btns"), "NEXT_FUN", &MainClass::NEXT_FUN);
  makeButton(mainChild("rateBtn"), "rateBtnFun", &MainClass::rateBtnFun);
  makeButton(mainChild("PrivacyClip"), "PrivacyBtnFun", &MainClass::PrivacyBtnFun);
}

void MainClass::NEXT_FUN(const TapEvent& e) {
  // Comes before the click sound, which it would otherwise cut off.
  runtime_.sound().stopAll();
  playSound("Button");
  removeTap(e.currentTarget, "NEXT_FUN");
  GAME_MC->gotoAndStop("a4");
}

void MainClass::PrivacyBtnFun(const TapEvent&) {
  playSound("Button");
  runtime_.browser().open(settings_.privacyLink, "_blank");
}

void MainClass::rateBtnFun(const TapEvent&) {
  playSound("Button");
}

void MainClass::playSound(const std::string& name) {
  runtime_.sound().play(name, 0);
}

// ------------------------------------------------------------------ input lock

void MainClass::Main_DisabledFunc() {
  // The lock is a plain switch, not a count: a single Main_EnabledFunc lifts it however many times
  // it was set.
  GAME_MC->setTapEnabled(false);
  GAME_MC->setChildrenTapEnabled(false);
}

void MainClass::Main_EnabledFunc() {
  GAME_MC->setTapEnabled(true);
  GAME_MC->setChildrenTapEnabled(true);
}

}  // namespace game
