// Scene 1: item uses (1.1, 1.2, 1.4, 1.5, 1.7), the first target of the
// two-use item 25 (1.3), a free pick-up (1.6) and the order puzzle with the
// red glow in a detail view (1.8).
#include "levels/common/view_steps.h"
#include "levels/level4/level4.h"

namespace game {

// ------------------------------------------------------------ 1.1: items 24 and 9, then item 1
void Level4::Z_1_FUN1() {
  // The two handlers split the work of a hotspot: FUN_1 sets the look of the clip in the scene,
  // FUN_2 opens its zoom view and hands over the SUB_FUN steps. The numbers are scene and hotspot;
  // the hotspot number comes back in showStateLook, openView and contentClip, so they have to
  // change together.
  wireHotspot(*this, Z_1_CLIP1, 1, 1, {&Level4::Z_1_CLIP1_FUN_1, &Level4::Z_1_CLIP1_FUN_2});
}
void Level4::Z_1_CLIP1_FUN_1() {
  // Flag 2 is tested first because flag 1 is still set when the second use is done. With flag 1
  // set and flag 2 clear, the look comes from flag 1 and the item number is 0; once flag 2 is set,
  // the look is "a3" and item 1 goes with it.
  showStateLook(*this, Z_1_CLIP1, 1, flag(2) ? "a3" : lookOf(*this, Flag{1}),
                Item{flag(2) ? 1 : 0});
}
void Level4::Z_1_CLIP1_FUN_2() {
  // A step's place in the list matches the label it serves: the first handles "a1", the fifth
  // "a5". Inserting or reordering a step therefore means relabelling the ones after it.
  openView(
      *this, Z_1_CLIP1, 1,
      {&Level4::Z_1_CLIP1_SUB_FUN_1, &Level4::Z_1_CLIP1_SUB_FUN_2, &Level4::Z_1_CLIP1_SUB_FUN_3,
       &Level4::Z_1_CLIP1_SUB_FUN_4, &Level4::Z_1_CLIP1_SUB_FUN_5});
}
void Level4::Z_1_CLIP1_SUB_FUN_1() {
  // Flag 1 leads past the animation at "a2" straight to "a3", so a reopened view does not ask for
  // item 24 again.
  restAndArmUse(*this, contentClip(Z_1_CLIP1, 1), "a1", Flag{1}, "a3", Item{24});
}
void Level4::Z_1_CLIP1_SUB_FUN_2() {
  // This has to be the flag that the step before and the closed look test; otherwise the finished
  // use would not be recognised on the next opening.
  playLocked(*this, Flag{1});
}
void Level4::Z_1_CLIP1_SUB_FUN_3() {
  // Item 9 is the pick-up of 2.2, so this view can stay half done at "a3" with flag 1 set until
  // the player has been to scene 2.
  restAndArmUse(*this, contentClip(Z_1_CLIP1, 1), "a3", Flag{2}, "a5", Item{9}, true);
}
void Level4::Z_1_CLIP1_SUB_FUN_4() {
  playLocked(*this, Flag{2});
}
void Level4::Z_1_CLIP1_SUB_FUN_5() {
  // Item 1 is needed for the last use in 3.2.
  restAndOffer(*this, contentClip(Z_1_CLIP1, 1), "a5", Item{1});
}

// ------------------------------------------------------------ 1.2: item 31, then item 2
void Level4::Z_2_FUN1() {
  wireHotspot(*this, Z_2_CLIP1, 1, 2, {&Level4::Z_2_CLIP1_FUN_1, &Level4::Z_2_CLIP1_FUN_2});
}
void Level4::Z_2_CLIP1_FUN_1() {
  showStateLook(*this, Z_2_CLIP1, 2, lookOf(*this, Flag{3}), Item{2});
}
void Level4::Z_2_CLIP1_FUN_2() {
  openView(
      *this, Z_2_CLIP1, 2,
      {&Level4::Z_2_CLIP1_SUB_FUN_1, &Level4::Z_2_CLIP1_SUB_FUN_2, &Level4::Z_2_CLIP1_SUB_FUN_3});
}
void Level4::Z_2_CLIP1_SUB_FUN_1() {
  restAndArmUse(*this, contentClip(Z_2_CLIP1, 2), "a1", Flag{3}, "a3", Item{31}, true);
}
void Level4::Z_2_CLIP1_SUB_FUN_2() {
  playLocked(*this, Flag{3});
}
void Level4::Z_2_CLIP1_SUB_FUN_3() {
  // Item 2 goes to the first step of 1.7.
  restAndOffer(*this, contentClip(Z_2_CLIP1, 2), "a3", Item{2});
}

// ------------------------------------------------------------ 1.3: two-use item 25, then item 3
void Level4::Z_3_FUN1() {
  wireHotspot(*this, Z_3_CLIP1, 1, 3, {&Level4::Z_3_CLIP1_FUN_1, &Level4::Z_3_CLIP1_FUN_2});
}
void Level4::Z_3_CLIP1_FUN_1() {
  showStateLook(*this, Z_3_CLIP1, 3, lookOf(*this, Flag{4}), Item{3});
}
void Level4::Z_3_CLIP1_FUN_2() {
  openView(
      *this, Z_3_CLIP1, 3,
      {&Level4::Z_3_CLIP1_SUB_FUN_1, &Level4::Z_3_CLIP1_SUB_FUN_2, &Level4::Z_3_CLIP1_SUB_FUN_3});
}
void Level4::Z_3_CLIP1_SUB_FUN_1() {
  // Flag 4 stands for this target alone; 3.3 has flag 5 for the same item. Item 25 has to outlast
  // whichever use comes first, hence the two-use helper in place of restAndArmUse.
  restAndArmTwoUse(*this, contentClip(Z_3_CLIP1, 3), "a1", Flag{4}, "a3", Item{25});
}
void Level4::Z_3_CLIP1_SUB_FUN_2() {
  playLocked(*this, Flag{4});
}
void Level4::Z_3_CLIP1_SUB_FUN_3() {
  ClipPtr c = contentClip(Z_3_CLIP1, 3);
  // The early return keeps the item bookkeeping below from running when the view cannot rest at
  // "a3".
  if (!restUnlessDone(*this, c, "a3", Flag{}, "")) return;
  // Flags 4 and 5 are the done flags of the two targets, given in the same order in 3.3. The last
  // flag differs by place: 6 here, 25 there.
  endTwoUse(*this, Item{25}, Flag{4}, Flag{5}, Flag{6});
  restAndOffer(*this, c, "a3", Item{3});
}

// ------------------------------------------------------------ 1.4: item 10, the gate of 2.1
void Level4::Z_4_FUN1() {
  wireHotspot(*this, Z_4_CLIP1, 1, 4, {&Level4::Z_4_CLIP1_FUN_1, &Level4::Z_4_CLIP1_FUN_2});
}
void Level4::Z_4_CLIP1_FUN_1() {
  // The closed look stays "a1" whether or not flag 7 is set; the progress shows in the zoom view.
  if (Z_4_CLIP1) Z_4_CLIP1->gotoAndStop("a1");
}
void Level4::Z_4_CLIP1_FUN_2() {
  openView(
      *this, Z_4_CLIP1, 4,
      {&Level4::Z_4_CLIP1_SUB_FUN_1, &Level4::Z_4_CLIP1_SUB_FUN_2, &Level4::Z_4_CLIP1_SUB_FUN_3});
}
void Level4::Z_4_CLIP1_SUB_FUN_1() {
  // Item 10 comes from the digit lock 2.5, and flag 7 then opens the way to the puzzle of 2.1.
  restAndArmUse(*this, contentClip(Z_4_CLIP1, 4), "a1", Flag{7}, "a3", Item{10});
}
void Level4::Z_4_CLIP1_SUB_FUN_2() {
  playLocked(*this, Flag{7});
}
void Level4::Z_4_CLIP1_SUB_FUN_3() {
  // No item is passed: what this view yields is flag 7, not a pick-up.
  restAndOffer(*this, contentClip(Z_4_CLIP1, 4), "a3");
}

// ------------------------------------------------------------ 1.5: item 22, the gate of 3.1
void Level4::Z_5_FUN1() {
  wireHotspot(*this, Z_5_CLIP1, 1, 5, {&Level4::Z_5_CLIP1_FUN_1, &Level4::Z_5_CLIP1_FUN_2});
}
void Level4::Z_5_CLIP1_FUN_1() {
  showStateLook(*this, Z_5_CLIP1, 5, lookOf(*this, Flag{8}));
}
void Level4::Z_5_CLIP1_FUN_2() {
  openView(
      *this, Z_5_CLIP1, 5,
      {&Level4::Z_5_CLIP1_SUB_FUN_1, &Level4::Z_5_CLIP1_SUB_FUN_2, &Level4::Z_5_CLIP1_SUB_FUN_3});
}
void Level4::Z_5_CLIP1_SUB_FUN_1() {
  // Item 22 is offered by 4.5; flag 8, set by its use, is the gate of the lock in 3.1.
  restAndArmUse(*this, contentClip(Z_5_CLIP1, 5), "a1", Flag{8}, "a3", Item{22});
}
void Level4::Z_5_CLIP1_SUB_FUN_2() {
  playLocked(*this, Flag{8});
}
void Level4::Z_5_CLIP1_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_5_CLIP1, 5), "a3");
}

// ------------------------------------------------------------ 1.6: item 4
void Level4::Z_6_FUN1() {
  wireHotspot(*this, Z_6_CLIP1, 1, 6, {&Level4::Z_6_CLIP1_FUN_1, &Level4::Z_6_CLIP1_FUN_2});
}
void Level4::Z_6_CLIP1_FUN_1() {
  if (Z_6_CLIP1) Z_6_CLIP1->gotoAndStop("a1");
  // Runs after the frame is chosen, so that the copy of item 4 is handled on the frame being
  // shown.
  hideTakenCopies(*this, Z_6_CLIP1, {Item{4}});
}
void Level4::Z_6_CLIP1_FUN_2() {
  openView(*this, Z_6_CLIP1, 6, {&Level4::Z_6_CLIP1_SUB_FUN_1});
}
void Level4::Z_6_CLIP1_SUB_FUN_1() {
  restAndOffer(*this, contentClip(Z_6_CLIP1, 6), "a1", Item{4});
}

// ------------------------------------------------------------ 1.7: item 2, click step, item 19,
// then item 6
void Level4::Z_7_FUN1() {
  wireHotspot(*this, Z_7_CLIP1, 1, 7, {&Level4::Z_7_CLIP1_FUN_1, &Level4::Z_7_CLIP1_FUN_2});
}
void Level4::Z_7_CLIP1_FUN_1() {
  // The click step's flag 52 has no look of its own. With flags 9 and 52 set and flag 10 clear,
  // the look still comes from flag 9; flag 10 brings "a3" and item 6.
  showStateLook(*this, Z_7_CLIP1, 7, flag(10) ? "a3" : lookOf(*this, Flag{9}),
                Item{flag(10) ? 6 : 0});
}
void Level4::Z_7_CLIP1_FUN_2() {
  openView(
      *this, Z_7_CLIP1, 7,
      {&Level4::Z_7_CLIP1_SUB_FUN_1, &Level4::Z_7_CLIP1_SUB_FUN_2, &Level4::Z_7_CLIP1_SUB_FUN_3,
       &Level4::Z_7_CLIP1_SUB_FUN_4, &Level4::Z_7_CLIP1_SUB_FUN_5, &Level4::Z_7_CLIP1_SUB_FUN_6});
}
void Level4::Z_7_CLIP1_SUB_FUN_1() {
  restAndArmUse(*this, contentClip(Z_7_CLIP1, 7), "a1", Flag{9}, "a3", Item{2});
}
void Level4::Z_7_CLIP1_SUB_FUN_2() {
  playLocked(*this, Flag{9});
}
void Level4::Z_7_CLIP1_SUB_FUN_3() {
  ClipPtr c = contentClip(Z_7_CLIP1, 7);
  // Flag 52 sends a reopened view on to "a4". The return must come before the lines below, which
  // use c without a null test.
  if (!restUnlessDone(*this, c, "a3", Flag{52}, "a4")) return;
  // Input was locked for the animation at "a2"; without this release the tap armed next could not
  // arrive.
  unlock();
  // The tap sets flag 52 itself and shows "a4": nothing plays in between.
  std::weak_ptr<platform::Clip> weak = c;
  // The listener hangs on a child of the content clip, so it holds the clip weakly: a strong
  // pointer would make the clip keep itself alive through its own child.
  arm(c->child("clickmc"), "Z_7_CLIP1_CLICK", [this, weak](const TapEvent& e) {
    // Set before the clip is touched, so the step counts as done even if the view has gone and the
    // weak pointer yields null.
    setFlag(52);
    disarm(e.currentTarget);
    if (ClipPtr content = weak.lock()) content->gotoAndStop("a4");
  });
}
void Level4::Z_7_CLIP1_SUB_FUN_4() {
  // Traced with flags 9 and 52 set and flag 10 clear: "a1" passes on to "a3", "a3" to "a4", and
  // the view waits here for item 19 from 4.2.
  restAndArmUse(*this, contentClip(Z_7_CLIP1, 7), "a4", Flag{10}, "a6", Item{19}, true);
}
void Level4::Z_7_CLIP1_SUB_FUN_5() {
  playLocked(*this, Flag{10});
}
void Level4::Z_7_CLIP1_SUB_FUN_6() {
  restAndOffer(*this, contentClip(Z_7_CLIP1, 7), "a6", Item{6});
}

// ------------------------------------------------------------ 1.8: order puzzle in a detail view
// (gate flag 49), then item 7
void Level4::Z_8_FUN1() {
  wireHotspot(*this, Z_8_CLIP1, 1, 8, {&Level4::Z_8_CLIP1_FUN_1, &Level4::Z_8_CLIP1_FUN_2});
}
void Level4::Z_8_CLIP1_FUN_1() {
  showStateLook(*this, Z_8_CLIP1, 8, lookOf(*this, Flag{11}), Item{7});
}
void Level4::Z_8_CLIP1_FUN_2() {
  openView(*this, Z_8_CLIP1, 8,
           {&Level4::Z_8_CLIP1_SUB_FUN_1, &Level4::Z_8_CLIP1_SUB_FUN_2,
            &Level4::Z_8_CLIP1_SUB_FUN_3, &Level4::Z_8_CLIP1_SUB_FUN_4});
}
void Level4::Z_8_CLIP1_SUB_FUN_1() {
  // Flag 11 is the solved flag, not the gate: once it is set there is no detail view left to open.
  restAndArmOpener(*this, contentClip(Z_8_CLIP1, 8), Flag{11}, "Z_8_CLIP1_CLICK");
}
void Level4::Z_8_CLIP1_SUB_FUN_2() {
  ClipPtr c = contentClip(Z_8_CLIP1, 8);
  // A solved puzzle goes on to "a4" and skips "a3", the step that reports the solution.
  if (!restUnlessDone(*this, c, "a2", Flag{11}, "a4")) return;
  unlock();
  // Setup and every later press must name the same order and the same counters, or presses would
  // be counted against a different puzzle from the one set up here.
  orderSetUp(*this, c, order1_8(), counters1_8(),
             tapListener(*this, "Z8_ORDER_CLICK", &Level4::Z8_ORDER_CLICK));
}
void Level4::Z8_ORDER_CLICK(const TapEvent& e) {
  // The callback is what sets this puzzle apart from 2.1, which passes an empty one: it hands a
  // button to checkFun1 to put out its glow.
  orderPress(*this, order1_8(), counters1_8(), e.currentTarget,
             [this](const ClipPtr& button) { checkFun1(button); });
}
void Level4::checkFun1(const ClipPtr& button) {
  orderGlowOff(*this, button);
}
void Level4::Z_8_CLIP1_SUB_FUN_3() {
  detailSolved(*this, Flag{11});
}
void Level4::Z_8_CLIP1_SUB_FUN_4() {
  restAndOffer(*this, contentClip(Z_8_CLIP1, 8), "a4", Item{7});
}

}  // namespace game
