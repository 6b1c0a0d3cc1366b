// Scene 1: the exit door (1.3), the order puzzle on two buttons (1.2), the
// 32-cell panel (1.4), the lamp panel (1.7) and three item uses.
#include "levels/common/view_steps.h"
#include "levels/level3/level3.h"

namespace game {

namespace {

// Serves both the buttons c1 to c3 and the lamps d1 to d3, so the two sets must stay equal in
// number.
constexpr int kLamps = 3;

// Looks up a child by prefix and number, so prefix d with 2 gives the child d2. A null parent
// gives null, and a child may be absent too, so callers test the result.
ClipPtr numbered(const ClipPtr& parent, const std::string& prefix, int i) {
  return parent ? parent->child(prefix + std::to_string(i)) : nullptr;
}

// 1.3: shown once item 8 has been used (flag 3); flag 5 as it opens.
constexpr ExitDoor kExitDoor{.hotspot = 3, .shownBy = Flag{3}, .opened = Flag{5}};

}  // namespace

// ---- 1.1: item use of item 12
void Level3::Z_1_FUN1() {
  // The numbers are scene 1, hotspot 1. The first handler serves the hotspot as seen in the scene,
  // the second its zoom view.
  wireHotspot(*this, Z_1_CLIP1, 1, 1, {&Level3::Z_1_CLIP1_FUN_1, &Level3::Z_1_CLIP1_FUN_2});
}
void Level3::Z_1_CLIP1_FUN_1() {
  showStateLook(*this, Z_1_CLIP1, 1, lookOf(*this, Flag{1}));
}
void Level3::Z_1_CLIP1_FUN_2() {
  openView(
      *this, Z_1_CLIP1, 1,
      {&Level3::Z_1_CLIP1_SUB_FUN_1, &Level3::Z_1_CLIP1_SUB_FUN_2, &Level3::Z_1_CLIP1_SUB_FUN_3});
}
void Level3::Z_1_CLIP1_SUB_FUN_1() {
  // This step runs at a1, and a3 is the label for the state after the use. Flag 1 must be the same
  // one that the look and the a2 step name, or the view and the scene would disagree.
  restAndArmUse(*this, contentClip(Z_1_CLIP1, 1), "a1", Flag{1}, "a3", Item{12});
}
void Level3::Z_1_CLIP1_SUB_FUN_2() {
  playLocked(*this, Flag{1});
}
void Level3::Z_1_CLIP1_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_1_CLIP1, 1), "a3");
}

// ---- 1.2: order puzzle (glow and lock), item 1
void Level3::Z_2_FUN1() {
  wireHotspot(*this, Z_2_CLIP1, 1, 2, {&Level3::Z_2_CLIP1_FUN_1, &Level3::Z_2_CLIP1_FUN_2});
}
void Level3::Z_2_CLIP1_FUN_1() {
  showStateLook(*this, Z_2_CLIP1, 2, lookOf(*this, Flag{2}), Item{1});
}
void Level3::Z_2_CLIP1_FUN_2() {
  openView(
      *this, Z_2_CLIP1, 2,
      {&Level3::Z_2_CLIP1_SUB_FUN_1, &Level3::Z_2_CLIP1_SUB_FUN_2, &Level3::Z_2_CLIP1_SUB_FUN_3});
}
void Level3::Z_2_CLIP1_SUB_FUN_1() {
  ClipPtr c = contentClip(Z_2_CLIP1, 2);
  // Once flag 2 is set the view belongs at a3, and the early return keeps a solved puzzle from
  // being armed again.
  if (!restUnlessDone(*this, c, "a1", Flag{2}, "a3")) return;
  unlock();
  // Set-up gets the same description and counters as each later press, so both sides work on one
  // sequence and one progress.
  orderSetUp(*this, c, order1_2(), counters1_2(),
             tapListener(*this, "Z2_ORDER_CLICK", &Level3::Z2_ORDER_CLICK));
}
void Level3::Z2_ORDER_CLICK(const TapEvent& e) {
  // The callback captures the bare this pointer and is due some time after the press, so the level
  // has to be alive until then.
  orderPress(*this, order1_2(), counters1_2(), e.currentTarget,
             [this](const ClipPtr& button) { checkFun1(button); });
}
// 300 ms after a press: input released, that press's glow off.
void Level3::checkFun1(const ClipPtr& button) {
  orderGlowOff(*this, button);
}
void Level3::Z_2_CLIP1_SUB_FUN_2() {
  playLocked(*this, Flag{2});
}
void Level3::Z_2_CLIP1_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_2_CLIP1, 2), "a3", Item{1});
}

// ---- 1.3: the exit door, opened with item 8
void Level3::Z_3_FUN1() {
  wireHotspot(*this, Z_3_CLIP1, 1, 3, {&Level3::Z_3_CLIP1_FUN_1, &Level3::Z_3_CLIP1_FUN_2});
}
void Level3::Z_3_CLIP1_FUN_1() {
  // kExitDoor ties the zoom view to the scene: using item 8 there concerns flag 3, and flag 3 is
  // what shows the door here.
  showExitDoor(*this, Z_3_CLIP1, kExitDoor,
               {&Level3::Z_3_CLIP1_DOOR_FUN_1, &Level3::Z_3_CLIP1_DOOR_FUN_2,
                &Level3::Z_3_CLIP1_DOOR_FUN_3, &Level3::Z_3_CLIP1_DOOR_FUN_4});
}
void Level3::Z_3_CLIP1_FUN_2() {
  openView(
      *this, Z_3_CLIP1, 3,
      {&Level3::Z_3_CLIP1_SUB_FUN_1, &Level3::Z_3_CLIP1_SUB_FUN_2, &Level3::Z_3_CLIP1_SUB_FUN_3});
}
void Level3::Z_3_CLIP1_SUB_FUN_1() {
  restAndArmUse(*this, contentClip(Z_3_CLIP1, 3), "a1", Flag{3}, "a3", Item{8});
}
void Level3::Z_3_CLIP1_SUB_FUN_2() {
  playLocked(*this, Flag{3});
}
// The other item uses of this scene end in restAndOffer at a3. This one rests by hand and closes
// the view itself, since the level goes on at the door in the scene.
void Level3::Z_3_CLIP1_SUB_FUN_3() {
  // Input stays locked from the use of item 8 until the final page.
  if (ClipPtr c = contentClip(Z_3_CLIP1, 3)) c->gotoAndStop("a3");
  autoClose(4);
}

// The door clip `door` of the state clip m3_2, shown once flag 3 is set.
void Level3::Z_3_CLIP1_DOOR_FUN_1() {
  doorShown(*this, Z_3_CLIP1, kExitDoor);
}
void Level3::Z_3_CLIP1_DOOR_FUN_2() {
  doorOpens(*this, kExitDoor);
}
void Level3::Z_3_CLIP1_DOOR_FUN_3() {
  doorStandsOpen(*this, Z_3_CLIP1, kExitDoor);
}
void Level3::Z_3_CLIP1_DOOR_FUN_4() {
  doorDone(*this, Z_3_CLIP1, kExitDoor);
}

// ---- 1.4: the 32-cell two-state panel
void Level3::Z_4_FUN1() {
  wireHotspot(*this, Z_4_CLIP1, 1, 4, {&Level3::Z_4_CLIP1_FUN_1, &Level3::Z_4_CLIP1_FUN_2});
}
void Level3::Z_4_CLIP1_FUN_1() {
  showStateLook(*this, Z_4_CLIP1, 4, lookOf(*this, Flag{6}));
}
void Level3::Z_4_CLIP1_FUN_2() {
  openView(*this, Z_4_CLIP1, 4,
           {&Level3::Z_4_CLIP1_SUB_FUN_1, &Level3::Z_4_CLIP1_SUB_FUN_2,
            &Level3::Z_4_CLIP1_SUB_FUN_3, &Level3::Z_4_CLIP1_SUB_FUN_4});
}
void Level3::Z_4_CLIP1_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_4_CLIP1, 4), Flag{6}, "Z_4_CLIP1_CLICK");
}
void Level3::Z_4_CLIP1_SUB_FUN_2() {
  // Flag 6 is given twice, here and inside panel1_4, and both must name the same flag.
  restAndSetUpLock(*this, contentClip(Z_4_CLIP1, 4), Flag{6}, panel1_4(),
                   "Z_4_CLIP1_NUM_CHANGE_FUN_1", &Level3::Z_4_CLIP1_NUM_CHANGE_FUN_1);
}
// Rebuilds the panel description for each tap; only the tapped cell comes from the event.
void Level3::Z_4_CLIP1_NUM_CHANGE_FUN_1(const TapEvent& e) {
  digitLockTap(*this, panel1_4(), e.currentTarget);
}
void Level3::Z_4_CLIP1_SUB_FUN_3() {
  detailSolved(*this, Flag{6});
}
void Level3::Z_4_CLIP1_SUB_FUN_4() {
  restAndOffer(*this, contentClip(Z_4_CLIP1, 4), "a4");
}

// ---- 1.5: item use of item 24, item 2
void Level3::Z_5_FUN1() {
  wireHotspot(*this, Z_5_CLIP1, 1, 5, {&Level3::Z_5_CLIP1_FUN_1, &Level3::Z_5_CLIP1_FUN_2});
}
void Level3::Z_5_CLIP1_FUN_1() {
  // Item 2 is named here and in the a3 step. Both have to agree, so that the scene and the zoom
  // view deal with the same item.
  showStateLook(*this, Z_5_CLIP1, 5, lookOf(*this, Flag{7}), Item{2});
}
void Level3::Z_5_CLIP1_FUN_2() {
  openView(
      *this, Z_5_CLIP1, 5,
      {&Level3::Z_5_CLIP1_SUB_FUN_1, &Level3::Z_5_CLIP1_SUB_FUN_2, &Level3::Z_5_CLIP1_SUB_FUN_3});
}
void Level3::Z_5_CLIP1_SUB_FUN_1() {
  restAndArmUse(*this, contentClip(Z_5_CLIP1, 5), "a1", Flag{7}, "a3", Item{24});
}
void Level3::Z_5_CLIP1_SUB_FUN_2() {
  playLocked(*this, Flag{7});
}
void Level3::Z_5_CLIP1_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_5_CLIP1, 5), "a3", Item{2});
}

// ---- 1.6: item use of item 21, item 3
void Level3::Z_6_FUN1() {
  wireHotspot(*this, Z_6_CLIP1, 1, 6, {&Level3::Z_6_CLIP1_FUN_1, &Level3::Z_6_CLIP1_FUN_2});
}
void Level3::Z_6_CLIP1_FUN_1() {
  showStateLook(*this, Z_6_CLIP1, 6, lookOf(*this, Flag{8}), Item{3});
}
void Level3::Z_6_CLIP1_FUN_2() {
  openView(
      *this, Z_6_CLIP1, 6,
      {&Level3::Z_6_CLIP1_SUB_FUN_1, &Level3::Z_6_CLIP1_SUB_FUN_2, &Level3::Z_6_CLIP1_SUB_FUN_3});
}
void Level3::Z_6_CLIP1_SUB_FUN_1() {
  // Item 21 goes in and item 3 comes out, which is then used at 2.6.
  restAndArmUse(*this, contentClip(Z_6_CLIP1, 6), "a1", Flag{8}, "a3", Item{21});
}
void Level3::Z_6_CLIP1_SUB_FUN_2() {
  playLocked(*this, Flag{8});
}
void Level3::Z_6_CLIP1_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_6_CLIP1, 6), "a3", Item{3});
}

// ---- 1.7: item use of item 4, the lamp panel
void Level3::Z_7_FUN1() {
  wireHotspot(*this, Z_7_CLIP1, 1, 7, {&Level3::Z_7_CLIP1_FUN_1, &Level3::Z_7_CLIP1_FUN_2});
}
void Level3::Z_7_CLIP1_FUN_1() {
  showStateLook(*this, Z_7_CLIP1, 7, lookOf(*this, Flag{9}));
}
void Level3::Z_7_CLIP1_FUN_2() {
  openView(
      *this, Z_7_CLIP1, 7,
      {&Level3::Z_7_CLIP1_SUB_FUN_1, &Level3::Z_7_CLIP1_SUB_FUN_2, &Level3::Z_7_CLIP1_SUB_FUN_3});
}
void Level3::Z_7_CLIP1_SUB_FUN_1() {
  // Item 4 is the one offered by the order puzzle at 2.2, so the lamps stay out of reach until
  // that is solved.
  restAndArmUse(*this, contentClip(Z_7_CLIP1, 7), "a1", Flag{9}, "a3", Item{4});
}
void Level3::Z_7_CLIP1_SUB_FUN_2() {
  playLocked(*this, Flag{9});
}

// Lamp panel set-up: every lamp out, the three buttons armed.
void Level3::Z_7_CLIP1_SUB_FUN_3() {
  ClipPtr c = contentClip(Z_7_CLIP1, 7);
  restAndOffer(*this, c, "a3");
  for (int i = 1; i <= kLamps; ++i) {
    ClipPtr button = numbered(c, "c", i);
    // A missing button skips the whole round, so the lamp of that number is not put out either.
    if (!button) continue;
    // The press handler reads this number back to tell which lamp to light, so it has to be set
    // before the listener is armed.
    button->setProp("num", i);
    button->gotoAndStop(1);
    if (ClipPtr lamp = numbered(c, "d", i)) lamp->gotoAndStop(1);
    armListener(button, tapListener(*this, "Z_7_CLIP1_NUM_CHANGE_FUN_1",
                                    &Level3::Z_7_CLIP1_NUM_CHANGE_FUN_1));
  }
}

// A lamp button lights its own lamp and puts the others out; any press
// gives flag 10. The panel remembers nothing of earlier presses.
void Level3::Z_7_CLIP1_NUM_CHANGE_FUN_1(const TapEvent& e) {
  int pressed = e.currentTarget->prop("num");
  // The buttons are direct children of the content clip, so the parent is the clip that holds the
  // lamps as well.
  ClipPtr c = e.currentTarget->parent();
  // Frame 2 is lit and frame 1 is out. Pressing c2 sends d1 to 1, d2 to 2 and d3 to 1.
  for (int i = 1; i <= kLamps; ++i)
    if (ClipPtr lamp = numbered(c, "d", i)) lamp->gotoAndStop(i == pressed ? 2 : 1);
  // Flag 10 is the gateFlag of order4_2, which links this panel to the puzzle at 4.2.
  setFlag(10);
}

}  // namespace game
