// Scene 1: the room where the level starts and ends. 1.1 takes the loose
// item 23 and unlocks 1.2; 1.2 needs item 9 and the second use of item 14;
// 1.3 and 1.4 turn items 12 and 11 into items 2 and 3; 1.5 is a digit lock
// behind the clue of item 8; 1.6 is the exit door, opened with item 15.
#include "levels/common/view_steps.h"
#include "levels/level1/level1.h"

namespace game {

namespace {

// 1.5: four wheels, gate flag 33 (in-window view 2), flag 6, clue item 8.
DigitLock lock1_5(std::vector<int> goal = {}) {
  // The goal defaults to empty because only the check passes one; set-up and success need the same
  // gate, flag and clue without it. All three build the lock here, so a change to a flag or the
  // wheel count reaches them together.
  return {.form = DigitLockForm::LevelOne,
          .wheels = 4,
          .goal = std::move(goal),
          .gateFlag = Flag{33},
          .solvedFlag = Flag{6},
          .clueItem = Item{8}};
}

// 1.6: shown once its view has closed itself (flag 11); flag 10 as it opens;
// the only door that clears the record at its last label.
constexpr ExitDoor kExitDoor{
    .hotspot = 6, .shownBy = Flag{11}, .opened = Flag{10}, .clearsRecord = true};

}  // namespace

// ---- 1.1: item 23, then the unlock of 1.2
void Level1::Z_1_FUN1() {
  // The numbers are scene, then hotspot. The handlers are listed as scene look, zoom view, done
  // look, and that order has to hold for each to land on its own label.
  wireHotspot(*this, Z_1_CLIP1, 1, 1,
              {&Level1::Z_1_CLIP1_FUN_1, &Level1::Z_1_CLIP1_FUN_2, &Level1::Z_1_CLIP1_FUN_3});
}
void Level1::Z_1_CLIP1_FUN_1() {
  showState(Z_1_CLIP1, 1);
}
void Level1::Z_1_CLIP1_FUN_2() {
  openView(
      *this, Z_1_CLIP1, 1,
      {&Level1::Z_1_CLIP1_SUB_FUN_1, &Level1::Z_1_CLIP1_SUB_FUN_2, &Level1::Z_1_CLIP1_SUB_FUN_3});
}
void Level1::Z_1_CLIP1_FUN_3() {
  restLook(Z_1_CLIP1);
}
void Level1::Z_1_CLIP1_SUB_FUN_1() {
  // Flag 1 and "a3" go together: they are the done test and the label for a view opened again
  // after item 23 was used.
  restAndArmTap(*this, contentClip(Z_1_CLIP1, 1), "a1", Flag{1}, "a3", "Z_1_CLIP1_HIT",
                &Level1::Z_1_CLIP1_HIT);
}
void Level1::Z_1_CLIP1_HIT(const TapEvent& e) {
  itemUse(e, 23, 1, "a2");
}
void Level1::Z_1_CLIP1_SUB_FUN_2() {
  lock();
}
void Level1::Z_1_CLIP1_SUB_FUN_3() {
  if (ClipPtr c = contentClip(Z_1_CLIP1, 1)) c->gotoAndStop("a3");
  autoClose(
      9,
      [this] {
        // Index 2 stands for hotspot 1.2. Its entry is zeroed before ZOOM_CALL_FUN runs for the
        // scene, so that call finds it already cleared; the 6 equals the number of hotspots in
        // scene 1.
        COMPLETE_ARR1[2] = 0;
        ZOOM_CALL_FUN(scene(1), CFRAME, 1, 6);
      },
      [this] { unlock(); });
}

// ---- 1.2: item 9, then item 14, then item 1
void Level1::Z_2_FUN1() {
  wireHotspot(*this, Z_2_CLIP1, 1, 2,
              {&Level1::Z_2_CLIP1_FUN_1, &Level1::Z_2_CLIP1_FUN_2, &Level1::Z_2_CLIP1_FUN_3});
}
void Level1::Z_2_CLIP1_FUN_1() {
  if (!Z_2_CLIP1) return;
  // Flag 3 is tested first because flag 2 is still set once both uses are done. With neither flag
  // the clip rests on "a1", with flag 2 alone on "a4", and with flag 3 on "a3"; testing flag 2
  // first would keep a finished hotspot on "a4".
  if (flag(3))
    Z_2_CLIP1->gotoAndStop("a3");
  else
    Z_2_CLIP1->gotoAndStop(flag(2) ? "a4" : "a1");
}
void Level1::Z_2_CLIP1_FUN_2() {
  openView(
      *this, Z_2_CLIP1, 2,
      {&Level1::Z_2_CLIP1_SUB_FUN_1, &Level1::Z_2_CLIP1_SUB_FUN_2, &Level1::Z_2_CLIP1_SUB_FUN_3,
       &Level1::Z_2_CLIP1_SUB_FUN_4, &Level1::Z_2_CLIP1_SUB_FUN_5});
}
void Level1::Z_2_CLIP1_FUN_3() {
  restLook(Z_2_CLIP1, 1);
}
void Level1::Z_2_CLIP1_SUB_FUN_1() {
  restAndArmTap(*this, contentClip(Z_2_CLIP1, 2), "a1", Flag{2}, "a3", "Z_2_CLIP1_HIT1",
                &Level1::Z_2_CLIP1_HIT1);
}
void Level1::Z_2_CLIP1_HIT1(const TapEvent& e) {
  itemUse(e, 9, 2, "a2");
}
void Level1::Z_2_CLIP1_SUB_FUN_2() {
  lock();
}
void Level1::Z_2_CLIP1_SUB_FUN_3() {
  // The label that ends the first use is where the second one is armed, so item 14 can't be used
  // here until item 9 has been. The done pair moves on to flag 3 and "a5".
  restAndArmTap(*this, contentClip(Z_2_CLIP1, 2), "a3", Flag{3}, "a5", "Z_2_CLIP1_HIT",
                &Level1::Z_2_CLIP1_HIT, true);
}
void Level1::Z_2_CLIP1_HIT(const TapEvent& e) {
  twoUse(e, 3, "a4");
}
void Level1::Z_2_CLIP1_SUB_FUN_4() {
  lock();
}
void Level1::Z_2_CLIP1_SUB_FUN_5() {
  // Releases the lock taken at "a4" before item 1 is offered. Item 9, needed for the first step
  // here, comes from 3.1, so flag 16 is normally set by now; with flag 3 set as well, both uses
  // count as done and item 14 is removed. Guard 20 belongs to this end label, while 3.1 passes 21.
  settleTwoUse(20);
  restAndOffer(*this, contentClip(Z_2_CLIP1, 2), "a5", Item{1});
}

// ---- 1.3: item 12, then item 2
void Level1::Z_3_FUN1() {
  wireHotspot(*this, Z_3_CLIP1, 1, 3,
              {&Level1::Z_3_CLIP1_FUN_1, &Level1::Z_3_CLIP1_FUN_2, &Level1::Z_3_CLIP1_FUN_3});
}
void Level1::Z_3_CLIP1_FUN_1() {
  showState(Z_3_CLIP1, 4);
}
void Level1::Z_3_CLIP1_FUN_2() {
  openView(
      *this, Z_3_CLIP1, 3,
      {&Level1::Z_3_CLIP1_SUB_FUN_1, &Level1::Z_3_CLIP1_SUB_FUN_2, &Level1::Z_3_CLIP1_SUB_FUN_3});
}
void Level1::Z_3_CLIP1_FUN_3() {
  restLook(Z_3_CLIP1, 2);
}
void Level1::Z_3_CLIP1_SUB_FUN_1() {
  restAndArmTap(*this, contentClip(Z_3_CLIP1, 3), "a1", Flag{4}, "a3", "Z_3_CLIP1_HIT",
                &Level1::Z_3_CLIP1_HIT);
}
void Level1::Z_3_CLIP1_HIT(const TapEvent& e) {
  // Item 12 is the pick-up of 3.5, so that hotspot has to be finished first. The item 2 gained
  // here is then spent at 2.3.
  itemUse(e, 12, 4, "a2");
}
void Level1::Z_3_CLIP1_SUB_FUN_2() {
  lock();
}
void Level1::Z_3_CLIP1_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_3_CLIP1, 3), "a3", Item{2});
}

// ---- 1.4: item 11, then item 3
void Level1::Z_4_FUN1() {
  wireHotspot(*this, Z_4_CLIP1, 1, 4,
              {&Level1::Z_4_CLIP1_FUN_1, &Level1::Z_4_CLIP1_FUN_2, &Level1::Z_4_CLIP1_FUN_3});
}
void Level1::Z_4_CLIP1_FUN_1() {
  showState(Z_4_CLIP1, 5);
}
void Level1::Z_4_CLIP1_FUN_2() {
  openView(
      *this, Z_4_CLIP1, 4,
      {&Level1::Z_4_CLIP1_SUB_FUN_1, &Level1::Z_4_CLIP1_SUB_FUN_2, &Level1::Z_4_CLIP1_SUB_FUN_3});
}
void Level1::Z_4_CLIP1_FUN_3() {
  restLook(Z_4_CLIP1, 3);
}
void Level1::Z_4_CLIP1_SUB_FUN_1() {
  restAndArmTap(*this, contentClip(Z_4_CLIP1, 4), "a1", Flag{5}, "a3", "Z_4_CLIP1_HIT1",
                &Level1::Z_4_CLIP1_HIT1);
}
void Level1::Z_4_CLIP1_HIT1(const TapEvent& e) {
  // Item 11 is the reward of the switch row at 3.3; the numbers after the event are the item, then
  // the flag.
  itemUse(e, 11, 5, "a2");
}
void Level1::Z_4_CLIP1_SUB_FUN_2() {
  lock();
}
void Level1::Z_4_CLIP1_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_4_CLIP1, 4), "a3", Item{3});
}

// ---- 1.5: digit lock behind the clue of item 8, item 4
void Level1::Z_5_FUN1() {
  wireHotspot(*this, Z_5_CLIP1, 1, 5,
              {&Level1::Z_5_CLIP1_FUN_1, &Level1::Z_5_CLIP1_FUN_2, &Level1::Z_5_CLIP1_FUN_3});
}
void Level1::Z_5_CLIP1_FUN_1() {
  showState(Z_5_CLIP1, 6);
}
void Level1::Z_5_CLIP1_FUN_2() {
  openView(*this, Z_5_CLIP1, 5,
           {&Level1::Z_5_CLIP1_SUB_FUN_1, &Level1::Z_5_CLIP1_SUB_FUN_2,
            &Level1::Z_5_CLIP1_SUB_FUN_3, &Level1::Z_5_CLIP1_SUB_FUN_4});
}
void Level1::Z_5_CLIP1_FUN_3() {
  restLook(Z_5_CLIP1, 4);
}
void Level1::Z_5_CLIP1_SUB_FUN_1() {
  // Lock views have one label more than a plain item use: "a1" opens, "a2" holds the wheels, "a3"
  // is the success and "a4" offers the item.
  restAndArmOpener(*this, contentClip(Z_5_CLIP1, 5), Flag{6}, "Z_5_CLIP1_CLICK");
}
void Level1::Z_5_CLIP1_SUB_FUN_2() {
  restAndSetUpLock(*this, contentClip(Z_5_CLIP1, 5), Flag{6}, lock1_5(), "Z_5_CLIP1_CLICK1",
                   &Level1::Z_5_CLIP1_CLICK1);
}
void Level1::Z_5_CLIP1_CLICK1(const TapEvent& e) {
  // The wheel has to turn before the check runs, or the check would compare the digits from before
  // the tap.
  turnWheel(e);
  Final_Func_Z_5_CLIP1();
}
void Level1::Final_Func_Z_5_CLIP1() {
  // Five entries serve four wheels: the leading 0 fills index 0, so indexes 1 to 4 hold 8, 10, 1
  // and 5. Dropping it would shift the whole goal by one.
  const std::vector<int> FINAL_ARR1{0, 8, 10, 1, 5};
  digitLockCheck(*this, contentClip(Z_5_CLIP1, 5), lock1_5(FINAL_ARR1));
}
void Level1::Z_5_CLIP1_SUB_FUN_3() {
  digitLockSuccess(*this, lock1_5());
}
void Level1::Z_5_CLIP1_SUB_FUN_4() {
  restAndOffer(*this, contentClip(Z_5_CLIP1, 5), "a4", Item{4});
}

// ---- 1.6: the exit door, opened with item 15
void Level1::Z_6_FUN1() {
  // Only two handlers are wired, since the door's finished look is handled by showExitDoor from
  // "a1".
  wireHotspot(*this, Z_6_CLIP1, 1, 6, {&Level1::Z_6_CLIP1_FUN_1, &Level1::Z_6_CLIP1_FUN_2});
}
void Level1::Z_6_CLIP1_FUN_1() {
  showExitDoor(*this, Z_6_CLIP1, kExitDoor,
               {&Level1::Z_6_CLIP1_door_FUN_1, &Level1::Z_6_CLIP1_door_FUN_2,
                &Level1::Z_6_CLIP1_door_FUN_3, &Level1::Z_6_CLIP1_door_FUN_4});
}
void Level1::Z_6_CLIP1_FUN_2() {
  openView(*this, Z_6_CLIP1, 6,
           {&Level1::Z_6_CLIP1_SUB_FUN_1, &Level1::Z_6_CLIP1_SUB_FUN_2,
            &Level1::Z_6_CLIP1_SUB_FUN_3, &Level1::Z_6_CLIP1_SUB_FUN_4});
}
void Level1::Z_6_CLIP1_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_6_CLIP1, 6), Flag{7}, "Z_6_CLIP1_CLICK");
}
void Level1::Z_6_CLIP1_SUB_FUN_2() {
  restAndArmTap(*this, contentClip(Z_6_CLIP1, 6), "a2", Flag{7}, "a4", "Z_6_CLIP1_HIT",
                &Level1::Z_6_CLIP1_HIT);
}
void Level1::Z_6_CLIP1_HIT(const TapEvent& e) {
  // Sets flag 7, the same flag that both earlier labels of this view pass as their done test.
  itemUse(e, 15, 7, "a3");
}
void Level1::Z_6_CLIP1_SUB_FUN_3() {
  // The flag is left empty because itemUse has already set flag 7; the switch row of 3.3 has no
  // item use and passes its flag at this point instead.
  detailSolved(*this, Flag{});
}
void Level1::Z_6_CLIP1_SUB_FUN_4() {
  if (ClipPtr c = contentClip(Z_6_CLIP1, 6)) c->gotoAndStop("a4");
  // This 11 must match shownBy in kExitDoor: closing the view is what lets the door be shown in
  // the scene.
  autoClose(11);
}

void Level1::Z_6_CLIP1_door_FUN_1() {
  // The four door handlers share kExitDoor with showExitDoor, so the hotspot number and flags they
  // work from can't drift apart.
  doorShown(*this, Z_6_CLIP1, kExitDoor);
}
void Level1::Z_6_CLIP1_door_FUN_2() {
  doorOpens(*this, kExitDoor);
}
void Level1::Z_6_CLIP1_door_FUN_3() {
  doorStandsOpen(*this, Z_6_CLIP1, kExitDoor);
}
void Level1::Z_6_CLIP1_door_FUN_4() {
  doorDone(*this, Z_6_CLIP1, kExitDoor);
}

}  // namespace game
