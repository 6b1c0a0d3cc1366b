/*
 * Builds the third level on the shared runtime, starts each scene's wiring and describes the
 * level's puzzles. Each ZOOM_SHOTS_FUN_s calls the wiring handlers of its scene, which attach the
 * look and zoom steps to the hotspots. Those steps ask the const builders here for a fresh puzzle
 * description at set-up and again on each press, so a description carries only answers, flags and
 * labels. Progress stays in the counters and clips of the Level3 object. The set press tables are
 * the exception: they become fields of the object, built by two static functions.
 */
#include "levels/level3/level3.h"

#include "levels/common/view_steps.h"

namespace game {

// The clip is moved into the base class, so levelClip must not be read after this initializer.
Level3::Level3(platform::ClipPtr levelClip)
    : LevelRuntime(std::move(levelClip), game::levelData(3)) {}

// A hotspot missing from this list gets neither its scene look nor its zoom view, because its
// handlers are attached nowhere else.
void Level3::ZOOM_SHOTS_FUN_1() {
  Z_1_FUN1();
  Z_2_FUN1();
  Z_3_FUN1();
  Z_4_FUN1();
  Z_5_FUN1();
  Z_6_FUN1();
  Z_7_FUN1();
}

void Level3::ZOOM_SHOTS_FUN_2() {
  Z_1_FUN2();
  Z_2_FUN2();
  Z_3_FUN2();
  Z_4_FUN2();
  Z_5_FUN2();
  Z_6_FUN2();
  Z_7_FUN2();
  Z_8_FUN2();
}

void Level3::ZOOM_SHOTS_FUN_3() {
  Z_1_FUN3();
  Z_2_FUN3();
  Z_3_FUN3();
  Z_4_FUN3();
  Z_5_FUN3();
  Z_6_FUN3();
}

void Level3::ZOOM_SHOTS_FUN_4() {
  Z_1_FUN4();
  Z_2_FUN4();
  Z_3_FUN4();
  Z_4_FUN4();
  Z_5_FUN4();
  Z_6_FUN4();
  Z_7_FUN4();
}

void Level3::ZOOM_SHOTS_FUN_5() {
  Z_1_FUN5();
  Z_2_FUN5();
  Z_3_FUN5();
  Z_4_FUN5();
  Z_5_FUN5();
  Z_6_FUN5();
  Z_7_FUN5();
}

// ------------------------------------------------------------ puzzle instances

OrderPuzzle Level3::order1_2() const {
  return {.buttons = 2,
          .sequence = Z2_ORDER_ARR,
          .gateFlag = Flag{33},
          .solvedFlag = Flag{2},
          .flagAtSolve = false,
          .clueItem = Item{},
          .look = OrderPressLook::GlowAndLock,
          .successLabel = "a2"};
}

// flagAtSolve is off, so flag 12 is left to the step at the success label: a3 runs
// Z_2_CLIP2_SUB_FUN_3, which hands flag 12 to detailSolved.
OrderPuzzle Level3::order2_2() const {
  return {.buttons = 4,
          .sequence = Z_2_CLIP2_ORDER_ARR,
          .gateFlag = Flag{29},
          .solvedFlag = Flag{12},
          .flagAtSolve = false,
          .clueItem = Item{},
          .look = OrderPressLook::Plain,
          .successLabel = "a3"};
}

OrderPuzzle Level3::order3_4() const {
  return {.buttons = 8,
          .sequence = Z4_ORDER_ARR,
          .gateFlag = Flag{26},
          .solvedFlag = Flag{24},
          .flagAtSolve = true,
          .clueItem = Item{},
          .look = OrderPressLook::Plain,
          .successLabel = "a3"};
}

OrderPuzzle Level3::order4_2() const {
  return {.buttons = 3,
          .sequence = Z_2_CLIP4_ORDER_ARR,
          .gateFlag = Flag{10},
          .solvedFlag = Flag{27},
          .flagAtSolve = false,
          .clueItem = Item{},
          .look = OrderPressLook::Plain,
          .successLabel = "a3"};
}

OrderPuzzle Level3::order4_7() const {
  return {.buttons = 8,
          .sequence = Z7_ORDER_ARR,
          .gateFlag = Flag{40},
          .solvedFlag = Flag{32},
          .flagAtSolve = true,
          .clueItem = Item{10},
          .look = OrderPressLook::Plain,
          .successLabel = "a3"};
}

// The 32 must match the table, which has 33 entries with its placeholder. Flag 11 belongs to 2.1,
// where item 18 is used; flag 6 is the done flag that the steps of 1.4 test.
DigitLock Level3::panel1_4() const {
  return twoStatePanel(32, Z_4_CLIP1_FIN_ARR, Flag{11}, Item{}, Flag{6});
}

// The first number equals the count of answers after the placeholder, here four, and each answer
// lies below the second number.
DigitLock Level3::lock2_5() const {
  return laterDigitLock(4, 7, Z_5_CLIP2_FIN_ARR, Flag{37}, Flag{15});
}
// Flag 17 comes from the use of item 19 at 2.7, which ties this lock to that hotspot.
DigitLock Level3::lock2_8() const {
  return laterDigitLock(3, 6, Z_8_CLIP2_FIN_ARR, Flag{17}, Flag{18});
}
DigitLock Level3::lock4_5() const {
  return laterDigitLock(6, 10, Z_5_CLIP4_FIN_ARR, Flag{1}, Flag{30});
}
// Flag 6 is the done flag of the 1.4 panel, so this lock of scene 5 depends on a puzzle in scene
// 1.
DigitLock Level3::lock5_2() const {
  return laterDigitLock(3, 6, Z_2_CLIP5_FIN_ARR, Flag{6}, Flag{34});
}
DigitLock Level3::lock5_7() const {
  return laterDigitLock(6, 11, Z_7_CLIP5_FIN_ARR, Flag{28}, Flag{39});
}

// ------------------------------------------------------------ set press tables

std::vector<std::vector<int>> Level3::setPressStages() {
  // Stage 0 is an empty placeholder, so counting starts at stage 1, whose four members are 0, 1, 4
  // and 7. Here 0 is a real member, unlike the leading 0 of the answer tables.
  return {{}, {0, 1, 4, 7}};
}

std::vector<Level3::Marks> Level3::setPressMarks() {
  // Each call allocates new lists, so a rebuilt table shares no marks with the old one. The four
  // zeros run parallel to the four members of stage 1, and stage 0 gets an empty list rather than
  // a null pointer.
  return {std::make_shared<std::vector<int>>(),
          std::make_shared<std::vector<int>>(std::vector<int>{0, 0, 0, 0})};
}

}  // namespace game
