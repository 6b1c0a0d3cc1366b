// Scene 2: the order puzzle in the zoom view (2.1), a free pick-up (2.2),
// item uses (2.3, 2.6), the exit door with its three-wheel digit lock (2.4),
// a digit lock (2.5), the locked hotspot 2.7 and the in-scene target m8,
// whose use of item 21 unlocks 2.7.
#include "levels/common/view_steps.h"
#include "levels/level4/level4.h"

namespace game {

namespace {

// 2.4: shown once its lock is solved (flag 14); flag 16 as it opens.
constexpr ExitDoor kExitDoor{.hotspot = 4, .shownBy = Flag{14}, .opened = Flag{16}};

}  // namespace

// ------------------------------------------------------------ 2.1: order puzzle (gate flag 7),
// then item 8
void Level4::Z_1_FUN2() {
  wireHotspot(*this, Z_1_CLIP2, 2, 1, {&Level4::Z_1_CLIP2_FUN_1, &Level4::Z_1_CLIP2_FUN_2});
}
void Level4::Z_1_CLIP2_FUN_1() {
  // Flag 12 means the puzzle is solved; the gate flag 7 has no influence on this look.
  showStateLook(*this, Z_1_CLIP2, 1, lookOf(*this, Flag{12}), Item{8});
}
void Level4::Z_1_CLIP2_FUN_2() {
  // Three steps are enough, against four in 1.8, because the puzzle lies on "a1" of the zoom view
  // itself and needs no opener or detail view.
  openView(
      *this, Z_1_CLIP2, 1,
      {&Level4::Z_1_CLIP2_SUB_FUN_1, &Level4::Z_1_CLIP2_SUB_FUN_2, &Level4::Z_1_CLIP2_SUB_FUN_3});
}
void Level4::Z_1_CLIP2_SUB_FUN_1() {
  ClipPtr c = contentClip(Z_1_CLIP2, 1);
  // Once flag 12 is set the view goes to "a3" and the buttons are not armed again.
  if (!restUnlessDone(*this, c, "a1", Flag{12}, "a3")) return;
  unlock();
  // The listener name and the method go together; Z1_ORDER_CLICK then works on the same order2_1
  // and counters2_1 pair.
  orderSetUp(*this, c, order2_1(), counters2_1(),
             tapListener(*this, "Z1_ORDER_CLICK", &Level4::Z1_ORDER_CLICK));
}
void Level4::Z1_ORDER_CLICK(const TapEvent& e) {
  // The empty last argument means no extra work on a button; this puzzle has no glow to put out.
  orderPress(*this, order2_1(), counters2_1(), e.currentTarget, {});
}
void Level4::Z_1_CLIP2_SUB_FUN_2() {
  playLocked(*this, Flag{12});
}
void Level4::Z_1_CLIP2_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_1_CLIP2, 1), "a3", Item{8});
}

// ------------------------------------------------------------ 2.2: item 9
void Level4::Z_2_FUN2() {
  wireHotspot(*this, Z_2_CLIP2, 2, 2, {&Level4::Z_2_CLIP2_FUN_1, &Level4::Z_2_CLIP2_FUN_2});
}
void Level4::Z_2_CLIP2_FUN_1() {
  if (Z_2_CLIP2) Z_2_CLIP2->gotoAndStop("a1");
  // Item 9, used in 1.1, would otherwise still be seen in the scene after it was taken.
  hideTakenCopies(*this, Z_2_CLIP2, {Item{9}});
}
void Level4::Z_2_CLIP2_FUN_2() {
  openView(*this, Z_2_CLIP2, 2, {&Level4::Z_2_CLIP2_SUB_FUN_1});
}
void Level4::Z_2_CLIP2_SUB_FUN_1() {
  restAndOffer(*this, contentClip(Z_2_CLIP2, 2), "a1", Item{9});
}

// ------------------------------------------------------------ 2.3: item 16, the gate of 4.4
void Level4::Z_3_FUN2() {
  wireHotspot(*this, Z_3_CLIP2, 2, 3, {&Level4::Z_3_CLIP2_FUN_1, &Level4::Z_3_CLIP2_FUN_2});
}
void Level4::Z_3_CLIP2_FUN_1() {
  showStateLook(*this, Z_3_CLIP2, 3, lookOf(*this, Flag{13}));
}
void Level4::Z_3_CLIP2_FUN_2() {
  openView(
      *this, Z_3_CLIP2, 3,
      {&Level4::Z_3_CLIP2_SUB_FUN_1, &Level4::Z_3_CLIP2_SUB_FUN_2, &Level4::Z_3_CLIP2_SUB_FUN_3});
}
void Level4::Z_3_CLIP2_SUB_FUN_1() {
  // Item 16 comes from the lock in 3.4. Its use sets up flag 13, the gate of 4.4, which is why the
  // last step offers no item.
  restAndArmUse(*this, contentClip(Z_3_CLIP2, 3), "a1", Flag{13}, "a3", Item{16});
}
void Level4::Z_3_CLIP2_SUB_FUN_2() {
  playLocked(*this, Flag{13});
}
void Level4::Z_3_CLIP2_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_3_CLIP2, 3), "a3");
}

// ------------------------------------------------------------ 2.4: the exit door, its digit lock
// (gate flag 27) in a detail view
void Level4::Z_4_FUN2() {
  wireHotspot(*this, Z_4_CLIP2, 2, 4, {&Level4::Z_4_CLIP2_FUN_1, &Level4::Z_4_CLIP2_FUN_2});
}
void Level4::Z_4_CLIP2_FUN_1() {
  // The clip in the scene carries the door's own four steps, separate from the four SUB_FUN steps
  // of the zoom view with the lock. Flag 14 links the two: the lock's steps test it and kExitDoor
  // shows the door by it.
  showExitDoor(*this, Z_4_CLIP2, kExitDoor,
               {&Level4::Z_4_CLIP2_DOOR_FUN_1, &Level4::Z_4_CLIP2_DOOR_FUN_2,
                &Level4::Z_4_CLIP2_DOOR_FUN_3, &Level4::Z_4_CLIP2_DOOR_FUN_4});
}
void Level4::Z_4_CLIP2_FUN_2() {
  openView(*this, Z_4_CLIP2, 4,
           {&Level4::Z_4_CLIP2_SUB_FUN_1, &Level4::Z_4_CLIP2_SUB_FUN_2,
            &Level4::Z_4_CLIP2_SUB_FUN_3, &Level4::Z_4_CLIP2_SUB_FUN_4});
}
void Level4::Z_4_CLIP2_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_4_CLIP2, 4), Flag{14}, "Z_4_CLIP2_CLICK");
}
void Level4::Z_4_CLIP2_SUB_FUN_2() {
  // Flag 14 here must stay equal to kExitDoor.shownBy, or a solved lock and a shown door would no
  // longer agree.
  restAndSetUpLock(*this, contentClip(Z_4_CLIP2, 4), Flag{14}, lock2_4(),
                   "Z_4_CLIP2_NUM_CHANGE_FUN_1", &Level4::Z_4_CLIP2_NUM_CHANGE_FUN_1);
}
void Level4::Z_4_CLIP2_NUM_CHANGE_FUN_1(const TapEvent& e) {
  // One handler serves all the wheels; currentTarget tells which of them was tapped.
  digitLockTap(*this, lock2_4(), e.currentTarget);
}
void Level4::Z_4_CLIP2_SUB_FUN_3() {
  digitLockSuccess(*this, lock2_4());
}
void Level4::Z_4_CLIP2_SUB_FUN_4() {
  // The door's view rests with input still locked until the door takes over.
  if (ClipPtr c = contentClip(Z_4_CLIP2, 4)) c->gotoAndStop("a4");
  // Takes the place of the item offer that ends the other locks. Nothing here unlocks input, so
  // the view has to close by itself; the later release comes from Z_8_CLIP2_FUN_3.
  autoClose(15);
}

void Level4::Z_4_CLIP2_DOOR_FUN_1() {
  doorShown(*this, Z_4_CLIP2, kExitDoor);
}
void Level4::Z_4_CLIP2_DOOR_FUN_2() {
  // This door step needs no clip: it works from kExitDoor, whose flag 16 marks the opening.
  doorOpens(*this, kExitDoor);
}
void Level4::Z_4_CLIP2_DOOR_FUN_3() {
  doorStandsOpen(*this, Z_4_CLIP2, kExitDoor);
}
void Level4::Z_4_CLIP2_DOOR_FUN_4() {
  doorDone(*this, Z_4_CLIP2, kExitDoor);
}

// ------------------------------------------------------------ 2.5: digit lock (gate flag 51,
// clue item 15), then item 10
void Level4::Z_5_FUN2() {
  wireHotspot(*this, Z_5_CLIP2, 2, 5, {&Level4::Z_5_CLIP2_FUN_1, &Level4::Z_5_CLIP2_FUN_2});
}
void Level4::Z_5_CLIP2_FUN_1() {
  // Flag 17 marks the lock as solved; item 10, which goes with it, is the one used in 1.4.
  showStateLook(*this, Z_5_CLIP2, 5, lookOf(*this, Flag{17}), Item{10});
}
void Level4::Z_5_CLIP2_FUN_2() {
  openView(*this, Z_5_CLIP2, 5,
           {&Level4::Z_5_CLIP2_SUB_FUN_1, &Level4::Z_5_CLIP2_SUB_FUN_2,
            &Level4::Z_5_CLIP2_SUB_FUN_3, &Level4::Z_5_CLIP2_SUB_FUN_4});
}
void Level4::Z_5_CLIP2_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_5_CLIP2, 5), Flag{17}, "Z_5_CLIP2_CLICK");
}
void Level4::Z_5_CLIP2_SUB_FUN_2() {
  // The same lock2_5 has to be named here, in the tap handler and in the success step, since the
  // three work on one lock.
  restAndSetUpLock(*this, contentClip(Z_5_CLIP2, 5), Flag{17}, lock2_5(),
                   "Z_5_CLIP2_NUM_CHANGE_FUN_1", &Level4::Z_5_CLIP2_NUM_CHANGE_FUN_1);
}
void Level4::Z_5_CLIP2_NUM_CHANGE_FUN_1(const TapEvent& e) {
  digitLockTap(*this, lock2_5(), e.currentTarget);
}
void Level4::Z_5_CLIP2_SUB_FUN_3() {
  digitLockSuccess(*this, lock2_5());
}
void Level4::Z_5_CLIP2_SUB_FUN_4() {
  restAndOffer(*this, contentClip(Z_5_CLIP2, 5), "a4", Item{10});
}

// ------------------------------------------------------------ 2.6: item 3, then item 11
void Level4::Z_6_FUN2() {
  wireHotspot(*this, Z_6_CLIP2, 2, 6, {&Level4::Z_6_CLIP2_FUN_1, &Level4::Z_6_CLIP2_FUN_2});
}
void Level4::Z_6_CLIP2_FUN_1() {
  showStateLook(*this, Z_6_CLIP2, 6, lookOf(*this, Flag{18}), Item{11});
}
void Level4::Z_6_CLIP2_FUN_2() {
  openView(
      *this, Z_6_CLIP2, 6,
      {&Level4::Z_6_CLIP2_SUB_FUN_1, &Level4::Z_6_CLIP2_SUB_FUN_2, &Level4::Z_6_CLIP2_SUB_FUN_3});
}
void Level4::Z_6_CLIP2_SUB_FUN_1() {
  // Item 3 comes from 1.3, one of the two targets of item 25.
  restAndArmUse(*this, contentClip(Z_6_CLIP2, 6), "a1", Flag{18}, "a3", Item{3});
}
void Level4::Z_6_CLIP2_SUB_FUN_2() {
  playLocked(*this, Flag{18});
}
void Level4::Z_6_CLIP2_SUB_FUN_3() {
  // Item 11 is not used on a target but serves as the clue for the lock in 4.5.
  restAndOffer(*this, contentClip(Z_6_CLIP2, 6), "a3", Item{11});
}

// ------------------------------------------------------------ 2.7 (locked): item 12
void Level4::Z_7_FUN2() {
  wireHotspot(*this, Z_7_CLIP2, 2, 7, {&Level4::Z_7_CLIP2_FUN_1, &Level4::Z_7_CLIP2_FUN_2});
}
void Level4::Z_7_CLIP2_FUN_1() {
  // The look does not change with progress; whether the hotspot can be opened is decided by the
  // use of item 21 on m8.
  if (Z_7_CLIP2) Z_7_CLIP2->gotoAndStop("a1");
}
void Level4::Z_7_CLIP2_FUN_2() {
  openView(*this, Z_7_CLIP2, 7, {&Level4::Z_7_CLIP2_SUB_FUN_1});
}
void Level4::Z_7_CLIP2_SUB_FUN_1() {
  restAndOffer(*this, contentClip(Z_7_CLIP2, 7), "a1", Item{12});
}

// ------------------------------------------------------------ the in-scene target m8: item 21,
// then the unlock of 2.7
void Level4::Z_8_FUN2() {
  // m8 is looked up by name because it is no numbered hotspot with a zoom view. If scene 2 has no
  // clip, the member is set to null rather than left pointing at an old clip.
  ClipPtr sceneClip = scene(2);
  Z_8_CLIP2 = sceneClip ? sceneClip->child("m8") : nullptr;
  // The steps run on the scene clip itself, so "a1" to "a3" are labels of m8 and contentClip plays
  // no part.
  wireInOrder(*this, Z_8_CLIP2,
              {&Level4::Z_8_CLIP2_FUN_1, &Level4::Z_8_CLIP2_FUN_2, &Level4::Z_8_CLIP2_FUN_3});
}
void Level4::Z_8_CLIP2_FUN_1() {
  // With flag 19 set the clip goes straight to "a3", so the item is not asked for again and the
  // lock at "a2" is skipped.
  if (!restUnlessDone(*this, Z_8_CLIP2, "a1", Flag{19}, "a3")) return;
  arm(Z_8_CLIP2->child("hitMc"), "HitFun", [this](const TapEvent& e) { HitFun(e); });
}
void Level4::HitFun(const TapEvent& e) {
  // A tap with another item selected changes nothing and leaves the listener armed, so the player
  // can try again. The flag test stops a second use.
  if (!selected(21) || flag(19) || !Z_8_CLIP2) return;
  // Flag 19 is set before the animation starts, so leaving during "a2" does not lose the use: the
  // next entry goes to "a3".
  setFlag(19);
  OBJECT_SPLICE_FUN(21);
  disarm(e.currentTarget);
  Z_8_CLIP2->gotoAndPlay("a2");
}
void Level4::Z_8_CLIP2_FUN_2() {
  // Input stays locked while "a2" plays; the release is in FUN_3, so the animation has to reach
  // "a3".
  lock();
}
// Releases input on every arrival, the entry of scene 2 after the exit door's
// auto-close included (the door has hidden the arrows by then).
void Level4::Z_8_CLIP2_FUN_3() {
  if (!Z_8_CLIP2) return;
  Z_8_CLIP2->gotoAndStop("a3");
  // May run with no lock before it, as when flag 19 has skipped "a2".
  unlock();
  // Scene 2, hotspot 7. The call is repeated on each arrival at "a3", so it has to bear being made
  // for a hotspot that is already unlocked.
  unlockHotspot(2, 7, 20);
  // Item 12 is taken in the view of 2.7, but m8 also shows a copy at "a3", so it is hidden here
  // too.
  hideTakenCopies(*this, Z_8_CLIP2, {Item{12}});
}

}  // namespace game
