// Scene 4: two order puzzles (4.2 on three buttons, 4.7 on eight, gated by the
// in-window view of item 10), the digit lock of six wheels (4.5), the item use
// in a detail view (4.6) and three item uses that gate puzzles elsewhere.
#include "levels/common/view_steps.h"
#include "levels/level3/level3.h"

namespace game {

// ---- 4.1: item use of item 9
void Level3::Z_1_FUN4() {
  wireHotspot(*this, Z_1_CLIP4, 4, 1, {&Level3::Z_1_CLIP4_FUN_1, &Level3::Z_1_CLIP4_FUN_2});
}
void Level3::Z_1_CLIP4_FUN_1() {
  // No item is named in this look, because the view gives nothing away; its result is flag 26
  // alone.
  showStateLook(*this, Z_1_CLIP4, 1, lookOf(*this, Flag{26}));
}
void Level3::Z_1_CLIP4_FUN_2() {
  openView(
      *this, Z_1_CLIP4, 1,
      {&Level3::Z_1_CLIP4_SUB_FUN_1, &Level3::Z_1_CLIP4_SUB_FUN_2, &Level3::Z_1_CLIP4_SUB_FUN_3});
}
void Level3::Z_1_CLIP4_SUB_FUN_1() {
  // Item 9 is the one offered at the end of 3.1. Flag 26 is named again in the play step and the
  // scene look, and the three belong together.
  restAndArmUse(*this, contentClip(Z_1_CLIP4, 1), "a1", Flag{26}, "a3", Item{9});
}
void Level3::Z_1_CLIP4_SUB_FUN_2() {
  playLocked(*this, Flag{26});
}
void Level3::Z_1_CLIP4_SUB_FUN_3() {
  // The last step is offered without an item, so the view just rests on its final picture.
  restAndOffer(*this, contentClip(Z_1_CLIP4, 1), "a3");
}

// ---- 4.2: order puzzle on three buttons, item 16
void Level3::Z_2_FUN4() {
  wireHotspot(*this, Z_2_CLIP4, 4, 2, {&Level3::Z_2_CLIP4_FUN_1, &Level3::Z_2_CLIP4_FUN_2});
}
void Level3::Z_2_CLIP4_FUN_1() {
  showStateLook(*this, Z_2_CLIP4, 2, lookOf(*this, Flag{27}), Item{16});
}
void Level3::Z_2_CLIP4_FUN_2() {
  // The views with an opener have four steps instead of three: "a1" waits to be opened, "a2" holds
  // the puzzle, "a3" is the solved step and "a4" the final rest.
  openView(*this, Z_2_CLIP4, 2,
           {&Level3::Z_2_CLIP4_SUB_FUN_1, &Level3::Z_2_CLIP4_SUB_FUN_2,
            &Level3::Z_2_CLIP4_SUB_FUN_3, &Level3::Z_2_CLIP4_SUB_FUN_4});
}
void Level3::Z_2_CLIP4_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_2_CLIP4, 2), Flag{27}, "Z_2_CLIP4_CLICK");
}
void Level3::Z_2_CLIP4_SUB_FUN_2() {
  ClipPtr c = contentClip(Z_2_CLIP4, 2);
  // Flag 27 is checked here as well as in the opener step, so the buttons are not set up when
  // restUnlessDone reports the puzzle as done.
  if (!restUnlessDone(*this, c, "a2", Flag{27}, "a4")) return;
  unlock();
  // The listener name and the handler belong to this puzzle alone; 3.4 and 4.7 follow the same
  // pattern with their own names, tables and counters.
  orderSetUp(*this, c, order4_2(), counters4_2(),
             tapListener(*this, "Z_2_CLIP4_ORDER_CLICK", &Level3::Z_2_CLIP4_ORDER_CLICK));
}
void Level3::Z_2_CLIP4_ORDER_CLICK(const TapEvent& e) {
  // All three buttons share this handler, and the event's current target tells which one was
  // pressed.
  orderPress(*this, order4_2(), counters4_2(), e.currentTarget, {});
}
void Level3::Z_2_CLIP4_SUB_FUN_3() {
  // Unlike 3.4 and 4.7, this puzzle hands its flag over in the solved step.
  detailSolved(*this, Flag{27});
}
void Level3::Z_2_CLIP4_SUB_FUN_4() {
  // Item 16 is needed in 5.4.
  restAndOffer(*this, contentClip(Z_2_CLIP4, 2), "a4", Item{16});
}

// ---- 4.3: item use of item 17
void Level3::Z_3_FUN4() {
  wireHotspot(*this, Z_3_CLIP4, 4, 3, {&Level3::Z_3_CLIP4_FUN_1, &Level3::Z_3_CLIP4_FUN_2});
}
void Level3::Z_3_CLIP4_FUN_1() {
  showStateLook(*this, Z_3_CLIP4, 3, lookOf(*this, Flag{28}));
}
void Level3::Z_3_CLIP4_FUN_2() {
  openView(
      *this, Z_3_CLIP4, 3,
      {&Level3::Z_3_CLIP4_SUB_FUN_1, &Level3::Z_3_CLIP4_SUB_FUN_2, &Level3::Z_3_CLIP4_SUB_FUN_3});
}
void Level3::Z_3_CLIP4_SUB_FUN_1() {
  // Item 17 comes from the digit lock 4.5 of this same scene, so 4.5 has to be solved before this
  // view can change.
  restAndArmUse(*this, contentClip(Z_3_CLIP4, 3), "a1", Flag{28}, "a3", Item{17});
}
void Level3::Z_3_CLIP4_SUB_FUN_2() {
  playLocked(*this, Flag{28});
}
void Level3::Z_3_CLIP4_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_3_CLIP4, 3), "a3");
}

// ---- 4.4: item use of item 6
void Level3::Z_4_FUN4() {
  wireHotspot(*this, Z_4_CLIP4, 4, 4, {&Level3::Z_4_CLIP4_FUN_1, &Level3::Z_4_CLIP4_FUN_2});
}
void Level3::Z_4_CLIP4_FUN_1() {
  showStateLook(*this, Z_4_CLIP4, 4, lookOf(*this, Flag{29}));
}
void Level3::Z_4_CLIP4_FUN_2() {
  openView(
      *this, Z_4_CLIP4, 4,
      {&Level3::Z_4_CLIP4_SUB_FUN_1, &Level3::Z_4_CLIP4_SUB_FUN_2, &Level3::Z_4_CLIP4_SUB_FUN_3});
}
void Level3::Z_4_CLIP4_SUB_FUN_1() {
  // The same three steps as 4.1 and 4.3 with item 6 and flag 29: rest and wait for the item, play,
  // then rest on "a3" with nothing to take.
  restAndArmUse(*this, contentClip(Z_4_CLIP4, 4), "a1", Flag{29}, "a3", Item{6});
}
void Level3::Z_4_CLIP4_SUB_FUN_2() {
  playLocked(*this, Flag{29});
}
void Level3::Z_4_CLIP4_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_4_CLIP4, 4), "a3");
}

// ---- 4.5: digit lock of six wheels, item 17
void Level3::Z_5_FUN4() {
  wireHotspot(*this, Z_5_CLIP4, 4, 5, {&Level3::Z_5_CLIP4_FUN_1, &Level3::Z_5_CLIP4_FUN_2});
}
void Level3::Z_5_CLIP4_FUN_1() {
  showStateLook(*this, Z_5_CLIP4, 5, lookOf(*this, Flag{30}), Item{17});
}
void Level3::Z_5_CLIP4_FUN_2() {
  openView(*this, Z_5_CLIP4, 5,
           {&Level3::Z_5_CLIP4_SUB_FUN_1, &Level3::Z_5_CLIP4_SUB_FUN_2,
            &Level3::Z_5_CLIP4_SUB_FUN_3, &Level3::Z_5_CLIP4_SUB_FUN_4});
}
void Level3::Z_5_CLIP4_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_5_CLIP4, 5), Flag{30}, "Z_5_CLIP4_CLICK");
}
void Level3::Z_5_CLIP4_SUB_FUN_2() {
  // The set-up receives the tap handler together with its listener name, so the wheels are wired
  // here and not in a separate step. Flag 30 must be the one the opener and the scene look use.
  restAndSetUpLock(*this, contentClip(Z_5_CLIP4, 5), Flag{30}, lock4_5(),
                   "Z_5_CLIP4_NUM_CHANGE_FUN_1", &Level3::Z_5_CLIP4_NUM_CHANGE_FUN_1);
}
void Level3::Z_5_CLIP4_NUM_CHANGE_FUN_1(const TapEvent& e) {
  // One handler serves the six wheels. The lock description is fetched at each tap, and the
  // current target tells which wheel to turn.
  digitLockTap(*this, lock4_5(), e.currentTarget);
}
void Level3::Z_5_CLIP4_SUB_FUN_3() {
  // The lock description is passed whole where the order puzzles pass a flag to detailSolved; it
  // has to be the lock that step 2 set up.
  digitLockSuccess(*this, lock4_5());
}
void Level3::Z_5_CLIP4_SUB_FUN_4() {
  // Item 17 goes to 4.3.
  restAndOffer(*this, contentClip(Z_5_CLIP4, 5), "a4", Item{17});
}

// ---- 4.6: detail view, item use of item 23, item 18
void Level3::Z_6_FUN4() {
  wireHotspot(*this, Z_6_CLIP4, 4, 6, {&Level3::Z_6_CLIP4_FUN_1, &Level3::Z_6_CLIP4_FUN_2});
}
void Level3::Z_6_CLIP4_FUN_1() {
  showStateLook(*this, Z_6_CLIP4, 6, lookOf(*this, Flag{31}), Item{18});
}
void Level3::Z_6_CLIP4_FUN_2() {
  openView(*this, Z_6_CLIP4, 6,
           {&Level3::Z_6_CLIP4_SUB_FUN_1, &Level3::Z_6_CLIP4_SUB_FUN_2,
            &Level3::Z_6_CLIP4_SUB_FUN_3, &Level3::Z_6_CLIP4_SUB_FUN_4});
}
void Level3::Z_6_CLIP4_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_6_CLIP4, 6), Flag{31}, "Z_6_CLIP4_CLICK");
}
void Level3::Z_6_CLIP4_SUB_FUN_2() {
  // The item is used one label later than in a plain item view, because "a1" is taken by the
  // opener; the done label therefore moves from "a3" to "a4". Item 23 comes from 5.6.
  restAndArmUse(*this, contentClip(Z_6_CLIP4, 6), "a2", Flag{31}, "a4", Item{23});
}
void Level3::Z_6_CLIP4_SUB_FUN_3() {
  // Flag 31 is handed over in this step, after the item use, and not when the detail view is
  // opened.
  detailSolved(*this, Flag{31});
}
void Level3::Z_6_CLIP4_SUB_FUN_4() {
  restAndOffer(*this, contentClip(Z_6_CLIP4, 6), "a4", Item{18});
}

// ---- 4.7: order puzzle on eight buttons, item 19
// Gated by flag 40, which the in-window view of item 10 sets; the solve
// removes item 10 from the inventory panel.
void Level3::Z_7_FUN4() {
  wireHotspot(*this, Z_7_CLIP4, 4, 7, {&Level3::Z_7_CLIP4_FUN_1, &Level3::Z_7_CLIP4_FUN_2});
}
void Level3::Z_7_CLIP4_FUN_1() {
  showStateLook(*this, Z_7_CLIP4, 7, lookOf(*this, Flag{32}), Item{19});
}
void Level3::Z_7_CLIP4_FUN_2() {
  openView(*this, Z_7_CLIP4, 7,
           {&Level3::Z_7_CLIP4_SUB_FUN_1, &Level3::Z_7_CLIP4_SUB_FUN_2,
            &Level3::Z_7_CLIP4_SUB_FUN_3, &Level3::Z_7_CLIP4_SUB_FUN_4});
}
void Level3::Z_7_CLIP4_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_7_CLIP4, 7), Flag{32}, "Z_7_CLIP4_CLICK");
}
void Level3::Z_7_CLIP4_SUB_FUN_2() {
  ClipPtr c = contentClip(Z_7_CLIP4, 7);
  // As in 3.4, the finished case is left to the opener step, which names flag 32; here the call
  // only decides whether the buttons are set up.
  if (!restUnlessDone(*this, c, "a2", Flag{}, "")) return;
  // Input is released before the buttons are armed, so that the first press can get through.
  unlock();
  orderSetUp(*this, c, order4_7(), counters4_7(),
             tapListener(*this, "Z7_ORDER_CLICK", &Level3::Z7_ORDER_CLICK));
}
void Level3::Z7_ORDER_CLICK(const TapEvent& e) {
  // Set-up and presses must name the same puzzle and counters; mixing in those of 4.2 would judge
  // eight buttons by the answer for three.
  orderPress(*this, order4_7(), counters4_7(), e.currentTarget, {});
}
void Level3::Z_7_CLIP4_SUB_FUN_3() {
  detailSolved(*this, Flag{});
}
void Level3::Z_7_CLIP4_SUB_FUN_4() {
  restAndOffer(*this, contentClip(Z_7_CLIP4, 7), "a4", Item{19});
}

}  // namespace game
