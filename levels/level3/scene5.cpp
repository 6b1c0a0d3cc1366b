// Scene 5: two digit locks (5.2, 5.7), the item use in a detail view (5.3),
// three item uses and the two views that replay their last animation until the
// puzzle they gate is solved (5.1 and 5.5).
#include "levels/common/view_steps.h"
#include "levels/level3/level3.h"

namespace game {

// ---- 5.1: item use of item 11, replayed
void Level3::Z_1_FUN5() {
  wireHotspot(*this, Z_1_CLIP5, 5, 1, {&Level3::Z_1_CLIP5_FUN_1, &Level3::Z_1_CLIP5_FUN_2});
}
void Level3::Z_1_CLIP5_FUN_1() {
  showStateLook(*this, Z_1_CLIP5, 1, lookOf(*this, Flag{33}));
}
void Level3::Z_1_CLIP5_FUN_2() {
  openView(
      *this, Z_1_CLIP5, 1,
      {&Level3::Z_1_CLIP5_SUB_FUN_1, &Level3::Z_1_CLIP5_SUB_FUN_2, &Level3::Z_1_CLIP5_SUB_FUN_3,
       &Level3::Z_1_CLIP5_SUB_FUN_4, &Level3::Z_1_CLIP5_SUB_FUN_5});
}
void Level3::Z_1_CLIP5_SUB_FUN_1() {
  // Item 11 is the reward of the set press 3.3. The done label "a3" leads to the step that starts
  // the replay, not to a final rest.
  restAndArmUse(*this, contentClip(Z_1_CLIP5, 1), "a1", Flag{33}, "a3", Item{11});
}
void Level3::Z_1_CLIP5_SUB_FUN_2() {
  // Flag 33 is held back until step 4. Passing it here could make step 3 take the first run for a
  // later opening.
  playLocked(*this, Flag{});
}
// Reached by playing on after the use, or shown by "a1" on a later opening,
// which then replays "a4" to "a5".
void Level3::Z_1_CLIP5_SUB_FUN_3() {
  ClipPtr c = contentClip(Z_1_CLIP5, 1);
  // On the first run the flag is still clear and the clip is left alone. On a later opening the
  // clip stands on "a3" with flag 33 set, and this jump sets it going again.
  if (c && flag(33)) c->gotoAndPlay("a4");
}
void Level3::Z_1_CLIP5_SUB_FUN_4() {
  // Both the first run and the replay pass through this step, so flag 33 is handed over again on
  // later openings.
  playLocked(*this, Flag{33});
}
void Level3::Z_1_CLIP5_SUB_FUN_5() {
  // The view ends on "a5" without an item, whichever way it was reached.
  restAndOffer(*this, contentClip(Z_1_CLIP5, 1), "a5");
}

// ---- 5.2: digit lock of three wheels, item 20
void Level3::Z_2_FUN5() {
  wireHotspot(*this, Z_2_CLIP5, 5, 2, {&Level3::Z_2_CLIP5_FUN_1, &Level3::Z_2_CLIP5_FUN_2});
}
void Level3::Z_2_CLIP5_FUN_1() {
  showStateLook(*this, Z_2_CLIP5, 2, lookOf(*this, Flag{34}), Item{20});
}
void Level3::Z_2_CLIP5_FUN_2() {
  openView(*this, Z_2_CLIP5, 2,
           {&Level3::Z_2_CLIP5_SUB_FUN_1, &Level3::Z_2_CLIP5_SUB_FUN_2,
            &Level3::Z_2_CLIP5_SUB_FUN_3, &Level3::Z_2_CLIP5_SUB_FUN_4});
}
void Level3::Z_2_CLIP5_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_2_CLIP5, 2), Flag{34}, "Z_2_CLIP5_CLICK");
}
void Level3::Z_2_CLIP5_SUB_FUN_2() {
  // Works as in 4.5 but with its own lock, flag 34 and listener name; the handler given here must
  // use the same lock5_2() as the solved step.
  restAndSetUpLock(*this, contentClip(Z_2_CLIP5, 2), Flag{34}, lock5_2(),
                   "Z_2_CLIP5_NUM_CHANGE_FUN_1", &Level3::Z_2_CLIP5_NUM_CHANGE_FUN_1);
}
void Level3::Z_2_CLIP5_NUM_CHANGE_FUN_1(const TapEvent& e) {
  digitLockTap(*this, lock5_2(), e.currentTarget);
}
void Level3::Z_2_CLIP5_SUB_FUN_3() {
  digitLockSuccess(*this, lock5_2());
}
void Level3::Z_2_CLIP5_SUB_FUN_4() {
  // Item 20 goes back to scene 3, where 3.6 needs it.
  restAndOffer(*this, contentClip(Z_2_CLIP5, 2), "a4", Item{20});
}

// ---- 5.3: detail view, item use of item 13, item 21
void Level3::Z_3_FUN5() {
  wireHotspot(*this, Z_3_CLIP5, 5, 3, {&Level3::Z_3_CLIP5_FUN_1, &Level3::Z_3_CLIP5_FUN_2});
}
void Level3::Z_3_CLIP5_FUN_1() {
  showStateLook(*this, Z_3_CLIP5, 3, lookOf(*this, Flag{35}), Item{21});
}
void Level3::Z_3_CLIP5_FUN_2() {
  openView(*this, Z_3_CLIP5, 3,
           {&Level3::Z_3_CLIP5_SUB_FUN_1, &Level3::Z_3_CLIP5_SUB_FUN_2,
            &Level3::Z_3_CLIP5_SUB_FUN_3, &Level3::Z_3_CLIP5_SUB_FUN_4});
}
void Level3::Z_3_CLIP5_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_3_CLIP5, 3), Flag{35}, "Z_3_CLIP5_CLICK");
}
void Level3::Z_3_CLIP5_SUB_FUN_2() {
  // Item 13 is the free pick-up from 3.5. The step sits on "a2" because "a1" waits for the view to
  // be opened.
  restAndArmUse(*this, contentClip(Z_3_CLIP5, 3), "a2", Flag{35}, "a4", Item{13});
}
void Level3::Z_3_CLIP5_SUB_FUN_3() {
  // The flag given to the item use is handed over here, so steps 1 to 3 and the scene look all
  // speak of flag 35.
  detailSolved(*this, Flag{35});
}
void Level3::Z_3_CLIP5_SUB_FUN_4() {
  restAndOffer(*this, contentClip(Z_3_CLIP5, 3), "a4", Item{21});
}

// ---- 5.4: item use of item 16, item 22
void Level3::Z_4_FUN5() {
  wireHotspot(*this, Z_4_CLIP5, 5, 4, {&Level3::Z_4_CLIP5_FUN_1, &Level3::Z_4_CLIP5_FUN_2});
}
void Level3::Z_4_CLIP5_FUN_1() {
  showStateLook(*this, Z_4_CLIP5, 4, lookOf(*this, Flag{36}), Item{22});
}
void Level3::Z_4_CLIP5_FUN_2() {
  openView(
      *this, Z_4_CLIP5, 4,
      {&Level3::Z_4_CLIP5_SUB_FUN_1, &Level3::Z_4_CLIP5_SUB_FUN_2, &Level3::Z_4_CLIP5_SUB_FUN_3});
}
void Level3::Z_4_CLIP5_SUB_FUN_1() {
  // Item 16 comes from the order puzzle 4.2, so that puzzle has to be solved before this view can
  // be finished.
  restAndArmUse(*this, contentClip(Z_4_CLIP5, 4), "a1", Flag{36}, "a3", Item{16});
}
void Level3::Z_4_CLIP5_SUB_FUN_2() {
  playLocked(*this, Flag{36});
}
void Level3::Z_4_CLIP5_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_4_CLIP5, 4), "a3", Item{22});
}

// ---- 5.5: item use of item 7, replayed
void Level3::Z_5_FUN5() {
  wireHotspot(*this, Z_5_CLIP5, 5, 5, {&Level3::Z_5_CLIP5_FUN_1, &Level3::Z_5_CLIP5_FUN_2});
}
void Level3::Z_5_CLIP5_FUN_1() {
  // The look does not depend on flag 37, so the scene shows the hotspot the same before and after
  // the item use.
  if (Z_5_CLIP5) Z_5_CLIP5->gotoAndStop("a1");
}
void Level3::Z_5_CLIP5_FUN_2() {
  openView(
      *this, Z_5_CLIP5, 5,
      {&Level3::Z_5_CLIP5_SUB_FUN_1, &Level3::Z_5_CLIP5_SUB_FUN_2, &Level3::Z_5_CLIP5_SUB_FUN_3});
}
void Level3::Z_5_CLIP5_SUB_FUN_1() {
  ClipPtr c = contentClip(Z_5_CLIP5, 5);
  // Once flag 37 is set the view skips the item use and plays from "a2" at every opening. Here the
  // replay starts in step 1, while 5.1 starts it in step 3.
  if (c && flag(37))
    c->gotoAndPlay("a2");
  else
    restAndArmUse(*this, c, "a1", Flag{}, "", Item{7});
}
void Level3::Z_5_CLIP5_SUB_FUN_2() {
  // The first use and each replay both come through here, so flag 37 is handed over more than
  // once.
  playLocked(*this, Flag{37});
}
void Level3::Z_5_CLIP5_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_5_CLIP5, 5), "a3");
}

// ---- 5.6: item use of item 2, item 23
void Level3::Z_6_FUN5() {
  wireHotspot(*this, Z_6_CLIP5, 5, 6, {&Level3::Z_6_CLIP5_FUN_1, &Level3::Z_6_CLIP5_FUN_2});
}
void Level3::Z_6_CLIP5_FUN_1() {
  showStateLook(*this, Z_6_CLIP5, 6, lookOf(*this, Flag{38}), Item{23});
}
void Level3::Z_6_CLIP5_FUN_2() {
  openView(
      *this, Z_6_CLIP5, 6,
      {&Level3::Z_6_CLIP5_SUB_FUN_1, &Level3::Z_6_CLIP5_SUB_FUN_2, &Level3::Z_6_CLIP5_SUB_FUN_3});
}
void Level3::Z_6_CLIP5_SUB_FUN_1() {
  // Flag 38 ties this step to the play step and the scene look. The item won at the end, 23, is
  // what the detail view 4.6 waits for.
  restAndArmUse(*this, contentClip(Z_6_CLIP5, 6), "a1", Flag{38}, "a3", Item{2});
}
void Level3::Z_6_CLIP5_SUB_FUN_2() {
  playLocked(*this, Flag{38});
}
void Level3::Z_6_CLIP5_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_6_CLIP5, 6), "a3", Item{23});
}

// ---- 5.7: digit lock of six wheels, item 24
void Level3::Z_7_FUN5() {
  wireHotspot(*this, Z_7_CLIP5, 5, 7, {&Level3::Z_7_CLIP5_FUN_1, &Level3::Z_7_CLIP5_FUN_2});
}
void Level3::Z_7_CLIP5_FUN_1() {
  showStateLook(*this, Z_7_CLIP5, 7, lookOf(*this, Flag{39}), Item{24});
}
void Level3::Z_7_CLIP5_FUN_2() {
  openView(*this, Z_7_CLIP5, 7,
           {&Level3::Z_7_CLIP5_SUB_FUN_1, &Level3::Z_7_CLIP5_SUB_FUN_2,
            &Level3::Z_7_CLIP5_SUB_FUN_3, &Level3::Z_7_CLIP5_SUB_FUN_4});
}
void Level3::Z_7_CLIP5_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_7_CLIP5, 7), Flag{39}, "Z_7_CLIP5_CLICK");
}
void Level3::Z_7_CLIP5_SUB_FUN_2() {
  // Three things have to match across the steps of this lock: flag 39, the description lock5_7()
  // and the tap handler that reads it.
  restAndSetUpLock(*this, contentClip(Z_7_CLIP5, 7), Flag{39}, lock5_7(),
                   "Z_7_CLIP5_NUM_CHANGE_FUN_1", &Level3::Z_7_CLIP5_NUM_CHANGE_FUN_1);
}
void Level3::Z_7_CLIP5_NUM_CHANGE_FUN_1(const TapEvent& e) {
  // The current target names the wheel, so the six wheels need no handlers of their own.
  digitLockTap(*this, lock5_7(), e.currentTarget);
}
void Level3::Z_7_CLIP5_SUB_FUN_3() {
  // Given the same description as the set-up, so that the success belongs to this lock and not to
  // the one in 5.2.
  digitLockSuccess(*this, lock5_7());
}
void Level3::Z_7_CLIP5_SUB_FUN_4() {
  restAndOffer(*this, contentClip(Z_7_CLIP5, 7), "a4", Item{24});
}

}  // namespace game
