#include "runtime/level_runtime.h"
#include "shell/main_class.h"

namespace game {

void LevelRuntime::REMOVE_LIST() {
  stopTimers();
  if (MainClass* m = mainInstance()) m->GAME_STARTED = false;
  for (int n = 1; n <= GAME_Total; ++n)
    if (ClipPtr s = slot(n)) {
      s->removeListener(platform::ClipEvent::Press, listenerId("pannalscontentclicks"));
      s->setButtonMode(false);
    }
  runtime_.sound().stopAll();
}

void LevelRuntime::FINAL_PAGE_FUN() {
  // From another frame this go-to runs this handler once to its end first.
  GAME_LEVEL->gotoAndStop("FinalPage");
  MainClass* m = mainInstance();
  if (bool* ended = levelEndFlag()) *ended = true;
  if (m) {
    m->LevelCompletbg = true;
    m->disposeInterstitial();
  }
  EnabledFunc();
  if (m) {
    ClipPtr ads = m->GAME_MC ? m->GAME_MC->child("nMc") : nullptr;
    if (!ads) ads = m->ADSCLIP;
    if (ads) {
      ads->gotoAndStop("a1");
      ads->setVisible(true);
    }
  }
  // The pop-ups close with the page they stood on, and so do their pause
  // flags: a flag left set would keep the timers of the next play from counting.
  if (ClipPtr home = levelChild("HomeMc")) home->setVisible(false);
  if (m) {
    m->HOME_PRESSED = false;
    m->MUTE_PRESSED = false;
  }
  if (ClipPtr total = levelChild("total_txt")) total->setText(std::to_string(Score));
  TIMECNT = kCountdownStart;
  RESET_FUN();
  clearRecord();
  runtime_.sound().stopAll();
  bindTap(levelChild("again_btn"), "AGAINBTN_FUN", [this](const TapEvent& e) { AGAINBTN_FUN(e); });
  bindTap(levelChild("HOME_BTN"), "HOME_CLICK_FUN",
          [this](const TapEvent& e) { HOME_CLICK_FUN(e); });
  bindTap(levelChild("HomeMc.hmeYesBtn"), "HOME_YES_FUN",
          [this](const TapEvent& e) { HOME_YES_FUN(e); });
  bindTap(levelChild("HomeMc.hmeNoBtn"), "HOME_NO_FUN",
          [this](const TapEvent& e) { HOME_NO_FUN(e); });
  bindTap(levelChild("rateBtn"), "rateBtnFun", [this](const TapEvent& e) { rateBtnFun(e); });
  bindTap(levelChild("NextLevel"), "NextLevelFun", [this](const TapEvent& e) { NextLevelFun(e); });
}

// Again and Next: fresh tables, countdown and score, no record, silence.
void LevelRuntime::restartTables() {
  RESET_FUN();
  TIMECNT = kCountdownStart;
  Score = 0;
  clearRecord();
  runtime_.sound().stopAll();
}

void LevelRuntime::AGAINBTN_FUN(const TapEvent&) {
  restartTables();
  GAME_LEVEL->gotoAndStop("StartPage");
}

void LevelRuntime::NextLevelFun(const TapEvent&) {
  restartTables();
  playSound1("Button");
  MainClass* m = mainInstance();
  if (!m) return;
  m->HOME_PRESSED = false;
  m->GAME_STARTED = false;
  // Emptying the slot may destroy this object: touch no member after it.
  if (std::shared_ptr<LevelApi>* slot = m->levelSlot(data_.level)) *slot = nullptr;
  m->Level_next();
}

}  // namespace game
