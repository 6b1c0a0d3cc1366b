// Scene 4: 4.1 turns item 21 into item 13; 4.2 and 4.4 hold item uses of
// items 20 and 5 in detail views and yield items 14 (the two-use item) and 16;
// 4.3 is a digit lock behind the clue of item 10 and yields item 15, the key
// of the exit door; 4.5 turns item 4 into item 18.
#include "levels/common/view_steps.h"
#include "levels/level1/level1.h"

namespace game {

namespace {

// 4.3: four wheels, gate flag 34 (in-window view 3), flag 24, clue item 10.
DigitLock lock4_3(std::vector<int> goal = {}) {
  // The designated initializers must follow the order in which DigitLock declares its fields, or
  // this does not compile. goal is taken by value and moved into the result. A call without an
  // argument leaves it empty: the set-up and success steps do that, and only the check passes the
  // digits.
  return {.form = DigitLockForm::LevelOne,
          .wheels = 4,
          .goal = std::move(goal),
          .gateFlag = Flag{34},
          .solvedFlag = Flag{24},
          .clueItem = Item{10}};
}

}  // namespace

// ---- 4.1: item 21, then item 13
void Level1::Z_1_FUN4() {
  // The order of the handlers matters, since each one is attached by its place in the list: first
  // the state in the scene, second the zoom view, third the restLook step with the item that the
  // view yields. The numbers 4 and 1 are scene and hotspot.
  wireHotspot(*this, Z_1_CLIP4, 4, 1,
              {&Level1::Z_1_CLIP4_FUN_1, &Level1::Z_1_CLIP4_FUN_2, &Level1::Z_1_CLIP4_FUN_3});
}
void Level1::Z_1_CLIP4_FUN_1() {
  // The same 22 appears as the flag in the tap step and in itemUse below, so the three places must
  // change together. Across this scene the number runs from 22 for 4.1 to 26 for 4.5.
  showState(Z_1_CLIP4, 22);
}
void Level1::Z_1_CLIP4_FUN_2() {
  openView(
      *this, Z_1_CLIP4, 1,
      {&Level1::Z_1_CLIP4_SUB_FUN_1, &Level1::Z_1_CLIP4_SUB_FUN_2, &Level1::Z_1_CLIP4_SUB_FUN_3});
}
void Level1::Z_1_CLIP4_FUN_3() {
  restLook(Z_1_CLIP4, 13);
}
void Level1::Z_1_CLIP4_SUB_FUN_1() {
  // contentClip gets the same 1 that openView received. Label "a1" goes with the waiting view,
  // while flag 22 is paired with "a3", the label whose step offers item 13.
  restAndArmTap(*this, contentClip(Z_1_CLIP4, 1), "a1", Flag{22}, "a3", "Z_1_CLIP4_HIT1",
                &Level1::Z_1_CLIP4_HIT1);
}
void Level1::Z_1_CLIP4_HIT1(const TapEvent& e) {
  // Item 21 is the one yielded by the lock of 5.3, so renumbering it touches both scenes. Label
  // "a2" leads to the step that only locks, and "a3" then makes the offer.
  itemUse(e, 21, 22, "a2");
}
void Level1::Z_1_CLIP4_SUB_FUN_2() {
  lock();
}
void Level1::Z_1_CLIP4_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_1_CLIP4, 1), "a3", Item{13});
}

// ---- 4.2: detail view with item 20, then item 14
void Level1::Z_2_FUN4() {
  wireHotspot(*this, Z_2_CLIP4, 4, 2,
              {&Level1::Z_2_CLIP4_FUN_1, &Level1::Z_2_CLIP4_FUN_2, &Level1::Z_2_CLIP4_FUN_3});
}
void Level1::Z_2_CLIP4_FUN_1() {
  showState(Z_2_CLIP4, 23);
}
void Level1::Z_2_CLIP4_FUN_2() {
  openView(*this, Z_2_CLIP4, 2,
           {&Level1::Z_2_CLIP4_SUB_FUN_1, &Level1::Z_2_CLIP4_SUB_FUN_2,
            &Level1::Z_2_CLIP4_SUB_FUN_3, &Level1::Z_2_CLIP4_SUB_FUN_4});
}
void Level1::Z_2_CLIP4_FUN_3() {
  restLook(Z_2_CLIP4, 14);
}
void Level1::Z_2_CLIP4_SUB_FUN_1() {
  // The opener of the detail view takes up "a1" here, which moves every later step one label on
  // from 4.1: the item is used at "a2", played at "a3" and the offer comes at "a4".
  restAndArmOpener(*this, contentClip(Z_2_CLIP4, 2), Flag{23}, "Z_2_CLIP4_CLICK");
}
void Level1::Z_2_CLIP4_SUB_FUN_2() {
  restAndArmTap(*this, contentClip(Z_2_CLIP4, 2), "a2", Flag{23}, "a4", "Z_2_CLIP4_HIT",
                &Level1::Z_2_CLIP4_HIT);
}
void Level1::Z_2_CLIP4_HIT(const TapEvent& e) {
  itemUse(e, 20, 23, "a3");
}
void Level1::Z_2_CLIP4_SUB_FUN_3() {
  // The flag argument is empty because Z_2_CLIP4_HIT has already handed flag 23 to itemUse.
  detailSolved(*this, Flag{});
}
void Level1::Z_2_CLIP4_SUB_FUN_4() {
  restAndOffer(*this, contentClip(Z_2_CLIP4, 2), "a4", Item{14});
}

// ---- 4.3: digit lock gated by flag 34, item 15
void Level1::Z_3_FUN4() {
  wireHotspot(*this, Z_3_CLIP4, 4, 3,
              {&Level1::Z_3_CLIP4_FUN_1, &Level1::Z_3_CLIP4_FUN_2, &Level1::Z_3_CLIP4_FUN_3});
}
void Level1::Z_3_CLIP4_FUN_1() {
  showState(Z_3_CLIP4, 24);
}
void Level1::Z_3_CLIP4_FUN_2() {
  openView(*this, Z_3_CLIP4, 3,
           {&Level1::Z_3_CLIP4_SUB_FUN_1, &Level1::Z_3_CLIP4_SUB_FUN_2,
            &Level1::Z_3_CLIP4_SUB_FUN_3, &Level1::Z_3_CLIP4_SUB_FUN_4});
}
void Level1::Z_3_CLIP4_FUN_3() {
  restLook(Z_3_CLIP4, 15);
}
void Level1::Z_3_CLIP4_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_3_CLIP4, 3), Flag{24}, "Z_3_CLIP4_CLICK");
}
void Level1::Z_3_CLIP4_SUB_FUN_2() {
  // Flag 24 goes in twice, once directly and once as solvedFlag inside lock4_3, and the two must
  // stay equal.
  restAndSetUpLock(*this, contentClip(Z_3_CLIP4, 3), Flag{24}, lock4_3(), "Z_3_CLIP4_CLICK1",
                   &Level1::Z_3_CLIP4_CLICK1);
}
void Level1::Z_3_CLIP4_CLICK1(const TapEvent& e) {
  // The wheel must turn before the check. In the reverse order the check would judge the digits
  // from before this tap, and the tap that completes the code would have no effect until another
  // one followed.
  turnWheel(e);
  Final_Func_Z_3_CLIP4();
}
void Level1::Final_Func_Z_3_CLIP4() {
  // Entry 0 is a filler so that wheel n goes with entry n. Four wheels therefore need five
  // entries, and the code to set is 6, 4, 3, 5. A change to .wheels must change this length as
  // well.
  const std::vector<int> FINAL_ARR1{0, 6, 4, 3, 5};
  digitLockCheck(*this, contentClip(Z_3_CLIP4, 3), lock4_3(FINAL_ARR1));
}
void Level1::Z_3_CLIP4_SUB_FUN_3() {
  digitLockSuccess(*this, lock4_3());
}
void Level1::Z_3_CLIP4_SUB_FUN_4() {
  restAndOffer(*this, contentClip(Z_3_CLIP4, 3), "a4", Item{15});
}

// ---- 4.4: detail view with item 5, then item 16
void Level1::Z_4_FUN4() {
  wireHotspot(*this, Z_4_CLIP4, 4, 4,
              {&Level1::Z_4_CLIP4_FUN_1, &Level1::Z_4_CLIP4_FUN_2, &Level1::Z_4_CLIP4_FUN_3});
}
void Level1::Z_4_CLIP4_FUN_1() {
  showState(Z_4_CLIP4, 25);
}
void Level1::Z_4_CLIP4_FUN_2() {
  openView(*this, Z_4_CLIP4, 4,
           {&Level1::Z_4_CLIP4_SUB_FUN_1, &Level1::Z_4_CLIP4_SUB_FUN_2,
            &Level1::Z_4_CLIP4_SUB_FUN_3, &Level1::Z_4_CLIP4_SUB_FUN_4});
}
void Level1::Z_4_CLIP4_FUN_3() {
  restLook(Z_4_CLIP4, 16);
}
void Level1::Z_4_CLIP4_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_4_CLIP4, 4), Flag{25}, "Z_4_CLIP4_CLICK");
}
void Level1::Z_4_CLIP4_SUB_FUN_2() {
  // Same four-label course as 4.2, with item 5 and flag 25 in place of item 20 and flag 23.
  restAndArmTap(*this, contentClip(Z_4_CLIP4, 4), "a2", Flag{25}, "a4", "Z_4_CLIP4_HIT",
                &Level1::Z_4_CLIP4_HIT);
}
void Level1::Z_4_CLIP4_HIT(const TapEvent& e) {
  itemUse(e, 5, 25, "a3");
}
void Level1::Z_4_CLIP4_SUB_FUN_3() {
  detailSolved(*this, Flag{});
}
void Level1::Z_4_CLIP4_SUB_FUN_4() {
  restAndOffer(*this, contentClip(Z_4_CLIP4, 4), "a4", Item{16});
}

// ---- 4.5: item 4, then item 18
void Level1::Z_5_FUN4() {
  wireHotspot(*this, Z_5_CLIP4, 4, 5,
              {&Level1::Z_5_CLIP4_FUN_1, &Level1::Z_5_CLIP4_FUN_2, &Level1::Z_5_CLIP4_FUN_3});
}
void Level1::Z_5_CLIP4_FUN_1() {
  showState(Z_5_CLIP4, 26);
}
void Level1::Z_5_CLIP4_FUN_2() {
  openView(
      *this, Z_5_CLIP4, 5,
      {&Level1::Z_5_CLIP4_SUB_FUN_1, &Level1::Z_5_CLIP4_SUB_FUN_2, &Level1::Z_5_CLIP4_SUB_FUN_3});
}
void Level1::Z_5_CLIP4_FUN_3() {
  restLook(Z_5_CLIP4, 18);
}
void Level1::Z_5_CLIP4_SUB_FUN_1() {
  restAndArmTap(*this, contentClip(Z_5_CLIP4, 5), "a1", Flag{26}, "a3", "Z_5_CLIP4_HIT1",
                &Level1::Z_5_CLIP4_HIT1);
}
void Level1::Z_5_CLIP4_HIT1(const TapEvent& e) {
  // There is no detail view in 4.5, so the use plays "a2" directly from "a1", as in 4.1.
  itemUse(e, 4, 26, "a2");
}
void Level1::Z_5_CLIP4_SUB_FUN_2() {
  lock();
}
void Level1::Z_5_CLIP4_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_5_CLIP4, 5), "a3", Item{18});
}

}  // namespace game
