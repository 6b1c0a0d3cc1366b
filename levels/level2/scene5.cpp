// Scene 5: the digit lock of 5.1, the item uses of 5.2 to 5.6 (5.5 the second
// target of the two-use item 6) and the exit door 5.7: an order puzzle on ten
// keys, its auto-close and the door that hands the level over to the shell.
// The loose item 24 lies in the scene (the scene entry wires it).
#include "levels/common/view_steps.h"
#include "levels/level2/level2.h"

namespace game {

namespace {

// 5.7: shown once its lock is solved (flag 43); flag 45 as it opens; the only
// door whose opening hides the Down arrow too.
constexpr ExitDoor kExitDoor{
    .hotspot = 7, .shownBy = Flag{43}, .opened = Flag{45}, .hidesDown = true};

}  // namespace

// Calls the seven wiring methods of the scene, 5.7 being the exit. Views 5.2 to 5.6 are single
// item uses: rest on "a1", play the use with input locked, then rest on "a3". The exit is the one
// hotspot with two sets of steps, one for its detail view and one for the door itself.
void Level2::ZOOM_SHOTS_FUN_5() {
  Z_1_FUN5();
  Z_2_FUN5();
  Z_3_FUN5();
  Z_4_FUN5();
  Z_5_FUN5();
  Z_6_FUN5();
  Z_7_FUN5();
}

// ------------------------------------------------------------ 5.1: digit lock (gate 36), then item
// 19
void Level2::Z_1_FUN5() {
  wireHotspot(*this, Z_1_CLIP5, 5, 1, {&Level2::Z_1_CLIP5_FUN_1, &Level2::Z_1_CLIP5_FUN_2});
}
void Level2::Z_1_CLIP5_FUN_1() {
  showStateLook(*this, Z_1_CLIP5, 1, lookOf(*this, Flag{37}), Item{19});
}
void Level2::Z_1_CLIP5_FUN_2() {
  openView(*this, Z_1_CLIP5, 1,
           {&Level2::Z_1_CLIP5_SUB_FUN_1, &Level2::Z_1_CLIP5_SUB_FUN_2,
            &Level2::Z_1_CLIP5_SUB_FUN_3, &Level2::Z_1_CLIP5_SUB_FUN_4});
}
void Level2::Z_1_CLIP5_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_1_CLIP5, 1), Flag{37}, "Z_1_CLIP5_CLICK");
}
void Level2::Z_1_CLIP5_SUB_FUN_2() {
  // Flag 37 is tested before lock5_1() is set up, so a solved lock is passed over on the way to
  // "a4".
  restAndSetUpLock(*this, contentClip(Z_1_CLIP5, 1), Flag{37}, lock5_1(),
                   "Z_1_CLIP5_NUM_CHANGE_FUN_1", &Level2::Z_1_CLIP5_NUM_CHANGE_FUN_1);
}
void Level2::Z_1_CLIP5_NUM_CHANGE_FUN_1(const TapEvent& e) {
  digitLockTap(*this, lock5_1(), e.currentTarget);
}
void Level2::Z_1_CLIP5_SUB_FUN_3() {
  detailSolved(*this, Flag{37});
}
void Level2::Z_1_CLIP5_SUB_FUN_4() {
  // Item 19 is used at 4.4, which in turn records flag 25, the gate number of 2.4.
  restAndOffer(*this, contentClip(Z_1_CLIP5, 1), "a4", Item{19});
}

// ------------------------------------------------------------ 5.2: item 18
void Level2::Z_2_FUN5() {
  wireHotspot(*this, Z_2_CLIP5, 5, 2, {&Level2::Z_2_CLIP5_FUN_1, &Level2::Z_2_CLIP5_FUN_2});
}
void Level2::Z_2_CLIP5_FUN_1() {
  showStateLook(*this, Z_2_CLIP5, 2, lookOf(*this, Flag{38}));
}
void Level2::Z_2_CLIP5_FUN_2() {
  openView(
      *this, Z_2_CLIP5, 2,
      {&Level2::Z_2_CLIP5_SUB_FUN_1, &Level2::Z_2_CLIP5_SUB_FUN_2, &Level2::Z_2_CLIP5_SUB_FUN_3});
}
void Level2::Z_2_CLIP5_SUB_FUN_1() {
  // Item 18 comes from the lock of 4.3. Flag 38, carried by the next step, is the gate number
  // given for the panel of 2.2.
  restAndArmUse(*this, contentClip(Z_2_CLIP5, 2), "a1", Flag{38}, "a3", Item{18});
}
void Level2::Z_2_CLIP5_SUB_FUN_2() {
  playLocked(*this, Flag{38});
}
void Level2::Z_2_CLIP5_SUB_FUN_3() {
  // No item is named: the view ends here, and what it leaves behind is flag 38.
  restAndOffer(*this, contentClip(Z_2_CLIP5, 2), "a3");
}

// ------------------------------------------------------------ 5.3: item 25, then item 14
void Level2::Z_3_FUN5() {
  wireHotspot(*this, Z_3_CLIP5, 5, 3, {&Level2::Z_3_CLIP5_FUN_1, &Level2::Z_3_CLIP5_FUN_2});
}
void Level2::Z_3_CLIP5_FUN_1() {
  showStateLook(*this, Z_3_CLIP5, 3, lookOf(*this, Flag{39}), Item{14});
}
void Level2::Z_3_CLIP5_FUN_2() {
  openView(
      *this, Z_3_CLIP5, 3,
      {&Level2::Z_3_CLIP5_SUB_FUN_1, &Level2::Z_3_CLIP5_SUB_FUN_2, &Level2::Z_3_CLIP5_SUB_FUN_3});
}
void Level2::Z_3_CLIP5_SUB_FUN_1() {
  restAndArmUse(*this, contentClip(Z_3_CLIP5, 3), "a1", Flag{39}, "a3", Item{25});
}
void Level2::Z_3_CLIP5_SUB_FUN_2() {
  playLocked(*this, Flag{39});
}
void Level2::Z_3_CLIP5_SUB_FUN_3() {
  // Item 14 goes to step 2 of 3.4, where it gives access to the dial.
  restAndOffer(*this, contentClip(Z_3_CLIP5, 3), "a3", Item{14});
}

// ------------------------------------------------------------ 5.4: item 17
void Level2::Z_4_FUN5() {
  wireHotspot(*this, Z_4_CLIP5, 5, 4, {&Level2::Z_4_CLIP5_FUN_1, &Level2::Z_4_CLIP5_FUN_2});
}
void Level2::Z_4_CLIP5_FUN_1() {
  showStateLook(*this, Z_4_CLIP5, 4, lookOf(*this, Flag{40}));
}
void Level2::Z_4_CLIP5_FUN_2() {
  openView(
      *this, Z_4_CLIP5, 4,
      {&Level2::Z_4_CLIP5_SUB_FUN_1, &Level2::Z_4_CLIP5_SUB_FUN_2, &Level2::Z_4_CLIP5_SUB_FUN_3});
}
void Level2::Z_4_CLIP5_SUB_FUN_1() {
  restAndArmUse(*this, contentClip(Z_4_CLIP5, 4), "a1", Flag{40}, "a3", Item{17});
}
void Level2::Z_4_CLIP5_SUB_FUN_2() {
  playLocked(*this, Flag{40});
}
void Level2::Z_4_CLIP5_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_4_CLIP5, 4), "a3");
}

// ------------------------------------------------------------ 5.5: second target of item 6
void Level2::Z_5_FUN5() {
  wireHotspot(*this, Z_5_CLIP5, 5, 5, {&Level2::Z_5_CLIP5_FUN_1, &Level2::Z_5_CLIP5_FUN_2});
}
void Level2::Z_5_CLIP5_FUN_1() {
  showStateLook(*this, Z_5_CLIP5, 5, lookOf(*this, Flag{8}));
}
void Level2::Z_5_CLIP5_FUN_2() {
  openView(
      *this, Z_5_CLIP5, 5,
      {&Level2::Z_5_CLIP5_SUB_FUN_1, &Level2::Z_5_CLIP5_SUB_FUN_2, &Level2::Z_5_CLIP5_SUB_FUN_3});
}
void Level2::Z_5_CLIP5_SUB_FUN_1() {
  // Item 6 has another target elsewhere, so this use goes through the two-use helper and not
  // restAndArmUse. Flag 8 marks this target alone.
  restAndArmTwoUse(*this, contentClip(Z_5_CLIP5, 5), "a1", Flag{8}, "a3", Item{6});
}
void Level2::Z_5_CLIP5_SUB_FUN_2() {
  playLocked(*this, Flag{8});
}
void Level2::Z_5_CLIP5_SUB_FUN_3() {
  // Runs whenever the view comes to rest here, on a reopening with flag 8 set as well as after the
  // use, so it has to bear being repeated.
  twoUseEnd(41);
  restAndOffer(*this, contentClip(Z_5_CLIP5, 5), "a3");
}

// ------------------------------------------------------------ 5.6: item 15
void Level2::Z_6_FUN5() {
  wireHotspot(*this, Z_6_CLIP5, 5, 6, {&Level2::Z_6_CLIP5_FUN_1, &Level2::Z_6_CLIP5_FUN_2});
}
void Level2::Z_6_CLIP5_FUN_1() {
  showStateLook(*this, Z_6_CLIP5, 6, lookOf(*this, Flag{42}));
}
void Level2::Z_6_CLIP5_FUN_2() {
  openView(*this, Z_6_CLIP5, 6,
           {&Level2::Z_6_CLIP5_SUB_FUN_1, &Level2::Z_6_CLIP5_SUB_FUN_2,
            &Level2::Z_6_CLIP5_SUB_FUN_3, &Level2::Z_6_CLIP5_SUB_FUN_4});
}
void Level2::Z_6_CLIP5_SUB_FUN_1() {
  ClipPtr c = contentClip(Z_6_CLIP5, 6);
  // The done case is handled by hand. It plays from "a3" and does not stop there, so that playback
  // still runs into the last step, which makes the view rest.
  if (flag(42)) {
    c->gotoAndPlay("a3");
    return;
  }
  // Flag{} and "" leave the helper no done case, as flag 42 has been dealt with above.
  restAndArmUse(*this, c, "a1", Flag{}, "", Item{15});
}
void Level2::Z_6_CLIP5_SUB_FUN_2() {
  // Locking and recording are split here: this step only locks input and the next one sets flag
  // 42, where the other item uses do both through playLocked.
  DisabledFunc();
}
void Level2::Z_6_CLIP5_SUB_FUN_3() {
  // 42 is also the gate number given for the one-button puzzle of 3.3, which therefore depends on
  // this item use.
  setFlag(42);
}
// The view rests on "a3", both after the item use and when reopened.
void Level2::Z_6_CLIP5_SUB_FUN_4() {
  // The label lags behind the step number here: this is the fourth step, yet it rests on "a3". Do
  // not renumber it to match the other views.
  restAndOffer(*this, contentClip(Z_6_CLIP5, 6), "a3");
}

// ------------------------------------------------------------ 5.7: the exit door
void Level2::Z_7_FUN5() {
  wireHotspot(*this, Z_7_CLIP5, 5, 7, {&Level2::Z_7_CLIP5_FUN_1, &Level2::Z_7_CLIP5_FUN_2});
}
void Level2::Z_7_CLIP5_FUN_1() {
  // These four steps run on the hotspot's own clip in the scene, not on the content of the detail
  // view. All the door calls share kExitDoor, so they agree on flags 43 and 45.
  showExitDoor(*this, Z_7_CLIP5, kExitDoor,
               {&Level2::Z_7_CLIP5_door_FUN_1, &Level2::Z_7_CLIP5_door_FUN_2,
                &Level2::Z_7_CLIP5_door_FUN_3, &Level2::Z_7_CLIP5_door_FUN_4});
}
void Level2::Z_7_CLIP5_FUN_2() {
  openView(*this, Z_7_CLIP5, 7,
           {&Level2::Z_7_CLIP5_SUB_FUN_1, &Level2::Z_7_CLIP5_SUB_FUN_2,
            &Level2::Z_7_CLIP5_SUB_FUN_3, &Level2::Z_7_CLIP5_SUB_FUN_4});
}
void Level2::Z_7_CLIP5_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_7_CLIP5, 7), Flag{43}, "Z_7_CLIP5_CLICK");
}
void Level2::Z_7_CLIP5_SUB_FUN_2() {
  ClipPtr c = contentClip(Z_7_CLIP5, 7);
  // With flag 43 set the view belongs on "a4", and the ten keys get no listeners.
  if (!restUnlessDone(*this, c, "a2", Flag{43}, "a4")) return;
  // Released before the keys are set up; the order puzzles of 2.4, 3.3 and 3.5 have no such call
  // in their set-up.
  unlock();
  orderSetUp(*this, c, order5_7(), counters7(),
             tapListener(*this, "Z7_ORDER_CLICK", &Level2::Z7_ORDER_CLICK));
}
void Level2::Z7_ORDER_CLICK(const TapEvent& e) {
  orderPress(*this, order5_7(), counters7(), e.currentTarget,
             [this](const ClipPtr& b) { checkFun7(b); });
}
// Only puts out the glow of the key that orderPress hands over.
void Level2::checkFun7(const ClipPtr& button) {
  orderGlowOff(*this, button);
}
// No flag is named, so flag 43, which lets the door be shown, is not recorded by this step.
void Level2::Z_7_CLIP5_SUB_FUN_3() {
  detailSolved(*this, Flag{});
}
void Level2::Z_7_CLIP5_SUB_FUN_4() {
  // The last rest has no done state to skip to and no item to offer, so the result goes unused.
  restUnlessDone(*this, contentClip(Z_7_CLIP5, 7), "a4", Flag{}, "");
  // EnabledFunc is passed as a callback and not called at this point: input comes back when the
  // auto-close runs it, not as soon as the view rests. 44 is separate from 43 for the solve and 45
  // for the opening.
  autoClose(44, [this] { EnabledFunc(); });
}

void Level2::Z_7_CLIP5_door_FUN_1() {
  doorShown(*this, Z_7_CLIP5, kExitDoor);
}
// Takes no clip, unlike the other three door steps: the flag to set and the hiding of the Down
// arrow both come from kExitDoor.
void Level2::Z_7_CLIP5_door_FUN_2() {
  doorOpens(*this, kExitDoor);
}
void Level2::Z_7_CLIP5_door_FUN_3() {
  doorStandsOpen(*this, Z_7_CLIP5, kExitDoor);
}
// The last of the door's steps; it must stay last in the list above, since it ends the level's
// part in the exit.
void Level2::Z_7_CLIP5_door_FUN_4() {
  doorDone(*this, Z_7_CLIP5, kExitDoor);
}

}  // namespace game
