// Scene 3: 3.1 is the first use of the two-use item 14 and yields item 9;
// 3.2 is a digit lock gated by hotspot 5.4's step and yields item 10; 3.3 is
// the switch row and yields item 11; 3.4 takes item 18 and shows the clue of
// the lock of 5.2; 3.5 turns item 16 into item 12.
#include <cstdlib>

#include "levels/common/view_steps.h"
#include "levels/level1/level1.h"

namespace game {

namespace {

// 3.2: four wheels, gate flag 30 (hotspot 5.4), flag 17, no clue item.
DigitLock lock3_2(std::vector<int> goal = {}) {
  // Has the same form and wheel count as the lock of 1.5, but the empty Item means no clue item is
  // tied to it. The goal again comes only from the check.
  return {.form = DigitLockForm::LevelOne,
          .wheels = 4,
          .goal = std::move(goal),
          .gateFlag = Flag{30},
          .solvedFlag = Flag{17},
          .clueItem = Item{}};
}

constexpr int kSwitches = 6;
// Wait between the last switch going on and the start of the success part at "a3".
constexpr std::int64_t kSwitchRowDelayMs = 300;

}  // namespace

// ---- 3.1: one use of item 14, then item 9
void Level1::Z_1_FUN3() {
  wireHotspot(*this, Z_1_CLIP3, 3, 1,
              {&Level1::Z_1_CLIP3_FUN_1, &Level1::Z_1_CLIP3_FUN_2, &Level1::Z_1_CLIP3_FUN_3});
}
void Level1::Z_1_CLIP3_FUN_1() {
  showState(Z_1_CLIP3, 16);
}
void Level1::Z_1_CLIP3_FUN_2() {
  openView(
      *this, Z_1_CLIP3, 1,
      {&Level1::Z_1_CLIP3_SUB_FUN_1, &Level1::Z_1_CLIP3_SUB_FUN_2, &Level1::Z_1_CLIP3_SUB_FUN_3});
}
void Level1::Z_1_CLIP3_FUN_3() {
  restLook(Z_1_CLIP3, 9);
}
void Level1::Z_1_CLIP3_SUB_FUN_1() {
  restAndArmTap(*this, contentClip(Z_1_CLIP3, 1), "a1", Flag{16}, "a3", "Z_1_CLIP3_HIT",
                &Level1::Z_1_CLIP3_HIT);
}
void Level1::Z_1_CLIP3_HIT(const TapEvent& e) {
  // The 16 must equal kTwoUseFlagB, because settleTwoUse reads that constant to tell whether this
  // use has been made.
  twoUse(e, 16, "a2");
}
void Level1::Z_1_CLIP3_SUB_FUN_2() {
  lock();
}
void Level1::Z_1_CLIP3_SUB_FUN_3() {
  // Normally flag 16 is set and flag 3 is still 0 here, so the slot of item 14 is shown again for
  // its second use at 1.2. Guard 21 is separate from the 20 used there.
  settleTwoUse(21);
  restAndOffer(*this, contentClip(Z_1_CLIP3, 1), "a3", Item{9});
}

// ---- 3.2: digit lock gated by flag 30, item 10
void Level1::Z_2_FUN3() {
  wireHotspot(*this, Z_2_CLIP3, 3, 2,
              {&Level1::Z_2_CLIP3_FUN_1, &Level1::Z_2_CLIP3_FUN_2, &Level1::Z_2_CLIP3_FUN_3});
}
void Level1::Z_2_CLIP3_FUN_1() {
  showState(Z_2_CLIP3, 17);
}
void Level1::Z_2_CLIP3_FUN_2() {
  openView(*this, Z_2_CLIP3, 2,
           {&Level1::Z_2_CLIP3_SUB_FUN_1, &Level1::Z_2_CLIP3_SUB_FUN_2,
            &Level1::Z_2_CLIP3_SUB_FUN_3, &Level1::Z_2_CLIP3_SUB_FUN_4});
}
void Level1::Z_2_CLIP3_FUN_3() {
  restLook(Z_2_CLIP3, 10);
}
void Level1::Z_2_CLIP3_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_2_CLIP3, 2), Flag{17}, "Z_2_CLIP3_CLICK");
}
void Level1::Z_2_CLIP3_SUB_FUN_2() {
  restAndSetUpLock(*this, contentClip(Z_2_CLIP3, 2), Flag{17}, lock3_2(), "Z_2_CLIP3_CLICK1",
                   &Level1::Z_2_CLIP3_CLICK1);
}
void Level1::Z_2_CLIP3_CLICK1(const TapEvent& e) {
  turnWheel(e);
  Final_Func_Z_2_CLIP3();
}
void Level1::Final_Func_Z_2_CLIP3() {
  // Index 0 is filler; wheels 1 to 4 are matched by 4, 2, 6 and 8.
  const std::vector<int> FINAL_ARR1{0, 4, 2, 6, 8};
  digitLockCheck(*this, contentClip(Z_2_CLIP3, 2), lock3_2(FINAL_ARR1));
}
void Level1::Z_2_CLIP3_SUB_FUN_3() {
  digitLockSuccess(*this, lock3_2());
}
void Level1::Z_2_CLIP3_SUB_FUN_4() {
  // Item 10 is one of the three items whose clue has an in-window view.
  restAndOffer(*this, contentClip(Z_2_CLIP3, 2), "a4", Item{10});
}

// ---- 3.3: the switch row, item 11
void Level1::Z_3_FUN3() {
  wireHotspot(*this, Z_3_CLIP3, 3, 3,
              {&Level1::Z_3_CLIP3_FUN_1, &Level1::Z_3_CLIP3_FUN_2, &Level1::Z_3_CLIP3_FUN_3});
}
void Level1::Z_3_CLIP3_FUN_1() {
  showState(Z_3_CLIP3, 35);
}
void Level1::Z_3_CLIP3_FUN_2() {
  openView(*this, Z_3_CLIP3, 3,
           {&Level1::Z_3_CLIP3_SUB_FUN_1, &Level1::Z_3_CLIP3_SUB_FUN_2,
            &Level1::Z_3_CLIP3_SUB_FUN_3, &Level1::Z_3_CLIP3_SUB_FUN_4});
}
void Level1::Z_3_CLIP3_FUN_3() {
  restLook(Z_3_CLIP3, 11);
}
void Level1::Z_3_CLIP3_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_3_CLIP3, 3), Flag{35}, "Z_3_CLIP3_CLICK");
}
void Level1::Z_3_CLIP3_SUB_FUN_2() {
  ClipPtr c = contentClip(Z_3_CLIP3, 3);
  // A false result leaves before the loop, so a solved row is not put back to its starting frames.
  if (!restUnlessDone(*this, c, "a2", Flag{35}, "a4")) return;
  for (int i = 1; i <= kSwitches; ++i) {
    ClipPtr sw = c->child("c" + std::to_string(i));
    if (!sw) continue;
    // Each time the unsolved view reaches "a2" the row starts over: all switches go to frame 1,
    // which counts as off.
    sw->gotoAndStop(1);
    sw->setButtonMode(true);
    sw->setTabEnabled(false);
    // Only switch 1 listens at first. The call with false removes a listener that a former visit
    // may have left on the others.
    listenSwitch(i, i == 1);
  }
}

ClipPtr Level1::switchOf(int i) const {
  ClipPtr c = contentClip(Z_3_CLIP3, 3);
  // Looked up afresh on each call rather than stored, and null when the content clip or that
  // switch is absent; callers test for it.
  return c ? c->child("c" + std::to_string(i)) : nullptr;
}

void Level1::listenSwitch(int i, bool on) {
  ClipPtr sw = switchOf(i);
  if (!sw) return;
  // Built anew each time, but under the same id, which is what lets a later call remove the
  // listener an earlier one added.
  const platform::TapListener tap =
      tapListener(*this, "Z_3_CLIP3_CLICK1", &Level1::Z_3_CLIP3_CLICK1);
  if (on)
    sw->addListener(platform::ClipEvent::Tap, tap);
  else
    sw->removeListener(platform::ClipEvent::Tap, tap.id);
}

bool Level1::switchOn(int i) const {
  ClipPtr sw = switchOf(i);
  // Frame 2 is the on position; a missing switch counts as off.
  return sw && sw->currentFrame() == 2;
}

void Level1::Z_3_CLIP3_CLICK1(const TapEvent& e) {
  ClipPtr tapped = e.currentTarget;
  // The name needs a letter and at least one digit: "c3" gives 3 from its second character on.
  // Text that is no number gives 0, so the look-up is then for "c0".
  if (!tapped || tapped->name().size() < 2) return;
  ClipPtr sw = switchOf(std::atoi(tapped->name().c_str() + 1));
  if (!sw) return;
  // Steps to the next frame and wraps from the last to 1, so a switch resting on frame 1 goes to
  // 2, which is on.
  sw->gotoAndStop(sw->currentFrame() < sw->totalFrames() ? sw->currentFrame() + 1 : 1);
  Final_Func_Z_3_CLIP3();
}

void Level1::Final_Func_Z_3_CLIP3() {
  // Each switch hands the listener on once it and the one before it are on.
  for (int i = 1; i < kSwitches; ++i) {
    // The pass starts from switch 1 every time, so the upward order matters. After switch 2 goes
    // on, i = 1 gives switch 2 its listener again, then i = 2 takes it away and arms switch 3.
    // Counting down would leave switch 2 armed behind the current one.
    if (switchOn(i) && (i == 1 || switchOn(i - 1))) {
      listenSwitch(i, false);
      listenSwitch(i + 1, true);
    }
  }
  if (!switchOn(kSwitches)) return;
  // The loop stops at 5 and its last round has just armed switch 6 again, so that listener is
  // removed separately.
  listenSwitch(kSwitches, false);
  // Taken before the delayed start, so the wait is covered by the lock too.
  lock();
  playSuccessAfter(*this, contentClip(Z_3_CLIP3, 3), kSwitchRowDelayMs, "a3");
}
void Level1::Z_3_CLIP3_SUB_FUN_3() {
  // Flag 35 is handed over only here, at the success label; the check itself doesn't set it.
  detailSolved(*this, Flag{35});
}
void Level1::Z_3_CLIP3_SUB_FUN_4() {
  restAndOffer(*this, contentClip(Z_3_CLIP3, 3), "a4", Item{11});
}

// ---- 3.4: item 18 sets flag 18, the gate of 5.2; done once 5.2 is solved
void Level1::Z_4_FUN3() {
  wireHotspot(*this, Z_4_CLIP3, 3, 4,
              {&Level1::Z_4_CLIP3_FUN_1, &Level1::Z_4_CLIP3_FUN_2, &Level1::Z_4_CLIP3_FUN_3});
}
void Level1::Z_4_CLIP3_FUN_1() {
  showState(Z_4_CLIP3, 18);
}
void Level1::Z_4_CLIP3_FUN_2() {
  openView(
      *this, Z_4_CLIP3, 4,
      {&Level1::Z_4_CLIP3_SUB_FUN_1, &Level1::Z_4_CLIP3_SUB_FUN_2, &Level1::Z_4_CLIP3_SUB_FUN_3});
}
void Level1::Z_4_CLIP3_FUN_3() {
  // No copy number is given because this hotspot yields no item.
  restLook(Z_4_CLIP3);
}
void Level1::Z_4_CLIP3_SUB_FUN_1() {
  restAndArmTap(*this, contentClip(Z_4_CLIP3, 4), "a1", Flag{18}, "a3", "Z_4_CLIP3_HIT1",
                &Level1::Z_4_CLIP3_HIT1);
}
void Level1::Z_4_CLIP3_HIT1(const TapEvent& e) {
  // The two 18s are different things: the first is the item, the second the flag.
  itemUse(e, 18, 18, "a2");
}
void Level1::Z_4_CLIP3_SUB_FUN_2() {
  lock();
}
void Level1::Z_4_CLIP3_SUB_FUN_3() {
  // Called without an item, so the view just comes to rest at "a3" with nothing to pick up.
  restAndOffer(*this, contentClip(Z_4_CLIP3, 4), "a3");
}

// ---- 3.5: item 16, then item 12
void Level1::Z_5_FUN3() {
  wireHotspot(*this, Z_5_CLIP3, 3, 5,
              {&Level1::Z_5_CLIP3_FUN_1, &Level1::Z_5_CLIP3_FUN_2, &Level1::Z_5_CLIP3_FUN_3});
}
void Level1::Z_5_CLIP3_FUN_1() {
  showState(Z_5_CLIP3, 19);
}
void Level1::Z_5_CLIP3_FUN_2() {
  openView(
      *this, Z_5_CLIP3, 5,
      {&Level1::Z_5_CLIP3_SUB_FUN_1, &Level1::Z_5_CLIP3_SUB_FUN_2, &Level1::Z_5_CLIP3_SUB_FUN_3});
}
void Level1::Z_5_CLIP3_FUN_3() {
  restLook(Z_5_CLIP3, 12);
}
void Level1::Z_5_CLIP3_SUB_FUN_1() {
  restAndArmTap(*this, contentClip(Z_5_CLIP3, 5), "a1", Flag{19}, "a3", "Z_5_CLIP3_HIT1",
                &Level1::Z_5_CLIP3_HIT1);
}
void Level1::Z_5_CLIP3_HIT1(const TapEvent& e) {
  // Item 16 sets flag 19; flag 16 is the one used by 3.1.
  itemUse(e, 16, 19, "a2");
}
void Level1::Z_5_CLIP3_SUB_FUN_2() {
  lock();
}
void Level1::Z_5_CLIP3_SUB_FUN_3() {
  // Item 12 is what 1.3 asks for, which starts the run of items 2, 7 and 8.
  restAndOffer(*this, contentClip(Z_5_CLIP3, 5), "a3", Item{12});
}

}  // namespace game
