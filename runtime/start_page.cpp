/*
 * Runs the start page, the start of play and the two periodic timers. START_PAGE_FUN loads any
 * saved record into the level fields and enables the load button if that record can be continued.
 * Play wipes the record and fields, load keeps them, and both then go through INITFUN, which
 * prepares the clips and starts the timers. Each tick first asks ticksCount whether play is under
 * way.
 */
#include <limits>

#include "runtime/level_runtime.h"
#include "shell/main_class.h"

namespace game {

void LevelRuntime::START_PAGE_FUN() {
  GAME_LEVEL->gotoAndStop("StartPage");
  bindTap(levelChild("play_btn"), "PLAYBTN_FUN", [this](const TapEvent& e) { PLAYBTN_FUN(e); });
  bindTap(levelChild("rateBtn"), "rateBtnFun", [this](const TapEvent& e) { rateBtnFun(e); });
  const bool record = LOAD_FUN();
  const bool* ended = levelEndFlag();
  ClipPtr load = levelChild("loadbtn");
  if (!load) return;
  // A missing end flag counts as a level not ended, so a valid record alone is enough to offer
  // loading.
  if (record && !(ended && *ended)) {
    load->gotoAndStop(1);
    bindTap(load, "LOADBTN_FUN", [this](const TapEvent& e) { LOADBTN_FUN(e); });
  } else {
    load->gotoAndStop(2);
    load->removeListener(platform::ClipEvent::Tap, listenerId("LOADBTN_FUN"));
    load->setButtonMode(false);
  }
}

void LevelRuntime::PLAYBTN_FUN(const TapEvent&) {
  clearRecord();
  // LOAD_FUN may already have filled the fields with old progress, so clearing the store alone
  // would not give a new game.
  RESET_FUN();
  TIMECNT = kCountdownStart;
  Score = 0;
  if (MainClass* m = mainInstance()) m->LevelCompletbg = false;
  if (bool* ended = levelEndFlag()) *ended = false;
  GAME_LEVEL->gotoAndStop("a1");
  INITFUN();
}

void LevelRuntime::LOADBTN_FUN(const TapEvent&) {
  GAME_LEVEL->gotoAndStop("a" + std::to_string(CFRAME));
  INITFUN();
  OBJ_ARRANGE_FUN1();
}

void LevelRuntime::INITFUN() {
  if (MainClass* m = mainInstance()) m->GAME_STARTED = true;
  for (const char* name : {"MuteMc", "watch_vid", "HomeMc", "popUp"})
    if (ClipPtr c = levelChild(name)) c->setVisible(false);
  if (ClipPtr in = levelChild("InWind")) in->gotoAndStop("empty");
  if (ClipPtr close = levelChild("CloseBtn")) close->setVisible(false);
  ARROW_BTN_ARRAY = {levelChild("LeftBtn"), levelChild("RightBtn"), levelChild("UpBtn"),
                     levelChild("DownBtn")};
  SCROLL_FUN();
  IN_WIN_PAN_FUN();
  CLOSE_BTN();
  HINT_HOME_FUN();
  // Old timers must go before their ids are overwritten, or they would keep running and count
  // twice per tick.
  stopTimers();
  gid = runtime_.setInterval(
      kTickMs, [this] { gametimer(); }, life());
  tInt = runtime_.setInterval(
      kTickMs, [this] { timerFun(); }, life());
  soundFun();
  Inventrys_Fun();
}

// Any single pause flag stops both timers, and so does a missing main instance.
bool LevelRuntime::ticksCount() const {
  const MainClass* m = mainInstance();
  return m && m->GAME_STARTED && !m->HINT_PRESSED && !m->GAME_DEACTIVE && !m->HOME_PRESSED &&
         !m->gameInterPause && !m->MUTE_PRESSED;
}

void LevelRuntime::gametimer() {
  if (!ticksCount()) return;
  // The score stops at the top of its range (after some 9.7 years of play).
  Score = Score > std::numeric_limits<std::int32_t>::max() - kScorePerTick
              ? std::numeric_limits<std::int32_t>::max()
              : Score + kScorePerTick;
  if (ClipPtr t = levelChild("Scoretxt")) t->setText(std::to_string(Score));
}

void LevelRuntime::timerFun() {
  if (!ticksCount()) return;
  TIMECNT -= 1;
  // The wrap comes before the text is set, so a count of 1 is followed by the start value and 0 is
  // not shown. This also keeps TIMECNT within the range the record accepts.
  if (TIMECNT <= 0) {
    TIMECNT = kCountdownStart;
    runtime_.clearTimer(tInt);
    tInt = runtime_.setInterval(
        kTickMs, [this] { timerFun(); }, life());
  }
  if (ClipPtr t = levelChild("TimeTxt")) t->setText(std::to_string(TIMECNT));
}

void LevelRuntime::stopTimers() {
  runtime_.clearTimer(gid);
  runtime_.clearTimer(tInt);
  gid = 0;
  tInt = 0;
}

}  // namespace game
