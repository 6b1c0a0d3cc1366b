// The end-of-level break on nMc and its child ins, the step after an
// accepted show request (PlayGoFun) and the hand-over to the live level.
#include "shell/main_class.h"

namespace game {

bool MainClass::breakRuns() const {
  return showsScreen("a5") && ADSCLIP && ADSCLIP->currentLabel() == "a2";
}

void MainClass::GAME_AD_FUN() {
  ADSCLIP = mainChild("nMc");
  if (!ADSCLIP) return;
  ADSCLIP->gotoAndStop("a1");
  wireLabels(ADSCLIP, {{"a1", &MainClass::ADSCLIP_1}, {"a2", &MainClass::ADSCLIP_2}});
}

void MainClass::ADSCLIP_1() {
  ADSCLIP->stop();
}

void MainClass::ADSCLIP_2() {
  ADSCLIP->stop();
  ADS_SUBCLIP = ADSCLIP->child("ins");
  wireLabels(ADS_SUBCLIP, {{"a1", &MainClass::ADS_SUBCLIP_1},
                           {"a2", &MainClass::ADS_SUBCLIP_2},
                           {"a3", &MainClass::ADS_SUBCLIP_3},
                           {"a4", &MainClass::ADS_SUBCLIP_4}});
}

void MainClass::ADS_SUBCLIP_1() {
  ADS_SUBCLIP->stop();
}

void MainClass::ADS_SUBCLIP_2() {
  Main_DisabledFunc();
  FinalAdShow = true;
}

void MainClass::ADS_SUBCLIP_3() {
  if (!BackPressed && !GAME_DEACTIVE) showPendingInterstitial();
}

void MainClass::ADS_SUBCLIP_4() {
  Main_EnabledFunc();
  ADS_SUBCLIP->stop();
  ADSCLIP->gotoAndStop("a1");
  FinalAdShow = false;
  handOver();
  InterstitialAdFun();
}

void MainClass::handOver() {
  auto* slot = levelSlot(LEVEL_NUM);
  if (!slot || !*slot) return;
  std::shared_ptr<LevelApi> level = *slot;  // the level may empty its slot meanwhile
  level->REMOVE_LIST();
  level->FINAL_PAGE_FUN();
}

void MainClass::PlayGoFun() {
  // Loader: the play page follows unless the loader's own ending came first.
  if (showsScreen("a1") && onLoaderStart) {
    auto loader = loaderClip();
    if (loader && loader->currentLabel() == "a3") {
      runtime_.setTimeout(
          kAfterShowRequestMs,
          [this] {
            if (showsScreen("a1")) GAME_MC->gotoAndStop("a2");
          },
          life());
    }
  }
  // End of level: the timed ending of the break.
  if (showsScreen("a5") && FinalAdShow) {
    runtime_.setTimeout(
        kAfterShowRequestMs,
        [this] {
          if (ADSCLIP) {
            ADSCLIP->gotoAndStop("a1");
            ADSCLIP->setVisible(false);
          }
          FinalAdShow = false;
          handOver();
        },
        life());
  }
  // Back key inside a level: the exit dialog follows.
  if (showsScreen("a5") && ExitAdShow) runExitBranch();
}

void MainClass::runExitBranch() {
  ExitAdShow = false;
  runtime_.setTimeout(
      kAfterShowRequestMs, [this] { ETween1(); }, life());
}

void MainClass::InterstitialAdFun() {
  Main_EnabledFunc();
  requestDroppedInterstitial();
}

}  // namespace game
