// Scene 4: item uses (4.1, 4.3, 4.7), a free pick-up of two items (4.2) and
// three digit locks in detail views (4.4, 4.5, 4.6). The loose item 30 lies
// on the scene clip itself; the runtime wires it.
#include "levels/common/view_steps.h"
#include "levels/level4/level4.h"

namespace game {

// ------------------------------------------------------------ 4.1: item 8, then item 18
void Level4::Z_1_FUN4() {
  wireHotspot(*this, Z_1_CLIP4, 4, 1, {&Level4::Z_1_CLIP4_FUN_1, &Level4::Z_1_CLIP4_FUN_2});
}
void Level4::Z_1_CLIP4_FUN_1() {
  // Flag 28 marks the use of item 8 as done and selects the look that goes with item 18.
  showStateLook(*this, Z_1_CLIP4, 1, lookOf(*this, Flag{28}), Item{18});
}
void Level4::Z_1_CLIP4_FUN_2() {
  openView(
      *this, Z_1_CLIP4, 1,
      {&Level4::Z_1_CLIP4_SUB_FUN_1, &Level4::Z_1_CLIP4_SUB_FUN_2, &Level4::Z_1_CLIP4_SUB_FUN_3});
}
void Level4::Z_1_CLIP4_SUB_FUN_1() {
  // Item 8 is the reward of the order puzzle 2.1. With flag 28 set the view goes on to "a3"
  // without asking for it again.
  restAndArmUse(*this, contentClip(Z_1_CLIP4, 1), "a1", Flag{28}, "a3", Item{8});
}
void Level4::Z_1_CLIP4_SUB_FUN_2() {
  playLocked(*this, Flag{28});
}
void Level4::Z_1_CLIP4_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_1_CLIP4, 1), "a3", Item{18});
}

// ------------------------------------------------------------ 4.2: items 19 and 20
void Level4::Z_2_FUN4() {
  wireHotspot(*this, Z_2_CLIP4, 4, 2, {&Level4::Z_2_CLIP4_FUN_1, &Level4::Z_2_CLIP4_FUN_2});
}
void Level4::Z_2_CLIP4_FUN_1() {
  // There is no state flag here: the frame stays "a1" and only the copies of the two items change.
  if (Z_2_CLIP4) Z_2_CLIP4->gotoAndStop("a1");
  // Both items have to be listed, as in SUB_FUN_1. If one were left out, its copy would remain in
  // the scene after it was taken.
  hideTakenCopies(*this, Z_2_CLIP4, {Item{19}, Item{20}});
}
void Level4::Z_2_CLIP4_FUN_2() {
  openView(*this, Z_2_CLIP4, 2, {&Level4::Z_2_CLIP4_SUB_FUN_1});
}
void Level4::Z_2_CLIP4_SUB_FUN_1() {
  // The two items share one resting step, so the view has no order in which they must be taken.
  // Item 19 goes to the second use in 1.7.
  restAndOffer(*this, contentClip(Z_2_CLIP4, 2), "a1", {Item{19}, Item{20}});
}

// ------------------------------------------------------------ 4.3: item 23, then item 32
void Level4::Z_3_FUN4() {
  wireHotspot(*this, Z_3_CLIP4, 4, 3, {&Level4::Z_3_CLIP4_FUN_1, &Level4::Z_3_CLIP4_FUN_2});
}
void Level4::Z_3_CLIP4_FUN_1() {
  showStateLook(*this, Z_3_CLIP4, 3, lookOf(*this, Flag{29}), Item{32});
}
void Level4::Z_3_CLIP4_FUN_2() {
  openView(
      *this, Z_3_CLIP4, 3,
      {&Level4::Z_3_CLIP4_SUB_FUN_1, &Level4::Z_3_CLIP4_SUB_FUN_2, &Level4::Z_3_CLIP4_SUB_FUN_3});
}
void Level4::Z_3_CLIP4_SUB_FUN_1() {
  // Item 23 comes from the lock in 4.6, so this view waits on the chain 1.7, 4.7, 4.6.
  restAndArmUse(*this, contentClip(Z_3_CLIP4, 3), "a1", Flag{29}, "a3", Item{23});
}
void Level4::Z_3_CLIP4_SUB_FUN_2() {
  // Flag 29 has to agree with the resting step and the closed look, as both decide by it whether
  // the use is done.
  playLocked(*this, Flag{29});
}
void Level4::Z_3_CLIP4_SUB_FUN_3() {
  // Item 32 goes to 3.6, where its use opens the gate of the exit door's lock.
  restAndOffer(*this, contentClip(Z_3_CLIP4, 3), "a3", Item{32});
}

// ------------------------------------------------------------ 4.4: digit lock (gate flag 13),
// then item 21
void Level4::Z_4_FUN4() {
  wireHotspot(*this, Z_4_CLIP4, 4, 4, {&Level4::Z_4_CLIP4_FUN_1, &Level4::Z_4_CLIP4_FUN_2});
}
void Level4::Z_4_CLIP4_FUN_1() {
  showStateLook(*this, Z_4_CLIP4, 4, lookOf(*this, Flag{30}), Item{21});
}
void Level4::Z_4_CLIP4_FUN_2() {
  openView(*this, Z_4_CLIP4, 4,
           {&Level4::Z_4_CLIP4_SUB_FUN_1, &Level4::Z_4_CLIP4_SUB_FUN_2,
            &Level4::Z_4_CLIP4_SUB_FUN_3, &Level4::Z_4_CLIP4_SUB_FUN_4});
}
void Level4::Z_4_CLIP4_SUB_FUN_1() {
  // Flag 30, the solved flag, is tested here, not the gate flag 13 from 2.3. The two must not be
  // swapped: the gate can be open long before the lock is solved.
  restAndArmOpener(*this, contentClip(Z_4_CLIP4, 4), Flag{30}, "Z_4_CLIP4_CLICK");
}
void Level4::Z_4_CLIP4_SUB_FUN_2() {
  // Rests at the wheels and arms them for lock4_4; the tap handler and the success step must name
  // the same lock.
  restAndSetUpLock(*this, contentClip(Z_4_CLIP4, 4), Flag{30}, lock4_4(),
                   "Z_4_CLIP4_NUM_CHANGE_FUN_1", &Level4::Z_4_CLIP4_NUM_CHANGE_FUN_1);
}
void Level4::Z_4_CLIP4_NUM_CHANGE_FUN_1(const TapEvent& e) {
  digitLockTap(*this, lock4_4(), e.currentTarget);
}
void Level4::Z_4_CLIP4_SUB_FUN_3() {
  digitLockSuccess(*this, lock4_4());
}
void Level4::Z_4_CLIP4_SUB_FUN_4() {
  // Item 21 is the one HitFun expects to be selected for m8 in scene 2, which unlocks 2.7.
  restAndOffer(*this, contentClip(Z_4_CLIP4, 4), "a4", Item{21});
}

// ------------------------------------------------------------ 4.5: digit lock (gate flag 48,
// clue item 11), then item 22
void Level4::Z_5_FUN4() {
  wireHotspot(*this, Z_5_CLIP4, 4, 5, {&Level4::Z_5_CLIP4_FUN_1, &Level4::Z_5_CLIP4_FUN_2});
}
void Level4::Z_5_CLIP4_FUN_1() {
  // Flag 31 is set by solving the lock; holding the clue item 11 does not change the look.
  showStateLook(*this, Z_5_CLIP4, 5, lookOf(*this, Flag{31}), Item{22});
}
void Level4::Z_5_CLIP4_FUN_2() {
  openView(*this, Z_5_CLIP4, 5,
           {&Level4::Z_5_CLIP4_SUB_FUN_1, &Level4::Z_5_CLIP4_SUB_FUN_2,
            &Level4::Z_5_CLIP4_SUB_FUN_3, &Level4::Z_5_CLIP4_SUB_FUN_4});
}
void Level4::Z_5_CLIP4_SUB_FUN_1() {
  // The last argument names the listener of the tap that opens the detail view; each opener in
  // this scene has its own name.
  restAndArmOpener(*this, contentClip(Z_5_CLIP4, 5), Flag{31}, "Z_5_CLIP4_CLICK");
}
void Level4::Z_5_CLIP4_SUB_FUN_2() {
  restAndSetUpLock(*this, contentClip(Z_5_CLIP4, 5), Flag{31}, lock4_5(),
                   "Z_5_CLIP4_NUM_CHANGE_FUN_1", &Level4::Z_5_CLIP4_NUM_CHANGE_FUN_1);
}
void Level4::Z_5_CLIP4_NUM_CHANGE_FUN_1(const TapEvent& e) {
  // Which wheel turns follows from currentTarget, so more wheels would need no further handler.
  digitLockTap(*this, lock4_5(), e.currentTarget);
}
void Level4::Z_5_CLIP4_SUB_FUN_3() {
  digitLockSuccess(*this, lock4_5());
}
void Level4::Z_5_CLIP4_SUB_FUN_4() {
  // Item 22 goes to 1.5, where its use sets the gate flag 8 for the lock in 3.1.
  restAndOffer(*this, contentClip(Z_5_CLIP4, 5), "a4", Item{22});
}

// ------------------------------------------------------------ 4.6: digit lock (gate flag 33),
// then item 23
void Level4::Z_6_FUN4() {
  wireHotspot(*this, Z_6_CLIP4, 4, 6, {&Level4::Z_6_CLIP4_FUN_1, &Level4::Z_6_CLIP4_FUN_2});
}
void Level4::Z_6_CLIP4_FUN_1() {
  // Flag 32 is the solved flag, flag 33 the gate set in 4.7. With flag 33 set and flag 32 clear,
  // this clip keeps its unsolved look.
  showStateLook(*this, Z_6_CLIP4, 6, lookOf(*this, Flag{32}), Item{23});
}
void Level4::Z_6_CLIP4_FUN_2() {
  openView(*this, Z_6_CLIP4, 6,
           {&Level4::Z_6_CLIP4_SUB_FUN_1, &Level4::Z_6_CLIP4_SUB_FUN_2,
            &Level4::Z_6_CLIP4_SUB_FUN_3, &Level4::Z_6_CLIP4_SUB_FUN_4});
}
void Level4::Z_6_CLIP4_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_6_CLIP4, 6), Flag{32}, "Z_6_CLIP4_CLICK");
}
void Level4::Z_6_CLIP4_SUB_FUN_2() {
  // A view reopened with flag 32 set does not need the wheels again, since the item waits at "a4".
  restAndSetUpLock(*this, contentClip(Z_6_CLIP4, 6), Flag{32}, lock4_6(),
                   "Z_6_CLIP4_NUM_CHANGE_FUN_1", &Level4::Z_6_CLIP4_NUM_CHANGE_FUN_1);
}
void Level4::Z_6_CLIP4_NUM_CHANGE_FUN_1(const TapEvent& e) {
  digitLockTap(*this, lock4_6(), e.currentTarget);
}
void Level4::Z_6_CLIP4_SUB_FUN_3() {
  digitLockSuccess(*this, lock4_6());
}
void Level4::Z_6_CLIP4_SUB_FUN_4() {
  // Item 23 is used within this scene, in 4.3.
  restAndOffer(*this, contentClip(Z_6_CLIP4, 6), "a4", Item{23});
}

// ------------------------------------------------------------ 4.7: item 6, the gate of 4.6
void Level4::Z_7_FUN4() {
  wireHotspot(*this, Z_7_CLIP4, 4, 7, {&Level4::Z_7_CLIP4_FUN_1, &Level4::Z_7_CLIP4_FUN_2});
}
void Level4::Z_7_CLIP4_FUN_1() {
  // No item goes with this look because the use yields only flag 33.
  showStateLook(*this, Z_7_CLIP4, 7, lookOf(*this, Flag{33}));
}
void Level4::Z_7_CLIP4_FUN_2() {
  openView(
      *this, Z_7_CLIP4, 7,
      {&Level4::Z_7_CLIP4_SUB_FUN_1, &Level4::Z_7_CLIP4_SUB_FUN_2, &Level4::Z_7_CLIP4_SUB_FUN_3});
}
void Level4::Z_7_CLIP4_SUB_FUN_1() {
  // Item 6 is the end of the chain in 1.7, which itself takes item 2 from 1.2 and item 19 from
  // 4.2.
  restAndArmUse(*this, contentClip(Z_7_CLIP4, 7), "a1", Flag{33}, "a3", Item{6});
}
void Level4::Z_7_CLIP4_SUB_FUN_2() {
  // Flag 33 is read by two places: this hotspot's own steps and the gate of 4.6. Renumbering it
  // means changing both.
  playLocked(*this, Flag{33});
}
void Level4::Z_7_CLIP4_SUB_FUN_3() {
  // The view rests at "a3" without an offer, the same ending as the other gate views 1.4, 1.5, 2.3
  // and 3.6.
  restAndOffer(*this, contentClip(Z_7_CLIP4, 7), "a3");
}

}  // namespace game
