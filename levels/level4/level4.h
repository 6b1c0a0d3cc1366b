// Level 4, the last level: the scene content of five scenes with 8, 7, 6, 7
// and 7 hotspots, the in-scene target m8 of scene 2, the loose item 30 of
// scene 4 and five in-window views (runtime). One chain of 52 flags and 35
// items ends at the exit door, hotspot 4 of scene 2, behind a three-wheel
// digit lock.
//
// Every hotspot k of scene s has a wiring handler Z_k_FUNs, which attaches
// Z_k_CLIPs_FUN_1 (the hotspot as seen in the scene, with its state clip) and
// Z_k_CLIPs_FUN_2 (the zoom view) to the hotspot clip; the zoom view attaches
// Z_k_CLIPs_SUB_FUN_1 and onwards to the labels "a1" and onwards of its
// content clip "m<k>_1". The view blocks live in scene1.cpp .. scene5.cpp,
// over the steps in levels/common/view_steps.h; the level's own view step and
// its puzzle instances are in level4.cpp.
#pragma once

#include <string>
#include <vector>

#include "levels/common/digit_lock.h"
#include "levels/common/order_puzzle.h"
#include "runtime/level_runtime.h"

namespace game {

// Holds the whole state of the level: the hotspot clips, the answer tables and the counters of the
// order puzzles. The handlers take no state of their own along; they find it in these members,
// which is why the same clip and flag turn up in several steps of a view.
class Level4 : public LevelRuntime {
 public:
  // The clip is taken by value and moved on to the base, so the level keeps no second copy of its
  // own.
  explicit Level4(platform::ClipPtr levelClip);

  // The five overrides are the entry to a scene: each calls the wiring handlers of its scene in
  // order. A hotspot whose handler is not called there gets no look and no view.
  void ZOOM_SHOTS_FUN_1() override;
  void ZOOM_SHOTS_FUN_2() override;
  void ZOOM_SHOTS_FUN_3() override;
  void ZOOM_SHOTS_FUN_4() override;
  void ZOOM_SHOTS_FUN_5() override;

  // ------------------------------------------------------------ hotspot clips
  ClipPtr Z_1_CLIP1, Z_2_CLIP1, Z_3_CLIP1, Z_4_CLIP1, Z_5_CLIP1, Z_6_CLIP1, Z_7_CLIP1, Z_8_CLIP1;
  // The first number in a name is the hotspot, the last the scene: Z_3_CLIP2 is hotspot 3 of scene
  // 2. The wiring handlers follow the same scheme.
  ClipPtr Z_1_CLIP2, Z_2_CLIP2, Z_3_CLIP2, Z_4_CLIP2, Z_5_CLIP2, Z_6_CLIP2, Z_7_CLIP2;
  ClipPtr Z_8_CLIP2;  // the in-scene target m8 of scene 2
  ClipPtr Z_1_CLIP3, Z_2_CLIP3, Z_3_CLIP3, Z_4_CLIP3, Z_5_CLIP3, Z_6_CLIP3;
  ClipPtr Z_1_CLIP4, Z_2_CLIP4, Z_3_CLIP4, Z_4_CLIP4, Z_5_CLIP4, Z_6_CLIP4, Z_7_CLIP4;
  ClipPtr Z_1_CLIP5, Z_2_CLIP5, Z_3_CLIP5, Z_4_CLIP5, Z_5_CLIP5, Z_6_CLIP5, Z_7_CLIP5;

  // ------------------------------------------------------------ answer tables and puzzle state
  // One-based: index 0 is a placeholder.
  std::vector<int> Z8_ORDER_ARR{0, 1, 2, 2, 1, 1};  // 1.8
  // Progress of puzzle 1.8. It is kept here because order1_8() builds a new description on every
  // call and could not remember a press. The answer above reads as five presses on two buttons: 1,
  // 2, 2, 1, 1.
  int Z8_ORDER_COUNT = 0;
  int Z8_CLICK_COUNT = 0;
  ClipPtr Z8_ORDER_CLIP;
  // After the placeholder come nine presses: button 1 five times, then button 2 four times. The
  // values must stay within the two buttons that order2_1() declares.
  std::vector<int> Z1_ORDER_ARR{0, 1, 1, 1, 1, 1, 2, 2, 2, 2};  // 2.1
  // Separate from the counters of 1.8, so that the two order puzzles cannot disturb each other's
  // progress.
  int Z1_ORDER_COUNT = 0;
  int Z1_CLICK_COUNT = 0;
  ClipPtr Z1_ORDER_CLIP;
  // Entry 1 belongs to the first wheel, so the door opens on 6, 5, 4. Adding an entry also means
  // raising the wheel count in lock2_4().
  std::vector<int> Z_4_CLIP2_FIN_ARR{0, 6, 5, 4};        // 2.4, the exit door
  // Three wheels as on the door, but lock2_5() passes 8 where the door passes 10.
  std::vector<int> Z_5_CLIP2_FIN_ARR{0, 1, 5, 4};        // 2.5
  std::vector<int> Z_1_CLIP3_FIN_ARR{0, 5, 9, 3, 8};     // 3.1
  // The value 10 occurs twice, so an entry is not always a single decimal digit; lock3_4() passes
  // 11 to make room for it.
  std::vector<int> Z_4_CLIP3_FIN_ARR{0, 1, 4, 10, 10};   // 3.4
  // The shortest answer, with two wheels and 5 as the second number in lock4_4().
  std::vector<int> Z_4_CLIP4_FIN_ARR{0, 4, 2};           // 4.4
  // The longest answer, with five wheels; lock4_5() has to pass the same count.
  std::vector<int> Z_5_CLIP4_FIN_ARR{0, 3, 1, 5, 9, 4};  // 4.5
  std::vector<int> Z_6_CLIP4_FIN_ARR{0, 7, 5, 9, 3};     // 4.6

  // ------------------------------------------------------------ scene 1 (scene1.cpp)
  void Z_1_FUN1();
  // The wiring handlers of a scene stand first and are called from its ZOOM_SHOTS override; the
  // handlers after them run later, through the hotspots and labels they were attached to.
  void Z_2_FUN1();
  void Z_3_FUN1();
  void Z_4_FUN1();
  void Z_5_FUN1();
  void Z_6_FUN1();
  void Z_7_FUN1();
  void Z_8_FUN1();
  void Z_1_CLIP1_FUN_1();
  void Z_1_CLIP1_FUN_2();
  void Z_1_CLIP1_SUB_FUN_1();
  void Z_1_CLIP1_SUB_FUN_2();
  void Z_1_CLIP1_SUB_FUN_3();
  void Z_1_CLIP1_SUB_FUN_4();
  // The number of step handlers differs from view to view, so a new label needs a declaration here
  // as well as an entry in the view's list.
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
  void Z_6_CLIP1_FUN_1();
  void Z_6_CLIP1_FUN_2();
  // The only step of this view. The views 2.2, 2.7, 3.5 and 4.2 have a single step too.
  void Z_6_CLIP1_SUB_FUN_1();
  void Z_7_CLIP1_FUN_1();
  void Z_7_CLIP1_FUN_2();
  void Z_7_CLIP1_SUB_FUN_1();
  void Z_7_CLIP1_SUB_FUN_2();
  void Z_7_CLIP1_SUB_FUN_3();
  void Z_7_CLIP1_SUB_FUN_4();
  void Z_7_CLIP1_SUB_FUN_5();
  void Z_7_CLIP1_SUB_FUN_6();
  void Z_8_CLIP1_FUN_1();
  void Z_8_CLIP1_FUN_2();
  void Z_8_CLIP1_SUB_FUN_1();
  void Z_8_CLIP1_SUB_FUN_2();
  void Z_8_CLIP1_SUB_FUN_3();
  void Z_8_CLIP1_SUB_FUN_4();
  // Takes the tap event because the buttons of a puzzle share one handler and differ only by the
  // clip in the event.
  void Z8_ORDER_CLICK(const TapEvent& e);
  void checkFun1(const ClipPtr& button);

  // ------------------------------------------------------------ scene 2 (scene2.cpp)
  void Z_1_FUN2();
  void Z_2_FUN2();
  void Z_3_FUN2();
  void Z_4_FUN2();
  void Z_5_FUN2();
  void Z_6_FUN2();
  void Z_7_FUN2();
  // Called last in the override of scene 2, after the seven ordinary hotspots.
  void Z_8_FUN2();
  void Z_1_CLIP2_FUN_1();
  void Z_1_CLIP2_FUN_2();
  void Z_1_CLIP2_SUB_FUN_1();
  void Z_1_CLIP2_SUB_FUN_2();
  // This order puzzle has three steps, one fewer than 1.8, which fits its success label "a2"
  // against "a3" there.
  void Z_1_CLIP2_SUB_FUN_3();
  void Z1_ORDER_CLICK(const TapEvent& e);
  void Z_2_CLIP2_FUN_1();
  void Z_2_CLIP2_FUN_2();
  void Z_2_CLIP2_SUB_FUN_1();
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
  void Z_4_CLIP2_SUB_FUN_4();
  // Tap handler of the exit door's wheels. The digit locks of this level each have one such
  // handler and four view steps.
  void Z_4_CLIP2_NUM_CHANGE_FUN_1(const TapEvent& e);
  void Z_4_CLIP2_DOOR_FUN_1();
  void Z_4_CLIP2_DOOR_FUN_2();
  void Z_4_CLIP2_DOOR_FUN_3();
  void Z_4_CLIP2_DOOR_FUN_4();
  void Z_5_CLIP2_FUN_1();
  void Z_5_CLIP2_FUN_2();
  void Z_5_CLIP2_SUB_FUN_1();
  void Z_5_CLIP2_SUB_FUN_2();
  void Z_5_CLIP2_SUB_FUN_3();
  void Z_5_CLIP2_SUB_FUN_4();
  void Z_5_CLIP2_NUM_CHANGE_FUN_1(const TapEvent& e);
  void Z_6_CLIP2_FUN_1();
  void Z_6_CLIP2_FUN_2();
  void Z_6_CLIP2_SUB_FUN_1();
  void Z_6_CLIP2_SUB_FUN_2();
  void Z_6_CLIP2_SUB_FUN_3();
  void Z_7_CLIP2_FUN_1();
  void Z_7_CLIP2_FUN_2();
  void Z_7_CLIP2_SUB_FUN_1();
  void Z_8_CLIP2_FUN_1();
  void Z_8_CLIP2_FUN_2();
  // The target has three handlers and no step handlers, as it opens no zoom view.
  void Z_8_CLIP2_FUN_3();
  void HitFun(const TapEvent& e);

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
  // Belongs to the four-wheel lock described by lock3_1().
  void Z_1_CLIP3_NUM_CHANGE_FUN_1(const TapEvent& e);
  void Z_2_CLIP3_FUN_1();
  void Z_2_CLIP3_FUN_2();
  void Z_2_CLIP3_SUB_FUN_1();
  void Z_2_CLIP3_SUB_FUN_2();
  void Z_2_CLIP3_SUB_FUN_3();
  void Z_2_CLIP3_SUB_FUN_4();
  void Z_2_CLIP3_SUB_FUN_5();
  void Z_2_CLIP3_SUB_FUN_6();
  // Seven steps, the longest view of this level together with 5.6.
  void Z_2_CLIP3_SUB_FUN_7();
  void Z_3_CLIP3_FUN_1();
  void Z_3_CLIP3_FUN_2();
  void Z_3_CLIP3_SUB_FUN_1();
  void Z_3_CLIP3_SUB_FUN_2();
  void Z_3_CLIP3_SUB_FUN_3();
  void Z_4_CLIP3_FUN_1();
  void Z_4_CLIP3_FUN_2();
  void Z_4_CLIP3_SUB_FUN_1();
  void Z_4_CLIP3_SUB_FUN_2();
  void Z_4_CLIP3_SUB_FUN_3();
  void Z_4_CLIP3_SUB_FUN_4();
  // Belongs to lock3_4(), the lock whose answer contains the value 10.
  void Z_4_CLIP3_NUM_CHANGE_FUN_1(const TapEvent& e);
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
  void Z_4_CLIP4_SUB_FUN_4();
  // Scene 4 has three digit locks in a row, 4.4 to 4.6. Their handlers differ only in the hotspot
  // number, so take care to pair each with its own lock.
  void Z_4_CLIP4_NUM_CHANGE_FUN_1(const TapEvent& e);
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
  // The last tap handler in the level; scene 5 has neither a digit lock nor an order puzzle.
  void Z_6_CLIP4_NUM_CHANGE_FUN_1(const TapEvent& e);
  void Z_7_CLIP4_FUN_1();
  void Z_7_CLIP4_FUN_2();
  void Z_7_CLIP4_SUB_FUN_1();
  void Z_7_CLIP4_SUB_FUN_2();
  void Z_7_CLIP4_SUB_FUN_3();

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
  void Z_6_CLIP5_SUB_FUN_5();
  void Z_6_CLIP5_SUB_FUN_6();
  // As in 3.2, the seventh and last step of a long view.
  void Z_6_CLIP5_SUB_FUN_7();
  void Z_7_CLIP5_FUN_1();
  void Z_7_CLIP5_FUN_2();
  void Z_7_CLIP5_SUB_FUN_1();
  void Z_7_CLIP5_SUB_FUN_2();
  void Z_7_CLIP5_SUB_FUN_3();

 private:
  // --- view steps of this level (level4.cpp); the others are in levels/common/view_steps.h
  // Clears the done mark of a locked hotspot and arms scene s's hotspots again.
  void unlockHotspot(int s, int k, int guard);

  // --- puzzle instances (level4.cpp) ---
  OrderCounters counters1_8() { return {Z8_ORDER_CLIP, Z8_ORDER_COUNT, Z8_CLICK_COUNT}; }
  // The members are handed over by position: clip, order count, click count. The two counts are
  // both int, so swapping them would compile without a word.
  OrderCounters counters2_1() { return {Z1_ORDER_CLIP, Z1_ORDER_COUNT, Z1_CLICK_COUNT}; }
  // Builds the description from the answer table at each call. It is const and changes no
  // progress; that is the part of the counters above.
  OrderPuzzle order1_8() const;
  // Has no clue item, unlike 1.8, and depends on flag 7 as its gate.
  OrderPuzzle order2_1() const;
  // The lock functions share one scheme: wheel count, a second number above the largest value in
  // the answer, the answer table, two flags and, for some, an item.
  DigitLock lock2_4() const;
  DigitLock lock2_5() const;
  DigitLock lock3_1() const;
  DigitLock lock3_4() const;
  // Passes no item, like the locks of 2.4, 3.1 and 4.6; those of 2.5, 3.4 and 4.5 name one.
  DigitLock lock4_4() const;
  DigitLock lock4_5() const;
  DigitLock lock4_6() const;
};

}  // namespace game
