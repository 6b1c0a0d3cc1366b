// Scene 2: four item uses, each followed by the pick-up of what it reveals:
// 2.1 turns item 13 into item 5, 2.2 item 22 into item 6, 2.3 item 2 into
// item 7 and 2.4 item 7 into item 8, the clue item of in-window view 2.
#include "levels/common/view_steps.h"
#include "levels/level1/level1.h"

namespace game {

// ---- 2.1: item 13, then item 5
void Level1::Z_1_FUN2() {
  // The four hotspots of this scene share one shape: wire, show by flag, open the view, use an
  // item at "a1", lock at "a2", offer the reward at "a3". They differ in clip, hotspot number,
  // item and flag.
  wireHotspot(*this, Z_1_CLIP2, 2, 1,
              {&Level1::Z_1_CLIP2_FUN_1, &Level1::Z_1_CLIP2_FUN_2, &Level1::Z_1_CLIP2_FUN_3});
}
void Level1::Z_1_CLIP2_FUN_1() {
  // Must be the flag that the use below sets, or the scene would go on showing "a1" after the
  // step.
  showState(Z_1_CLIP2, 12);
}
void Level1::Z_1_CLIP2_FUN_2() {
  openView(
      *this, Z_1_CLIP2, 1,
      {&Level1::Z_1_CLIP2_SUB_FUN_1, &Level1::Z_1_CLIP2_SUB_FUN_2, &Level1::Z_1_CLIP2_SUB_FUN_3});
}
void Level1::Z_1_CLIP2_FUN_3() {
  // The 5 is the item offered at "a3", so its display copy disappears from the scene once it is
  // taken.
  restLook(Z_1_CLIP2, 5);
}
void Level1::Z_1_CLIP2_SUB_FUN_1() {
  restAndArmTap(*this, contentClip(Z_1_CLIP2, 1), "a1", Flag{12}, "a3", "Z_1_CLIP2_HIT",
                &Level1::Z_1_CLIP2_HIT);
}
void Level1::Z_1_CLIP2_HIT(const TapEvent& e) {
  // Item 13 and flag 12 are separate number ranges; flag 13 belongs to 2.2.
  itemUse(e, 13, 12, "a2");
}
void Level1::Z_1_CLIP2_SUB_FUN_2() {
  // Reached when itemUse plays from "a2", so the lock is taken while the clip runs on towards
  // "a3".
  lock();
}
void Level1::Z_1_CLIP2_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_1_CLIP2, 1), "a3", Item{5});
}

// ---- 2.2: item 22, then item 6
void Level1::Z_2_FUN2() {
  wireHotspot(*this, Z_2_CLIP2, 2, 2,
              {&Level1::Z_2_CLIP2_FUN_1, &Level1::Z_2_CLIP2_FUN_2, &Level1::Z_2_CLIP2_FUN_3});
}
void Level1::Z_2_CLIP2_FUN_1() {
  showState(Z_2_CLIP2, 13);
}
void Level1::Z_2_CLIP2_FUN_2() {
  openView(
      *this, Z_2_CLIP2, 2,
      {&Level1::Z_2_CLIP2_SUB_FUN_1, &Level1::Z_2_CLIP2_SUB_FUN_2, &Level1::Z_2_CLIP2_SUB_FUN_3});
}
void Level1::Z_2_CLIP2_FUN_3() {
  restLook(Z_2_CLIP2, 6);
}
void Level1::Z_2_CLIP2_SUB_FUN_1() {
  // The 2 passed to contentClip has to equal the one given to openView, since the content clip's
  // name is built from the hotspot number.
  restAndArmTap(*this, contentClip(Z_2_CLIP2, 2), "a1", Flag{13}, "a3", "Z_2_CLIP2_HIT1",
                &Level1::Z_2_CLIP2_HIT1);
}
void Level1::Z_2_CLIP2_HIT1(const TapEvent& e) {
  itemUse(e, 22, 13, "a2");
}
void Level1::Z_2_CLIP2_SUB_FUN_2() {
  lock();
}
void Level1::Z_2_CLIP2_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_2_CLIP2, 2), "a3", Item{6});
}

// ---- 2.3: item 2, then item 7
void Level1::Z_3_FUN2() {
  wireHotspot(*this, Z_3_CLIP2, 2, 3,
              {&Level1::Z_3_CLIP2_FUN_1, &Level1::Z_3_CLIP2_FUN_2, &Level1::Z_3_CLIP2_FUN_3});
}
void Level1::Z_3_CLIP2_FUN_1() {
  showState(Z_3_CLIP2, 14);
}
void Level1::Z_3_CLIP2_FUN_2() {
  openView(
      *this, Z_3_CLIP2, 3,
      {&Level1::Z_3_CLIP2_SUB_FUN_1, &Level1::Z_3_CLIP2_SUB_FUN_2, &Level1::Z_3_CLIP2_SUB_FUN_3});
}
void Level1::Z_3_CLIP2_FUN_3() {
  restLook(Z_3_CLIP2, 7);
}
void Level1::Z_3_CLIP2_SUB_FUN_1() {
  restAndArmTap(*this, contentClip(Z_3_CLIP2, 3), "a1", Flag{14}, "a3", "Z_3_CLIP2_HIT1",
                &Level1::Z_3_CLIP2_HIT1);
}
void Level1::Z_3_CLIP2_HIT1(const TapEvent& e) {
  // Item 2 comes from 1.3, which in turn needs item 12 from 3.5.
  itemUse(e, 2, 14, "a2");
}
void Level1::Z_3_CLIP2_SUB_FUN_2() {
  lock();
}
void Level1::Z_3_CLIP2_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_3_CLIP2, 3), "a3", Item{7});
}

// ---- 2.4: item 7, then item 8
void Level1::Z_4_FUN2() {
  wireHotspot(*this, Z_4_CLIP2, 2, 4,
              {&Level1::Z_4_CLIP2_FUN_1, &Level1::Z_4_CLIP2_FUN_2, &Level1::Z_4_CLIP2_FUN_3});
}
void Level1::Z_4_CLIP2_FUN_1() {
  showState(Z_4_CLIP2, 15);
}
void Level1::Z_4_CLIP2_FUN_2() {
  openView(
      *this, Z_4_CLIP2, 4,
      {&Level1::Z_4_CLIP2_SUB_FUN_1, &Level1::Z_4_CLIP2_SUB_FUN_2, &Level1::Z_4_CLIP2_SUB_FUN_3});
}
void Level1::Z_4_CLIP2_FUN_3() {
  restLook(Z_4_CLIP2, 8);
}
void Level1::Z_4_CLIP2_SUB_FUN_1() {
  restAndArmTap(*this, contentClip(Z_4_CLIP2, 4), "a1", Flag{15}, "a3", "Z_4_CLIP2_HIT1",
                &Level1::Z_4_CLIP2_HIT1);
}
void Level1::Z_4_CLIP2_HIT1(const TapEvent& e) {
  // No flag of 2.3 is tested here. The order is kept by the item alone: item 7 can be selected
  // only after it has been picked up there.
  itemUse(e, 7, 15, "a2");
}
void Level1::Z_4_CLIP2_SUB_FUN_2() {
  lock();
}
void Level1::Z_4_CLIP2_SUB_FUN_3() {
  // Item 8 is the clueItem of the lock at 1.5, so this pick-up leads back to scene 1.
  restAndOffer(*this, contentClip(Z_4_CLIP2, 4), "a3", Item{8});
}

}  // namespace game
