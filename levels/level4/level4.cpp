/*
 * Wires the hotspots of the last level scene by scene and describes its puzzles. Five overrides
 * run the wiring handlers of one scene each, and these attach the look and the view to every
 * hotspot. The puzzle functions build a description on each call from the answer tables kept in
 * the level, so progress must live in the level's counters and flags. A further step makes a
 * locked hotspot available again, once per guard flag.
 */
#include "levels/level4/level4.h"

namespace game {

// The base is built before the clips and answer tables of this class exist, so its constructor
// cannot use them.
Level4::Level4(platform::ClipPtr levelClip)
    : LevelRuntime(std::move(levelClip), game::levelData(4)) {}

void Level4::ZOOM_SHOTS_FUN_1() {
  Z_1_FUN1();
  Z_2_FUN1();
  Z_3_FUN1();
  Z_4_FUN1();
  Z_5_FUN1();
  Z_6_FUN1();
  Z_7_FUN1();
  Z_8_FUN1();
}

void Level4::ZOOM_SHOTS_FUN_2() {
  Z_1_FUN2();
  Z_2_FUN2();
  Z_3_FUN2();
  Z_4_FUN2();
  Z_5_FUN2();
  Z_6_FUN2();
  Z_7_FUN2();
  Z_8_FUN2();  // the in-scene target, last
}

void Level4::ZOOM_SHOTS_FUN_3() {
  Z_1_FUN3();
  Z_2_FUN3();
  Z_3_FUN3();
  Z_4_FUN3();
  Z_5_FUN3();
  Z_6_FUN3();
}

void Level4::ZOOM_SHOTS_FUN_4() {
  Z_1_FUN4();
  Z_2_FUN4();
  Z_3_FUN4();
  Z_4_FUN4();
  Z_5_FUN4();
  Z_6_FUN4();
  Z_7_FUN4();
}

void Level4::ZOOM_SHOTS_FUN_5() {
  Z_1_FUN5();
  Z_2_FUN5();
  Z_3_FUN5();
  Z_4_FUN5();
  Z_5_FUN5();
  Z_6_FUN5();
  Z_7_FUN5();
}

// ------------------------------------------------------------ view steps

void Level4::unlockHotspot(int s, int k, int guard) {
  // The guard lets this run once. A second call would wipe the done mark again, even if the
  // hotspot had been finished since.
  if (flag(guard)) return;
  setFlag(guard);
  // The mark is cleared before the scene is armed below, so the arming sees the hotspot as open.
  // An index past the end throws here.
  completeArr(s).at(static_cast<std::size_t>(k)) = 0;
  ZOOM_CALL_FUN(scene(s), CFRAME, 1, levelData().hotspots[static_cast<std::size_t>(s)]);
}

// ------------------------------------------------------------ puzzle instances

OrderPuzzle Level4::order1_8() const {
  return {.buttons = 2,
          .sequence = Z8_ORDER_ARR,
          .gateFlag = Flag{49},
          .solvedFlag = Flag{11},
          .flagAtSolve = false,
          .clueItem = Item{18},
          .look = OrderPressLook::GlowAndLock,
          .successLabel = "a3"};
}

OrderPuzzle Level4::order2_1() const {
  return {.buttons = 2,
          .sequence = Z1_ORDER_ARR,
          .gateFlag = Flag{7},
          .solvedFlag = Flag{12},
          .flagAtSolve = false,
          .clueItem = Item{},
          .look = OrderPressLook::Plain,
          .successLabel = "a2"};
}

DigitLock Level4::lock2_4() const {
  // The first number has to equal the entries after the placeholder in the answer table: {0, 6, 5,
  // 4} has three.
  return laterDigitLock(3, 10, Z_4_CLIP2_FIN_ARR, Flag{27}, Flag{14});
}
DigitLock Level4::lock2_5() const {
  return laterDigitLock(3, 8, Z_5_CLIP2_FIN_ARR, Flag{51}, Flag{17}, Item{15});
}
DigitLock Level4::lock3_1() const {
  return laterDigitLock(4, 10, Z_1_CLIP3_FIN_ARR, Flag{8}, Flag{21});
}
DigitLock Level4::lock3_4() const {
  return laterDigitLock(4, 11, Z_4_CLIP3_FIN_ARR, Flag{47}, Flag{26}, Item{30});
}
DigitLock Level4::lock4_4() const {
  return laterDigitLock(2, 5, Z_4_CLIP4_FIN_ARR, Flag{13}, Flag{30});
}
DigitLock Level4::lock4_5() const {
  return laterDigitLock(5, 10, Z_5_CLIP4_FIN_ARR, Flag{48}, Flag{31}, Item{11});
}
DigitLock Level4::lock4_6() const {
  return laterDigitLock(4, 10, Z_6_CLIP4_FIN_ARR, Flag{33}, Flag{32});
}

}  // namespace game
