// Level 3: the scene content of the third level. Five scenes with 7, 8, 6, 7
// and 7 hotspots, one loose item (15, in scene 3) and one in-window view (the
// clue of item 10). The content is one chain of 40 flags and 24 items ending
// at the exit door, hotspot 3 of scene 1, which opens with item 8.
//
// Every hotspot k of scene s has a wiring handler Z_k_FUNs, which attaches
// Z_k_CLIPs_FUN_1 (the hotspot as seen in the scene, with its state clip) and
// Z_k_CLIPs_FUN_2 (the zoom view) to the hotspot clip; the zoom view attaches
// Z_k_CLIPs_SUB_FUN_1 and onwards to the labels "a1" and onwards of its
// content clip "m<k>_1". The view blocks live in scene1.cpp .. scene5.cpp,
// over the steps of levels/common/view_steps.h; the answer tables below.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "levels/common/digit_lock.h"
#include "levels/common/order_puzzle.h"
#include "levels/common/two_state_panel.h"
#include "runtime/level_runtime.h"

namespace game {

// Holds the level's clips, answers and puzzle progress, and the handlers that act on them. A
// hotspot is first wired, then its FUN_1 picks a look from the flags, its FUN_2 opens the zoom
// view, and the SUB handlers run as the content clip reaches their labels. Puzzle descriptions are
// not stored: the private builders make them from the tables whenever a step needs one, so a count
// in a builder must agree with the table it names.
class Level3 : public LevelRuntime {
 public:
  // Takes the clip by value so that it can be moved on into LevelRuntime.
  explicit Level3(platform::ClipPtr levelClip);

  // One override per scene, each calling the Z_k_FUNs handlers of that scene in hotspot order.
  void ZOOM_SHOTS_FUN_1() override;
  void ZOOM_SHOTS_FUN_2() override;
  void ZOOM_SHOTS_FUN_3() override;
  void ZOOM_SHOTS_FUN_4() override;
  void ZOOM_SHOTS_FUN_5() override;

  // ------------------------------------------------------------ hotspot clips
  ClipPtr Z_1_CLIP1, Z_2_CLIP1, Z_3_CLIP1, Z_4_CLIP1, Z_5_CLIP1, Z_6_CLIP1, Z_7_CLIP1;
  // The first number is the hotspot and the last the scene: Z_8_CLIP2 is 2.8. Scene 2 is the one
  // with an eighth clip, and its handler Z_8_FUN2 is called from ZOOM_SHOTS_FUN_2 alone.
  ClipPtr Z_1_CLIP2, Z_2_CLIP2, Z_3_CLIP2, Z_4_CLIP2, Z_5_CLIP2, Z_6_CLIP2, Z_7_CLIP2, Z_8_CLIP2;
  ClipPtr Z_1_CLIP3, Z_2_CLIP3, Z_3_CLIP3, Z_4_CLIP3, Z_5_CLIP3, Z_6_CLIP3;
  ClipPtr Z_1_CLIP4, Z_2_CLIP4, Z_3_CLIP4, Z_4_CLIP4, Z_5_CLIP4, Z_6_CLIP4, Z_7_CLIP4;
  ClipPtr Z_1_CLIP5, Z_2_CLIP5, Z_3_CLIP5, Z_4_CLIP5, Z_5_CLIP5, Z_6_CLIP5, Z_7_CLIP5;

  // ------------------------------------------------------------ answer tables and puzzle state
  // One-based: index 0 is a placeholder.
  std::vector<int> Z2_ORDER_ARR{0, 1, 1, 2, 1, 2};  // 1.2
  // Progress of 1.2, which has to live on the level because order1_2 is built anew for each press.
  // The two counts and the clip travel together through counters1_2.
  int Z2_ORDER_COUNT = 0;
  int Z2_CLICK_COUNT = 0;
  ClipPtr Z2_ORDER_CLIP;
  // Entry i is the wanted state of cell i, either 1 or 2. Ten cells want 2, namely 1, 4, 10, 12,
  // 13, 19, 22, 28, 29 and 31, and the other 22 want 1. Dropping the leading 0 would shift each
  // answer by one cell.
  std::vector<int> Z_4_CLIP1_FIN_ARR{0, 2, 1, 1, 2, 1, 1, 1, 1,  // 1.4, cells 1-8
                                     1, 2, 1, 2, 2, 1, 1, 1,     // 9-16
                                     1, 1, 2, 1, 1, 2, 1, 1,     // 17-24
                                     1, 1, 1, 2, 2, 1, 2, 1};    // 25-32
  // The answer is three presses, 1, 3, 4. The view has four buttons, so button 2 has no place in
  // it.
  std::vector<int> Z_2_CLIP2_ORDER_ARR{0, 1, 3, 4};              // 2.2
  int Z_2_CLIP2_ORDER_COUNT = 0;
  int Z_2_CLIP2_CLICK_COUNT = 0;
  ClipPtr Z_2_CLIP2_ORDER_CLIP;
  // Wheels 1 to 4 want 2, 5, 4 and 6. Another wheel needs an entry here and a higher count in
  // lock2_5.
  std::vector<int> Z_5_CLIP2_FIN_ARR{0, 2, 5, 4, 6};  // 2.5
  std::vector<int> Z_8_CLIP2_FIN_ARR{0, 5, 3, 2};     // 2.8

  // The set press of 3.3: a stage table (stage s lists its buttons), the marks
  // of each stage's members, the current stage and how many of its members
  // have been pressed. A stage's marks list is shared with the current-marks
  // field, so a mark set through one is set in the other.
  using Marks = std::shared_ptr<std::vector<int>>;
  // The initializer runs before the constructor body, which works because setPressStages is static
  // and reads no field.
  std::vector<std::vector<int>> Z_3_CLIP3_OrderArr = setPressStages();
  // Row s belongs to stage s above, and its marks follow the order of that stage's members, so the
  // two tables have to change together.
  std::vector<Marks> Z_3_CLIP3_ValueArr = setPressMarks();
  // The braces make a list of one element holding 0; parentheses would make an empty list.
  std::vector<int> Z_3_CLIP3_OrderTempArr{0};
  // Starts as a one-element list of its own, so until a row of the marks table is assigned to it,
  // a mark set here reaches no stage.
  Marks Z_3_CLIP3_ValueTempArr = std::make_shared<std::vector<int>>(1, 0);
  // Starts at 1 because stage 0 is the empty placeholder.
  int Z_3_CLIP3_OrderCount = 1;
  // Stage 1 has four members, so this reaches 4 once they have all been pressed.
  int Z_3_CLIP3_IncCount = 0;
  ClipPtr Z_3_CLIP3_OrderClip;

  // Three presses, 3, 2, 5, out of the eight buttons that order3_4 names.
  std::vector<int> Z4_ORDER_ARR{0, 3, 2, 5};  // 3.4
  int Z4_ORDER_COUNT = 0;
  int Z4_CLICK_COUNT = 0;
  ClipPtr Z4_ORDER_CLIP;
  // Ten presses in a row: button 1 five times, button 2 twice, button 3 three times. Repeats count
  // as separate steps, so the length matters as much as the order.
  std::vector<int> Z_2_CLIP4_ORDER_ARR{0, 1, 1, 1, 1, 1, 2, 2, 3, 3, 3};  // 4.2
  int Z_2_CLIP4_ORDER_COUNT = 0;
  int Z_2_CLIP4_CLICK_COUNT = 0;
  ClipPtr Z_2_CLIP4_ORDER_CLIP;
  std::vector<int> Z_5_CLIP4_FIN_ARR{0, 1, 2, 3, 4, 5, 6};  // 4.5
  // Button 2 is wanted twice, as the third and the fifth press, so a press cannot be judged by its
  // button alone; the position in the sequence decides.
  std::vector<int> Z7_ORDER_ARR{0, 1, 5, 2, 4, 2};          // 4.7
  int Z7_ORDER_COUNT = 0;
  int Z7_CLICK_COUNT = 0;
  ClipPtr Z7_ORDER_CLIP;
  std::vector<int> Z_2_CLIP5_FIN_ARR{0, 5, 2, 3};           // 5.2
  // Differs from the answer of 4.5 in its first two wheels, which want 2 and 1 instead of 1 and 2.
  std::vector<int> Z_7_CLIP5_FIN_ARR{0, 2, 1, 3, 4, 5, 6};  // 5.7

  // ------------------------------------------------------------ scene 1 (scene1.cpp)
  void Z_1_FUN1();
  void Z_2_FUN1();
  void Z_3_FUN1();
  void Z_4_FUN1();
  void Z_5_FUN1();
  void Z_6_FUN1();
  void Z_7_FUN1();
  void Z_1_CLIP1_FUN_1();
  void Z_1_CLIP1_FUN_2();
  void Z_1_CLIP1_SUB_FUN_1();
  void Z_1_CLIP1_SUB_FUN_2();
  void Z_1_CLIP1_SUB_FUN_3();
  void Z_2_CLIP1_FUN_1();
  void Z_2_CLIP1_FUN_2();
  void Z_2_CLIP1_SUB_FUN_1();
  void Z_2_CLIP1_SUB_FUN_2();
  void Z_2_CLIP1_SUB_FUN_3();
  // Tap listener of the two buttons of 1.2, armed by Z_2_CLIP1_SUB_FUN_1 and passing each tap on
  // to orderPress.
  void Z2_ORDER_CLICK(const TapEvent& e);
  // Passed to orderPress as the follow-up of a press, and given the button whose glow is to go.
  void checkFun1(const ClipPtr& button);
  void Z_3_CLIP1_FUN_1();
  void Z_3_CLIP1_FUN_2();
  void Z_3_CLIP1_SUB_FUN_1();
  void Z_3_CLIP1_SUB_FUN_2();
  void Z_3_CLIP1_SUB_FUN_3();
  // These four run on the door inside the state clip, as seen in the scene, and not on the zoom
  // view. Z_3_CLIP1_FUN_1 hands them to showExitDoor in this order.
  void Z_3_CLIP1_DOOR_FUN_1();
  void Z_3_CLIP1_DOOR_FUN_2();
  void Z_3_CLIP1_DOOR_FUN_3();
  void Z_3_CLIP1_DOOR_FUN_4();
  void Z_4_CLIP1_FUN_1();
  void Z_4_CLIP1_FUN_2();
  void Z_4_CLIP1_SUB_FUN_1();
  void Z_4_CLIP1_SUB_FUN_2();
  void Z_4_CLIP1_SUB_FUN_3();
  void Z_4_CLIP1_SUB_FUN_4();
  // Tap listener shared by the 32 cells; the tapped cell is known from the event's currentTarget.
  void Z_4_CLIP1_NUM_CHANGE_FUN_1(const TapEvent& e);
  void Z_5_CLIP1_FUN_1();
  void Z_5_CLIP1_FUN_2();
  void Z_5_CLIP1_SUB_FUN_1();
  void Z_5_CLIP1_SUB_FUN_2();
  void Z_5_CLIP1_SUB_FUN_3();
  void Z_6_CLIP1_FUN_1();
  void Z_6_CLIP1_FUN_2();
  void Z_6_CLIP1_SUB_FUN_1();
  void Z_6_CLIP1_SUB_FUN_2();
  void Z_6_CLIP1_SUB_FUN_3();
  void Z_7_CLIP1_FUN_1();
  void Z_7_CLIP1_FUN_2();
  void Z_7_CLIP1_SUB_FUN_1();
  void Z_7_CLIP1_SUB_FUN_2();
  void Z_7_CLIP1_SUB_FUN_3();
  // Unlike the other NUM_CHANGE handlers of scenes 1 and 2, this one checks no answer and uses no
  // DigitLock.
  void Z_7_CLIP1_NUM_CHANGE_FUN_1(const TapEvent& e);

  // ------------------------------------------------------------ scene 2 (scene2.cpp)
  void Z_1_FUN2();
  void Z_2_FUN2();
  void Z_3_FUN2();
  void Z_4_FUN2();
  void Z_5_FUN2();
  void Z_6_FUN2();
  void Z_7_FUN2();
  void Z_8_FUN2();
  void Z_1_CLIP2_FUN_1();
  void Z_1_CLIP2_FUN_2();
  void Z_1_CLIP2_SUB_FUN_1();
  void Z_1_CLIP2_SUB_FUN_2();
  void Z_1_CLIP2_SUB_FUN_3();
  void Z_2_CLIP2_FUN_1();
  void Z_2_CLIP2_FUN_2();
  void Z_2_CLIP2_SUB_FUN_1();
  void Z_2_CLIP2_SUB_FUN_2();
  void Z_2_CLIP2_SUB_FUN_3();
  void Z_2_CLIP2_SUB_FUN_4();
  // Works like Z2_ORDER_CLICK but hands orderPress an empty follow-up, as this puzzle has the
  // plain look.
  void Z_2_CLIP2_ORDER_CLICK(const TapEvent& e);
  void Z_3_CLIP2_FUN_1();
  void Z_3_CLIP2_FUN_2();
  void Z_3_CLIP2_SUB_FUN_1();
  void Z_3_CLIP2_SUB_FUN_2();
  void Z_3_CLIP2_SUB_FUN_3();
  void Z_4_CLIP2_FUN_1();
  void Z_4_CLIP2_FUN_2();
  void Z_4_CLIP2_SUB_FUN_1();
  void Z_4_CLIP2_SUB_FUN_2();
  void Z_4_CLIP2_SUB_FUN_3();
  void Z_5_CLIP2_FUN_1();
  void Z_5_CLIP2_FUN_2();
  void Z_5_CLIP2_SUB_FUN_1();
  void Z_5_CLIP2_SUB_FUN_2();
  void Z_5_CLIP2_SUB_FUN_3();
  void Z_5_CLIP2_SUB_FUN_4();
  // The listener is registered under its own method name, so a rename has to change the string in
  // Z_5_CLIP2_SUB_FUN_2 as well.
  void Z_5_CLIP2_NUM_CHANGE_FUN_1(const TapEvent& e);
  void Z_6_CLIP2_FUN_1();
  void Z_6_CLIP2_FUN_2();
  void Z_6_CLIP2_SUB_FUN_1();
  void Z_6_CLIP2_SUB_FUN_2();
  void Z_6_CLIP2_SUB_FUN_3();
  void Z_7_CLIP2_FUN_1();
  void Z_7_CLIP2_FUN_2();
  void Z_7_CLIP2_SUB_FUN_1();
  void Z_7_CLIP2_SUB_FUN_2();
  void Z_7_CLIP2_SUB_FUN_3();
  void Z_8_CLIP2_FUN_1();
  void Z_8_CLIP2_FUN_2();
  void Z_8_CLIP2_SUB_FUN_1();
  void Z_8_CLIP2_SUB_FUN_2();
  void Z_8_CLIP2_SUB_FUN_3();
  void Z_8_CLIP2_SUB_FUN_4();
  void Z_8_CLIP2_NUM_CHANGE_FUN_1(const TapEvent& e);

  // ------------------------------------------------------------ scene 3 (scene3.cpp)
  void Z_1_FUN3();
  void Z_2_FUN3();
  void Z_3_FUN3();
  void Z_4_FUN3();
  void Z_5_FUN3();
  void Z_6_FUN3();
  void Z_1_CLIP3_FUN_1();
  void Z_1_CLIP3_FUN_2();
  void Z_1_CLIP3_SUB_FUN_1();
  void Z_1_CLIP3_SUB_FUN_2();
  void Z_1_CLIP3_SUB_FUN_3();
  void Z_1_CLIP3_SUB_FUN_4();
  void Z_1_CLIP3_SUB_FUN_5();
  void Z_1_CLIP3_SUB_FUN_6();
  void Z_1_CLIP3_SUB_FUN_7();
  void Z_2_CLIP3_FUN_1();
  void Z_2_CLIP3_FUN_2();
  void Z_2_CLIP3_SUB_FUN_1();
  void Z_2_CLIP3_SUB_FUN_2();
  void Z_2_CLIP3_SUB_FUN_3();
  void Z_3_CLIP3_FUN_1();
  void Z_3_CLIP3_FUN_2();
  void Z_3_CLIP3_SUB_FUN_1();
  void Z_3_CLIP3_SUB_FUN_2();
  void Z_3_CLIP3_SUB_FUN_3();
  void Z_3_CLIP3_SUB_FUN_4();
  void Z_3_CLIP3_OrderFun();
  void Z_3_CLIP3_ValueCallFun();
  void Z_3_CLIP3_numOrderFun(const TapEvent& e);
  void Z_3_CLIP3_ResetFun();
  void Z_3_CLIP3_RemoveFun();
  void Z_4_CLIP3_FUN_1();
  void Z_4_CLIP3_FUN_2();
  void Z_4_CLIP3_SUB_FUN_1();
  void Z_4_CLIP3_SUB_FUN_2();
  void Z_4_CLIP3_SUB_FUN_3();
  void Z_4_CLIP3_SUB_FUN_4();
  void Z4_ORDER_CLICK(const TapEvent& e);
  void Z_5_CLIP3_FUN_1();
  void Z_5_CLIP3_FUN_2();
  void Z_5_CLIP3_SUB_FUN_1();
  void Z_6_CLIP3_FUN_1();
  void Z_6_CLIP3_FUN_2();
  void Z_6_CLIP3_SUB_FUN_1();
  void Z_6_CLIP3_SUB_FUN_2();
  void Z_6_CLIP3_SUB_FUN_3();

  // ------------------------------------------------------------ scene 4 (scene4.cpp)
  void Z_1_FUN4();
  void Z_2_FUN4();
  void Z_3_FUN4();
  void Z_4_FUN4();
  void Z_5_FUN4();
  void Z_6_FUN4();
  void Z_7_FUN4();
  void Z_1_CLIP4_FUN_1();
  void Z_1_CLIP4_FUN_2();
  void Z_1_CLIP4_SUB_FUN_1();
  void Z_1_CLIP4_SUB_FUN_2();
  void Z_1_CLIP4_SUB_FUN_3();
  void Z_2_CLIP4_FUN_1();
  void Z_2_CLIP4_FUN_2();
  void Z_2_CLIP4_SUB_FUN_1();
  void Z_2_CLIP4_SUB_FUN_2();
  void Z_2_CLIP4_SUB_FUN_3();
  void Z_2_CLIP4_SUB_FUN_4();
  void Z_2_CLIP4_ORDER_CLICK(const TapEvent& e);
  void Z_3_CLIP4_FUN_1();
  void Z_3_CLIP4_FUN_2();
  void Z_3_CLIP4_SUB_FUN_1();
  void Z_3_CLIP4_SUB_FUN_2();
  void Z_3_CLIP4_SUB_FUN_3();
  void Z_4_CLIP4_FUN_1();
  void Z_4_CLIP4_FUN_2();
  void Z_4_CLIP4_SUB_FUN_1();
  void Z_4_CLIP4_SUB_FUN_2();
  void Z_4_CLIP4_SUB_FUN_3();
  void Z_5_CLIP4_FUN_1();
  void Z_5_CLIP4_FUN_2();
  void Z_5_CLIP4_SUB_FUN_1();
  void Z_5_CLIP4_SUB_FUN_2();
  void Z_5_CLIP4_SUB_FUN_3();
  void Z_5_CLIP4_SUB_FUN_4();
  void Z_5_CLIP4_NUM_CHANGE_FUN_1(const TapEvent& e);
  void Z_6_CLIP4_FUN_1();
  void Z_6_CLIP4_FUN_2();
  void Z_6_CLIP4_SUB_FUN_1();
  void Z_6_CLIP4_SUB_FUN_2();
  void Z_6_CLIP4_SUB_FUN_3();
  void Z_6_CLIP4_SUB_FUN_4();
  void Z_7_CLIP4_FUN_1();
  void Z_7_CLIP4_FUN_2();
  void Z_7_CLIP4_SUB_FUN_1();
  void Z_7_CLIP4_SUB_FUN_2();
  void Z_7_CLIP4_SUB_FUN_3();
  void Z_7_CLIP4_SUB_FUN_4();
  void Z7_ORDER_CLICK(const TapEvent& e);

  // ------------------------------------------------------------ scene 5 (scene5.cpp)
  void Z_1_FUN5();
  void Z_2_FUN5();
  void Z_3_FUN5();
  void Z_4_FUN5();
  void Z_5_FUN5();
  void Z_6_FUN5();
  void Z_7_FUN5();
  void Z_1_CLIP5_FUN_1();
  void Z_1_CLIP5_FUN_2();
  void Z_1_CLIP5_SUB_FUN_1();
  void Z_1_CLIP5_SUB_FUN_2();
  void Z_1_CLIP5_SUB_FUN_3();
  void Z_1_CLIP5_SUB_FUN_4();
  void Z_1_CLIP5_SUB_FUN_5();
  void Z_2_CLIP5_FUN_1();
  void Z_2_CLIP5_FUN_2();
  void Z_2_CLIP5_SUB_FUN_1();
  void Z_2_CLIP5_SUB_FUN_2();
  void Z_2_CLIP5_SUB_FUN_3();
  void Z_2_CLIP5_SUB_FUN_4();
  void Z_2_CLIP5_NUM_CHANGE_FUN_1(const TapEvent& e);
  void Z_3_CLIP5_FUN_1();
  void Z_3_CLIP5_FUN_2();
  void Z_3_CLIP5_SUB_FUN_1();
  void Z_3_CLIP5_SUB_FUN_2();
  void Z_3_CLIP5_SUB_FUN_3();
  void Z_3_CLIP5_SUB_FUN_4();
  void Z_4_CLIP5_FUN_1();
  void Z_4_CLIP5_FUN_2();
  void Z_4_CLIP5_SUB_FUN_1();
  void Z_4_CLIP5_SUB_FUN_2();
  void Z_4_CLIP5_SUB_FUN_3();
  void Z_5_CLIP5_FUN_1();
  void Z_5_CLIP5_FUN_2();
  void Z_5_CLIP5_SUB_FUN_1();
  void Z_5_CLIP5_SUB_FUN_2();
  void Z_5_CLIP5_SUB_FUN_3();
  void Z_6_CLIP5_FUN_1();
  void Z_6_CLIP5_FUN_2();
  void Z_6_CLIP5_SUB_FUN_1();
  void Z_6_CLIP5_SUB_FUN_2();
  void Z_6_CLIP5_SUB_FUN_3();
  void Z_7_CLIP5_FUN_1();
  void Z_7_CLIP5_FUN_2();
  void Z_7_CLIP5_SUB_FUN_1();
  void Z_7_CLIP5_SUB_FUN_2();
  void Z_7_CLIP5_SUB_FUN_3();
  void Z_7_CLIP5_SUB_FUN_4();
  void Z_7_CLIP5_NUM_CHANGE_FUN_1(const TapEvent& e);

 private:
  // The stage table and the marks table of the set press as a reset builds them.
  static std::vector<std::vector<int>> setPressStages();
  // Static, so that it can serve as a field initializer while the object is still being built.
  static std::vector<Marks> setPressMarks();

  // --- puzzle instances (level3.cpp) ---
  OrderCounters counters1_2() { return {Z2_ORDER_CLIP, Z2_ORDER_COUNT, Z2_CLICK_COUNT}; }
  // Bundles the clip, the order count and the click count of 2.2, in that order. The two counts
  // are both int, so swapping them would compile without complaint.
  OrderCounters counters2_2() {
    return {Z_2_CLIP2_ORDER_CLIP, Z_2_CLIP2_ORDER_COUNT, Z_2_CLIP2_CLICK_COUNT};
  }
  OrderCounters counters3_4() { return {Z4_ORDER_CLIP, Z4_ORDER_COUNT, Z4_CLICK_COUNT}; }
  // Must be paired with order4_2: the counters of another puzzle would have the same type and mix
  // up the progress of both.
  OrderCounters counters4_2() {
    return {Z_2_CLIP4_ORDER_CLIP, Z_2_CLIP4_ORDER_COUNT, Z_2_CLIP4_CLICK_COUNT};
  }
  OrderCounters counters4_7() { return {Z7_ORDER_CLIP, Z7_ORDER_COUNT, Z7_CLICK_COUNT}; }
  // Builders are const and change no progress, so a handler can call one as often as it likes.
  OrderPuzzle order1_2() const;
  OrderPuzzle order2_2() const;
  OrderPuzzle order3_4() const;
  OrderPuzzle order4_2() const;
  OrderPuzzle order4_7() const;
  // A panel is described by the same type as the wheel locks, which lets its cells go through
  // digitLockTap too.
  DigitLock panel1_4() const;
  // Built separately for set-up, for each tap and for the success step, so its result must not
  // vary between those calls.
  DigitLock lock2_5() const;
  DigitLock lock2_8() const;
  DigitLock lock4_5() const;
  DigitLock lock5_2() const;
  DigitLock lock5_7() const;
};

}  // namespace game
