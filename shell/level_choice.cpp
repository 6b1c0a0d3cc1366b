// The level choice with its unlock dialog, and the game screen that creates
// the level objects.
#include <string>

#include "shell/main_class.h"

namespace game {

using platform::ClipPtr;
using platform::TapEvent;

namespace {
// Takes the player from the level choice to a live level. A tapped button puts its number into
// LEVEL_NUM; an open level moves the main timeline to "a5", a locked one brings up the dialog,
// where yes sets the level's LevelAdShow flag after a short wait. On "a5" the screen's clips are
// fetched first, because GAMELEVEL_START_FUN needs GAME_MC_SUB to pick the level's frame. That
// frame's handler calls startLevel, which keeps the factory's object in the level's slot.
constexpr std::int64_t kUnlockMs = 300;

std::string levelButtonName(int n) {
  return "L" + std::to_string(n);
}
}  // namespace

// Returns the address of the field, not its content, so startLevel can fill the slot through it.
// LEVEL_NUM starts at 0, which yields null, so handOver tests the pointer before it looks into the
// slot.
std::shared_ptr<LevelApi>* MainClass::levelSlot(int n) {
  switch (n) {
    case 1:
      return &Obj1;
    case 2:
      return &Obj2;
    case 3:
      return &Obj3;
    case 4:
      return &Obj4;
    default:
      return nullptr;
  }
}

bool* MainClass::levelEndFlag(int n) {
  switch (n) {
    case 1:
      return &GAME_LEVEL1_END;
    case 2:
      return &GAME_LEVEL2_END;
    case 3:
      return &GAME_LEVEL3_END;
    case 4:
      return &GAME_LEVEL4_END;
    default:
      return nullptr;
  }
}

const bool* MainClass::levelEndFlag(int n) const {
  // The other overload only takes an address and writes no field, so one switch can serve both.
  return const_cast<MainClass*>(this)->levelEndFlag(n);
}

// The lowest number wins: with Obj2 and Obj3 both filled, the result is Obj2. The caller holds its
// own shared_ptr, so the level stays alive during the call even if its slot is emptied meanwhile.
std::shared_ptr<LevelApi> MainClass::liveLevel() const {
  for (const auto* slot : {&Obj1, &Obj2, &Obj3, &Obj4}) {
    if (*slot) return *slot;
  }
  return nullptr;
}

bool MainClass::levelUnlocked(int n) const {
  switch (n) {
    case 1:
      return true;
    case 2:
      return LevelAdShow2;
    case 3:
      return LevelAdShow3;
    case 4:
      return LevelAdShow4;
    default:
      return false;
  }
}

// ------------------------------------------------------------------ level choice

void MainClass::LEVEL_SELECT_PAGE_FUN() {
  GAME_MC->gotoAndStop("a4");
  preloadRewardAd();
  GAME_STARTED = false;
  if (!GAME_ONCE) {
    GAME_ONCE = true;
    banner_new();
  }
  requestDroppedInterstitial();
  for (int n = 1; n <= 4; ++n) {
    ClipPtr button = mainChild(levelButtonName(n));
    if (!button) continue;
    makeButton(button, "SELECT_LEVEL_FUN", &MainClass::SELECT_LEVEL_FUN);
    // SELECT_LEVEL_FUN reads this number back from the tapped clip, so one handler serves all four
    // buttons.
    button->setProp("num", n);
    button->gotoAndStop(levelUnlocked(n) ? 1 : 2);
  }
}

void MainClass::SELECT_LEVEL_FUN(const TapEvent& e) {
  // Stored for a locked level too, because Yes_Tween takes the level to unlock from here.
  LEVEL_NUM = e.currentTarget->prop("num");
  if (levelUnlocked(LEVEL_NUM)) {
    GAME_MC->gotoAndStop("a5");
  } else {
    Ad_Show_Func();
  }
}

// ------------------------------------------------------------------ unlock dialog

void MainClass::Ad_Show_Func() {
  ClipPtr dialog = mainChild("level_ad");
  if (!dialog) return;
  dialog->setPosition({0, 0});
  Main_EnabledFunc();
  preloadRewardAd();
  makeButton(dialog->child("levelYes"), "Yes_Tween", &MainClass::Yes_Tween);
  makeButton(dialog->child("levelNo"), "No_Tween", &MainClass::No_Tween);
}

void MainClass::Yes_Tween(const TapEvent&) {
  // A copy for the timer, which then opens the level chosen at this tap even if LEVEL_NUM has
  // changed by the time it fires.
  const int level = LEVEL_NUM;
  if (showsScreen("a4") && level >= 2 && level <= 4 && !levelUnlocked(level)) {
    showPendingReward();
    Main_DisabledFunc();
    runtime_.setTimeout(
        kUnlockMs,
        [this, level] {
          (level == 2 ? LevelAdShow2 : level == 3 ? LevelAdShow3 : LevelAdShow4) = true;
          if (ClipPtr button = mainChild(levelButtonName(level))) button->gotoAndStop(1);
          Main_EnabledFunc();
        },
        life());
  }
  if (ClipPtr dialog = mainChild("level_ad")) {
    dialog->setPosition({0, kDialogHiddenY});
    removeTap(dialog->child("levelYes"), "Yes_Tween");
  }
}

void MainClass::No_Tween(const TapEvent&) {
  if (ClipPtr dialog = mainChild("level_ad")) {
    dialog->setPosition({0, kDialogHiddenY});
    removeTap(dialog->child("levelNo"), "No_Tween");
  }
}

void MainClass::Level_next() {
  GAME_MC->gotoAndStop("a4");
}

// ------------------------------------------------------------------ game screen

void MainClass::GAME_PROCESS_FUN() {
  GAME_MC->gotoAndStop("a5");
  LOADPANCLIP = mainChild("Loadpan_mc");
  if (LOADPANCLIP) {
    LOADPANCLIP->gotoAndStop("a1");
    wireLabels(LOADPANCLIP, {{"a1", &MainClass::LOADPANCLIP_1}});
  }
  GAME_MC_SUB = mainChild("StartGameMc");
  GAMELEVEL_START_FUN();
  GAME_AD_FUN();
}

void MainClass::LOADPANCLIP_1() {
  if (LOADPANCLIP) LOADPANCLIP->stop();
}

void MainClass::GAMELEVEL_START_FUN() {
  if (!GAME_MC_SUB) return;
  // The move goes by frame number but the handlers are bound by label, so the two must agree: with
  // LEVEL_NUM 3, frame 3 has to carry "a3" for LEVEL_3_FUN to start the level.
  GAME_MC_SUB->gotoAndStop(LEVEL_NUM);
  wireLabels(GAME_MC_SUB, {{"a1", &MainClass::LEVEL_1_FUN},
                           {"a2", &MainClass::LEVEL_2_FUN},
                           {"a3", &MainClass::LEVEL_3_FUN},
                           {"a4", &MainClass::LEVEL_4_FUN}});
}

void MainClass::LEVEL_1_FUN() {
  startLevel(1);
}
void MainClass::LEVEL_2_FUN() {
  startLevel(2);
}
void MainClass::LEVEL_3_FUN() {
  startLevel(3);
}
void MainClass::LEVEL_4_FUN() {
  startLevel(4);
}

void MainClass::startLevel(int n) {
  const std::string frame = "a" + std::to_string(n);
  const std::string clipName = "MainGameMc" + std::to_string(n);
  GAME_MC_SUB->gotoAndStop(frame);
  // The child is looked up after the move to its frame. For n = 2 that is "MainGameMc2" on frame
  // "a2".
  ClipPtr levelClip = GAME_MC_SUB->child(clipName);
  ClipPtr* kept = n == 1   ? &GAME_MC_SUB_LEVEL1
                  : n == 2 ? &GAME_MC_SUB_LEVEL2
                  : n == 3 ? &GAME_MC_SUB_LEVEL3
                           : &GAME_MC_SUB_LEVEL4;
  *kept = levelClip;
  if (!levelClip) {
    runtime_.trace().line("StartGameMc frame " + frame + " has no " + clipName);
    return;
  }
  *levelSlot(n) = factory_ ? factory_(n, *this, levelClip) : nullptr;
}

}  // namespace game
