// Scene 5: 5.1 turns item 1 into item 19, used at 5.5 for item 22; 5.2 is a
// digit lock gated by hotspot 3.4's step and yields item 20; 5.3 is a digit
// lock behind the clue of item 3 and yields item 21; 5.4 takes item 6 and
// shows the clue of the lock of 3.2.
#include "levels/common/view_steps.h"
#include "levels/level1/level1.h"

namespace game {

namespace {

// 5.2: three wheels, gate flag 18 (hotspot 3.4), flag 28, no clue item.
DigitLock lock5_2(std::vector<int> goal = {}) {
  // Flag 28 is repeated in the state, opener and set-up steps of 5.2, so a new number has to go
  // into all of them. The gate, flag 18, belongs to another hotspot and is only named here.
  return {.form = DigitLockForm::LevelOne,
          .wheels = 3,
          .goal = std::move(goal),
          .gateFlag = Flag{18},
          .solvedFlag = Flag{28},
          .clueItem = Item{}};
}

// 5.3: four wheels, gate flag 32 (in-window view 1), flag 29, clue item 3.
DigitLock lock5_3(std::vector<int> goal = {}) {
  // Apart from its numbers this differs from lock5_2 by having a clue item. As there, goal stays
  // empty unless the caller passes the digits.
  return {.form = DigitLockForm::LevelOne,
          .wheels = 4,
          .goal = std::move(goal),
          .gateFlag = Flag{32},
          .solvedFlag = Flag{29},
          .clueItem = Item{3}};
}

}  // namespace

// ---- 5.1: item 1, then item 19
void Level1::Z_1_FUN5() {
  wireHotspot(*this, Z_1_CLIP5, 5, 1,
              {&Level1::Z_1_CLIP5_FUN_1, &Level1::Z_1_CLIP5_FUN_2, &Level1::Z_1_CLIP5_FUN_3});
}
void Level1::Z_1_CLIP5_FUN_1() {
  // State numbers carry on from scene 4, which ends at 26: 5.1 has 27 and 5.5 has 31. Each equals
  // the flag its hotspot uses for being done.
  showState(Z_1_CLIP5, 27);
}
void Level1::Z_1_CLIP5_FUN_2() {
  openView(
      *this, Z_1_CLIP5, 1,
      {&Level1::Z_1_CLIP5_SUB_FUN_1, &Level1::Z_1_CLIP5_SUB_FUN_2, &Level1::Z_1_CLIP5_SUB_FUN_3});
}
void Level1::Z_1_CLIP5_FUN_3() {
  restLook(Z_1_CLIP5, 19);
}
void Level1::Z_1_CLIP5_SUB_FUN_1() {
  // The listener's name and the member pointer refer to the same handler, so rename them together.
  // Flag 27 with "a3" marks the finished view, where item 19 is offered.
  restAndArmTap(*this, contentClip(Z_1_CLIP5, 1), "a1", Flag{27}, "a3", "Z_1_CLIP5_HIT",
                &Level1::Z_1_CLIP5_HIT);
}
void Level1::Z_1_CLIP5_HIT(const TapEvent& e) {
  itemUse(e, 1, 27, "a2");
}
void Level1::Z_1_CLIP5_SUB_FUN_2() {
  // Nothing but the lock is needed at "a2", because itemUse was already given flag 27 when the
  // item was used.
  lock();
}
void Level1::Z_1_CLIP5_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_1_CLIP5, 1), "a3", Item{19});
}

// ---- 5.2: digit lock gated by flag 18, item 20
void Level1::Z_2_FUN5() {
  wireHotspot(*this, Z_2_CLIP5, 5, 2,
              {&Level1::Z_2_CLIP5_FUN_1, &Level1::Z_2_CLIP5_FUN_2, &Level1::Z_2_CLIP5_FUN_3});
}
void Level1::Z_2_CLIP5_FUN_1() {
  // Item 20, yielded by this hotspot, is the one that the detail view of 4.2 takes.
  showState(Z_2_CLIP5, 28);
}
void Level1::Z_2_CLIP5_FUN_2() {
  openView(*this, Z_2_CLIP5, 2,
           {&Level1::Z_2_CLIP5_SUB_FUN_1, &Level1::Z_2_CLIP5_SUB_FUN_2,
            &Level1::Z_2_CLIP5_SUB_FUN_3, &Level1::Z_2_CLIP5_SUB_FUN_4});
}
void Level1::Z_2_CLIP5_FUN_3() {
  restLook(Z_2_CLIP5, 20);
}
void Level1::Z_2_CLIP5_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_2_CLIP5, 2), Flag{28}, "Z_2_CLIP5_CLICK");
}
void Level1::Z_2_CLIP5_SUB_FUN_2() {
  // The lock is built without digits here, since set-up does not pass a goal. The digits come in
  // only with Final_Func_Z_2_CLIP5, after each tap on a wheel.
  restAndSetUpLock(*this, contentClip(Z_2_CLIP5, 2), Flag{28}, lock5_2(), "Z_2_CLIP5_CLICK1",
                   &Level1::Z_2_CLIP5_CLICK1);
}
void Level1::Z_2_CLIP5_CLICK1(const TapEvent& e) {
  // Turn first, check second: the check has to see the digit that this tap has just produced.
  turnWheel(e);
  Final_Func_Z_2_CLIP5();
}
void Level1::Final_Func_Z_2_CLIP5() {
  // Three wheels, so four entries with the filler at index 0: wheel 1 wants 2, wheel 2 wants 4 and
  // wheel 3 wants 3.
  const std::vector<int> FINAL_ARR1{0, 2, 4, 3};
  digitLockCheck(*this, contentClip(Z_2_CLIP5, 2), lock5_2(FINAL_ARR1));
}
void Level1::Z_2_CLIP5_SUB_FUN_3() {
  // The success step needs the flag in lock5_2 but no digits, because the check has already
  // compared them.
  digitLockSuccess(*this, lock5_2());
}
void Level1::Z_2_CLIP5_SUB_FUN_4() {
  restAndOffer(*this, contentClip(Z_2_CLIP5, 2), "a4", Item{20});
}

// ---- 5.3: digit lock gated by flag 32, item 21
void Level1::Z_3_FUN5() {
  wireHotspot(*this, Z_3_CLIP5, 5, 3,
              {&Level1::Z_3_CLIP5_FUN_1, &Level1::Z_3_CLIP5_FUN_2, &Level1::Z_3_CLIP5_FUN_3});
}
void Level1::Z_3_CLIP5_FUN_1() {
  showState(Z_3_CLIP5, 29);
}
void Level1::Z_3_CLIP5_FUN_2() {
  openView(*this, Z_3_CLIP5, 3,
           {&Level1::Z_3_CLIP5_SUB_FUN_1, &Level1::Z_3_CLIP5_SUB_FUN_2,
            &Level1::Z_3_CLIP5_SUB_FUN_3, &Level1::Z_3_CLIP5_SUB_FUN_4});
}
void Level1::Z_3_CLIP5_FUN_3() {
  restLook(Z_3_CLIP5, 21);
}
void Level1::Z_3_CLIP5_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_3_CLIP5, 3), Flag{29}, "Z_3_CLIP5_CLICK");
}
void Level1::Z_3_CLIP5_SUB_FUN_2() {
  // The 3 passed to contentClip, flag 29 and lock5_3 all belong to this hotspot. When copying the
  // block for another lock, change them as a set.
  restAndSetUpLock(*this, contentClip(Z_3_CLIP5, 3), Flag{29}, lock5_3(), "Z_3_CLIP5_CLICK1",
                   &Level1::Z_3_CLIP5_CLICK1);
}
void Level1::Z_3_CLIP5_CLICK1(const TapEvent& e) {
  turnWheel(e);
  Final_Func_Z_3_CLIP5();
}
void Level1::Final_Func_Z_3_CLIP5() {
  // With the filler at index 0 the code is 7, 5, 2, 6, one entry for each of the four wheels
  // declared in lock5_3.
  const std::vector<int> FINAL_ARR1{0, 7, 5, 2, 6};
  digitLockCheck(*this, contentClip(Z_3_CLIP5, 3), lock5_3(FINAL_ARR1));
}
void Level1::Z_3_CLIP5_SUB_FUN_3() {
  digitLockSuccess(*this, lock5_3());
}
void Level1::Z_3_CLIP5_SUB_FUN_4() {
  // Item 21 leads back to scene 4, where 4.1 uses it.
  restAndOffer(*this, contentClip(Z_3_CLIP5, 3), "a4", Item{21});
}

// ---- 5.4: item 6 sets flag 30, the gate of 3.2; done once 3.2 is solved
void Level1::Z_4_FUN5() {
  wireHotspot(*this, Z_4_CLIP5, 5, 4,
              {&Level1::Z_4_CLIP5_FUN_1, &Level1::Z_4_CLIP5_FUN_2, &Level1::Z_4_CLIP5_FUN_3});
}
void Level1::Z_4_CLIP5_FUN_1() {
  showState(Z_4_CLIP5, 30);
}
void Level1::Z_4_CLIP5_FUN_2() {
  openView(
      *this, Z_4_CLIP5, 4,
      {&Level1::Z_4_CLIP5_SUB_FUN_1, &Level1::Z_4_CLIP5_SUB_FUN_2, &Level1::Z_4_CLIP5_SUB_FUN_3});
}
void Level1::Z_4_CLIP5_FUN_3() {
  // No item is passed here or in the "a3" step below, since 5.4 yields none. Its result is flag
  // 30, which opens the way at 3.2.
  restLook(Z_4_CLIP5);
}
void Level1::Z_4_CLIP5_SUB_FUN_1() {
  restAndArmTap(*this, contentClip(Z_4_CLIP5, 4), "a1", Flag{30}, "a3", "Z_4_CLIP5_HIT",
                &Level1::Z_4_CLIP5_HIT);
}
void Level1::Z_4_CLIP5_HIT(const TapEvent& e) {
  // Item 6 and flag 30 are the whole effect of this hotspot, so a different flag here would leave
  // the gate of 3.2 shut.
  itemUse(e, 6, 30, "a2");
}
void Level1::Z_4_CLIP5_SUB_FUN_2() {
  lock();
}
void Level1::Z_4_CLIP5_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_4_CLIP5, 4), "a3");
}

// ---- 5.5: item 19, then item 22
void Level1::Z_5_FUN5() {
  wireHotspot(*this, Z_5_CLIP5, 5, 5,
              {&Level1::Z_5_CLIP5_FUN_1, &Level1::Z_5_CLIP5_FUN_2, &Level1::Z_5_CLIP5_FUN_3});
}
void Level1::Z_5_CLIP5_FUN_1() {
  showState(Z_5_CLIP5, 31);
}
void Level1::Z_5_CLIP5_FUN_2() {
  openView(
      *this, Z_5_CLIP5, 5,
      {&Level1::Z_5_CLIP5_SUB_FUN_1, &Level1::Z_5_CLIP5_SUB_FUN_2, &Level1::Z_5_CLIP5_SUB_FUN_3});
}
void Level1::Z_5_CLIP5_FUN_3() {
  restLook(Z_5_CLIP5, 22);
}
void Level1::Z_5_CLIP5_SUB_FUN_1() {
  restAndArmTap(*this, contentClip(Z_5_CLIP5, 5), "a1", Flag{31}, "a3", "Z_5_CLIP5_HIT",
                &Level1::Z_5_CLIP5_HIT);
}
void Level1::Z_5_CLIP5_HIT(const TapEvent& e) {
  // Item 19 comes from 5.1, so 5.5 cannot be finished before it. Flag 31 records the use, and item
  // 22 is offered at "a3".
  itemUse(e, 19, 31, "a2");
}
void Level1::Z_5_CLIP5_SUB_FUN_2() {
  lock();
}
void Level1::Z_5_CLIP5_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_5_CLIP5, 5), "a3", Item{22});
}

}  // namespace game
