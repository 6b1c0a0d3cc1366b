// Scene 3: an item use and a click step at 3.1, the clue view 3.2, the order
// puzzles of 3.3 (one button) and 3.5, and the item use and dial of 3.4.
#include "levels/common/view_steps.h"
#include "levels/level2/level2.h"

namespace game {

// Calls the five wiring methods of the scene; the methods below supply the looks and steps they
// refer to. Views differ in length, from one step in 3.2 to six in 3.4, but a view's steps are
// still listed in label order. Progress passes between views through flags and items: 3.5 offers
// item 13, which 3.1 uses, and the click at 3.1 then records flag 16, for which 4.5 waits.
void Level2::ZOOM_SHOTS_FUN_3() {
  Z_1_FUN3();
  Z_2_FUN3();
  Z_3_FUN3();
  Z_4_FUN3();
  Z_5_FUN3();
}

// ------------------------------------------------------------ 3.1: item 13, then a click step
void Level2::Z_1_FUN3() {
  wireHotspot(*this, Z_1_CLIP3, 3, 1, {&Level2::Z_1_CLIP3_FUN_1, &Level2::Z_1_CLIP3_FUN_2});
}
void Level2::Z_1_CLIP3_FUN_1() {
  // Three looks from two flags. Flag 16 is tested first because it is the later of the two: once
  // it is set, flag 15 is set as well and would otherwise pick the middle look.
  showStateLook(*this, Z_1_CLIP3, 1, flag(16) ? "a3" : lookOf(*this, Flag{15}));
}
void Level2::Z_1_CLIP3_FUN_2() {
  openView(
      *this, Z_1_CLIP3, 1,
      {&Level2::Z_1_CLIP3_SUB_FUN_1, &Level2::Z_1_CLIP3_SUB_FUN_2, &Level2::Z_1_CLIP3_SUB_FUN_3,
       &Level2::Z_1_CLIP3_SUB_FUN_4, &Level2::Z_1_CLIP3_SUB_FUN_5});
}
void Level2::Z_1_CLIP3_SUB_FUN_1() {
  // Reopened with flag 15 set, the view moves on to "a3", where step 3 tests flag 16 in the same
  // way. With both set it ends on "a5", so a visit resumes at the first unfinished step.
  restAndArmUse(*this, contentClip(Z_1_CLIP3, 1), "a1", Flag{15}, "a3", Item{13});
}
void Level2::Z_1_CLIP3_SUB_FUN_2() {
  playLocked(*this, Flag{15});
}
void Level2::Z_1_CLIP3_SUB_FUN_3() {
  // The last label, "a4", is what the click plays; step 4 belongs to it and carries flag 16. "a5"
  // is the rest once that flag is set.
  restAndArmClick(*this, contentClip(Z_1_CLIP3, 1), "a3", Flag{16}, "a5", "Z_1_CLIP3_CLICK1", "a4");
}
void Level2::Z_1_CLIP3_SUB_FUN_4() {
  playLocked(*this, Flag{16});
}
void Level2::Z_1_CLIP3_SUB_FUN_5() {
  restAndOffer(*this, contentClip(Z_1_CLIP3, 1), "a5");
}

// ------------------------------------------------------------ 3.2: the clue of 1.7 (flag 17)
void Level2::Z_2_FUN3() {
  wireHotspot(*this, Z_2_CLIP3, 3, 2, {&Level2::Z_2_CLIP3_FUN_1, &Level2::Z_2_CLIP3_FUN_2});
}
void Level2::Z_2_CLIP3_FUN_1() {
  // There is one look and no flag to choose by, so the clip is set directly, and the null test has
  // to be made here.
  if (Z_2_CLIP3) Z_2_CLIP3->gotoAndStop("a1");
}
void Level2::Z_2_CLIP3_FUN_2() {
  openView(*this, Z_2_CLIP3, 2, {&Level2::Z_2_CLIP3_SUB_FUN_1});
}
void Level2::Z_2_CLIP3_SUB_FUN_1() {
  // Flag{} and "" mean that there is no done state to skip to, so the result is not needed. Flag
  // 17 is then set on each opening; setting it again changes nothing.
  restUnlessDone(*this, contentClip(Z_2_CLIP3, 2), "a1", Flag{}, "");
  setFlag(17);
}

// ------------------------------------------------------------ 3.3: order puzzle of one button
// (gate 42), then item 2
void Level2::Z_3_FUN3() {
  wireHotspot(*this, Z_3_CLIP3, 3, 3, {&Level2::Z_3_CLIP3_FUN_1, &Level2::Z_3_CLIP3_FUN_2});
}
void Level2::Z_3_CLIP3_FUN_1() {
  showStateLook(*this, Z_3_CLIP3, 3, lookOf(*this, Flag{18}), Item{2});
}
void Level2::Z_3_CLIP3_FUN_2() {
  openView(*this, Z_3_CLIP3, 3,
           {&Level2::Z_3_CLIP3_SUB_FUN_1, &Level2::Z_3_CLIP3_SUB_FUN_2,
            &Level2::Z_3_CLIP3_SUB_FUN_3, &Level2::Z_3_CLIP3_SUB_FUN_4});
}
void Level2::Z_3_CLIP3_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_3_CLIP3, 3), Flag{18}, "Z_3_CLIP3_CLICK");
}
void Level2::Z_3_CLIP3_SUB_FUN_2() {
  ClipPtr c = contentClip(Z_3_CLIP3, 3);
  // The puzzle is set up only while flag 18 is unset; a solved view goes on to "a4" and item 2.
  if (!restUnlessDone(*this, c, "a2", Flag{18}, "a4")) return;
  orderSetUp(*this, c, order3_3(), counters3(),
             tapListener(*this, "Z3_ORDER_CLICK", &Level2::Z3_ORDER_CLICK));
}
void Level2::Z3_ORDER_CLICK(const TapEvent& e) {
  orderPress(*this, order3_3(), counters3(), e.currentTarget,
             [this](const ClipPtr& b) { checkFun3(b); });
}
// Puts out the glow of the button that orderPress hands over; it takes no part in judging the
// order.
void Level2::checkFun3(const ClipPtr& button) {
  orderGlowOff(*this, button);
}
// As in 2.4 no flag is named here, so flag 18 is not recorded by this step. Step 3 of 3.5 does
// pass its flag, so the two order puzzles are not interchangeable.
void Level2::Z_3_CLIP3_SUB_FUN_3() {
  detailSolved(*this, Flag{});
}
void Level2::Z_3_CLIP3_SUB_FUN_4() {
  restAndOffer(*this, contentClip(Z_3_CLIP3, 3), "a4", Item{2});
}

// ------------------------------------------------------------ 3.4: item 14, then the dial, then
// item 15
void Level2::Z_4_FUN3() {
  wireHotspot(*this, Z_4_CLIP3, 3, 4, {&Level2::Z_4_CLIP3_FUN_1, &Level2::Z_4_CLIP3_FUN_2});
}
void Level2::Z_4_CLIP3_FUN_1() {
  showStateLook(*this, Z_4_CLIP3, 4, lookOf(*this, Flag{20}), Item{15});
}
void Level2::Z_4_CLIP3_FUN_2() {
  openView(
      *this, Z_4_CLIP3, 4,
      {&Level2::Z_4_CLIP3_SUB_FUN_1, &Level2::Z_4_CLIP3_SUB_FUN_2, &Level2::Z_4_CLIP3_SUB_FUN_3,
       &Level2::Z_4_CLIP3_SUB_FUN_4, &Level2::Z_4_CLIP3_SUB_FUN_5, &Level2::Z_4_CLIP3_SUB_FUN_6});
}
void Level2::Z_4_CLIP3_SUB_FUN_1() {
  ClipPtr c = contentClip(Z_4_CLIP3, 4);
  // Written out because restAndArmOpener takes no label for the solved state, and the views that
  // use it rest on "a4" when solved. Here that rest is "a6", as "a4" is the dial.
  if (restUnlessDone(*this, c, "a1", Flag{20}, "a6")) armDetailOpener(c, "Z_4_CLIP3_CLICK");
}
void Level2::Z_4_CLIP3_SUB_FUN_2() {
  // Flag 19 stands for the item use alone. If the player leaves with 19 set and 20 unset, the next
  // visit passes from the opener over the item use to the dial on "a4".
  restAndArmUse(*this, contentClip(Z_4_CLIP3, 4), "a2", Flag{19}, "a4", Item{14});
}
void Level2::Z_4_CLIP3_SUB_FUN_3() {
  playLocked(*this, Flag{19});
}
void Level2::Z_4_CLIP3_SUB_FUN_4() {
  ClipPtr c = contentClip(Z_4_CLIP3, 4);
  if (!restUnlessDone(*this, c, "a4", Flag{20}, "a6")) return;
  // Step 3 has just played with input locked, so without this the dial could not be tapped. It
  // comes after the test above, so a solved view does not release input here.
  unlock();
  digitLockSetUp(
      *this, c, dial3_4(),
      tapListener(*this, "Z_4_CLIP3_NUM_CHANGE_FUN_1", &Level2::Z_4_CLIP3_NUM_CHANGE_FUN_1));
}
void Level2::Z_4_CLIP3_NUM_CHANGE_FUN_1(const TapEvent& e) {
  digitLockTap(*this, dial3_4(), e.currentTarget);
}
void Level2::Z_4_CLIP3_SUB_FUN_5() {
  detailSolved(*this, Flag{20});
}
void Level2::Z_4_CLIP3_SUB_FUN_6() {
  restAndOffer(*this, contentClip(Z_4_CLIP3, 4), "a6", Item{15});
}

// ------------------------------------------------------------ 3.5: order puzzle (gate 49, clue
// item 5), then item 13
void Level2::Z_5_FUN3() {
  wireHotspot(*this, Z_5_CLIP3, 3, 5, {&Level2::Z_5_CLIP3_FUN_1, &Level2::Z_5_CLIP3_FUN_2});
}
void Level2::Z_5_CLIP3_FUN_1() {
  showStateLook(*this, Z_5_CLIP3, 5, lookOf(*this, Flag{21}), Item{13});
}
void Level2::Z_5_CLIP3_FUN_2() {
  openView(*this, Z_5_CLIP3, 5,
           {&Level2::Z_5_CLIP3_SUB_FUN_1, &Level2::Z_5_CLIP3_SUB_FUN_2,
            &Level2::Z_5_CLIP3_SUB_FUN_3, &Level2::Z_5_CLIP3_SUB_FUN_4});
}
void Level2::Z_5_CLIP3_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_5_CLIP3, 5), Flag{21}, "Z_5_CLIP3_CLICK");
}
void Level2::Z_5_CLIP3_SUB_FUN_2() {
  ClipPtr c = contentClip(Z_5_CLIP3, 5);
  if (!restUnlessDone(*this, c, "a2", Flag{21}, "a4")) return;
  // order3_5() and counters5() must be the same pair that Z5_ORDER_CLICK passes on, or presses
  // would be counted apart from the puzzle that was set up.
  orderSetUp(*this, c, order3_5(), counters5(),
             tapListener(*this, "Z5_ORDER_CLICK", &Level2::Z5_ORDER_CLICK));
}
void Level2::Z5_ORDER_CLICK(const TapEvent& e) {
  orderPress(*this, order3_5(), counters5(), e.currentTarget,
             [this](const ClipPtr& b) { checkFun5(b); });
}
void Level2::checkFun5(const ClipPtr& button) {
  orderGlowOff(*this, button);
}
void Level2::Z_5_CLIP3_SUB_FUN_3() {
  detailSolved(*this, Flag{21});
}
void Level2::Z_5_CLIP3_SUB_FUN_4() {
  // Item 13 is the one that step 1 of 3.1 asks for.
  restAndOffer(*this, contentClip(Z_5_CLIP3, 5), "a4", Item{13});
}

}  // namespace game
