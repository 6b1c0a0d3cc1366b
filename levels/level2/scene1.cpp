// Scene 1: item uses at 1.1 to 1.3, a click step at 1.4, the digit lock of
// 1.5, the first target of the two-use item 6 at 1.6 and the swap puzzle of 1.7.
#include "levels/common/view_steps.h"
#include "levels/level2/level2.h"

namespace game {

// Wires all seven hotspots on each entry of the scene. The calls do not hand anything to one
// another, and each wiring step fills its own clip member.
void Level2::ZOOM_SHOTS_FUN_1() {
  Z_1_FUN1();
  Z_2_FUN1();
  Z_3_FUN1();
  Z_4_FUN1();
  Z_5_FUN1();
  Z_6_FUN1();
  Z_7_FUN1();
}

// ------------------------------------------------------------ 1.1: item 1, then a click step
void Level2::Z_1_FUN1() {
  // Two handlers here, not three as in level 1: the item's effect on the scene state is passed to
  // showStateLook, so no separate step for it is attached.
  wireHotspot(*this, Z_1_CLIP1, 1, 1, {&Level2::Z_1_CLIP1_FUN_1, &Level2::Z_1_CLIP1_FUN_2});
}
void Level2::Z_1_CLIP1_FUN_1() {
  // The 1 is the hotspot's number, not a flag as in level 1; at 1.2 the state is 2 while the flag
  // is 3. Only flag 1 picks the look, and flag 2 of the second step plays no part in it.
  showStateLook(*this, Z_1_CLIP1, 1, lookOf(*this, Flag{1}));
}
void Level2::Z_1_CLIP1_FUN_2() {
  openView(
      *this, Z_1_CLIP1, 1,
      {&Level2::Z_1_CLIP1_SUB_FUN_1, &Level2::Z_1_CLIP1_SUB_FUN_2, &Level2::Z_1_CLIP1_SUB_FUN_3,
       &Level2::Z_1_CLIP1_SUB_FUN_4, &Level2::Z_1_CLIP1_SUB_FUN_5});
}
void Level2::Z_1_CLIP1_SUB_FUN_1() {
  // The item is passed straight to the helper, so this level needs no tap handler of its own for a
  // plain item use. Flag 1 with "a3" is the state after the use.
  restAndArmUse(*this, contentClip(Z_1_CLIP1, 1), "a1", Flag{1}, "a3", Item{1});
}
void Level2::Z_1_CLIP1_SUB_FUN_2() {
  playLocked(*this, Flag{1});
}
void Level2::Z_1_CLIP1_SUB_FUN_3() {
  // Label "a3" is both the end of the item step and the start of the click step. With flag 1 set
  // and flag 2 not, the view waits here; the click plays "a4", which goes with flag 2, and "a5" is
  // the end.
  restAndArmClick(*this, contentClip(Z_1_CLIP1, 1), "a3", Flag{2}, "a5", "Z_1_CLIP1_CLICK1", "a4");
}
void Level2::Z_1_CLIP1_SUB_FUN_4() {
  playLocked(*this, Flag{2});
}
void Level2::Z_1_CLIP1_SUB_FUN_5() {
  // No item is named, because 1.1 yields none.
  restAndOffer(*this, contentClip(Z_1_CLIP1, 1), "a5");
}

// ------------------------------------------------------------ 1.2: item 2, then item 3
void Level2::Z_2_FUN1() {
  wireHotspot(*this, Z_2_CLIP1, 1, 2, {&Level2::Z_2_CLIP1_FUN_1, &Level2::Z_2_CLIP1_FUN_2});
}
void Level2::Z_2_CLIP1_FUN_1() {
  // Item 3 is passed as well as the look, and it must be the item offered at "a3" of the view.
  showStateLook(*this, Z_2_CLIP1, 2, lookOf(*this, Flag{3}), Item{3});
}
void Level2::Z_2_CLIP1_FUN_2() {
  openView(
      *this, Z_2_CLIP1, 2,
      {&Level2::Z_2_CLIP1_SUB_FUN_1, &Level2::Z_2_CLIP1_SUB_FUN_2, &Level2::Z_2_CLIP1_SUB_FUN_3});
}
void Level2::Z_2_CLIP1_SUB_FUN_1() {
  // Takes item 2 and pairs flag 3 with "a3". The flag itself is named again by the "a2" step, so
  // both must agree.
  restAndArmUse(*this, contentClip(Z_2_CLIP1, 2), "a1", Flag{3}, "a3", Item{2});
}
void Level2::Z_2_CLIP1_SUB_FUN_2() {
  playLocked(*this, Flag{3});
}
void Level2::Z_2_CLIP1_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_2_CLIP1, 2), "a3", Item{3});
}

// ------------------------------------------------------------ 1.3: item 4, then item 6
void Level2::Z_3_FUN1() {
  wireHotspot(*this, Z_3_CLIP1, 1, 3, {&Level2::Z_3_CLIP1_FUN_1, &Level2::Z_3_CLIP1_FUN_2});
}
void Level2::Z_3_CLIP1_FUN_1() {
  showStateLook(*this, Z_3_CLIP1, 3, lookOf(*this, Flag{4}), Item{6});
}
void Level2::Z_3_CLIP1_FUN_2() {
  openView(
      *this, Z_3_CLIP1, 3,
      {&Level2::Z_3_CLIP1_SUB_FUN_1, &Level2::Z_3_CLIP1_SUB_FUN_2, &Level2::Z_3_CLIP1_SUB_FUN_3});
}
void Level2::Z_3_CLIP1_SUB_FUN_1() {
  restAndArmUse(*this, contentClip(Z_3_CLIP1, 3), "a1", Flag{4}, "a3", Item{4});
}
void Level2::Z_3_CLIP1_SUB_FUN_2() {
  playLocked(*this, Flag{4});
}
void Level2::Z_3_CLIP1_SUB_FUN_3() {
  // Item 6 is the one with two targets. Its number also stands in the use step of 1.6 and three
  // times in twoUseEnd, so a new number has to go into all of them.
  restAndOffer(*this, contentClip(Z_3_CLIP1, 3), "a3", Item{6});
}

// ------------------------------------------------------------ 1.4: click step, then item 5
void Level2::Z_4_FUN1() {
  wireHotspot(*this, Z_4_CLIP1, 1, 4, {&Level2::Z_4_CLIP1_FUN_1, &Level2::Z_4_CLIP1_FUN_2});
}
void Level2::Z_4_CLIP1_FUN_1() {
  showStateLook(*this, Z_4_CLIP1, 4, lookOf(*this, Flag{5}), Item{5});
}
void Level2::Z_4_CLIP1_FUN_2() {
  openView(
      *this, Z_4_CLIP1, 4,
      {&Level2::Z_4_CLIP1_SUB_FUN_1, &Level2::Z_4_CLIP1_SUB_FUN_2, &Level2::Z_4_CLIP1_SUB_FUN_3});
}
void Level2::Z_4_CLIP1_SUB_FUN_1() {
  // "a2" comes last in the call although it plays before "a3": the earlier labels are the waiting
  // and finished states, and the last is what the click plays.
  restAndArmClick(*this, contentClip(Z_4_CLIP1, 4), "a1", Flag{5}, "a3", "Z_4_CLIP1_CLICK1", "a2");
}
void Level2::Z_4_CLIP1_SUB_FUN_2() {
  playLocked(*this, Flag{5});
}
void Level2::Z_4_CLIP1_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_4_CLIP1, 4), "a3", Item{5});
}

// ------------------------------------------------------------ 1.5: digit lock (gate 40), then item
// 7
void Level2::Z_5_FUN1() {
  wireHotspot(*this, Z_5_CLIP1, 1, 5, {&Level2::Z_5_CLIP1_FUN_1, &Level2::Z_5_CLIP1_FUN_2});
}
void Level2::Z_5_CLIP1_FUN_1() {
  showStateLook(*this, Z_5_CLIP1, 5, lookOf(*this, Flag{6}), Item{7});
}
void Level2::Z_5_CLIP1_FUN_2() {
  openView(*this, Z_5_CLIP1, 5,
           {&Level2::Z_5_CLIP1_SUB_FUN_1, &Level2::Z_5_CLIP1_SUB_FUN_2,
            &Level2::Z_5_CLIP1_SUB_FUN_3, &Level2::Z_5_CLIP1_SUB_FUN_4});
}
void Level2::Z_5_CLIP1_SUB_FUN_1() {
  // Only opens the detail view; the wheels are set up at "a2". Flag 6 is passed so that a solved
  // lock can be told from an open one.
  restAndArmOpener(*this, contentClip(Z_5_CLIP1, 5), Flag{6}, "Z_5_CLIP1_CLICK");
}
void Level2::Z_5_CLIP1_SUB_FUN_2() {
  // lock1_5 already carries its answer table, so the same builder serves both set-up and tap,
  // unlike the level 1 locks that add the goal only for the check.
  restAndSetUpLock(*this, contentClip(Z_5_CLIP1, 5), Flag{6}, lock1_5(),
                   "Z_5_CLIP1_NUM_CHANGE_FUN_1", &Level2::Z_5_CLIP1_NUM_CHANGE_FUN_1);
}
void Level2::Z_5_CLIP1_NUM_CHANGE_FUN_1(const TapEvent& e) {
  // currentTarget is the clip the listener is attached to, and it tells the helper which wheel was
  // tapped.
  digitLockTap(*this, lock1_5(), e.currentTarget);
}
void Level2::Z_5_CLIP1_SUB_FUN_3() {
  // Here the flag is given, since no item use has named flag 6 before this step.
  detailSolved(*this, Flag{6});
}
void Level2::Z_5_CLIP1_SUB_FUN_4() {
  restAndOffer(*this, contentClip(Z_5_CLIP1, 5), "a4", Item{7});
}

// ------------------------------------------------------------ 1.6: first target of item 6, then
// item 8
void Level2::Z_6_FUN1() {
  wireHotspot(*this, Z_6_CLIP1, 1, 6, {&Level2::Z_6_CLIP1_FUN_1, &Level2::Z_6_CLIP1_FUN_2});
}
void Level2::Z_6_CLIP1_FUN_1() {
  showStateLook(*this, Z_6_CLIP1, 6, lookOf(*this, Flag{7}));
}
void Level2::Z_6_CLIP1_FUN_2() {
  openView(
      *this, Z_6_CLIP1, 6,
      {&Level2::Z_6_CLIP1_SUB_FUN_1, &Level2::Z_6_CLIP1_SUB_FUN_2, &Level2::Z_6_CLIP1_SUB_FUN_3});
}
void Level2::Z_6_CLIP1_SUB_FUN_1() {
  // The two-use variant is needed because item 6 must remain available for 5.5 if 1.6 is finished
  // first.
  restAndArmTwoUse(*this, contentClip(Z_6_CLIP1, 6), "a1", Flag{7}, "a3", Item{6});
}
void Level2::Z_6_CLIP1_SUB_FUN_2() {
  playLocked(*this, Flag{7});
}
void Level2::Z_6_CLIP1_SUB_FUN_3() {
  // Settles item 6 before the offer of item 8. If 5.5 is still open, flag 7 is set but flag 8 is
  // not, so the item stays held and its slot returns to frame 1. With both done it is removed, and
  // twoUseEnd returns before touching the slot.
  twoUseEnd(9);
  restAndOffer(*this, contentClip(Z_6_CLIP1, 6), "a3", Item{8});
}

// ------------------------------------------------------------ 1.7: swap puzzle (gate 17), then
// item 9
void Level2::Z_7_FUN1() {
  wireHotspot(*this, Z_7_CLIP1, 1, 7, {&Level2::Z_7_CLIP1_FUN_1, &Level2::Z_7_CLIP1_FUN_2});
}
void Level2::Z_7_CLIP1_FUN_1() {
  showStateLook(*this, Z_7_CLIP1, 7, lookOf(*this, Flag{10}));
}
void Level2::Z_7_CLIP1_FUN_2() {
  openView(
      *this, Z_7_CLIP1, 7,
      {&Level2::Z_7_CLIP1_SUB_FUN_1, &Level2::Z_7_CLIP1_SUB_FUN_2, &Level2::Z_7_CLIP1_SUB_FUN_3});
}
void Level2::Z_7_CLIP1_SUB_FUN_1() {
  ClipPtr c = contentClip(Z_7_CLIP1, 7);
  // A false result means the puzzle must not be armed, so the method leaves before MoveFun1.
  // Without this return a finished puzzle would be set up again.
  if (!restUnlessDone(*this, c, "a1", Flag{10}, "a3")) return;
  Z_7_CLIP1_MoveFun1(c);
}
void Level2::Z_7_CLIP1_SUB_FUN_2() {
  setFlag(10);
}  // input stays locked from the solve
void Level2::Z_7_CLIP1_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_7_CLIP1, 7), "a3", Item{9});
}

void Level2::Z_7_CLIP1_MoveFun1(const ClipPtr& content) {
  // Set-up and taps must use the same swap1_7 and state1_7, so that a tap works on the state
  // prepared here. The content clip is passed in because only the caller has looked it up.
  swapSetUp(*this, content, swap1_7(), state1_7(),
            tapListener(*this, "Z_7_CLIP1_fun1", &Level2::Z_7_CLIP1_fun1));
}
void Level2::Z_7_CLIP1_fun1(const TapEvent& e) {
  // Two callbacks go along: one for the end of a slide, one for the check. They capture this, so
  // the level object must still exist when they run.
  swapTap(
      *this, swap1_7(), state1_7(), e.currentTarget, [this] { Z_7_CLIP1_endFun(); },
      [this] { Z_7_CLIP1_checkFun(); });
}
void Level2::Z_7_CLIP1_endFun() {
  // The check is handed on as a callback and not called here, which leaves it to the helper to
  // decide when the slide is complete enough to compare.
  swapSlideEnd(*this, state1_7(), [this] { Z_7_CLIP1_checkFun(); });
}
void Level2::Z_7_CLIP1_checkFun() {
  // Compares against Z7_FIN_ARR_SWP by way of swap1_7. For this puzzle the goal is 4, 3, 2, 1 in
  // places 1 to 4; the step that sets flag 10 is the one at "a2".
  swapCheck(*this, swap1_7(), state1_7());
}

}  // namespace game
