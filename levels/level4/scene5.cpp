// Scene 5: item uses (5.1, 5.2, 5.4, 5.5), the two targets of the two-use
// item 7 (5.3, 5.6), and the pair 5.6 / 5.7: 5.6's look unlocks the locked
// hotspot 5.7, whose click step lets 5.6's last step run.
#include "levels/common/view_steps.h"
#include "levels/level4/level4.h"

namespace game {

// ------------------------------------------------------------ 5.1: item 13, then item 24
void Level4::Z_1_FUN5() {
  // The scene and hotspot numbers 5 and 1 go in with two handlers: the first chooses the look
  // shown in the scene, the second opens the view. The same 1 is passed to showStateLook, openView
  // and contentClip below, so the four calls have to agree.
  wireHotspot(*this, Z_1_CLIP5, 5, 1, {&Level4::Z_1_CLIP5_FUN_1, &Level4::Z_1_CLIP5_FUN_2});
}
void Level4::Z_1_CLIP5_FUN_1() {
  // Flag 34 is also the flag of the view's first two steps, and item 24 is what its last step
  // offers, so a change to either number has to be made here as well.
  showStateLook(*this, Z_1_CLIP5, 1, lookOf(*this, Flag{34}), Item{24});
}
void Level4::Z_1_CLIP5_FUN_2() {
  openView(
      *this, Z_1_CLIP5, 1,
      {&Level4::Z_1_CLIP5_SUB_FUN_1, &Level4::Z_1_CLIP5_SUB_FUN_2, &Level4::Z_1_CLIP5_SUB_FUN_3});
}
void Level4::Z_1_CLIP5_SUB_FUN_1() {
  // The label "a3" given beside flag 34 is the one Z_1_CLIP5_SUB_FUN_3 rests on; renaming it in
  // one method alone would break the link between the steps.
  restAndArmUse(*this, contentClip(Z_1_CLIP5, 1), "a1", Flag{34}, "a3", Item{13});
}
void Level4::Z_1_CLIP5_SUB_FUN_2() {
  playLocked(*this, Flag{34});
}
void Level4::Z_1_CLIP5_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_1_CLIP5, 1), "a3", Item{24});
}

// ------------------------------------------------------------ 5.2: item 20, then item 25
void Level4::Z_2_FUN5() {
  wireHotspot(*this, Z_2_CLIP5, 5, 2, {&Level4::Z_2_CLIP5_FUN_1, &Level4::Z_2_CLIP5_FUN_2});
}
void Level4::Z_2_CLIP5_FUN_1() {
  showStateLook(*this, Z_2_CLIP5, 2, lookOf(*this, Flag{35}), Item{25});
}
void Level4::Z_2_CLIP5_FUN_2() {
  openView(
      *this, Z_2_CLIP5, 2,
      {&Level4::Z_2_CLIP5_SUB_FUN_1, &Level4::Z_2_CLIP5_SUB_FUN_2, &Level4::Z_2_CLIP5_SUB_FUN_3});
}
void Level4::Z_2_CLIP5_SUB_FUN_1() {
  // Same course as 5.1, with flag 35 shared by the look, this step and the locked step after it.
  restAndArmUse(*this, contentClip(Z_2_CLIP5, 2), "a1", Flag{35}, "a3", Item{20});
}
void Level4::Z_2_CLIP5_SUB_FUN_2() {
  playLocked(*this, Flag{35});
}
void Level4::Z_2_CLIP5_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_2_CLIP5, 2), "a3", Item{25});
}

// ------------------------------------------------------------ 5.3: two-use item 7, then item 26
void Level4::Z_3_FUN5() {
  wireHotspot(*this, Z_3_CLIP5, 5, 3, {&Level4::Z_3_CLIP5_FUN_1, &Level4::Z_3_CLIP5_FUN_2});
}
void Level4::Z_3_CLIP5_FUN_1() {
  showStateLook(*this, Z_3_CLIP5, 3, lookOf(*this, Flag{36}), Item{26});
}
void Level4::Z_3_CLIP5_FUN_2() {
  openView(
      *this, Z_3_CLIP5, 3,
      {&Level4::Z_3_CLIP5_SUB_FUN_1, &Level4::Z_3_CLIP5_SUB_FUN_2, &Level4::Z_3_CLIP5_SUB_FUN_3});
}
void Level4::Z_3_CLIP5_SUB_FUN_1() {
  // Item 7 has a second target in 5.6, hence the two-use form here. Flag 36 belongs to this target
  // and flag 39 to the other.
  restAndArmTwoUse(*this, contentClip(Z_3_CLIP5, 3), "a1", Flag{36}, "a3", Item{7});
}
void Level4::Z_3_CLIP5_SUB_FUN_2() {
  playLocked(*this, Flag{36});
}
void Level4::Z_3_CLIP5_SUB_FUN_3() {
  ClipPtr c = contentClip(Z_3_CLIP5, 3);
  // This last step has no later state, so the flag and the next label are empty. A false result
  // still ends the method before item 7 is dealt with and item 26 is offered.
  if (!restUnlessDone(*this, c, "a3", Flag{}, "")) return;
  // Both targets' flags go in, 36 for this one and 39 for 5.6. The matching call in 5.6 passes the
  // same pair but ends with flag 45 instead of 44, so the two calls must be changed together.
  endTwoUse(*this, Item{7}, Flag{36}, Flag{39}, Flag{44});
  restAndOffer(*this, c, "a3", Item{26});
}

// ------------------------------------------------------------ 5.4: item 14, then item 27
void Level4::Z_4_FUN5() {
  wireHotspot(*this, Z_4_CLIP5, 5, 4, {&Level4::Z_4_CLIP5_FUN_1, &Level4::Z_4_CLIP5_FUN_2});
}
void Level4::Z_4_CLIP5_FUN_1() {
  showStateLook(*this, Z_4_CLIP5, 4, lookOf(*this, Flag{37}), Item{27});
}
void Level4::Z_4_CLIP5_FUN_2() {
  openView(
      *this, Z_4_CLIP5, 4,
      {&Level4::Z_4_CLIP5_SUB_FUN_1, &Level4::Z_4_CLIP5_SUB_FUN_2, &Level4::Z_4_CLIP5_SUB_FUN_3});
}
void Level4::Z_4_CLIP5_SUB_FUN_1() {
  restAndArmUse(*this, contentClip(Z_4_CLIP5, 4), "a1", Flag{37}, "a3", Item{14});
}
void Level4::Z_4_CLIP5_SUB_FUN_2() {
  playLocked(*this, Flag{37});
}
void Level4::Z_4_CLIP5_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_4_CLIP5, 4), "a3", Item{27});
}

// ------------------------------------------------------------ 5.5: item 29, then item 28
void Level4::Z_5_FUN5() {
  wireHotspot(*this, Z_5_CLIP5, 5, 5, {&Level4::Z_5_CLIP5_FUN_1, &Level4::Z_5_CLIP5_FUN_2});
}
void Level4::Z_5_CLIP5_FUN_1() {
  showStateLook(*this, Z_5_CLIP5, 5, lookOf(*this, Flag{38}), Item{28});
}
void Level4::Z_5_CLIP5_FUN_2() {
  openView(
      *this, Z_5_CLIP5, 5,
      {&Level4::Z_5_CLIP5_SUB_FUN_1, &Level4::Z_5_CLIP5_SUB_FUN_2, &Level4::Z_5_CLIP5_SUB_FUN_3});
}
void Level4::Z_5_CLIP5_SUB_FUN_1() {
  // Within this scene item 29 comes from the last step of 5.6, which itself needs item 26 from 5.3
  // and the click in 5.7.
  restAndArmUse(*this, contentClip(Z_5_CLIP5, 5), "a1", Flag{38}, "a3", Item{29});
}
void Level4::Z_5_CLIP5_SUB_FUN_2() {
  playLocked(*this, Flag{38});
}
void Level4::Z_5_CLIP5_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_5_CLIP5, 5), "a3", Item{28});
}

// ------------------------------------------------------------ 5.6: two-use item 7, item 26, a
// step gated by flag 42, then item 29; its look unlocks 5.7
void Level4::Z_6_FUN5() {
  wireHotspot(*this, Z_6_CLIP5, 5, 6, {&Level4::Z_6_CLIP5_FUN_1, &Level4::Z_6_CLIP5_FUN_2});
}
void Level4::Z_6_CLIP5_FUN_1() {
  // The flags are tested from the latest state back: with 39 and 41 both set the look is "a3", not
  // "a2". These labels belong to the look; the view of the same hotspot uses "a1" to "a7" for its
  // own steps.
  if (flag(41)) {
    showStateLook(*this, Z_6_CLIP5, 6, "a3", Item{29});
  } else if (flag(39)) {
    showStateLook(*this, Z_6_CLIP5, 6, "a2");
    // Flag 40 leaves the look at "a2" but opens the way to 5.7. The call sits in the look handler,
    // so the unlocking happens when this look is shown, and not once flag 41 is set.
    if (flag(40)) unlockHotspot(5, 7, 46);
  } else {
    showStateLook(*this, Z_6_CLIP5, 6, "a1");
  }
}
void Level4::Z_6_CLIP5_FUN_2() {
  openView(
      *this, Z_6_CLIP5, 6,
      {&Level4::Z_6_CLIP5_SUB_FUN_1, &Level4::Z_6_CLIP5_SUB_FUN_2, &Level4::Z_6_CLIP5_SUB_FUN_3,
       &Level4::Z_6_CLIP5_SUB_FUN_4, &Level4::Z_6_CLIP5_SUB_FUN_5, &Level4::Z_6_CLIP5_SUB_FUN_6,
       &Level4::Z_6_CLIP5_SUB_FUN_7});
}
void Level4::Z_6_CLIP5_SUB_FUN_1() {
  restAndArmTwoUse(*this, contentClip(Z_6_CLIP5, 6), "a1", Flag{39}, "a3", Item{7});
}
void Level4::Z_6_CLIP5_SUB_FUN_2() {
  playLocked(*this, Flag{39});
}
void Level4::Z_6_CLIP5_SUB_FUN_3() {
  ClipPtr c = contentClip(Z_6_CLIP5, 6);
  // When this returns false the step is left at once, so item 7 is not ended and item 26 is not
  // armed a second time.
  if (!restUnlessDone(*this, c, "a3", Flag{40}, "a5")) return;
  endTwoUse(*this, Item{7}, Flag{36}, Flag{39}, Flag{45});
  unlock();
  // The item number is a plain 26 here; it is the item offered by the last step of 5.3.
  armItemUse(c->child("hitMc"), 26, c);
}
void Level4::Z_6_CLIP5_SUB_FUN_4() {
  playLocked(*this, Flag{40});
}
void Level4::Z_6_CLIP5_SUB_FUN_5() {
  ClipPtr c = contentClip(Z_6_CLIP5, 6);
  if (!restUnlessDone(*this, c, "a5", Flag{41}, "a7")) return;
  unlock();
  // Flag 42 belongs to 5.7. Without it the clip stays at this step; with it the clip plays on from
  // "a6". The flag is read just when this step runs, so setting it later does not move the clip by
  // itself.
  if (flag(42)) c->gotoAndPlay("a6");
}
void Level4::Z_6_CLIP5_SUB_FUN_6() {
  playLocked(*this, Flag{41});
}
void Level4::Z_6_CLIP5_SUB_FUN_7() {
  restAndOffer(*this, contentClip(Z_6_CLIP5, 6), "a7", Item{29});
}

// ------------------------------------------------------------ 5.7 (locked): click step, then the
// auto-close
void Level4::Z_7_FUN5() {
  wireHotspot(*this, Z_7_CLIP5, 5, 7, {&Level4::Z_7_CLIP5_FUN_1, &Level4::Z_7_CLIP5_FUN_2});
}
void Level4::Z_7_CLIP5_FUN_1() {
  // Flag 41, set aside for the last part of 5.6, outranks this hotspot's own flag 42: once it is
  // set the look is "a3" whatever 42 says.
  showStateLook(*this, Z_7_CLIP5, 7, flag(41) ? "a3" : lookOf(*this, Flag{42}));
}
void Level4::Z_7_CLIP5_FUN_2() {
  openView(
      *this, Z_7_CLIP5, 7,
      {&Level4::Z_7_CLIP5_SUB_FUN_1, &Level4::Z_7_CLIP5_SUB_FUN_2, &Level4::Z_7_CLIP5_SUB_FUN_3});
}
void Level4::Z_7_CLIP5_SUB_FUN_1() {
  ClipPtr c = contentClip(Z_7_CLIP5, 7);
  // The click step is armed just when the clip rests at "a1" with flag 42 still open. Its name is
  // passed as a string, so the compiler will not notice a mismatch after a rename.
  if (restUnlessDone(*this, c, "a1", Flag{42}, "a3")) armClickStep(c, "Z_7_CLIP5_CLICK");
}
void Level4::Z_7_CLIP5_SUB_FUN_2() {
  playLocked(*this, Flag{42});
}
void Level4::Z_7_CLIP5_SUB_FUN_3() {
  // Unlike the last steps of the other hotspots, this one passes no item; the view goes straight
  // on to its auto-close.
  restAndOffer(*this, contentClip(Z_7_CLIP5, 7), "a3");
  autoClose(43);
}

}  // namespace game
