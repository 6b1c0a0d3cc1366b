// The menu buttons (mute, home, hint) with the mute and home pop-ups, the
// level's click player and its music.
#include <cstdint>
#include <limits>

#include "runtime/level_runtime.h"
#include "shell/main_class.h"

namespace game {

namespace {

constexpr const char* kClick = "Button";
constexpr const char* kMusic = "bgSound";
// Played with this count, 2147483647, the music in effect never runs out, while playSound1 passes
// 0 for effects.
constexpr int kMusicLoops = std::numeric_limits<std::int32_t>::max();

// Shows or hides a menu pop-up together with the pause flag that holds while it is open.
void setPopUp(const LevelRuntime& lv, const char* name, bool MainClass::*pauseFlag, bool open) {
  // The flag and the clip are handled independently, so a missing main instance still lets the
  // pop-up open or close. While the flag is set, ticksCount is false and neither the score nor the
  // countdown moves.
  if (MainClass* m = lv.mainInstance()) m->*pauseFlag = open;
  if (platform::ClipPtr pop = lv.levelChild(name)) pop->setVisible(open);
}

}  // namespace

// Binds through one table, so a new button needs only a row here. It runs from INITFUN and again
// on every enterScene, so the same names are bound repeatedly.
void LevelRuntime::HINT_HOME_FUN() {
  using Member = void (LevelRuntime::*)(const TapEvent&);
  struct Button {
    const char* path;
    const char* name;
    Member handler;
  };
  static const Button buttons[] = {
      {"MUTE_BTN", "MUTE_CLICK_FUN", &LevelRuntime::MUTE_CLICK_FUN},
      {"MuteMc.bg_snd", "bg_snd_FUN", &LevelRuntime::bg_snd_FUN},
      {"MuteMc.e_snd", "e_snd_FUN", &LevelRuntime::e_snd_FUN},
      {"MuteMc.cls", "cls_FUN", &LevelRuntime::cls_FUN},
      {"MuteMc.rateBtn", "rateBtnFun", &LevelRuntime::rateBtnFun},
      {"HOME_BTN", "HOME_CLICK_FUN", &LevelRuntime::HOME_CLICK_FUN},
      {"HomeMc.hmeYesBtn", "HOME_YES_FUN", &LevelRuntime::HOME_YES_FUN},
      {"HomeMc.hmeNoBtn", "HOME_NO_FUN", &LevelRuntime::HOME_NO_FUN},
      {"HINT_BTN", "HINT_CLICK_FUN", &LevelRuntime::HINT_CLICK_FUN},
  };
  for (const Button& b : buttons) {
    // The lambda outlives the loop pass, so it captures its own copy of the member pointer.
    Member handler = b.handler;
    bindTap(levelChild(b.path), b.name,
            [this, handler](const TapEvent& e) { (this->*handler)(e); });
  }
  INTERNETCHECKFUN();
  isConnectionOn();
}

void LevelRuntime::playSound1(const std::string& name) {
  if (ef_mut) return;
  runtime_.sound().play(name, 0);
  // Reached only when effects are on, so this holds the last effect started, not the last one
  // asked for.
  subSoundObj1 = name;
}

void LevelRuntime::soundFun() {
  if (bg_mut) return;
  // Stopping everything first keeps a repeated call, as from INITFUN or HOME_NO_FUN, from layering
  // a second copy of the music.
  runtime_.sound().stopAll();
  runtime_.sound().play(kMusic, kMusicLoops);
  bgSndObj = kMusic;
}

// ------------------------------------------------------------ mute pop-up

void LevelRuntime::MUTE_CLICK_FUN(const TapEvent& /*e*/) {
  playSound1(kClick);
  setPopUp(*this, "MuteMc", &MainClass::MUTE_PRESSED, true);
}

void LevelRuntime::cls_FUN(const TapEvent& /*e*/) {
  playSound1(kClick);
  setPopUp(*this, "MuteMc", &MainClass::MUTE_PRESSED, false);
}

void LevelRuntime::bg_snd_FUN(const TapEvent& /*e*/) {
  ClipPtr sw = levelChild("MuteMc.bg_snd");
  if (!bg_mut) {
    bg_mut = true;
    runtime_.sound().stopAll();
    if (sw) sw->gotoAndStop(2);
  } else {
    // The flag must be cleared before soundFun, which returns at once while bg_mut is true. Frame
    // 2 of the switch stands for muted, frame 1 for on.
    bg_mut = false;
    if (sw) sw->gotoAndStop(1);
    soundFun();
  }
}

void LevelRuntime::e_snd_FUN(const TapEvent& /*e*/) {
  // Flips the flag that playSound1 tests, so only later effects are affected. From false it
  // becomes true and the switch goes to frame 2.
  ef_mut = !ef_mut;
  if (ClipPtr sw = levelChild("MuteMc.e_snd")) sw->gotoAndStop(ef_mut ? 2 : 1);
}

// ------------------------------------------------------------ home pop-up

void LevelRuntime::HOME_CLICK_FUN(const TapEvent& /*e*/) {
  playSound1(kClick);
  setPopUp(*this, "HomeMc", &MainClass::HOME_PRESSED, true);
}

void LevelRuntime::HOME_NO_FUN(const TapEvent& /*e*/) {
  playSound1(kClick);
  soundFun();
  setPopUp(*this, "HomeMc", &MainClass::HOME_PRESSED, false);
}

void LevelRuntime::HOME_YES_FUN(const TapEvent& /*e*/) {
  playSound1(kClick);
  runtime_.sound().stopAll();
  // The record is captured from this object's fields, so saving has to come before the level is
  // dropped below.
  SAVE_FUN();
  stopTimers();
  if (ClipPtr pop = levelChild("HomeMc")) pop->setVisible(false);
  MainClass* m = mainInstance();
  if (!m) return;
  m->HOME_PRESSED = false;
  m->GAME_STARTED = false;
  // Dropping the level object ends its network-change subscription. The
  // object stays alive until this handler returns; nothing of it runs after.
  endNetworkSubscription();
  // Moving empties the slot at once, while this local holds the reference until the closing brace.
  // Clearing the slot directly could destroy the object in the middle of its own method.
  std::shared_ptr<LevelApi> dropped;
  if (std::shared_ptr<LevelApi>* slotOfLevel = m->levelSlot(data_.level))
    dropped = std::move(*slotOfLevel);
  if (m->GAME_MC) m->GAME_MC->gotoAndStop("a4");
}

// ------------------------------------------------------------ hint

void LevelRuntime::HINT_CLICK_FUN(const TapEvent& /*e*/) {
  playSound1(kClick);
  if (MainClass* m = mainInstance()) {
    // Set ahead of HINT_CHECK_FUN, so the timers already count as paused while that call runs.
    m->HINT_PRESSED = true;
    m->HINT_CHECK_FUN();
  }
  if (ClipPtr vid = levelChild("watch_vid")) vid->setVisible(false);
}

}  // namespace game
