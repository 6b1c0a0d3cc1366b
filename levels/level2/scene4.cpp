// Scene 4: the chains of 4.1, 4.2 and 4.5, the digit lock of 4.3, the item use
// of 4.4 and the item use and ungated swap puzzle of 4.6. The loose item 23
// lies in the scene (the scene entry wires it).
#include "levels/common/view_steps.h"
#include "levels/level2/level2.h"

namespace game {

// Calls the six wiring methods of the scene; most of the code below is chains of steps behind
// those hotspots. A chain alternates between a resting step, which waits for an item or a click,
// and a locked step, which plays the result and carries its flag. Odd labels are mostly rests and
// even ones the play between them. When a view is reopened, a rest whose flag is set passes on to
// the next rest, so the chain resumes at the first open step.
void Level2::ZOOM_SHOTS_FUN_4() {
  Z_1_FUN4();
  Z_2_FUN4();
  Z_3_FUN4();
  Z_4_FUN4();
  Z_5_FUN4();
  Z_6_FUN4();
}

// ------------------------------------------------------------ 4.1: click step, item 16, click
// step, item 17
void Level2::Z_1_FUN4() {
  wireHotspot(*this, Z_1_CLIP4, 4, 1, {&Level2::Z_1_CLIP4_FUN_1, &Level2::Z_1_CLIP4_FUN_2});
}
void Level2::Z_1_CLIP4_FUN_1() {
  // The look follows flag 22, the first click, alone; the later flags 53 and 23 leave the hotspot
  // as it is.
  showStateLook(*this, Z_1_CLIP4, 1, lookOf(*this, Flag{22}));
}
void Level2::Z_1_CLIP4_FUN_2() {
  openView(
      *this, Z_1_CLIP4, 1,
      {&Level2::Z_1_CLIP4_SUB_FUN_1, &Level2::Z_1_CLIP4_SUB_FUN_2, &Level2::Z_1_CLIP4_SUB_FUN_3,
       &Level2::Z_1_CLIP4_SUB_FUN_4, &Level2::Z_1_CLIP4_SUB_FUN_5, &Level2::Z_1_CLIP4_SUB_FUN_6,
       &Level2::Z_1_CLIP4_SUB_FUN_7});
}
void Level2::Z_1_CLIP4_SUB_FUN_1() {
  // Reads as: rest on "a1"; with flag 22 set go to "a3"; otherwise a click plays "a2". Step 2, the
  // step for "a2", carries the same flag 22, and the two must agree or the click would be asked
  // for again on the next visit.
  restAndArmClick(*this, contentClip(Z_1_CLIP4, 1), "a1", Flag{22}, "a3", "Z_1_CLIP4_CLICK", "a2");
}
void Level2::Z_1_CLIP4_SUB_FUN_2() {
  playLocked(*this, Flag{22});
}
void Level2::Z_1_CLIP4_SUB_FUN_3() {
  // The closing true is passed on item uses that come after a locked step of the same view; uses
  // that come first, such as those of 4.4 and 5.2, leave it out. Flag 53 sits between 22 and 23 in
  // play, so numbers do not give the order.
  restAndArmUse(*this, contentClip(Z_1_CLIP4, 1), "a3", Flag{53}, "a5", Item{16}, true);
}
void Level2::Z_1_CLIP4_SUB_FUN_4() {
  playLocked(*this, Flag{53});
}
void Level2::Z_1_CLIP4_SUB_FUN_5() {
  restAndArmClick(*this, contentClip(Z_1_CLIP4, 1), "a5", Flag{23}, "a7", "Z_1_CLIP4_CLICK1", "a6");
}
void Level2::Z_1_CLIP4_SUB_FUN_6() {
  playLocked(*this, Flag{23});
}
void Level2::Z_1_CLIP4_SUB_FUN_7() {
  // Item 17 is used at 5.4. It can be reached only after item 16, which 4.6 offers.
  restAndOffer(*this, contentClip(Z_1_CLIP4, 1), "a7", Item{17});
}

// ------------------------------------------------------------ 4.2: items 7, 22 and 20, two click
// steps, item 25
void Level2::Z_2_FUN4() {
  wireHotspot(*this, Z_2_CLIP4, 4, 2, {&Level2::Z_2_CLIP4_FUN_1, &Level2::Z_2_CLIP4_FUN_2});
}
void Level2::Z_2_CLIP4_FUN_1() {
  // Five flags run through this view, but only two change the look: 30 after the third item and 32
  // after the second click. Flag 32 is tested first, since 30 is set by then too.
  showStateLook(*this, Z_2_CLIP4, 2, flag(32) ? "a3" : lookOf(*this, Flag{30}), Item{25});
}
void Level2::Z_2_CLIP4_FUN_2() {
  // Eleven steps for labels "a1" to "a11". For example, with flags 28 and 29 set and 30 unset, the
  // view passes over "a1" and "a3" and rests on "a5", waiting for item 20.
  openView(
      *this, Z_2_CLIP4, 2,
      {&Level2::Z_2_CLIP4_SUB_FUN_1, &Level2::Z_2_CLIP4_SUB_FUN_2, &Level2::Z_2_CLIP4_SUB_FUN_3,
       &Level2::Z_2_CLIP4_SUB_FUN_4, &Level2::Z_2_CLIP4_SUB_FUN_5, &Level2::Z_2_CLIP4_SUB_FUN_6,
       &Level2::Z_2_CLIP4_SUB_FUN_7, &Level2::Z_2_CLIP4_SUB_FUN_8, &Level2::Z_2_CLIP4_SUB_FUN_9,
       &Level2::Z_2_CLIP4_SUB_FUN_10, &Level2::Z_2_CLIP4_SUB_FUN_11});
}
void Level2::Z_2_CLIP4_SUB_FUN_1() {
  restAndArmUse(*this, contentClip(Z_2_CLIP4, 2), "a1", Flag{28}, "a3", Item{7});
}
void Level2::Z_2_CLIP4_SUB_FUN_2() {
  playLocked(*this, Flag{28});
}
void Level2::Z_2_CLIP4_SUB_FUN_3() {
  restAndArmUse(*this, contentClip(Z_2_CLIP4, 2), "a3", Flag{29}, "a5", Item{22}, true);
}
void Level2::Z_2_CLIP4_SUB_FUN_4() {
  playLocked(*this, Flag{29});
}
void Level2::Z_2_CLIP4_SUB_FUN_5() {
  // Item 20 comes from the swap puzzle of 4.6, so this chain cannot be finished before that one.
  restAndArmUse(*this, contentClip(Z_2_CLIP4, 2), "a5", Flag{30}, "a7", Item{20}, true);
}
void Level2::Z_2_CLIP4_SUB_FUN_6() {
  playLocked(*this, Flag{30});
}
void Level2::Z_2_CLIP4_SUB_FUN_7() {
  restAndArmClick(*this, contentClip(Z_2_CLIP4, 2), "a7", Flag{31}, "a9", "Z_2_CLIP1_CLICK1", "a8");
}
void Level2::Z_2_CLIP4_SUB_FUN_8() {
  playLocked(*this, Flag{31});
}
void Level2::Z_2_CLIP4_SUB_FUN_9() {
  // The two click steps need listener names of their own, CLICK1 and CLICK2, because both belong
  // to the same content clip.
  restAndArmClick(*this, contentClip(Z_2_CLIP4, 2), "a9", Flag{32}, "a11", "Z_2_CLIP1_CLICK2",
                  "a10");
}
void Level2::Z_2_CLIP4_SUB_FUN_10() {
  playLocked(*this, Flag{32});
}
void Level2::Z_2_CLIP4_SUB_FUN_11() {
  // Item 25 is what 5.3 takes in exchange for item 14.
  restAndOffer(*this, contentClip(Z_2_CLIP4, 2), "a11", Item{25});
}

// ------------------------------------------------------------ 4.3: digit lock (gate 2), then item
// 18
void Level2::Z_3_FUN4() {
  wireHotspot(*this, Z_3_CLIP4, 4, 3, {&Level2::Z_3_CLIP4_FUN_1, &Level2::Z_3_CLIP4_FUN_2});
}
void Level2::Z_3_CLIP4_FUN_1() {
  showStateLook(*this, Z_3_CLIP4, 3, lookOf(*this, Flag{24}), Item{18});
}
void Level2::Z_3_CLIP4_FUN_2() {
  openView(*this, Z_3_CLIP4, 3,
           {&Level2::Z_3_CLIP4_SUB_FUN_1, &Level2::Z_3_CLIP4_SUB_FUN_2,
            &Level2::Z_3_CLIP4_SUB_FUN_3, &Level2::Z_3_CLIP4_SUB_FUN_4});
}
void Level2::Z_3_CLIP4_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_3_CLIP4, 3), Flag{24}, "Z_3_CLIP4_CLICK");
}
void Level2::Z_3_CLIP4_SUB_FUN_2() {
  // The lock set up here and the one in the tap handler must both be lock4_3(). Flag 24 is tested
  // first, so a solved lock is not set up again.
  restAndSetUpLock(*this, contentClip(Z_3_CLIP4, 3), Flag{24}, lock4_3(),
                   "Z_3_CLIP4_NUM_CHANGE_FUN_1", &Level2::Z_3_CLIP4_NUM_CHANGE_FUN_1);
}
void Level2::Z_3_CLIP4_NUM_CHANGE_FUN_1(const TapEvent& e) {
  digitLockTap(*this, lock4_3(), e.currentTarget);
}
void Level2::Z_3_CLIP4_SUB_FUN_3() {
  detailSolved(*this, Flag{24});
}
void Level2::Z_3_CLIP4_SUB_FUN_4() {
  restAndOffer(*this, contentClip(Z_3_CLIP4, 3), "a4", Item{18});
}

// ------------------------------------------------------------ 4.4: item 19
void Level2::Z_4_FUN4() {
  wireHotspot(*this, Z_4_CLIP4, 4, 4, {&Level2::Z_4_CLIP4_FUN_1, &Level2::Z_4_CLIP4_FUN_2});
}
void Level2::Z_4_CLIP4_FUN_1() {
  // Flag 25 is also the gate number given for the order puzzle of 2.4, so this item use has an
  // effect beyond its own view.
  showStateLook(*this, Z_4_CLIP4, 4, lookOf(*this, Flag{25}));
}
void Level2::Z_4_CLIP4_FUN_2() {
  openView(
      *this, Z_4_CLIP4, 4,
      {&Level2::Z_4_CLIP4_SUB_FUN_1, &Level2::Z_4_CLIP4_SUB_FUN_2, &Level2::Z_4_CLIP4_SUB_FUN_3});
}
void Level2::Z_4_CLIP4_SUB_FUN_1() {
  restAndArmUse(*this, contentClip(Z_4_CLIP4, 4), "a1", Flag{25}, "a3", Item{19});
}
void Level2::Z_4_CLIP4_SUB_FUN_2() {
  playLocked(*this, Flag{25});
}
void Level2::Z_4_CLIP4_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_4_CLIP4, 4), "a3");
}

// ------------------------------------------------------------ 4.5: click step, wait for flag 16,
// items 23, 8 and 24
void Level2::Z_5_FUN4() {
  wireHotspot(*this, Z_5_CLIP4, 4, 5, {&Level2::Z_5_CLIP4_FUN_1, &Level2::Z_5_CLIP4_FUN_2});
}
void Level2::Z_5_CLIP4_FUN_1() {
  // Only the last flag, 36, changes the look; the click and the first two items leave no mark on
  // the hotspot. 36 is also the gate number given for the lock of 5.1.
  showStateLook(*this, Z_5_CLIP4, 5, lookOf(*this, Flag{36}));
}
void Level2::Z_5_CLIP4_FUN_2() {
  openView(
      *this, Z_5_CLIP4, 5,
      {&Level2::Z_5_CLIP4_SUB_FUN_1, &Level2::Z_5_CLIP4_SUB_FUN_2, &Level2::Z_5_CLIP4_SUB_FUN_3,
       &Level2::Z_5_CLIP4_SUB_FUN_4, &Level2::Z_5_CLIP4_SUB_FUN_5, &Level2::Z_5_CLIP4_SUB_FUN_6,
       &Level2::Z_5_CLIP4_SUB_FUN_7, &Level2::Z_5_CLIP4_SUB_FUN_8, &Level2::Z_5_CLIP4_SUB_FUN_9,
       &Level2::Z_5_CLIP4_SUB_FUN_10});
}
void Level2::Z_5_CLIP4_SUB_FUN_1() {
  restAndArmClick(*this, contentClip(Z_5_CLIP4, 5), "a1", Flag{33}, "a3", "Z_5_CLIP1_CLICK1", "a2");
}
void Level2::Z_5_CLIP4_SUB_FUN_2() {
  playLocked(*this, Flag{33});
}
void Level2::Z_5_CLIP4_SUB_FUN_3() {  // waits, with nothing armed, for flag 16 (3.1)
  ClipPtr c = contentClip(Z_5_CLIP4, 5);
  // Input is still locked from step 2 and has to be released, or the player could not leave to set
  // flag 16. The flag is tested only when this step runs, so the wait ends on a later visit to the
  // view. If 16 is already set, the view goes straight on to "a4".
  if (restUnlessDone(*this, c, "a3", Flag{16}, "a4")) unlock();
}
void Level2::Z_5_CLIP4_SUB_FUN_4() {
  restAndArmUse(*this, contentClip(Z_5_CLIP4, 5), "a4", Flag{34}, "a6", Item{23}, true);
}
void Level2::Z_5_CLIP4_SUB_FUN_5() {
  playLocked(*this, Flag{34});
}
void Level2::Z_5_CLIP4_SUB_FUN_6() {
  restAndArmUse(*this, contentClip(Z_5_CLIP4, 5), "a6", Flag{35}, "a8", Item{8}, true);
}
void Level2::Z_5_CLIP4_SUB_FUN_7() {
  playLocked(*this, Flag{35});
}
void Level2::Z_5_CLIP4_SUB_FUN_8() {
  // Item 24 lies in scene 5, so the last link of this chain needs a trip there.
  restAndArmUse(*this, contentClip(Z_5_CLIP4, 5), "a8", Flag{36}, "a10", Item{24}, true);
}
void Level2::Z_5_CLIP4_SUB_FUN_9() {
  playLocked(*this, Flag{36});
}
void Level2::Z_5_CLIP4_SUB_FUN_10() {
  restAndOffer(*this, contentClip(Z_5_CLIP4, 5), "a10");
}

// ------------------------------------------------------------ 4.6: item 12, swap puzzle, items 16,
// 20 and 21
void Level2::Z_6_FUN4() {
  wireHotspot(*this, Z_6_CLIP4, 4, 6, {&Level2::Z_6_CLIP4_FUN_1, &Level2::Z_6_CLIP4_FUN_2});
}
void Level2::Z_6_CLIP4_FUN_1() {
  // The same three items are listed again in step 6; the two lists have to change together.
  showStateLook(*this, Z_6_CLIP4, 6, lookOf(*this, Flag{27}), {Item{16}, Item{20}, Item{21}});
}
void Level2::Z_6_CLIP4_FUN_2() {
  openView(
      *this, Z_6_CLIP4, 6,
      {&Level2::Z_6_CLIP4_SUB_FUN_1, &Level2::Z_6_CLIP4_SUB_FUN_2, &Level2::Z_6_CLIP4_SUB_FUN_3,
       &Level2::Z_6_CLIP4_SUB_FUN_4, &Level2::Z_6_CLIP4_SUB_FUN_5, &Level2::Z_6_CLIP4_SUB_FUN_6});
}
void Level2::Z_6_CLIP4_SUB_FUN_1() {
  ClipPtr c = contentClip(Z_6_CLIP4, 6);
  // Flag 27 skips the whole view to "a6", past both the item use and the puzzle. The test is
  // written out because the solved rest is not "a4", which here is the puzzle.
  if (restUnlessDone(*this, c, "a1", Flag{27}, "a6")) armDetailOpener(c, "Z_6_CLIP4_CLICK");
}
void Level2::Z_6_CLIP4_SUB_FUN_2() {
  // Flag 26 records the item use and 27 the puzzle. With 26 alone set, the view goes on from here
  // to the puzzle on "a4", so item 12 is not asked for twice.
  restAndArmUse(*this, contentClip(Z_6_CLIP4, 6), "a2", Flag{26}, "a4", Item{12});
}
void Level2::Z_6_CLIP4_SUB_FUN_3() {
  playLocked(*this, Flag{26});
}
void Level2::Z_6_CLIP4_SUB_FUN_4() {
  ClipPtr c = contentClip(Z_6_CLIP4, 6);
  if (!restUnlessDone(*this, c, "a4", Flag{27}, "a6")) return;
  // The item use before this step plays with input locked; the pieces can be tapped only after
  // this release.
  unlock();
  Z_6_CLIP4_MoveFun1(c);
}
void Level2::Z_6_CLIP4_SUB_FUN_5() {  // input stays locked from the solve
  setFlag(27);
  DOWN_CLIP = nullptr;
}
void Level2::Z_6_CLIP4_SUB_FUN_6() {
  restAndOffer(*this, contentClip(Z_6_CLIP4, 6), "a6", {Item{16}, Item{20}, Item{21}});
}

// Uses the shared swap code with this puzzle's own swap4_6() and state4_6(), so nothing carries
// over from 2.3. The tap, slide-end and check methods below must name the same pair.
void Level2::Z_6_CLIP4_MoveFun1(const ClipPtr& content) {
  swapSetUp(*this, content, swap4_6(), state4_6(),
            tapListener(*this, "Z_6_CLIP4_fun1", &Level2::Z_6_CLIP4_fun1));
}
void Level2::Z_6_CLIP4_fun1(const TapEvent& e) {
  // The first callback is for a tap that starts a slide and reaches the check through
  // Z_6_CLIP4_endFun; the second goes to the check directly.
  swapTap(
      *this, swap4_6(), state4_6(), e.currentTarget, [this] { Z_6_CLIP4_endFun(); },
      [this] { Z_6_CLIP4_checkFun(); });
}
void Level2::Z_6_CLIP4_endFun() {
  swapSlideEnd(*this, state4_6(), [this] { Z_6_CLIP4_checkFun(); });
}
void Level2::Z_6_CLIP4_checkFun() {
  swapCheck(*this, swap4_6(), state4_6());
}

}  // namespace game
