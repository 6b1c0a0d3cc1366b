// Scene 3: two digit locks in detail views (3.1, 3.4), the chain of item 4,
// a click step and item 1 (3.2), the second target of the two-use item 25
// (3.3), a free pick-up (3.5) and the use of item 32, the gate of the exit
// door's lock (3.6).
#include "levels/level4/level4.h"

namespace game {

// ------------------------------------------------------------ 3.1: digit lock (gate flag 8),
// then item 13
void Level4::Z_1_FUN3() {
  wireHotspot(Z_1_CLIP3, 3, 1, &Level4::Z_1_CLIP3_FUN_1, &Level4::Z_1_CLIP3_FUN_2);
}
void Level4::Z_1_CLIP3_FUN_1() {
  showLook(Z_1_CLIP3, 1, lookOf(21), 13);
}
void Level4::Z_1_CLIP3_FUN_2() {
  openView(Z_1_CLIP3, 1,
           {&Level4::Z_1_CLIP3_SUB_FUN_1, &Level4::Z_1_CLIP3_SUB_FUN_2,
            &Level4::Z_1_CLIP3_SUB_FUN_3, &Level4::Z_1_CLIP3_SUB_FUN_4});
}
void Level4::Z_1_CLIP3_SUB_FUN_1() {
  openerAt(contentOf(Z_1_CLIP3, 1), 21, "Z_1_CLIP3_CLICK");
}
void Level4::Z_1_CLIP3_SUB_FUN_2() {
  faceAt(contentOf(Z_1_CLIP3, 1), lock3_1(), "Z_1_CLIP3_NUM_CHANGE_FUN_1",
         &Level4::Z_1_CLIP3_NUM_CHANGE_FUN_1);
}
void Level4::Z_1_CLIP3_NUM_CHANGE_FUN_1(const TapEvent& e) {
  digitLockTap(*this, lock3_1(), e.currentTarget);
}
void Level4::Z_1_CLIP3_SUB_FUN_3() {
  digitLockSuccess(*this, lock3_1());
}
void Level4::Z_1_CLIP3_SUB_FUN_4() {
  endAt(contentOf(Z_1_CLIP3, 1), "a4", {13});
}

// ------------------------------------------------------------ 3.2: item 4, click step, item 1,
// then item 14
void Level4::Z_2_FUN3() {
  wireHotspot(Z_2_CLIP3, 3, 2, &Level4::Z_2_CLIP3_FUN_1, &Level4::Z_2_CLIP3_FUN_2);
}
void Level4::Z_2_CLIP3_FUN_1() {
  if (flag(24))
    showLook(Z_2_CLIP3, 2, "a4", 14);
  else
    showLook(Z_2_CLIP3, 2, flag(22) || flag(23) ? "a2" : "a1");
}
void Level4::Z_2_CLIP3_FUN_2() {
  openView(
      Z_2_CLIP3, 2,
      {&Level4::Z_2_CLIP3_SUB_FUN_1, &Level4::Z_2_CLIP3_SUB_FUN_2, &Level4::Z_2_CLIP3_SUB_FUN_3,
       &Level4::Z_2_CLIP3_SUB_FUN_4, &Level4::Z_2_CLIP3_SUB_FUN_5, &Level4::Z_2_CLIP3_SUB_FUN_6,
       &Level4::Z_2_CLIP3_SUB_FUN_7});
}
void Level4::Z_2_CLIP3_SUB_FUN_1() {
  useAt(contentOf(Z_2_CLIP3, 2), "a1", 22, "a3", 4);
}
void Level4::Z_2_CLIP3_SUB_FUN_2() {
  playStep(22);
}
void Level4::Z_2_CLIP3_SUB_FUN_3() {
  ClipPtr c = contentOf(Z_2_CLIP3, 2);
  if (!rest(c, "a3", 23, "a5")) return;
  unlock();
  armClickStep(c, "Z_2_CLIP3_CLICK", 0, "a4");
}
void Level4::Z_2_CLIP3_SUB_FUN_4() {
  playStep(23);
}
void Level4::Z_2_CLIP3_SUB_FUN_5() {
  useAt(contentOf(Z_2_CLIP3, 2), "a5", 24, "a7", 1, true);
}
void Level4::Z_2_CLIP3_SUB_FUN_6() {
  playStep(24);
}
void Level4::Z_2_CLIP3_SUB_FUN_7() {
  endAt(contentOf(Z_2_CLIP3, 2), "a7", {14});
}

// ------------------------------------------------------------ 3.3: two-use item 25, then item 15
void Level4::Z_3_FUN3() {
  wireHotspot(Z_3_CLIP3, 3, 3, &Level4::Z_3_CLIP3_FUN_1, &Level4::Z_3_CLIP3_FUN_2);
}
void Level4::Z_3_CLIP3_FUN_1() {
  showLook(Z_3_CLIP3, 3, lookOf(5), 15);
}
void Level4::Z_3_CLIP3_FUN_2() {
  openView(
      Z_3_CLIP3, 3,
      {&Level4::Z_3_CLIP3_SUB_FUN_1, &Level4::Z_3_CLIP3_SUB_FUN_2, &Level4::Z_3_CLIP3_SUB_FUN_3});
}
void Level4::Z_3_CLIP3_SUB_FUN_1() {
  useAt(contentOf(Z_3_CLIP3, 3), "a1", 5, "a3", 25, false, true);
}
void Level4::Z_3_CLIP3_SUB_FUN_2() {
  playStep(5);
}
void Level4::Z_3_CLIP3_SUB_FUN_3() {
  ClipPtr c = contentOf(Z_3_CLIP3, 3);
  if (!rest(c, "a3")) return;
  endTwoUse(25, 4, 5, 25);
  endAt(c, "a3", {15});
}

// ------------------------------------------------------------ 3.4: digit lock (gate flag 47,
// clue item 30), then item 16
void Level4::Z_4_FUN3() {
  wireHotspot(Z_4_CLIP3, 3, 4, &Level4::Z_4_CLIP3_FUN_1, &Level4::Z_4_CLIP3_FUN_2);
}
void Level4::Z_4_CLIP3_FUN_1() {
  showLook(Z_4_CLIP3, 4, lookOf(26), 16);
}
void Level4::Z_4_CLIP3_FUN_2() {
  openView(Z_4_CLIP3, 4,
           {&Level4::Z_4_CLIP3_SUB_FUN_1, &Level4::Z_4_CLIP3_SUB_FUN_2,
            &Level4::Z_4_CLIP3_SUB_FUN_3, &Level4::Z_4_CLIP3_SUB_FUN_4});
}
void Level4::Z_4_CLIP3_SUB_FUN_1() {
  openerAt(contentOf(Z_4_CLIP3, 4), 26, "Z_4_CLIP3_CLICK");
}
void Level4::Z_4_CLIP3_SUB_FUN_2() {
  faceAt(contentOf(Z_4_CLIP3, 4), lock3_4(), "Z_4_CLIP3_NUM_CHANGE_FUN_1",
         &Level4::Z_4_CLIP3_NUM_CHANGE_FUN_1);
}
void Level4::Z_4_CLIP3_NUM_CHANGE_FUN_1(const TapEvent& e) {
  digitLockTap(*this, lock3_4(), e.currentTarget);
}
void Level4::Z_4_CLIP3_SUB_FUN_3() {
  digitLockSuccess(*this, lock3_4());
}
void Level4::Z_4_CLIP3_SUB_FUN_4() {
  endAt(contentOf(Z_4_CLIP3, 4), "a4", {16});
}

// ------------------------------------------------------------ 3.5: item 17
void Level4::Z_5_FUN3() {
  wireHotspot(Z_5_CLIP3, 3, 5, &Level4::Z_5_CLIP3_FUN_1, &Level4::Z_5_CLIP3_FUN_2);
}
void Level4::Z_5_CLIP3_FUN_1() {
  showLook(Z_5_CLIP3, 5, "");
}
void Level4::Z_5_CLIP3_FUN_2() {
  openView(Z_5_CLIP3, 5, {&Level4::Z_5_CLIP3_SUB_FUN_1});
}
void Level4::Z_5_CLIP3_SUB_FUN_1() {
  endAt(contentOf(Z_5_CLIP3, 5), "a1", {17});
}

// ------------------------------------------------------------ 3.6: item 32, the gate of the exit
// door's lock
void Level4::Z_6_FUN3() {
  wireHotspot(Z_6_CLIP3, 3, 6, &Level4::Z_6_CLIP3_FUN_1, &Level4::Z_6_CLIP3_FUN_2);
}
void Level4::Z_6_CLIP3_FUN_1() {
  showLook(Z_6_CLIP3, 6, lookOf(27));
}
void Level4::Z_6_CLIP3_FUN_2() {
  openView(
      Z_6_CLIP3, 6,
      {&Level4::Z_6_CLIP3_SUB_FUN_1, &Level4::Z_6_CLIP3_SUB_FUN_2, &Level4::Z_6_CLIP3_SUB_FUN_3});
}
void Level4::Z_6_CLIP3_SUB_FUN_1() {
  useAt(contentOf(Z_6_CLIP3, 6), "a1", 27, "a3", 32);
}
void Level4::Z_6_CLIP3_SUB_FUN_2() {
  playStep(27);
}
void Level4::Z_6_CLIP3_SUB_FUN_3() {
  endAt(contentOf(Z_6_CLIP3, 6), "a3");
}

}  // namespace game
