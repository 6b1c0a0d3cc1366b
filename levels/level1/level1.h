// Level 1: the scene content of the first level. Five scenes with 6, 4, 5, 5
// and 5 hotspots, one loose item (23, in scene 1) and three in-window views
// (the clues of items 3, 8 and 10). The content is one chain of flags and
// items ending at the exit door, hotspot 6 of scene 1, which opens with item 15.
//
// Every hotspot k of scene s has a wiring handler Z_k_FUNs, which attaches
// Z_k_CLIPs_FUN_1 (the hotspot as seen in the scene), Z_k_CLIPs_FUN_2 (the
// zoom view) and Z_k_CLIPs_FUN_3 (its look once its step is done) to the
// hotspot clip; the exit door has no "a3" handler and shows its state on the
// state clip m6_2. The zoom view attaches Z_k_CLIPs_SUB_FUN_1 and onwards to
// the labels "a1" and onwards of its content clip "m<k>_1".
//
// Item uses are this level's own tap handlers on `hitMc` (no armed target):
// they test the selected slot and the step's flag themselves. The view blocks
// live in scene1.cpp .. scene5.cpp, over the steps of levels/common/view_steps.h.
#pragma once

#include <string>

#include "levels/common/digit_lock.h"
#include "runtime/level_runtime.h"

namespace game {

class Level1 : public LevelRuntime {
 public:
  explicit Level1(platform::ClipPtr levelClip);

  void ZOOM_SHOTS_FUN_1() override;
  void ZOOM_SHOTS_FUN_2() override;
  void ZOOM_SHOTS_FUN_3() override;
  void ZOOM_SHOTS_FUN_4() override;
  void ZOOM_SHOTS_FUN_5() override;

  // ------------------------------------------------------------ hotspot clips
  ClipPtr Z_1_CLIP1, Z_2_CLIP1, Z_3_CLIP1, Z_4_CLIP1, Z_5_CLIP1, Z_6_CLIP1;
  ClipPtr Z_1_CLIP2, Z_2_CLIP2, Z_3_CLIP2, Z_4_CLIP2;
  ClipPtr Z_1_CLIP3, Z_2_CLIP3, Z_3_CLIP3, Z_4_CLIP3, Z_5_CLIP3;
  ClipPtr Z_1_CLIP4, Z_2_CLIP4, Z_3_CLIP4, Z_4_CLIP4, Z_5_CLIP4;
  ClipPtr Z_1_CLIP5, Z_2_CLIP5, Z_3_CLIP5, Z_4_CLIP5, Z_5_CLIP5;

  // ------------------------------------------------------------ scene 1 (scene1.cpp)
  void Z_1_FUN1();
  void Z_1_CLIP1_FUN_1();
  void Z_1_CLIP1_FUN_2();
  void Z_1_CLIP1_FUN_3();
  void Z_1_CLIP1_SUB_FUN_1();
  void Z_1_CLIP1_SUB_FUN_2();
  void Z_1_CLIP1_SUB_FUN_3();
  void Z_1_CLIP1_HIT(const TapEvent& e);

  void Z_2_FUN1();
  void Z_2_CLIP1_FUN_1();
  void Z_2_CLIP1_FUN_2();
  void Z_2_CLIP1_FUN_3();
  void Z_2_CLIP1_SUB_FUN_1();
  void Z_2_CLIP1_SUB_FUN_2();
  void Z_2_CLIP1_SUB_FUN_3();
  void Z_2_CLIP1_SUB_FUN_4();
  void Z_2_CLIP1_SUB_FUN_5();
  void Z_2_CLIP1_HIT1(const TapEvent& e);
  void Z_2_CLIP1_HIT(const TapEvent& e);

  void Z_3_FUN1();
  void Z_3_CLIP1_FUN_1();
  void Z_3_CLIP1_FUN_2();
  void Z_3_CLIP1_FUN_3();
  void Z_3_CLIP1_SUB_FUN_1();
  void Z_3_CLIP1_SUB_FUN_2();
  void Z_3_CLIP1_SUB_FUN_3();
  void Z_3_CLIP1_HIT(const TapEvent& e);

  void Z_4_FUN1();
  void Z_4_CLIP1_FUN_1();
  void Z_4_CLIP1_FUN_2();
  void Z_4_CLIP1_FUN_3();
  void Z_4_CLIP1_SUB_FUN_1();
  void Z_4_CLIP1_SUB_FUN_2();
  void Z_4_CLIP1_SUB_FUN_3();
  void Z_4_CLIP1_HIT1(const TapEvent& e);

  void Z_5_FUN1();
  void Z_5_CLIP1_FUN_1();
  void Z_5_CLIP1_FUN_2();
  void Z_5_CLIP1_FUN_3();
  void Z_5_CLIP1_SUB_FUN_1();
  void Z_5_CLIP1_SUB_FUN_2();
  void Z_5_CLIP1_SUB_FUN_3();
  void Z_5_CLIP1_SUB_FUN_4();
  void Z_5_CLIP1_CLICK1(const TapEvent& e);
  void Final_Func_Z_5_CLIP1();

  void Z_6_FUN1();
  void Z_6_CLIP1_FUN_1();
  void Z_6_CLIP1_FUN_2();
  void Z_6_CLIP1_SUB_FUN_1();
  void Z_6_CLIP1_SUB_FUN_2();
  void Z_6_CLIP1_SUB_FUN_3();
  void Z_6_CLIP1_SUB_FUN_4();
  void Z_6_CLIP1_HIT(const TapEvent& e);
  void Z_6_CLIP1_door_FUN_1();
  void Z_6_CLIP1_door_FUN_2();
  void Z_6_CLIP1_door_FUN_3();
  void Z_6_CLIP1_door_FUN_4();

  // ------------------------------------------------------------ scene 2 (scene2.cpp)
  void Z_1_FUN2();
  void Z_1_CLIP2_FUN_1();
  void Z_1_CLIP2_FUN_2();
  void Z_1_CLIP2_FUN_3();
  void Z_1_CLIP2_SUB_FUN_1();
  void Z_1_CLIP2_SUB_FUN_2();
  void Z_1_CLIP2_SUB_FUN_3();
  void Z_1_CLIP2_HIT(const TapEvent& e);

  void Z_2_FUN2();
  void Z_2_CLIP2_FUN_1();
  void Z_2_CLIP2_FUN_2();
  void Z_2_CLIP2_FUN_3();
  void Z_2_CLIP2_SUB_FUN_1();
  void Z_2_CLIP2_SUB_FUN_2();
  void Z_2_CLIP2_SUB_FUN_3();
  void Z_2_CLIP2_HIT1(const TapEvent& e);

  void Z_3_FUN2();
  void Z_3_CLIP2_FUN_1();
  void Z_3_CLIP2_FUN_2();
  void Z_3_CLIP2_FUN_3();
  void Z_3_CLIP2_SUB_FUN_1();
  void Z_3_CLIP2_SUB_FUN_2();
  void Z_3_CLIP2_SUB_FUN_3();
  void Z_3_CLIP2_HIT1(const TapEvent& e);

  void Z_4_FUN2();
  void Z_4_CLIP2_FUN_1();
  void Z_4_CLIP2_FUN_2();
  void Z_4_CLIP2_FUN_3();
  void Z_4_CLIP2_SUB_FUN_1();
  void Z_4_CLIP2_SUB_FUN_2();
  void Z_4_CLIP2_SUB_FUN_3();
  void Z_4_CLIP2_HIT1(const TapEvent& e);

  // ------------------------------------------------------------ scene 3 (scene3.cpp)
  void Z_1_FUN3();
  void Z_1_CLIP3_FUN_1();
  void Z_1_CLIP3_FUN_2();
  void Z_1_CLIP3_FUN_3();
  void Z_1_CLIP3_SUB_FUN_1();
  void Z_1_CLIP3_SUB_FUN_2();
  void Z_1_CLIP3_SUB_FUN_3();
  void Z_1_CLIP3_HIT(const TapEvent& e);

  void Z_2_FUN3();
  void Z_2_CLIP3_FUN_1();
  void Z_2_CLIP3_FUN_2();
  void Z_2_CLIP3_FUN_3();
  void Z_2_CLIP3_SUB_FUN_1();
  void Z_2_CLIP3_SUB_FUN_2();
  void Z_2_CLIP3_SUB_FUN_3();
  void Z_2_CLIP3_SUB_FUN_4();
  void Z_2_CLIP3_CLICK1(const TapEvent& e);
  void Final_Func_Z_2_CLIP3();

  void Z_3_FUN3();
  void Z_3_CLIP3_FUN_1();
  void Z_3_CLIP3_FUN_2();
  void Z_3_CLIP3_FUN_3();
  void Z_3_CLIP3_SUB_FUN_1();
  void Z_3_CLIP3_SUB_FUN_2();
  void Z_3_CLIP3_SUB_FUN_3();
  void Z_3_CLIP3_SUB_FUN_4();
  void Z_3_CLIP3_CLICK1(const TapEvent& e);
  void Final_Func_Z_3_CLIP3();

  void Z_4_FUN3();
  void Z_4_CLIP3_FUN_1();
  void Z_4_CLIP3_FUN_2();
  void Z_4_CLIP3_FUN_3();
  void Z_4_CLIP3_SUB_FUN_1();
  void Z_4_CLIP3_SUB_FUN_2();
  void Z_4_CLIP3_SUB_FUN_3();
  void Z_4_CLIP3_HIT1(const TapEvent& e);

  void Z_5_FUN3();
  void Z_5_CLIP3_FUN_1();
  void Z_5_CLIP3_FUN_2();
  void Z_5_CLIP3_FUN_3();
  void Z_5_CLIP3_SUB_FUN_1();
  void Z_5_CLIP3_SUB_FUN_2();
  void Z_5_CLIP3_SUB_FUN_3();
  void Z_5_CLIP3_HIT1(const TapEvent& e);

  // ------------------------------------------------------------ scene 4 (scene4.cpp)
  void Z_1_FUN4();
  void Z_1_CLIP4_FUN_1();
  void Z_1_CLIP4_FUN_2();
  void Z_1_CLIP4_FUN_3();
  void Z_1_CLIP4_SUB_FUN_1();
  void Z_1_CLIP4_SUB_FUN_2();
  void Z_1_CLIP4_SUB_FUN_3();
  void Z_1_CLIP4_HIT1(const TapEvent& e);

  void Z_2_FUN4();
  void Z_2_CLIP4_FUN_1();
  void Z_2_CLIP4_FUN_2();
  void Z_2_CLIP4_FUN_3();
  void Z_2_CLIP4_SUB_FUN_1();
  void Z_2_CLIP4_SUB_FUN_2();
  void Z_2_CLIP4_SUB_FUN_3();
  void Z_2_CLIP4_SUB_FUN_4();
  void Z_2_CLIP4_HIT(const TapEvent& e);

  void Z_3_FUN4();
  void Z_3_CLIP4_FUN_1();
  void Z_3_CLIP4_FUN_2();
  void Z_3_CLIP4_FUN_3();
  void Z_3_CLIP4_SUB_FUN_1();
  void Z_3_CLIP4_SUB_FUN_2();
  void Z_3_CLIP4_SUB_FUN_3();
  void Z_3_CLIP4_SUB_FUN_4();
  void Z_3_CLIP4_CLICK1(const TapEvent& e);
  void Final_Func_Z_3_CLIP4();

  void Z_4_FUN4();
  void Z_4_CLIP4_FUN_1();
  void Z_4_CLIP4_FUN_2();
  void Z_4_CLIP4_FUN_3();
  void Z_4_CLIP4_SUB_FUN_1();
  void Z_4_CLIP4_SUB_FUN_2();
  void Z_4_CLIP4_SUB_FUN_3();
  void Z_4_CLIP4_SUB_FUN_4();
  void Z_4_CLIP4_HIT(const TapEvent& e);

  void Z_5_FUN4();
  void Z_5_CLIP4_FUN_1();
  void Z_5_CLIP4_FUN_2();
  void Z_5_CLIP4_FUN_3();
  void Z_5_CLIP4_SUB_FUN_1();
  void Z_5_CLIP4_SUB_FUN_2();
  void Z_5_CLIP4_SUB_FUN_3();
  void Z_5_CLIP4_HIT1(const TapEvent& e);

  // ------------------------------------------------------------ scene 5 (scene5.cpp)
  void Z_1_FUN5();
  void Z_1_CLIP5_FUN_1();
  void Z_1_CLIP5_FUN_2();
  void Z_1_CLIP5_FUN_3();
  void Z_1_CLIP5_SUB_FUN_1();
  void Z_1_CLIP5_SUB_FUN_2();
  void Z_1_CLIP5_SUB_FUN_3();
  void Z_1_CLIP5_HIT(const TapEvent& e);

  void Z_2_FUN5();
  void Z_2_CLIP5_FUN_1();
  void Z_2_CLIP5_FUN_2();
  void Z_2_CLIP5_FUN_3();
  void Z_2_CLIP5_SUB_FUN_1();
  void Z_2_CLIP5_SUB_FUN_2();
  void Z_2_CLIP5_SUB_FUN_3();
  void Z_2_CLIP5_SUB_FUN_4();
  void Z_2_CLIP5_CLICK1(const TapEvent& e);
  void Final_Func_Z_2_CLIP5();

  void Z_3_FUN5();
  void Z_3_CLIP5_FUN_1();
  void Z_3_CLIP5_FUN_2();
  void Z_3_CLIP5_FUN_3();
  void Z_3_CLIP5_SUB_FUN_1();
  void Z_3_CLIP5_SUB_FUN_2();
  void Z_3_CLIP5_SUB_FUN_3();
  void Z_3_CLIP5_SUB_FUN_4();
  void Z_3_CLIP5_CLICK1(const TapEvent& e);
  void Final_Func_Z_3_CLIP5();

  void Z_4_FUN5();
  void Z_4_CLIP5_FUN_1();
  void Z_4_CLIP5_FUN_2();
  void Z_4_CLIP5_FUN_3();
  void Z_4_CLIP5_SUB_FUN_1();
  void Z_4_CLIP5_SUB_FUN_2();
  void Z_4_CLIP5_SUB_FUN_3();
  void Z_4_CLIP5_HIT(const TapEvent& e);

  void Z_5_FUN5();
  void Z_5_CLIP5_FUN_1();
  void Z_5_CLIP5_FUN_2();
  void Z_5_CLIP5_FUN_3();
  void Z_5_CLIP5_SUB_FUN_1();
  void Z_5_CLIP5_SUB_FUN_2();
  void Z_5_CLIP5_SUB_FUN_3();
  void Z_5_CLIP5_HIT(const TapEvent& e);

 private:
  // The view steps shared by every level are in levels/common/view_steps.h;
  // these are level 1's own.

  // --- the hotspot clip's own labels (level1.cpp) ---
  // "a1": shows "a3" once flag `done` is set, else rests on "a1".
  void showState(const ClipPtr& hotspotClip, int done);
  // "a3": rests there; the display copy of item `copy` is hidden once taken.
  void restLook(const ClipPtr& hotspotClip, int copy = 0);

  // --- item use (level1.cpp) ---
  // The level's item use of item n: acts only while item n is selected and
  // flag `step` is 0; then removes the tap's listener, sets the flag, takes
  // item n out of the panel and plays the content clip from `playFrom`.
  void itemUse(const TapEvent& e, int n, int step, const std::string& playFrom);
  // The same for a use of the two-use item, whose slot is only hidden.
  void twoUse(const TapEvent& e, int step, const std::string& playFrom);
  // End label of a use of the two-use item: release; removes it once both of
  // its uses are done (guarded by `guard`), else shows its slot again.
  void settleTwoUse(int guard);

  // --- digit locks (level1.cpp) ---
  // A wheel tap: turns the wheel; the caller then runs the lock's check.
  void turnWheel(const TapEvent& e);

  // --- switch row of 3.3 (scene3.cpp) ---
  ClipPtr switchOf(int i) const;
  void listenSwitch(int i, bool on);
  bool switchOn(int i) const;
};

}  // namespace game
