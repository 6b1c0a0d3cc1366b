// Scene 2: five detail views, each a puzzle gated from elsewhere: the digit
// lock of 2.1, the two-state panels of 2.2 and 2.5, the swap puzzle of 2.3 and
// the order puzzle of 2.4. None of the "a2" set-ups releases input.
#include "levels/common/view_steps.h"
#include "levels/level2/level2.h"

namespace game {

// Calls the five wiring methods of the scene; the rest of the code is what those hotspots lead to.
// A hotspot gets two callbacks: one picks its look from the puzzle's flag, the other opens the
// view with its steps in playing order. Step 1 arms the opener, step 2 sets up the puzzle, step 3
// closes the solve and step 4 rests on "a4" with the item. The set-up steps test the flag first,
// so a solved puzzle is not set up again on a later visit.
void Level2::ZOOM_SHOTS_FUN_2() {
  Z_1_FUN2();
  Z_2_FUN2();
  Z_3_FUN2();
  Z_4_FUN2();
  Z_5_FUN2();
}

// ------------------------------------------------------------ 2.1: digit lock (gate 8), then item
// 10
void Level2::Z_1_FUN2() {
  wireHotspot(*this, Z_1_CLIP2, 2, 1, {&Level2::Z_1_CLIP2_FUN_1, &Level2::Z_1_CLIP2_FUN_2});
}
// Flag 11 and item 10 have to match the ones the view's own steps use, or the hotspot would show a
// state that differs from the view behind it.
void Level2::Z_1_CLIP2_FUN_1() {
  showStateLook(*this, Z_1_CLIP2, 1, lookOf(*this, Flag{11}), Item{10});
}
void Level2::Z_1_CLIP2_FUN_2() {
  // The order of this list matters: position n is the step for label "an", which is why the fourth
  // method rests on "a4". A method added in the middle would shift the later ones to the wrong
  // labels.
  openView(*this, Z_1_CLIP2, 1,
           {&Level2::Z_1_CLIP2_SUB_FUN_1, &Level2::Z_1_CLIP2_SUB_FUN_2,
            &Level2::Z_1_CLIP2_SUB_FUN_3, &Level2::Z_1_CLIP2_SUB_FUN_4});
}
void Level2::Z_1_CLIP2_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_1_CLIP2, 1), Flag{11}, "Z_1_CLIP2_CLICK");
}
void Level2::Z_1_CLIP2_SUB_FUN_2() {
  // The set-up and the tap handler both ask for lock2_1(); if one of them named another lock, taps
  // would be judged against a lock that is not on screen.
  restAndSetUpLock(*this, contentClip(Z_1_CLIP2, 1), Flag{11}, lock2_1(),
                   "Z_1_CLIP2_NUM_CHANGE_FUN_1", &Level2::Z_1_CLIP2_NUM_CHANGE_FUN_1);
}
void Level2::Z_1_CLIP2_NUM_CHANGE_FUN_1(const TapEvent& e) {
  digitLockTap(*this, lock2_1(), e.currentTarget);
}
void Level2::Z_1_CLIP2_SUB_FUN_3() {
  detailSolved(*this, Flag{11});
}
void Level2::Z_1_CLIP2_SUB_FUN_4() {
  restAndOffer(*this, contentClip(Z_1_CLIP2, 1), "a4", Item{10});
}

// ------------------------------------------------------------ 2.2: two-state panel (gate 38), then
// item 4
void Level2::Z_2_FUN2() {
  wireHotspot(*this, Z_2_CLIP2, 2, 2, {&Level2::Z_2_CLIP2_FUN_1, &Level2::Z_2_CLIP2_FUN_2});
}
void Level2::Z_2_CLIP2_FUN_1() {
  showStateLook(*this, Z_2_CLIP2, 2, lookOf(*this, Flag{12}), Item{4});
}
void Level2::Z_2_CLIP2_FUN_2() {
  openView(*this, Z_2_CLIP2, 2,
           {&Level2::Z_2_CLIP2_SUB_FUN_1, &Level2::Z_2_CLIP2_SUB_FUN_2,
            &Level2::Z_2_CLIP2_SUB_FUN_3, &Level2::Z_2_CLIP2_SUB_FUN_4});
}
void Level2::Z_2_CLIP2_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_2_CLIP2, 2), Flag{12}, "Z_2_CLIP2_CLICK");
}
void Level2::Z_2_CLIP2_SUB_FUN_2() {
  // The panel runs on the digit-lock code, with panel2_2() in the place of a lock and digitLockTap
  // for its taps, so a change to that code reaches the panels as well.
  restAndSetUpLock(*this, contentClip(Z_2_CLIP2, 2), Flag{12}, panel2_2(),
                   "Z_2_CLIP2_NUM_CHANGE_FUN_1", &Level2::Z_2_CLIP2_NUM_CHANGE_FUN_1);
}
void Level2::Z_2_CLIP2_NUM_CHANGE_FUN_1(const TapEvent& e) {
  digitLockTap(*this, panel2_2(), e.currentTarget);
}
void Level2::Z_2_CLIP2_SUB_FUN_3() {
  detailSolved(*this, Flag{12});
}
void Level2::Z_2_CLIP2_SUB_FUN_4() {
  restAndOffer(*this, contentClip(Z_2_CLIP2, 2), "a4", Item{4});
}

// ------------------------------------------------------------ 2.3: swap puzzle (gate 51, clue item
// 3), then item 11
void Level2::Z_3_FUN2() {
  wireHotspot(*this, Z_3_CLIP2, 2, 3, {&Level2::Z_3_CLIP2_FUN_1, &Level2::Z_3_CLIP2_FUN_2});
}
void Level2::Z_3_CLIP2_FUN_1() {
  showStateLook(*this, Z_3_CLIP2, 3, lookOf(*this, Flag{13}), Item{11});
}
void Level2::Z_3_CLIP2_FUN_2() {
  openView(*this, Z_3_CLIP2, 3,
           {&Level2::Z_3_CLIP2_SUB_FUN_1, &Level2::Z_3_CLIP2_SUB_FUN_2,
            &Level2::Z_3_CLIP2_SUB_FUN_3, &Level2::Z_3_CLIP2_SUB_FUN_4});
}
void Level2::Z_3_CLIP2_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_3_CLIP2, 3), Flag{13}, "Z_3_CLIP2_CLICK");
}
void Level2::Z_3_CLIP2_SUB_FUN_2() {
  ClipPtr c = contentClip(Z_3_CLIP2, 3);
  // False means that flag 13 is already set and the view belongs on "a4"; returning here keeps
  // listeners off a finished puzzle.
  if (!restUnlessDone(*this, c, "a2", Flag{13}, "a4")) return;
  Z_3_CLIP2_MoveFun1(c);
}
void Level2::Z_3_CLIP2_SUB_FUN_3() {  // input stays locked from the solve
  setFlag(13);
  // The level must not go on holding a clip of the finished puzzle; 4.6 clears the same pointer
  // after its solve.
  DOWN_CLIP = nullptr;
}
void Level2::Z_3_CLIP2_SUB_FUN_4() {
  restAndOffer(*this, contentClip(Z_3_CLIP2, 3), "a4", Item{11});
}

void Level2::Z_3_CLIP2_MoveFun1(const ClipPtr& content) {
  swapSetUp(*this, content, swap2_3(), state2_3(),
            tapListener(*this, "Z_3_CLIP2_fun1", &Level2::Z_3_CLIP2_fun1));
}
void Level2::Z_3_CLIP2_fun1(const TapEvent& e) {
  // A tap has two ways to the check: through Z_3_CLIP2_endFun once a slide is over, or straight to
  // Z_3_CLIP2_checkFun. Both end in swapCheck with the same puzzle and state.
  swapTap(
      *this, swap2_3(), state2_3(), e.currentTarget, [this] { Z_3_CLIP2_endFun(); },
      [this] { Z_3_CLIP2_checkFun(); });
}
void Level2::Z_3_CLIP2_endFun() {
  // The check is handed on as a continuation, so that it follows the end of the slide and does not
  // judge pieces still on the move.
  swapSlideEnd(*this, state2_3(), [this] { Z_3_CLIP2_checkFun(); });
}
void Level2::Z_3_CLIP2_checkFun() {
  swapCheck(*this, swap2_3(), state2_3());
}

// ------------------------------------------------------------ 2.4: order puzzle (gate 25), then
// item 12
void Level2::Z_4_FUN2() {
  wireHotspot(*this, Z_4_CLIP2, 2, 4, {&Level2::Z_4_CLIP2_FUN_1, &Level2::Z_4_CLIP2_FUN_2});
}
void Level2::Z_4_CLIP2_FUN_1() {
  showStateLook(*this, Z_4_CLIP2, 4, lookOf(*this, Flag{14}), Item{12});
}
void Level2::Z_4_CLIP2_FUN_2() {
  openView(*this, Z_4_CLIP2, 4,
           {&Level2::Z_4_CLIP2_SUB_FUN_1, &Level2::Z_4_CLIP2_SUB_FUN_2,
            &Level2::Z_4_CLIP2_SUB_FUN_3, &Level2::Z_4_CLIP2_SUB_FUN_4});
}
void Level2::Z_4_CLIP2_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_4_CLIP2, 4), Flag{14}, "Z_4_CLIP2_CLICK");
}
void Level2::Z_4_CLIP2_SUB_FUN_2() {
  ClipPtr c = contentClip(Z_4_CLIP2, 4);
  if (!restUnlessDone(*this, c, "a2", Flag{14}, "a4")) return;
  // counters4() belongs to this puzzle alone; the order puzzles of 3.3, 3.5 and 5.7 have their own
  // counters, so presses in one do not count in another.
  orderSetUp(*this, c, order2_4(), counters4(),
             tapListener(*this, "Z4_ORDER_CLICK", &Level2::Z4_ORDER_CLICK));
}
void Level2::Z4_ORDER_CLICK(const TapEvent& e) {
  orderPress(*this, order2_4(), counters4(), e.currentTarget,
             [this](const ClipPtr& b) { checkFun1(b); });
}
// Checks nothing, despite its name: orderPress passes it a button and it puts out that button's
// glow. The 1 in the name does not stand for the view, which is 2.4.
void Level2::checkFun1(const ClipPtr& button) {
  orderGlowOff(*this, button);
}
// Flag{} names no flag, so flag 14, which the look and step 2 depend on, is not recorded by this
// step. The locks and panels do pass their flag here.
void Level2::Z_4_CLIP2_SUB_FUN_3() {
  detailSolved(*this, Flag{});
}
void Level2::Z_4_CLIP2_SUB_FUN_4() {
  restAndOffer(*this, contentClip(Z_4_CLIP2, 4), "a4", Item{12});
}

// ------------------------------------------------------------ 2.5: two-state panel (gate 50, clue
// item 9), then item 1
void Level2::Z_5_FUN2() {
  wireHotspot(*this, Z_5_CLIP2, 2, 5, {&Level2::Z_5_CLIP2_FUN_1, &Level2::Z_5_CLIP2_FUN_2});
}
void Level2::Z_5_CLIP2_FUN_1() {
  // Flag 52 is out of line with 11 to 14 of the other views, and 15 is already taken by 3.1; flag
  // numbers say nothing about the order of views.
  showStateLook(*this, Z_5_CLIP2, 5, lookOf(*this, Flag{52}), Item{1});
}
void Level2::Z_5_CLIP2_FUN_2() {
  openView(*this, Z_5_CLIP2, 5,
           {&Level2::Z_5_CLIP2_SUB_FUN_1, &Level2::Z_5_CLIP2_SUB_FUN_2,
            &Level2::Z_5_CLIP2_SUB_FUN_3, &Level2::Z_5_CLIP2_SUB_FUN_4});
}
void Level2::Z_5_CLIP2_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_5_CLIP2, 5), Flag{52}, "Z_5_CLIP2_CLICK");
}
void Level2::Z_5_CLIP2_SUB_FUN_2() {
  restAndSetUpLock(*this, contentClip(Z_5_CLIP2, 5), Flag{52}, panel2_5(),
                   "Z_5_CLIP2_NUM_CHANGE_FUN_1", &Level2::Z_5_CLIP2_NUM_CHANGE_FUN_1);
}
void Level2::Z_5_CLIP2_NUM_CHANGE_FUN_1(const TapEvent& e) {
  digitLockTap(*this, panel2_5(), e.currentTarget);
}
void Level2::Z_5_CLIP2_SUB_FUN_3() {
  detailSolved(*this, Flag{52});
}
void Level2::Z_5_CLIP2_SUB_FUN_4() {
  restAndOffer(*this, contentClip(Z_5_CLIP2, 5), "a4", Item{1});
}

}  // namespace game
