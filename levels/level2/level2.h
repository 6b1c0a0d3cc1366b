// Level 2: five scenes of thirty hotspots, one chain of steps from the first
// click step to the exit door (scene 5, hotspot 7), with its digit locks, the
// dial, two-state panels, swap puzzles and order puzzles.
//
// Each hotspot k of scene s has a wiring handler Z_k_FUNs, run on every entry
// of its scene; it keeps the hotspot clip in Z_k_CLIPs and attaches
// Z_k_CLIPs_FUN_1 (label "a1": the hotspot in the scene, its state clip) and
// Z_k_CLIPs_FUN_2 (label "a2": the zoom view, which wires the content clip's
// labels to Z_k_CLIPs_SUB_FUN_1 onwards). One file per scene.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "levels/common/digit_lock.h"
#include "levels/common/order_puzzle.h"
#include "levels/common/swap_puzzle.h"
#include "levels/common/two_state_panel.h"
#include "runtime/level_runtime.h"

namespace game {

// Holds the clips, answer tables and running puzzle state of the level, plus the handlers that
// work on them. A tap handler gets its constants from a private builder such as lock1_5 and, for
// swap and order puzzles, its running state from a bundle such as state1_7, then leaves the work
// to the shared helpers. Base class parts are constructed before the members below, so the
// LevelRuntime constructor cannot rely on the tables.
class Level2 : public LevelRuntime {
 public:
  // explicit keeps a bare clip from turning into a level by implicit conversion. The constructor
  // moves the clip into the base together with the data of level 2.
  explicit Level2(platform::ClipPtr levelClip);

  // One override per scene, in scene order. The first calls Z_1_FUN1 to Z_7_FUN1, so a hotspot
  // added to scene 1 also needs a call there or it is never wired. override makes the compiler
  // reject a signature that no longer matches the base.
  void ZOOM_SHOTS_FUN_1() override;
  void ZOOM_SHOTS_FUN_2() override;
  void ZOOM_SHOTS_FUN_3() override;
  void ZOOM_SHOTS_FUN_4() override;
  void ZOOM_SHOTS_FUN_5() override;

  // ------------------------------------------------------------ hotspot clips
  ClipPtr Z_1_CLIP1, Z_2_CLIP1, Z_3_CLIP1, Z_4_CLIP1, Z_5_CLIP1, Z_6_CLIP1, Z_7_CLIP1;
  // The first number is the hotspot and the last the scene, so Z_4_CLIP2 belongs to 2.4. The five
  // rows hold 7, 5, 5, 6 and 7 clips, which gives the thirty hotspots.
  ClipPtr Z_1_CLIP2, Z_2_CLIP2, Z_3_CLIP2, Z_4_CLIP2, Z_5_CLIP2;
  ClipPtr Z_1_CLIP3, Z_2_CLIP3, Z_3_CLIP3, Z_4_CLIP3, Z_5_CLIP3;
  ClipPtr Z_1_CLIP4, Z_2_CLIP4, Z_3_CLIP4, Z_4_CLIP4, Z_5_CLIP4, Z_6_CLIP4;
  ClipPtr Z_1_CLIP5, Z_2_CLIP5, Z_3_CLIP5, Z_4_CLIP5, Z_5_CLIP5, Z_6_CLIP5, Z_7_CLIP5;

  // ------------------------------------------------------------ answer tables ([0] unused)
  std::vector<int> Z_5_CLIP1_FIN_ARR{0, 2, 8, 5, 10};
  // Swap puzzle 1.7 is described by three tables sharing one index: the start, the neighbours and
  // the goal. Their lengths must agree, here four places plus the unused entry 0.
  std::vector<int> Z_7_CLIP1_frmArr{0, 1, 2, 3, 4};
  // Neighbour lists: 1 touches 2, 2 touches 1 and 3, and so on, a single row 1-2-3-4. Each link is
  // entered from both ends, and an edit should keep that symmetry.
  std::vector<std::vector<int>> Z_7_CLIP1_nextArr{{}, {2}, {1, 3}, {2, 4}, {3}};
  // The goal is the start order reversed. When only neighbours trade places, going from 1 2 3 4 to
  // 4 3 2 1 takes at least six swaps.
  std::vector<int> Z7_FIN_ARR_SWP{0, 4, 3, 2, 1};
  // Three wheels for the lock of 2.1, set to 6, 9 and 4.
  std::vector<int> Z_1_CLIP2_FIN_ARR{0, 6, 9, 4};
  // Six cells of the two-state panel 2.2, each with goal 1 or 2. Cell 5 is the only one that wants
  // 1.
  std::vector<int> Z_2_CLIP2_FIN_ARR{0, 2, 2, 2, 2, 1, 2};
  std::vector<int> Z_3_CLIP2_frmArr{0, 1, 2, 3, 1, 2, 3};
  // Two separate rows, 1-2-3 and 4-5-6, with no link between 3 and 4. A piece therefore cannot
  // leave its row by neighbour swaps.
  std::vector<std::vector<int>> Z_3_CLIP2_nextArr{{}, {2}, {1, 3}, {2}, {5}, {4, 6}, {5}};
  // Each half must be a rearrangement of its own row's start, or the puzzle could not be solved.
  // The upper row goes from 1 2 3 to 3 1 2 and the lower from 1 2 3 to 2 3 1, at least two swaps
  // each.
  std::vector<int> Z3_FIN_ARR_SWP{0, 3, 1, 2, 2, 3, 1};
  // For the order puzzle 2.4. The names of the order tables give the hotspot but not the scene: Z4
  // is 2.4, Z3 and Z5 are 3.3 and 3.5, and Z7 is 5.7.
  std::vector<int> Z4_ORDER_ARR{0, 2, 4, 1, 3};
  // Nine cells for panel 2.5; cells 2 and 8 want 1 and the other seven want 2.
  std::vector<int> Z_5_CLIP2_FIN_ARR{0, 2, 1, 2, 2, 2, 2, 2, 1, 2};
  // All five entries are equal, so unlike the other order tables this one sets no sequence among
  // its entries.
  std::vector<int> Z3_ORDER_ARR{0, 1, 1, 1, 1, 1};
  // The dial of 3.4 has a single value to reach, 12, so the table has one entry after the filler.
  std::vector<int> Z_4_CLIP3_FIN_ARR{0, 12};
  // Each of 1 to 5 occurs exactly once. Keep it so when changing the sequence.
  std::vector<int> Z5_ORDER_ARR{0, 4, 1, 3, 5, 2};
  std::vector<int> Z_3_CLIP4_FIN_ARR{0, 8, 6, 4, 2};
  std::vector<int> Z_6_CLIP4_frmArr{0, 1, 2, 3};
  // A single row of three for 4.6. Reversing 1 2 3 into 3 2 1 takes at least three neighbour
  // swaps.
  std::vector<std::vector<int>> Z_6_CLIP4_nextArr{{}, {2}, {1, 3}, {2}};
  std::vector<int> Z6_FIN_ARR_SWP{0, 3, 2, 1};
  std::vector<int> Z_1_CLIP5_FIN_ARR{0, 5, 1, 2};
  // Five different values picked from a wider range, up to 9, so they cannot be treated as a
  // rearrangement of 1 to 5 as in Z5_ORDER_ARR.
  std::vector<int> Z7_ORDER_ARR{0, 7, 6, 4, 9, 3};

  // ------------------------------------------------------------ puzzle state (not saved)
  ClipPtr Z_7_CLIP1_temp, Z_7_CLIP1_secondclip, Z_7_CLIP1_clip;
  // Running counts of swap puzzle 1.7. They start at zero with a new level object and reach the
  // swap helpers through state1_7.
  int Z_7_CLIP1_correctCount = 0, Z_7_CLIP1_GlowCount = 0;
  ClipPtr Z_3_CLIP2_temp, Z_3_CLIP2_secondclip, Z_3_CLIP2_clip;
  int Z_3_CLIP2_correctCount = 0, Z_3_CLIP2_GlowCount = 0;
  ClipPtr Z_6_CLIP4_temp, Z_6_CLIP4_secondclip, Z_6_CLIP4_clip;
  int Z_6_CLIP4_correctCount = 0, Z_6_CLIP4_GlowCount = 0;
  // One clip and two counters for each order puzzle. counters4, counters3, counters5 and counters7
  // group them, so a new puzzle needs its own set and its own bundle.
  ClipPtr Z4_ORDER_CLIP, Z3_ORDER_CLIP, Z5_ORDER_CLIP, Z7_ORDER_CLIP;
  int Z4_ORDER_COUNT = 0, Z4_CLICK_COUNT = 0;
  int Z3_ORDER_COUNT = 0, Z3_CLICK_COUNT = 0;
  int Z5_ORDER_COUNT = 0, Z5_CLICK_COUNT = 0;
  int Z7_ORDER_COUNT = 0, Z7_CLICK_COUNT = 0;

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
  void Z_1_CLIP1_SUB_FUN_4();
  void Z_1_CLIP1_SUB_FUN_5();
  void Z_2_CLIP1_FUN_1();
  void Z_2_CLIP1_FUN_2();
  void Z_2_CLIP1_SUB_FUN_1();
  void Z_2_CLIP1_SUB_FUN_2();
  void Z_2_CLIP1_SUB_FUN_3();
  void Z_3_CLIP1_FUN_1();
  void Z_3_CLIP1_FUN_2();
  void Z_3_CLIP1_SUB_FUN_1();
  void Z_3_CLIP1_SUB_FUN_2();
  void Z_3_CLIP1_SUB_FUN_3();
  void Z_4_CLIP1_FUN_1();
  void Z_4_CLIP1_FUN_2();
  void Z_4_CLIP1_SUB_FUN_1();
  void Z_4_CLIP1_SUB_FUN_2();
  void Z_4_CLIP1_SUB_FUN_3();
  void Z_5_CLIP1_FUN_1();
  void Z_5_CLIP1_FUN_2();
  void Z_5_CLIP1_SUB_FUN_1();
  void Z_5_CLIP1_SUB_FUN_2();
  void Z_5_CLIP1_SUB_FUN_3();
  void Z_5_CLIP1_SUB_FUN_4();
  // Runs for each tap on the lock of 1.5 and passes the tapped clip on with the lock's constants.
  // Turning and checking are one helper call in this level, so there is no separate check method
  // as in level 1.
  void Z_5_CLIP1_NUM_CHANGE_FUN_1(const TapEvent& e);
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
  // The four swap methods form a chain: MoveFun1 sets the puzzle up, fun1 takes a tap, endFun
  // handles the end of a slide and checkFun compares with the goal. 2.3 and 4.6 declare the same
  // four.
  void Z_7_CLIP1_MoveFun1(const ClipPtr& content);
  void Z_7_CLIP1_fun1(const TapEvent& e);
  void Z_7_CLIP1_endFun();
  void Z_7_CLIP1_checkFun();

  // ------------------------------------------------------------ scene 2 (scene2.cpp)
  void Z_1_FUN2();
  void Z_2_FUN2();
  void Z_3_FUN2();
  void Z_4_FUN2();
  void Z_5_FUN2();
  void Z_1_CLIP2_FUN_1();
  void Z_1_CLIP2_FUN_2();
  void Z_1_CLIP2_SUB_FUN_1();
  void Z_1_CLIP2_SUB_FUN_2();
  void Z_1_CLIP2_SUB_FUN_3();
  void Z_1_CLIP2_SUB_FUN_4();
  void Z_1_CLIP2_NUM_CHANGE_FUN_1(const TapEvent& e);
  void Z_2_CLIP2_FUN_1();
  void Z_2_CLIP2_FUN_2();
  void Z_2_CLIP2_SUB_FUN_1();
  void Z_2_CLIP2_SUB_FUN_2();
  void Z_2_CLIP2_SUB_FUN_3();
  void Z_2_CLIP2_SUB_FUN_4();
  void Z_2_CLIP2_NUM_CHANGE_FUN_1(const TapEvent& e);
  void Z_3_CLIP2_FUN_1();
  void Z_3_CLIP2_FUN_2();
  void Z_3_CLIP2_SUB_FUN_1();
  void Z_3_CLIP2_SUB_FUN_2();
  void Z_3_CLIP2_SUB_FUN_3();
  void Z_3_CLIP2_SUB_FUN_4();
  void Z_3_CLIP2_MoveFun1(const ClipPtr& content);
  void Z_3_CLIP2_fun1(const TapEvent& e);
  void Z_3_CLIP2_endFun();
  void Z_3_CLIP2_checkFun();
  void Z_4_CLIP2_FUN_1();
  void Z_4_CLIP2_FUN_2();
  void Z_4_CLIP2_SUB_FUN_1();
  void Z_4_CLIP2_SUB_FUN_2();
  void Z_4_CLIP2_SUB_FUN_3();
  void Z_4_CLIP2_SUB_FUN_4();
  void Z4_ORDER_CLICK(const TapEvent& e);
  // Belongs to 2.4 beside Z4_ORDER_CLICK, although its number is 1; the later ones, checkFun3,
  // checkFun5 and checkFun7, do match their hotspots.
  void checkFun1(const ClipPtr& button);
  void Z_5_CLIP2_FUN_1();
  void Z_5_CLIP2_FUN_2();
  void Z_5_CLIP2_SUB_FUN_1();
  void Z_5_CLIP2_SUB_FUN_2();
  void Z_5_CLIP2_SUB_FUN_3();
  void Z_5_CLIP2_SUB_FUN_4();
  void Z_5_CLIP2_NUM_CHANGE_FUN_1(const TapEvent& e);

  // ------------------------------------------------------------ scene 3 (scene3.cpp)
  void Z_1_FUN3();
  void Z_2_FUN3();
  void Z_3_FUN3();
  void Z_4_FUN3();
  void Z_5_FUN3();
  void Z_1_CLIP3_FUN_1();
  void Z_1_CLIP3_FUN_2();
  void Z_1_CLIP3_SUB_FUN_1();
  void Z_1_CLIP3_SUB_FUN_2();
  void Z_1_CLIP3_SUB_FUN_3();
  void Z_1_CLIP3_SUB_FUN_4();
  void Z_1_CLIP3_SUB_FUN_5();
  void Z_2_CLIP3_FUN_1();
  void Z_2_CLIP3_FUN_2();
  void Z_2_CLIP3_SUB_FUN_1();
  void Z_3_CLIP3_FUN_1();
  void Z_3_CLIP3_FUN_2();
  void Z_3_CLIP3_SUB_FUN_1();
  void Z_3_CLIP3_SUB_FUN_2();
  void Z_3_CLIP3_SUB_FUN_3();
  void Z_3_CLIP3_SUB_FUN_4();
  void Z3_ORDER_CLICK(const TapEvent& e);
  void checkFun3(const ClipPtr& button);
  void Z_4_CLIP3_FUN_1();
  void Z_4_CLIP3_FUN_2();
  void Z_4_CLIP3_SUB_FUN_1();
  void Z_4_CLIP3_SUB_FUN_2();
  void Z_4_CLIP3_SUB_FUN_3();
  void Z_4_CLIP3_SUB_FUN_4();
  void Z_4_CLIP3_SUB_FUN_5();
  void Z_4_CLIP3_SUB_FUN_6();
  void Z_4_CLIP3_NUM_CHANGE_FUN_1(const TapEvent& e);
  void Z_5_CLIP3_FUN_1();
  void Z_5_CLIP3_FUN_2();
  void Z_5_CLIP3_SUB_FUN_1();
  void Z_5_CLIP3_SUB_FUN_2();
  void Z_5_CLIP3_SUB_FUN_3();
  void Z_5_CLIP3_SUB_FUN_4();
  void Z5_ORDER_CLICK(const TapEvent& e);
  void checkFun5(const ClipPtr& button);

  // ------------------------------------------------------------ scene 4 (scene4.cpp)
  void Z_1_FUN4();
  void Z_2_FUN4();
  void Z_3_FUN4();
  void Z_4_FUN4();
  void Z_5_FUN4();
  void Z_6_FUN4();
  void Z_1_CLIP4_FUN_1();
  void Z_1_CLIP4_FUN_2();
  void Z_1_CLIP4_SUB_FUN_1();
  void Z_1_CLIP4_SUB_FUN_2();
  void Z_1_CLIP4_SUB_FUN_3();
  void Z_1_CLIP4_SUB_FUN_4();
  void Z_1_CLIP4_SUB_FUN_5();
  void Z_1_CLIP4_SUB_FUN_6();
  void Z_1_CLIP4_SUB_FUN_7();
  void Z_2_CLIP4_FUN_1();
  void Z_2_CLIP4_FUN_2();
  void Z_2_CLIP4_SUB_FUN_1();
  void Z_2_CLIP4_SUB_FUN_2();
  void Z_2_CLIP4_SUB_FUN_3();
  void Z_2_CLIP4_SUB_FUN_4();
  void Z_2_CLIP4_SUB_FUN_5();
  void Z_2_CLIP4_SUB_FUN_6();
  void Z_2_CLIP4_SUB_FUN_7();
  void Z_2_CLIP4_SUB_FUN_8();
  void Z_2_CLIP4_SUB_FUN_9();
  void Z_2_CLIP4_SUB_FUN_10();
  void Z_2_CLIP4_SUB_FUN_11();
  void Z_3_CLIP4_FUN_1();
  void Z_3_CLIP4_FUN_2();
  void Z_3_CLIP4_SUB_FUN_1();
  void Z_3_CLIP4_SUB_FUN_2();
  void Z_3_CLIP4_SUB_FUN_3();
  void Z_3_CLIP4_SUB_FUN_4();
  void Z_3_CLIP4_NUM_CHANGE_FUN_1(const TapEvent& e);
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
  void Z_5_CLIP4_SUB_FUN_5();
  void Z_5_CLIP4_SUB_FUN_6();
  void Z_5_CLIP4_SUB_FUN_7();
  void Z_5_CLIP4_SUB_FUN_8();
  void Z_5_CLIP4_SUB_FUN_9();
  void Z_5_CLIP4_SUB_FUN_10();
  void Z_6_CLIP4_FUN_1();
  void Z_6_CLIP4_FUN_2();
  void Z_6_CLIP4_SUB_FUN_1();
  void Z_6_CLIP4_SUB_FUN_2();
  void Z_6_CLIP4_SUB_FUN_3();
  void Z_6_CLIP4_SUB_FUN_4();
  void Z_6_CLIP4_SUB_FUN_5();
  void Z_6_CLIP4_SUB_FUN_6();
  void Z_6_CLIP4_MoveFun1(const ClipPtr& content);
  void Z_6_CLIP4_fun1(const TapEvent& e);
  void Z_6_CLIP4_endFun();
  void Z_6_CLIP4_checkFun();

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
  void Z_1_CLIP5_NUM_CHANGE_FUN_1(const TapEvent& e);
  void Z_2_CLIP5_FUN_1();
  void Z_2_CLIP5_FUN_2();
  void Z_2_CLIP5_SUB_FUN_1();
  void Z_2_CLIP5_SUB_FUN_2();
  void Z_2_CLIP5_SUB_FUN_3();
  void Z_3_CLIP5_FUN_1();
  void Z_3_CLIP5_FUN_2();
  void Z_3_CLIP5_SUB_FUN_1();
  void Z_3_CLIP5_SUB_FUN_2();
  void Z_3_CLIP5_SUB_FUN_3();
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
  void Z_6_CLIP5_SUB_FUN_4();
  void Z_7_CLIP5_FUN_1();
  void Z_7_CLIP5_FUN_2();
  void Z_7_CLIP5_SUB_FUN_1();
  void Z_7_CLIP5_SUB_FUN_2();
  void Z_7_CLIP5_SUB_FUN_3();
  void Z_7_CLIP5_SUB_FUN_4();
  void Z7_ORDER_CLICK(const TapEvent& e);
  void checkFun7(const ClipPtr& button);
  void Z_7_CLIP5_door_FUN_1();
  void Z_7_CLIP5_door_FUN_2();
  void Z_7_CLIP5_door_FUN_3();
  void Z_7_CLIP5_door_FUN_4();

 private:
  // ---- the puzzles' constants, built from the answer tables above (tables.cpp)
  DigitLock lock1_5() const;
  // The builders return the constants by value. The panels 2.2 and 2.5 and the dial 3.4 are
  // DigitLocks too, so a change to that type reaches them as well as the real locks.
  DigitLock lock2_1() const;
  DigitLock panel2_2() const;
  DigitLock panel2_5() const;
  DigitLock dial3_4() const;
  DigitLock lock4_3() const;
  DigitLock lock5_1() const;
  SwapPuzzle swap1_7() const;
  SwapPuzzle swap2_3() const;
  SwapPuzzle swap4_6() const;
  OrderPuzzle order2_4() const;
  OrderPuzzle order3_3() const;
  OrderPuzzle order3_5() const;
  OrderPuzzle order5_7() const;
  // Groups the members of 1.7 for the swap helpers. A bundle is made anew for each call, so
  // whatever must last from one tap to the next has to live in the members. The order of the
  // braces must match the fields of SwapState: the three clips, then correctCount before
  // GlowCount. Both counts are int, so swapping them would still compile.
  SwapState state1_7() {
    return {Z_7_CLIP1_temp, Z_7_CLIP1_secondclip, Z_7_CLIP1_clip, Z_7_CLIP1_correctCount,
            Z_7_CLIP1_GlowCount};
  }
  SwapState state2_3() {
    return {Z_3_CLIP2_temp, Z_3_CLIP2_secondclip, Z_3_CLIP2_clip, Z_3_CLIP2_correctCount,
            Z_3_CLIP2_GlowCount};
  }
  SwapState state4_6() {
    return {Z_6_CLIP4_temp, Z_6_CLIP4_secondclip, Z_6_CLIP4_clip, Z_6_CLIP4_correctCount,
            Z_6_CLIP4_GlowCount};
  }
  // The order is clip, order count, click count; both counts are int, so the compiler would not
  // notice an exchange. The number is the hotspot's, as in the member names.
  OrderCounters counters4() { return {Z4_ORDER_CLIP, Z4_ORDER_COUNT, Z4_CLICK_COUNT}; }
  OrderCounters counters3() { return {Z3_ORDER_CLIP, Z3_ORDER_COUNT, Z3_CLICK_COUNT}; }
  OrderCounters counters5() { return {Z5_ORDER_CLIP, Z5_ORDER_COUNT, Z5_CLICK_COUNT}; }
  OrderCounters counters7() { return {Z7_ORDER_CLIP, Z7_ORDER_COUNT, Z7_CLICK_COUNT}; }

  // ---- view steps of this level (level2.cpp); the others are in levels/common/view_steps.h
  // The end test of the two-use item 6 at one of its targets' end labels.
  void twoUseEnd(int guard);
};

}  // namespace game
