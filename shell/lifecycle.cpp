// Pause and resume with the app, the hardware keys, the exit dialog and the
// walkthrough link.
#include "shell/main_class.h"

namespace game {

using platform::AppEvent;
using platform::AppEventInfo;
using platform::ClipPtr;
using platform::Key;
using platform::KeyEvent;
using platform::TapEvent;

// Holds play while the app is inactive or the exit dialog is open, and picks it up again
// afterwards. GAME_DEACTIVE marks both kinds of pause, while OnLoaderComplete and LoadOnce record
// which of the two stopped the loader, so each restarts only what it stopped. A handled key goes
// through ExitAdFun to ETween1, which opens the dialog, directly or after a wait; ETween2 then
// saves and quits, and ETween3 resumes.
void MainClass::saveLiveLevel() {
  if (auto level = liveLevel()) level->SAVE_FUN();
}

void MainClass::resumeLiveLevelMusic() {
  if (!showsScreen("a5") || !GAME_STARTED) return;
  // Silences whatever still plays, so the restarted level music does not sound on top of it.
  runtime_.sound().stopAll();
  if (auto level = liveLevel()) level->soundFun();
}

// ------------------------------------------------------------------ app events

void MainClass::handleActivate(const AppEventInfo&) {
  runtime_.setKeepAwake(true);
}

void MainClass::onInvoke(const AppEventInfo&) {
  // Takes itself off after the first call; the pair must match the owner and name used in
  // StageInit.
  runtime_.removeAppListener(AppEvent::Invoke, {this, "onInvoke"});
}

void MainClass::handleDeactivate(const AppEventInfo&) {
  GAME_DEACTIVE = true;
  disposeInterstitial();
  if (breakRuns() && ADS_SUBCLIP) ADS_SUBCLIP->stop();
  if (showsScreen("a1")) {
    ClipPtr loader = loaderClip();
    // Only a loader on "a2" is stopped, and the flag makes onResume play just that one.
    if (loader && loader->currentLabel() == "a2") {
      OnLoaderComplete = true;
      loader->stop();
    }
  }
  if (showsScreen("a5")) {
    saveLiveLevel();
    runtime_.sound().stopAll();
  }
}

void MainClass::onResume(const AppEventInfo&) {
  GAME_DEACTIVE = false;
  BackPressed = false;
  if (breakRuns() && ADS_SUBCLIP) ADS_SUBCLIP->play();
  // Left out during a running break, because ADS_SUBCLIP_4 makes the same request when the break
  // ends.
  if (showsScreen("a5") && !breakRuns() && !LevelCompletbg) requestDroppedInterstitial();
  if (showsScreen("a1") && OnLoaderComplete) {
    OnLoaderComplete = false;
    if (ClipPtr loader = loaderClip()) loader->play();
  }
  resumeLiveLevelMusic();
}

// ------------------------------------------------------------------ keys and exit flow

void MainClass::handleKeys(const KeyEvent& e) {
  if (e.key == Key::Other) return;
  // Before loader_FUN2 sets onLoaderStart there is no exit dialog: Back quits at once and other
  // keys keep their default action.
  if (!onLoaderStart) {
    if (e.key == Key::Back) runtime_.quit();
    return;
  }
  e.preventDefault();
  destroyAd();
  // Further presses while the dialog is pending or open start no second exit flow; yes or no
  // clears the flag.
  if (!exitFlowUnderWay_) ExitAdFun();
}

void MainClass::ExitAdFun() {
  exitFlowUnderWay_ = true;
  BackPressed = true;
  if (showsScreen("a5") && !LevelCompletbg && !FinalAdShow) {
    runtime_.trace().line("here");
    // Set before the request because PlayGoFun, the step after an accepted one, tests it.
    // runExitBranch clears it, so the dialog is scheduled once whichever side gets there first.
    ExitAdShow = true;
    showPendingInterstitial();
    // A refused request left the exit branch to us: the dialog follows all the same.
    if (ExitAdShow) runExitBranch();
  } else {
    disposeInterstitial();
    ETween1();
  }
}

void MainClass::ETween1() {
  if (showsScreen("a1")) {
    ClipPtr loader = loaderClip();
    if (loader && loader->currentFrame() != 1) {
      LoadOnce = true;
      loader->stop();
    }
  }
  if (breakRuns() && ADS_SUBCLIP) ADS_SUBCLIP->stop();
  if (showsScreen("a5")) saveLiveLevel();
  GAME_DEACTIVE = true;
  runtime_.sound().stopAll();
  ClipPtr dialog = mainChild("ext_level");
  if (!dialog) return;
  dialog->setPosition({0, 0});
  // The loader or the break may have switched taps off, and the dialog's buttons would then not
  // respond.
  Main_EnabledFunc();
  makeButton(dialog->child("exYes"), "ETween2", &MainClass::ETween2);
  makeButton(dialog->child("exNo"), "ETween3", &MainClass::ETween3);
}

void MainClass::ETween2(const TapEvent&) {
  onLoaderStart = false;
  BackPressed = false;
  exitFlowUnderWay_ = false;
  if (ClipPtr dialog = mainChild("ext_level")) {
    removeTap(dialog->child("exYes"), "ETween2");
    dialog->setPosition({0, kDialogHiddenY});
  }
  if (showsScreen("a5")) {
    // Saves every filled slot, whereas saveLiveLevel stops at the first.
    for (const auto* slot : {&Obj1, &Obj2, &Obj3, &Obj4}) {
      if (*slot) (*slot)->SAVE_FUN();
    }
  }
  runtime_.quit();
}

void MainClass::ETween3(const TapEvent&) {
  GAME_DEACTIVE = false;
  BackPressed = false;
  exitFlowUnderWay_ = false;
  // handleKeys destroyed the banner when the exit flow began, so the two screens that carry one
  // ask for it again.
  if (showsScreen("a4") || showsScreen("a5")) banner_new();
  if (showsScreen("a5") && !breakRuns() && !LevelCompletbg) requestDroppedInterstitial();
  if (showsScreen("a1") && LoadOnce) {
    LoadOnce = false;
    if (ClipPtr loader = loaderClip()) loader->play();
  }
  if (breakRuns() && ADS_SUBCLIP) ADS_SUBCLIP->play();
  if (ClipPtr dialog = mainChild("ext_level")) {
    removeTap(dialog->child("exNo"), "ETween3");
    dialog->setPosition({0, kDialogHiddenY});
  }
  resumeLiveLevelMusic();
}

// ------------------------------------------------------------------ walkthrough link

void MainClass::HINT_CHECK_FUN() {
  if (!HINT_PRESSED) return;
  // Cleared before the link opens, so one press opens it once.
  HINT_PRESSED = false;
  if (LEVEL_NUM >= 1 && LEVEL_NUM <= 4) runtime_.browser().open(WalkIdArr[LEVEL_NUM], "_blank");
}

}  // namespace game
