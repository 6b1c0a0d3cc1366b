// Scene 2: the order puzzle on four buttons (2.2), two digit locks (2.5 and
// 2.8, the last yielding the exit door's key) and five item uses.
#include "levels/common/view_steps.h"
#include "levels/level3/level3.h"

namespace game {

// ---- 2.1: item use of item 18
void Level3::Z_1_FUN2() {
  // Scene 2, hotspot 1; the same two numbers are repeated in the clip name and in the handlers'
  // names.
  wireHotspot(*this, Z_1_CLIP2, 2, 1, {&Level3::Z_1_CLIP2_FUN_1, &Level3::Z_1_CLIP2_FUN_2});
}
void Level3::Z_1_CLIP2_FUN_1() {
  showStateLook(*this, Z_1_CLIP2, 1, lookOf(*this, Flag{11}));
}
void Level3::Z_1_CLIP2_FUN_2() {
  openView(
      *this, Z_1_CLIP2, 1,
      {&Level3::Z_1_CLIP2_SUB_FUN_1, &Level3::Z_1_CLIP2_SUB_FUN_2, &Level3::Z_1_CLIP2_SUB_FUN_3});
}
void Level3::Z_1_CLIP2_SUB_FUN_1() {
  // Flag 11 reaches beyond this hotspot: panel1_4 names it, so using item 18 here matters to the
  // 32-cell panel of scene 1.
  restAndArmUse(*this, contentClip(Z_1_CLIP2, 1), "a1", Flag{11}, "a3", Item{18});
}
void Level3::Z_1_CLIP2_SUB_FUN_2() {
  playLocked(*this, Flag{11});
}
void Level3::Z_1_CLIP2_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_1_CLIP2, 1), "a3");
}

// ---- 2.2: order puzzle (plain), item 4
void Level3::Z_2_FUN2() {
  wireHotspot(*this, Z_2_CLIP2, 2, 2, {&Level3::Z_2_CLIP2_FUN_1, &Level3::Z_2_CLIP2_FUN_2});
}
void Level3::Z_2_CLIP2_FUN_1() {
  showStateLook(*this, Z_2_CLIP2, 2, lookOf(*this, Flag{12}), Item{4});
}
void Level3::Z_2_CLIP2_FUN_2() {
  // Four steps instead of the three of an item use: a1 waits for the part to be opened, a2 is the
  // puzzle, a3 its success and a4 the offer of the item.
  openView(*this, Z_2_CLIP2, 2,
           {&Level3::Z_2_CLIP2_SUB_FUN_1, &Level3::Z_2_CLIP2_SUB_FUN_2,
            &Level3::Z_2_CLIP2_SUB_FUN_3, &Level3::Z_2_CLIP2_SUB_FUN_4});
}
void Level3::Z_2_CLIP2_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_2_CLIP2, 2), Flag{12}, "Z_2_CLIP2_CLICK");
}
void Level3::Z_2_CLIP2_SUB_FUN_2() {
  ClipPtr c = contentClip(Z_2_CLIP2, 2);
  // Rests at a2 while flag 12 is unset. With the flag set the view goes to a4, and nothing below
  // may run, as it would arm a solved puzzle.
  if (!restUnlessDone(*this, c, "a2", Flag{12}, "a4")) return;
  unlock();
  // The answer is 1, 3, 4, so three right presses solve it. order2_2 sends success to a3, the
  // label of Z_2_CLIP2_SUB_FUN_3.
  orderSetUp(*this, c, order2_2(), counters2_2(),
             tapListener(*this, "Z_2_CLIP2_ORDER_CLICK", &Level3::Z_2_CLIP2_ORDER_CLICK));
}
void Level3::Z_2_CLIP2_ORDER_CLICK(const TapEvent& e) {
  // The empty callback fits the plain look: there is no glow to switch off after a press, as there
  // is at 1.2.
  orderPress(*this, order2_2(), counters2_2(), e.currentTarget, {});
}
void Level3::Z_2_CLIP2_SUB_FUN_3() {
  // order2_2 has flagAtSolve off, so flag 12 is handed over here and not at the last press.
  detailSolved(*this, Flag{12});
}
void Level3::Z_2_CLIP2_SUB_FUN_4() {
  // Item 4 is what the lamp panel at 1.7 asks for.
  restAndOffer(*this, contentClip(Z_2_CLIP2, 2), "a4", Item{4});
}

// ---- 2.3: item use of item 22, item 5
void Level3::Z_3_FUN2() {
  wireHotspot(*this, Z_3_CLIP2, 2, 3, {&Level3::Z_3_CLIP2_FUN_1, &Level3::Z_3_CLIP2_FUN_2});
}
void Level3::Z_3_CLIP2_FUN_1() {
  showStateLook(*this, Z_3_CLIP2, 3, lookOf(*this, Flag{13}), Item{5});
}
void Level3::Z_3_CLIP2_FUN_2() {
  openView(
      *this, Z_3_CLIP2, 3,
      {&Level3::Z_3_CLIP2_SUB_FUN_1, &Level3::Z_3_CLIP2_SUB_FUN_2, &Level3::Z_3_CLIP2_SUB_FUN_3});
}
void Level3::Z_3_CLIP2_SUB_FUN_1() {
  // Item 22 goes in, and a3 offers item 5, which the scene look has to name as well.
  restAndArmUse(*this, contentClip(Z_3_CLIP2, 3), "a1", Flag{13}, "a3", Item{22});
}
void Level3::Z_3_CLIP2_SUB_FUN_2() {
  playLocked(*this, Flag{13});
}
void Level3::Z_3_CLIP2_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_3_CLIP2, 3), "a3", Item{5});
}

// ---- 2.4: item use of item 14
void Level3::Z_4_FUN2() {
  wireHotspot(*this, Z_4_CLIP2, 2, 4, {&Level3::Z_4_CLIP2_FUN_1, &Level3::Z_4_CLIP2_FUN_2});
}
void Level3::Z_4_CLIP2_FUN_1() {
  showStateLook(*this, Z_4_CLIP2, 4, lookOf(*this, Flag{14}));
}
void Level3::Z_4_CLIP2_FUN_2() {
  openView(
      *this, Z_4_CLIP2, 4,
      {&Level3::Z_4_CLIP2_SUB_FUN_1, &Level3::Z_4_CLIP2_SUB_FUN_2, &Level3::Z_4_CLIP2_SUB_FUN_3});
}
void Level3::Z_4_CLIP2_SUB_FUN_1() {
  restAndArmUse(*this, contentClip(Z_4_CLIP2, 4), "a1", Flag{14}, "a3", Item{14});
}
void Level3::Z_4_CLIP2_SUB_FUN_2() {
  playLocked(*this, Flag{14});
}
void Level3::Z_4_CLIP2_SUB_FUN_3() {
  // No item is named, since this use yields none; what remains of it is flag 14.
  restAndOffer(*this, contentClip(Z_4_CLIP2, 4), "a3");
}

// ---- 2.5: digit lock of four wheels, item 6
void Level3::Z_5_FUN2() {
  wireHotspot(*this, Z_5_CLIP2, 2, 5, {&Level3::Z_5_CLIP2_FUN_1, &Level3::Z_5_CLIP2_FUN_2});
}
void Level3::Z_5_CLIP2_FUN_1() {
  showStateLook(*this, Z_5_CLIP2, 5, lookOf(*this, Flag{15}), Item{6});
}
void Level3::Z_5_CLIP2_FUN_2() {
  openView(*this, Z_5_CLIP2, 5,
           {&Level3::Z_5_CLIP2_SUB_FUN_1, &Level3::Z_5_CLIP2_SUB_FUN_2,
            &Level3::Z_5_CLIP2_SUB_FUN_3, &Level3::Z_5_CLIP2_SUB_FUN_4});
}
void Level3::Z_5_CLIP2_SUB_FUN_1() {
  // The string names the opener's listener; the wheels are not armed here but in the a2 step.
  restAndArmOpener(*this, contentClip(Z_5_CLIP2, 5), Flag{15}, "Z_5_CLIP2_CLICK");
}
void Level3::Z_5_CLIP2_SUB_FUN_2() {
  // Flag 15 also stands inside lock2_5, and the two must stay the same. The listener's name and
  // the method pointer go together too.
  restAndSetUpLock(*this, contentClip(Z_5_CLIP2, 5), Flag{15}, lock2_5(),
                   "Z_5_CLIP2_NUM_CHANGE_FUN_1", &Level3::Z_5_CLIP2_NUM_CHANGE_FUN_1);
}
void Level3::Z_5_CLIP2_NUM_CHANGE_FUN_1(const TapEvent& e) {
  // The lock opens on 2, 5, 4, 6 for wheels 1 to 4; lock2_5 supplies this from the table in the
  // header.
  digitLockTap(*this, lock2_5(), e.currentTarget);
}
void Level3::Z_5_CLIP2_SUB_FUN_3() {
  // Takes the whole description where 1.4 and 2.2 hand a bare flag to detailSolved; flag 15 comes
  // along inside lock2_5.
  digitLockSuccess(*this, lock2_5());
}
void Level3::Z_5_CLIP2_SUB_FUN_4() {
  restAndOffer(*this, contentClip(Z_5_CLIP2, 5), "a4", Item{6});
}

// ---- 2.6: item use of item 3, item 7
void Level3::Z_6_FUN2() {
  wireHotspot(*this, Z_6_CLIP2, 2, 6, {&Level3::Z_6_CLIP2_FUN_1, &Level3::Z_6_CLIP2_FUN_2});
}
void Level3::Z_6_CLIP2_FUN_1() {
  showStateLook(*this, Z_6_CLIP2, 6, lookOf(*this, Flag{16}), Item{7});
}
void Level3::Z_6_CLIP2_FUN_2() {
  openView(
      *this, Z_6_CLIP2, 6,
      {&Level3::Z_6_CLIP2_SUB_FUN_1, &Level3::Z_6_CLIP2_SUB_FUN_2, &Level3::Z_6_CLIP2_SUB_FUN_3});
}
void Level3::Z_6_CLIP2_SUB_FUN_1() {
  // Item 3 comes from 1.6, so this use can follow only after item 21 has been used there.
  restAndArmUse(*this, contentClip(Z_6_CLIP2, 6), "a1", Flag{16}, "a3", Item{3});
}
void Level3::Z_6_CLIP2_SUB_FUN_2() {
  playLocked(*this, Flag{16});
}
void Level3::Z_6_CLIP2_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_6_CLIP2, 6), "a3", Item{7});
}

// ---- 2.7: item use of item 19
void Level3::Z_7_FUN2() {
  wireHotspot(*this, Z_7_CLIP2, 2, 7, {&Level3::Z_7_CLIP2_FUN_1, &Level3::Z_7_CLIP2_FUN_2});
}
void Level3::Z_7_CLIP2_FUN_1() {
  showStateLook(*this, Z_7_CLIP2, 7, lookOf(*this, Flag{17}));
}
void Level3::Z_7_CLIP2_FUN_2() {
  openView(
      *this, Z_7_CLIP2, 7,
      {&Level3::Z_7_CLIP2_SUB_FUN_1, &Level3::Z_7_CLIP2_SUB_FUN_2, &Level3::Z_7_CLIP2_SUB_FUN_3});
}
void Level3::Z_7_CLIP2_SUB_FUN_1() {
  // Flag 17 is the one lock2_8 names, so the use of item 19 leads on to the next hotspot.
  restAndArmUse(*this, contentClip(Z_7_CLIP2, 7), "a1", Flag{17}, "a3", Item{19});
}
void Level3::Z_7_CLIP2_SUB_FUN_2() {
  playLocked(*this, Flag{17});
}
void Level3::Z_7_CLIP2_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_7_CLIP2, 7), "a3");
}

// ---- 2.8: digit lock of three wheels, item 8
void Level3::Z_8_FUN2() {
  wireHotspot(*this, Z_8_CLIP2, 2, 8, {&Level3::Z_8_CLIP2_FUN_1, &Level3::Z_8_CLIP2_FUN_2});
}
void Level3::Z_8_CLIP2_FUN_1() {
  showStateLook(*this, Z_8_CLIP2, 8, lookOf(*this, Flag{18}), Item{8});
}
void Level3::Z_8_CLIP2_FUN_2() {
  // The same four steps as at 2.5, with a2 arming the wheels and a4 offering the item.
  openView(*this, Z_8_CLIP2, 8,
           {&Level3::Z_8_CLIP2_SUB_FUN_1, &Level3::Z_8_CLIP2_SUB_FUN_2,
            &Level3::Z_8_CLIP2_SUB_FUN_3, &Level3::Z_8_CLIP2_SUB_FUN_4});
}
void Level3::Z_8_CLIP2_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_8_CLIP2, 8), Flag{18}, "Z_8_CLIP2_CLICK");
}
void Level3::Z_8_CLIP2_SUB_FUN_2() {
  // Passes flag 18 as the done flag, so a solved lock is not set up again when the view is
  // reopened.
  restAndSetUpLock(*this, contentClip(Z_8_CLIP2, 8), Flag{18}, lock2_8(),
                   "Z_8_CLIP2_NUM_CHANGE_FUN_1", &Level3::Z_8_CLIP2_NUM_CHANGE_FUN_1);
}
void Level3::Z_8_CLIP2_NUM_CHANGE_FUN_1(const TapEvent& e) {
  // Three wheels, which have to show 5, 3 and 2.
  digitLockTap(*this, lock2_8(), e.currentTarget);
}
void Level3::Z_8_CLIP2_SUB_FUN_3() {
  digitLockSuccess(*this, lock2_8());
}
void Level3::Z_8_CLIP2_SUB_FUN_4() {
  // Item 8 is used at 1.3, so the chain leads from this lock straight to the exit door.
  restAndOffer(*this, contentClip(Z_8_CLIP2, 8), "a4", Item{8});
}

}  // namespace game
