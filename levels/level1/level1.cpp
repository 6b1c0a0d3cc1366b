/*
 * Holds what the level's scenes share. Each scene entry point wires its hotspots in number order,
 * and the helpers pick a hotspot's resting label, spend an item on a step and turn a lock wheel. A
 * tap on a use spot goes through itemUse, which sets the step's flag and then plays the content
 * clip, whose label handlers carry the step on. A use of item 14 must also end in settleTwoUse,
 * which looks at the flags of both uses.
 */
#include "levels/level1/level1.h"

#include "levels/common/view_steps.h"

namespace game {

namespace {
constexpr int kTwoUseItem = 14;
constexpr int kTwoUseFlagA = 3;   // its use at hotspot 1.2
constexpr int kTwoUseFlagB = 16;  // its use at hotspot 3.1
}  // namespace

Level1::Level1(platform::ClipPtr levelClip)
    : LevelRuntime(std::move(levelClip), game::levelData(1)) {}

void Level1::ZOOM_SHOTS_FUN_1() {
  Z_1_FUN1();
  Z_2_FUN1();
  Z_3_FUN1();
  Z_4_FUN1();
  Z_5_FUN1();
  Z_6_FUN1();
}

void Level1::ZOOM_SHOTS_FUN_2() {
  Z_1_FUN2();
  Z_2_FUN2();
  Z_3_FUN2();
  Z_4_FUN2();
}

void Level1::ZOOM_SHOTS_FUN_3() {
  Z_1_FUN3();
  Z_2_FUN3();
  Z_3_FUN3();
  Z_4_FUN3();
  Z_5_FUN3();
}

void Level1::ZOOM_SHOTS_FUN_4() {
  Z_1_FUN4();
  Z_2_FUN4();
  Z_3_FUN4();
  Z_4_FUN4();
  Z_5_FUN4();
}

void Level1::ZOOM_SHOTS_FUN_5() {
  Z_1_FUN5();
  Z_2_FUN5();
  Z_3_FUN5();
  Z_4_FUN5();
  Z_5_FUN5();
}

// ------------------------------------------------------------ the hotspot clip's own labels

void Level1::showState(const ClipPtr& hotspotClip, int done) {
  if (hotspotClip) hotspotClip->gotoAndStop(flag(done) ? "a3" : "a1");
}

void Level1::restLook(const ClipPtr& hotspotClip, int copy) {
  if (!hotspotClip) return;
  hotspotClip->gotoAndStop("a3");
  // The default copy of 0 is for hotspots that give no item, such as 1.1 and 3.4.
  if (copy > 0) hideTakenCopies(*this, hotspotClip, {Item{copy}});
}

// ------------------------------------------------------------ item use

void Level1::itemUse(const TapEvent& e, int n, int step, const std::string& playFrom) {
  if (!selected(n) || flag(step) || !e.currentTarget) return;
  ClipPtr target = e.currentTarget;
  disarm(target);
  target->setButtonMode(true);
  // Set before playback starts, so handlers reached from playFrom already find the step done.
  setFlag(step);
  // Item 14 may still be due at its other hotspot, so it is not spliced out here.
  if (n != kTwoUseItem)
    OBJECT_SPLICE_FUN(n);
  else if (ClipPtr s = slot(n))
    s->setVisible(false);
  if (ClipPtr content = target->parent()) content->gotoAndPlay(playFrom);
}

void Level1::twoUse(const TapEvent& e, int step, const std::string& playFrom) {
  itemUse(e, kTwoUseItem, step, playFrom);
}

void Level1::settleTwoUse(int guard) {
  unlock();
  endTwoUse(*this, Item{kTwoUseItem}, Flag{kTwoUseFlagA}, Flag{kTwoUseFlagB}, Flag{guard});
}

// ------------------------------------------------------------ digit locks

void Level1::turnWheel(const TapEvent& e) {
  digitLockTurn(DigitLock{.form = DigitLockForm::LevelOne}, e.currentTarget);
}

}  // namespace game
