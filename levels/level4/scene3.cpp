// Scene 3: two digit locks in detail views (3.1, 3.4), the chain of item 4,
// a click step and item 1 (3.2), the second target of the two-use item 25
// (3.3), a free pick-up (3.5) and the use of item 32, the gate of the exit
// door's lock (3.6).
#include "levels/common/view_steps.h"
#include "levels/level4/level4.h"

namespace game {

// ------------------------------------------------------------ 3.1: digit lock (gate flag 8),
// then item 13
void Level4::Z_1_FUN3() {
  wireHotspot(*this, Z_1_CLIP3, 3, 1, {&Level4::Z_1_CLIP3_FUN_1, &Level4::Z_1_CLIP3_FUN_2});
}
void Level4::Z_1_CLIP3_FUN_1() {
  // Flag 21 means the lock is solved; flag 8, the gate set through 1.5, does not change this look.
  showStateLook(*this, Z_1_CLIP3, 1, lookOf(*this, Flag{21}), Item{13});
}
void Level4::Z_1_CLIP3_FUN_2() {
  openView(*this, Z_1_CLIP3, 1,
           {&Level4::Z_1_CLIP3_SUB_FUN_1, &Level4::Z_1_CLIP3_SUB_FUN_2,
            &Level4::Z_1_CLIP3_SUB_FUN_3, &Level4::Z_1_CLIP3_SUB_FUN_4});
}
void Level4::Z_1_CLIP3_SUB_FUN_1() {
  // The four steps of a digit lock run from the opener at "a1" through the wheels at "a2" and the
  // success at "a3" to the offer at "a4". Flag 21 lets a reopened view pass the opener.
  restAndArmOpener(*this, contentClip(Z_1_CLIP3, 1), Flag{21}, "Z_1_CLIP3_CLICK");
}
void Level4::Z_1_CLIP3_SUB_FUN_2() {
  // The lock, the listener name and the handler belong together; giving another lock here than in
  // NUM_CHANGE_FUN_1 would set up one lock and turn another.
  restAndSetUpLock(*this, contentClip(Z_1_CLIP3, 1), Flag{21}, lock3_1(),
                   "Z_1_CLIP3_NUM_CHANGE_FUN_1", &Level4::Z_1_CLIP3_NUM_CHANGE_FUN_1);
}
void Level4::Z_1_CLIP3_NUM_CHANGE_FUN_1(const TapEvent& e) {
  digitLockTap(*this, lock3_1(), e.currentTarget);
}
void Level4::Z_1_CLIP3_SUB_FUN_3() {
  digitLockSuccess(*this, lock3_1());
}
void Level4::Z_1_CLIP3_SUB_FUN_4() {
  restAndOffer(*this, contentClip(Z_1_CLIP3, 1), "a4", Item{13});
}

// ------------------------------------------------------------ 3.2: item 4, click step, item 1,
// then item 14
void Level4::Z_2_FUN3() {
  wireHotspot(*this, Z_2_CLIP3, 3, 2, {&Level4::Z_2_CLIP3_FUN_1, &Level4::Z_2_CLIP3_FUN_2});
}
void Level4::Z_2_CLIP3_FUN_1() {
  // The last stage is tested first, since flags 22 and 23 are still set by then. The closed clip
  // has its own labels: flag 24 gives "a4" here but "a7" in the zoom view.
  if (flag(24))
    showStateLook(*this, Z_2_CLIP3, 2, "a4", Item{14});
  else
    showStateLook(*this, Z_2_CLIP3, 2, flag(22) || flag(23) ? "a2" : "a1");
}
void Level4::Z_2_CLIP3_FUN_2() {
  // Seven steps for three actions: each action has a resting step and a locked animation, "a1" and
  // "a2", "a3" and "a4", "a5" and "a6", and "a7" holds the offer.
  openView(
      *this, Z_2_CLIP3, 2,
      {&Level4::Z_2_CLIP3_SUB_FUN_1, &Level4::Z_2_CLIP3_SUB_FUN_2, &Level4::Z_2_CLIP3_SUB_FUN_3,
       &Level4::Z_2_CLIP3_SUB_FUN_4, &Level4::Z_2_CLIP3_SUB_FUN_5, &Level4::Z_2_CLIP3_SUB_FUN_6,
       &Level4::Z_2_CLIP3_SUB_FUN_7});
}
void Level4::Z_2_CLIP3_SUB_FUN_1() {
  restAndArmUse(*this, contentClip(Z_2_CLIP3, 2), "a1", Flag{22}, "a3", Item{4});
}
void Level4::Z_2_CLIP3_SUB_FUN_2() {
  playLocked(*this, Flag{22});
}
void Level4::Z_2_CLIP3_SUB_FUN_3() {
  // The tap plays "a4" and the view then rests at "a5"; with flag 23 already set it goes to "a5"
  // at once. The click in 1.7 differs: it has no animation and sets its flag in the listener.
  restAndArmClick(*this, contentClip(Z_2_CLIP3, 2), "a3", Flag{23}, "a5", "Z_2_CLIP3_CLICK", "a4");
}
void Level4::Z_2_CLIP3_SUB_FUN_4() {
  playLocked(*this, Flag{23});
}
void Level4::Z_2_CLIP3_SUB_FUN_5() {
  // Item 1 comes from 1.1. With flags 22 and 23 set and flag 24 clear, a reopened view passes "a1"
  // and "a3" and waits here.
  restAndArmUse(*this, contentClip(Z_2_CLIP3, 2), "a5", Flag{24}, "a7", Item{1}, true);
}
void Level4::Z_2_CLIP3_SUB_FUN_6() {
  playLocked(*this, Flag{24});
}
void Level4::Z_2_CLIP3_SUB_FUN_7() {
  restAndOffer(*this, contentClip(Z_2_CLIP3, 2), "a7", Item{14});
}

// ------------------------------------------------------------ 3.3: two-use item 25, then item 15
void Level4::Z_3_FUN3() {
  wireHotspot(*this, Z_3_CLIP3, 3, 3, {&Level4::Z_3_CLIP3_FUN_1, &Level4::Z_3_CLIP3_FUN_2});
}
void Level4::Z_3_CLIP3_FUN_1() {
  // Flag 5 belongs to this target; the use of item 25 in 1.3 sets flag 4 and leaves this look
  // alone.
  showStateLook(*this, Z_3_CLIP3, 3, lookOf(*this, Flag{5}), Item{15});
}
void Level4::Z_3_CLIP3_FUN_2() {
  openView(
      *this, Z_3_CLIP3, 3,
      {&Level4::Z_3_CLIP3_SUB_FUN_1, &Level4::Z_3_CLIP3_SUB_FUN_2, &Level4::Z_3_CLIP3_SUB_FUN_3});
}
void Level4::Z_3_CLIP3_SUB_FUN_1() {
  // Mirrors 1.3 with flag 5 in place of flag 4, so the two uses can be made in either order.
  restAndArmTwoUse(*this, contentClip(Z_3_CLIP3, 3), "a1", Flag{5}, "a3", Item{25});
}
void Level4::Z_3_CLIP3_SUB_FUN_2() {
  playLocked(*this, Flag{5});
}
void Level4::Z_3_CLIP3_SUB_FUN_3() {
  ClipPtr c = contentClip(Z_3_CLIP3, 3);
  // As in 1.3, the item bookkeeping must not run if the view cannot rest at "a3".
  if (!restUnlessDone(*this, c, "a3", Flag{}, "")) return;
  // The flags keep the order 4, 5 although this is the target of flag 5: the pair names both uses,
  // not the current one first. Flag 25 is this place's own.
  endTwoUse(*this, Item{25}, Flag{4}, Flag{5}, Flag{25});
  // Item 15 is the clue for the lock in 2.5.
  restAndOffer(*this, c, "a3", Item{15});
}

// ------------------------------------------------------------ 3.4: digit lock (gate flag 47,
// clue item 30), then item 16
void Level4::Z_4_FUN3() {
  wireHotspot(*this, Z_4_CLIP3, 3, 4, {&Level4::Z_4_CLIP3_FUN_1, &Level4::Z_4_CLIP3_FUN_2});
}
void Level4::Z_4_CLIP3_FUN_1() {
  showStateLook(*this, Z_4_CLIP3, 4, lookOf(*this, Flag{26}), Item{16});
}
void Level4::Z_4_CLIP3_FUN_2() {
  openView(*this, Z_4_CLIP3, 4,
           {&Level4::Z_4_CLIP3_SUB_FUN_1, &Level4::Z_4_CLIP3_SUB_FUN_2,
            &Level4::Z_4_CLIP3_SUB_FUN_3, &Level4::Z_4_CLIP3_SUB_FUN_4});
}
void Level4::Z_4_CLIP3_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_4_CLIP3, 4), Flag{26}, "Z_4_CLIP3_CLICK");
}
void Level4::Z_4_CLIP3_SUB_FUN_2() {
  // Flag 26 is the solved flag that the opener and the closed look also test; gate flag 47 is a
  // separate condition.
  restAndSetUpLock(*this, contentClip(Z_4_CLIP3, 4), Flag{26}, lock3_4(),
                   "Z_4_CLIP3_NUM_CHANGE_FUN_1", &Level4::Z_4_CLIP3_NUM_CHANGE_FUN_1);
}
void Level4::Z_4_CLIP3_NUM_CHANGE_FUN_1(const TapEvent& e) {
  digitLockTap(*this, lock3_4(), e.currentTarget);
}
void Level4::Z_4_CLIP3_SUB_FUN_3() {
  digitLockSuccess(*this, lock3_4());
}
void Level4::Z_4_CLIP3_SUB_FUN_4() {
  // Item 16 is used in 2.3, whose flag 13 is in turn the gate of the lock in 4.4.
  restAndOffer(*this, contentClip(Z_4_CLIP3, 4), "a4", Item{16});
}

// ------------------------------------------------------------ 3.5: item 17
void Level4::Z_5_FUN3() {
  wireHotspot(*this, Z_5_CLIP3, 3, 5, {&Level4::Z_5_CLIP3_FUN_1, &Level4::Z_5_CLIP3_FUN_2});
}
void Level4::Z_5_CLIP3_FUN_1() {
  // The look does not depend on whether item 17 was taken.
  if (Z_5_CLIP3) Z_5_CLIP3->gotoAndStop("a1");
}
void Level4::Z_5_CLIP3_FUN_2() {
  openView(*this, Z_5_CLIP3, 5, {&Level4::Z_5_CLIP3_SUB_FUN_1});
}
void Level4::Z_5_CLIP3_SUB_FUN_1() {
  restAndOffer(*this, contentClip(Z_5_CLIP3, 5), "a1", Item{17});
}

// ------------------------------------------------------------ 3.6: item 32, the gate of the exit
// door's lock
void Level4::Z_6_FUN3() {
  wireHotspot(*this, Z_6_CLIP3, 3, 6, {&Level4::Z_6_CLIP3_FUN_1, &Level4::Z_6_CLIP3_FUN_2});
}
void Level4::Z_6_CLIP3_FUN_1() {
  showStateLook(*this, Z_6_CLIP3, 6, lookOf(*this, Flag{27}));
}
void Level4::Z_6_CLIP3_FUN_2() {
  openView(
      *this, Z_6_CLIP3, 6,
      {&Level4::Z_6_CLIP3_SUB_FUN_1, &Level4::Z_6_CLIP3_SUB_FUN_2, &Level4::Z_6_CLIP3_SUB_FUN_3});
}
void Level4::Z_6_CLIP3_SUB_FUN_1() {
  // Item 32 comes from 4.3. Flag 27 is the gate of the lock in 2.4, so the way out of the level
  // leads through this use.
  restAndArmUse(*this, contentClip(Z_6_CLIP3, 6), "a1", Flag{27}, "a3", Item{32});
}
void Level4::Z_6_CLIP3_SUB_FUN_2() {
  playLocked(*this, Flag{27});
}
void Level4::Z_6_CLIP3_SUB_FUN_3() {
  // Nothing to pick up: flag 27 is the whole result of this view.
  restAndOffer(*this, contentClip(Z_6_CLIP3, 6), "a3");
}

}  // namespace game
