// Scene 3: the three-step view 3.1, the set press (3.3), the order puzzle on
// eight buttons (3.4), the free pick-up 3.5 and two item uses. The loose item
// 15 lying on Clip3 is wired by the scene entry.
#include "levels/common/view_steps.h"
#include "levels/level3/level3.h"

namespace game {

namespace {

// The buttons are the children "c1" to "c8" of the content clip. The arming loop and the disarming
// loop both run to this bound, so a button that gets armed is also disarmed at the solve.
constexpr int kSetPressButtons = 8;
constexpr std::int64_t kSetPressStartOverMs = 500;
constexpr std::int64_t kSolvedDelayMs = 300;

}  // namespace

// ---- 3.1: click step, items 5 and 15, item 9
void Level3::Z_1_FUN3() {
  // The first handler draws the hotspot as seen in the scene, the second opens its view. The same
  // pair in the same order serves all hotspots of this scene.
  wireHotspot(*this, Z_1_CLIP3, 3, 1, {&Level3::Z_1_CLIP3_FUN_1, &Level3::Z_1_CLIP3_FUN_2});
}
void Level3::Z_1_CLIP3_FUN_1() {
  // The latest flag is tested first because the steps set them one after another: with 19 and 20
  // set and 21 clear the look is "a3". Testing 19 first would hold the look at "a2" for good.
  std::string look = flag(21) ? "a4" : flag(20) ? "a3" : flag(19) ? "a2" : "a1";
  showStateLook(*this, Z_1_CLIP3, 1, look, Item{9});
}
void Level3::Z_1_CLIP3_FUN_2() {
  // The position in this list matters: the third handler rests on "a3", the fifth on "a5", the
  // seventh on "a7". Inserting or dropping one shifts the labels of all that follow.
  openView(
      *this, Z_1_CLIP3, 1,
      {&Level3::Z_1_CLIP3_SUB_FUN_1, &Level3::Z_1_CLIP3_SUB_FUN_2, &Level3::Z_1_CLIP3_SUB_FUN_3,
       &Level3::Z_1_CLIP3_SUB_FUN_4, &Level3::Z_1_CLIP3_SUB_FUN_5, &Level3::Z_1_CLIP3_SUB_FUN_6,
       &Level3::Z_1_CLIP3_SUB_FUN_7});
}
void Level3::Z_1_CLIP3_SUB_FUN_1() {
  ClipPtr c = contentClip(Z_1_CLIP3, 1);
  // The click is armed only when restUnlessDone returns true. Both calls name flag 19, so they
  // have to be changed together.
  if (restUnlessDone(*this, c, "a1", Flag{19}, "a3")) armClickStep(c, "Z_1_CLIP3_CLICK", 19, "a2");
}
void Level3::Z_1_CLIP3_SUB_FUN_2() {
  // No flag is handed over, since 19 already went to armClickStep; the play steps 4 and 6 pass 20
  // and 21 themselves.
  playLocked(*this, Flag{});
}
void Level3::Z_1_CLIP3_SUB_FUN_3() {
  // The done label "a5" is the rest label of step 5, as "a3" from step 1 is the rest label here
  // and "a7" from step 5 that of step 7. This chain links the three steps.
  restAndArmUse(*this, contentClip(Z_1_CLIP3, 1), "a3", Flag{20}, "a5", Item{5}, true);
}
void Level3::Z_1_CLIP3_SUB_FUN_4() {
  playLocked(*this, Flag{20});
}
void Level3::Z_1_CLIP3_SUB_FUN_5() {
  restAndArmUse(*this, contentClip(Z_1_CLIP3, 1), "a5", Flag{21}, "a7", Item{15}, true);
}
void Level3::Z_1_CLIP3_SUB_FUN_6() {
  playLocked(*this, Flag{21});
}
void Level3::Z_1_CLIP3_SUB_FUN_7() {
  // Item 9 is also named in the scene look above, and 4.1 is where it gets used.
  restAndOffer(*this, contentClip(Z_1_CLIP3, 1), "a7", Item{9});
}

// ---- 3.2: item use of item 1, item 10
void Level3::Z_2_FUN3() {
  wireHotspot(*this, Z_2_CLIP3, 3, 2, {&Level3::Z_2_CLIP3_FUN_1, &Level3::Z_2_CLIP3_FUN_2});
}
void Level3::Z_2_CLIP3_FUN_1() {
  showStateLook(*this, Z_2_CLIP3, 2, lookOf(*this, Flag{22}), Item{10});
}
void Level3::Z_2_CLIP3_FUN_2() {
  openView(
      *this, Z_2_CLIP3, 2,
      {&Level3::Z_2_CLIP3_SUB_FUN_1, &Level3::Z_2_CLIP3_SUB_FUN_2, &Level3::Z_2_CLIP3_SUB_FUN_3});
}
void Level3::Z_2_CLIP3_SUB_FUN_1() {
  // Flag 22 appears here, in the play step and in the scene look; the three must agree or the view
  // and the scene would show different states.
  restAndArmUse(*this, contentClip(Z_2_CLIP3, 2), "a1", Flag{22}, "a3", Item{1});
}
void Level3::Z_2_CLIP3_SUB_FUN_2() {
  playLocked(*this, Flag{22});
}
void Level3::Z_2_CLIP3_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_2_CLIP3, 2), "a3", Item{10});
}

// ---- 3.3: the set press, item 11
void Level3::Z_3_FUN3() {
  wireHotspot(*this, Z_3_CLIP3, 3, 3, {&Level3::Z_3_CLIP3_FUN_1, &Level3::Z_3_CLIP3_FUN_2});
}
void Level3::Z_3_CLIP3_FUN_1() {
  showStateLook(*this, Z_3_CLIP3, 3, lookOf(*this, Flag{23}), Item{11});
}
void Level3::Z_3_CLIP3_FUN_2() {
  openView(*this, Z_3_CLIP3, 3,
           {&Level3::Z_3_CLIP3_SUB_FUN_1, &Level3::Z_3_CLIP3_SUB_FUN_2,
            &Level3::Z_3_CLIP3_SUB_FUN_3, &Level3::Z_3_CLIP3_SUB_FUN_4});
}
void Level3::Z_3_CLIP3_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_3_CLIP3, 3), Flag{23}, "Z_3_CLIP3_CLICK");
}
void Level3::Z_3_CLIP3_SUB_FUN_2() {
  // A false return means there is nothing to arm, so neither the buttons nor the counters are
  // touched.
  if (!restUnlessDone(*this, contentClip(Z_3_CLIP3, 3), "a2", Flag{23}, "a4")) return;
  Z_3_CLIP3_OrderFun();
  // The reset ends in OrderFun again, this time with the stage count at 1, so a half-finished
  // attempt from an earlier opening is not carried on.
  Z_3_CLIP3_ResetFun();
}
void Level3::Z_3_CLIP3_SUB_FUN_3() {
  // Flag 23 is already set by RemoveFun when the last member is pressed, so none is passed.
  detailSolved(*this, Flag{});
}
void Level3::Z_3_CLIP3_SUB_FUN_4() {
  restAndOffer(*this, contentClip(Z_3_CLIP3, 3), "a4", Item{11});
}

// Loads the current stage: its members and (shared, not copied) its marks.
void Level3::Z_3_CLIP3_ValueCallFun() {
  auto stage = static_cast<std::size_t>(Z_3_CLIP3_OrderCount);
  // A negative count becomes a huge unsigned number and is refused here too. On refusal the last
  // loaded stage stays; after a reset that is the one-entry placeholder, with which no press can
  // match.
  if (stage >= Z_3_CLIP3_OrderArr.size() || stage >= Z_3_CLIP3_ValueArr.size()) return;
  Z_3_CLIP3_OrderTempArr = Z_3_CLIP3_OrderArr[stage];
  Z_3_CLIP3_ValueTempArr = Z_3_CLIP3_ValueArr[stage];
}

// Loads the stage and arms the eight buttons on frame 1.
void Level3::Z_3_CLIP3_OrderFun() {
  Z_3_CLIP3_ValueCallFun();
  ClipPtr c = contentClip(Z_3_CLIP3, 3);
  for (int i = 1; i <= kSetPressButtons; ++i) {
    // A missing content clip or child gives null and the button is skipped, so the others still
    // get armed.
    ClipPtr button = c ? c->child("c" + std::to_string(i)) : nullptr;
    if (!button) continue;
    // The press handler reads this number back to tell the buttons apart and compares it with the
    // members of the stage.
    button->setProp("Pid", i);
    button->gotoAndStop(1);
    armListener(button,
                tapListener(*this, "Z_3_CLIP3_numOrderFun", &Level3::Z_3_CLIP3_numOrderFun));
  }
}

// Starts the set press over: input released, counters and tables as new,
// every button back on frame 1.
void Level3::Z_3_CLIP3_ResetFun() {
  unlock();
  // Stages count from 1, so entry 0 of both tables is not played, just as member 0 of a stage is
  // passed over in the press loop.
  Z_3_CLIP3_OrderCount = 1;
  Z_3_CLIP3_IncCount = 0;
  Z_3_CLIP3_OrderTempArr = {0};
  Z_3_CLIP3_ValueTempArr = std::make_shared<std::vector<int>>(1, 0);
  Z_3_CLIP3_OrderArr = setPressStages();
  // Presses write their marks through the shared pointer into this table, so it has to be fetched
  // again along with the stages; otherwise members pressed before would count as pressed twice.
  Z_3_CLIP3_ValueArr = setPressMarks();
  Z_3_CLIP3_OrderFun();
}

// A press: each member of the stage once, in any order, while flag 14 is set.
// Anything else locks input and starts the set press over 500 ms later.
void Level3::Z_3_CLIP3_numOrderFun(const TapEvent& e) {
  Z_3_CLIP3_OrderClip = e.currentTarget;
  // The button shows frame 2 before the press is judged, so a wrong press is visible as well until
  // the reset.
  Z_3_CLIP3_OrderClip->gotoAndStop(2);
  std::vector<int>& marks = *Z_3_CLIP3_ValueTempArr;
  int pid = Z_3_CLIP3_OrderClip->prop("Pid");
  for (std::size_t m = 1; m < Z_3_CLIP3_OrderTempArr.size() && m < marks.size(); ++m) {
    // With flag 14 clear no member can match, and even a right button falls through to the
    // start-over below.
    if (Z_3_CLIP3_OrderTempArr[m] != pid || !flag(14)) continue;
    if (marks[m] == 1) break;  // a member pressed twice
    marks[m] = 1;
    // Entry 0 is not a member, hence the minus one. For a stage {0, 2, 5}, pressing 5 gives 1 < 2
    // and waits; pressing 2 then gives 2 and the stage is complete.
    if (++Z_3_CLIP3_IncCount < static_cast<int>(Z_3_CLIP3_OrderTempArr.size()) - 1) return;
    Z_3_CLIP3_IncCount = 0;
    ++Z_3_CLIP3_OrderCount;
    // With four table entries the stages are 1 to 3, and a count of 4 means solved. Between stages
    // the pressed buttons stay on frame 2, since only OrderFun puts them back.
    if (Z_3_CLIP3_OrderCount >= static_cast<int>(Z_3_CLIP3_OrderArr.size()))
      Z_3_CLIP3_RemoveFun();
    else
      Z_3_CLIP3_ValueCallFun();
    return;
  }
  // Locking comes before the wait so that no further press lands on the old stage; the reset
  // unlocks again.
  lock();
  after(kSetPressStartOverMs, [this] { Z_3_CLIP3_ResetFun(); });
}

// Solved: the buttons stop listening, flag 23, and 300 ms later "a3".
void Level3::Z_3_CLIP3_RemoveFun() {
  ClipPtr c = contentClip(Z_3_CLIP3, 3);
  for (int i = 1; i <= kSetPressButtons; ++i)
    disarm(c ? c->child("c" + std::to_string(i)) : nullptr);
  lock();
  // The flag is set before the delay, so the solve counts even before the success animation has
  // started.
  setFlag(23);
  playSuccessAfter(*this, c, kSolvedDelayMs, "a3");
}

// ---- 3.4: order puzzle on eight buttons, item 12
void Level3::Z_4_FUN3() {
  wireHotspot(*this, Z_4_CLIP3, 3, 4, {&Level3::Z_4_CLIP3_FUN_1, &Level3::Z_4_CLIP3_FUN_2});
}
void Level3::Z_4_CLIP3_FUN_1() {
  showStateLook(*this, Z_4_CLIP3, 4, lookOf(*this, Flag{24}), Item{12});
}
void Level3::Z_4_CLIP3_FUN_2() {
  openView(*this, Z_4_CLIP3, 4,
           {&Level3::Z_4_CLIP3_SUB_FUN_1, &Level3::Z_4_CLIP3_SUB_FUN_2,
            &Level3::Z_4_CLIP3_SUB_FUN_3, &Level3::Z_4_CLIP3_SUB_FUN_4});
}
void Level3::Z_4_CLIP3_SUB_FUN_1() {
  restAndArmOpener(*this, contentClip(Z_4_CLIP3, 4), Flag{24}, "Z_4_CLIP3_CLICK");
}
void Level3::Z_4_CLIP3_SUB_FUN_2() {
  ClipPtr c = contentClip(Z_4_CLIP3, 4);
  // No done flag or label is given here; the finished case is named in step 1, where the opener
  // gets flag 24.
  if (!restUnlessDone(*this, c, "a2", Flag{}, "")) return;
  unlock();
  orderSetUp(*this, c, order3_4(), counters3_4(),
             tapListener(*this, "Z4_ORDER_CLICK", &Level3::Z4_ORDER_CLICK));
}
void Level3::Z4_ORDER_CLICK(const TapEvent& e) {
  // The puzzle and its counters come from the same two functions as in the set-up, so a press
  // continues what the set-up began.
  orderPress(*this, order3_4(), counters3_4(), e.currentTarget, {});
}
void Level3::Z_4_CLIP3_SUB_FUN_3() {
  detailSolved(*this, Flag{});
}
void Level3::Z_4_CLIP3_SUB_FUN_4() {
  restAndOffer(*this, contentClip(Z_4_CLIP3, 4), "a4", Item{12});
}

// ---- 3.5: pick-up of item 13
void Level3::Z_5_FUN3() {
  wireHotspot(*this, Z_5_CLIP3, 3, 5, {&Level3::Z_5_CLIP3_FUN_1, &Level3::Z_5_CLIP3_FUN_2});
}
void Level3::Z_5_CLIP3_FUN_1() {
  if (!Z_5_CLIP3) return;
  Z_5_CLIP3->gotoAndStop("a1");
  // The hotspot has a single look, so the picture of the item is a child that must be hidden by
  // hand once item 13 is taken. A missing child is passed over.
  ClipPtr copy = Z_5_CLIP3->child("obj13_0");
  if (copy && taken(13)) copy->setVisible(false);
}
void Level3::Z_5_CLIP3_FUN_2() {
  openView(*this, Z_5_CLIP3, 5, {&Level3::Z_5_CLIP3_SUB_FUN_1});
}
void Level3::Z_5_CLIP3_SUB_FUN_1() {
  restAndOffer(*this, contentClip(Z_5_CLIP3, 5), "a1", Item{13});
}

// ---- 3.6: item use of item 20, item 14
void Level3::Z_6_FUN3() {
  wireHotspot(*this, Z_6_CLIP3, 3, 6, {&Level3::Z_6_CLIP3_FUN_1, &Level3::Z_6_CLIP3_FUN_2});
}
void Level3::Z_6_CLIP3_FUN_1() {
  showStateLook(*this, Z_6_CLIP3, 6, lookOf(*this, Flag{25}), Item{14});
}
void Level3::Z_6_CLIP3_FUN_2() {
  openView(
      *this, Z_6_CLIP3, 6,
      {&Level3::Z_6_CLIP3_SUB_FUN_1, &Level3::Z_6_CLIP3_SUB_FUN_2, &Level3::Z_6_CLIP3_SUB_FUN_3});
}
void Level3::Z_6_CLIP3_SUB_FUN_1() {
  // Item 20 comes out of the digit lock 5.2, so this view can be finished only after that one.
  restAndArmUse(*this, contentClip(Z_6_CLIP3, 6), "a1", Flag{25}, "a3", Item{20});
}
void Level3::Z_6_CLIP3_SUB_FUN_2() {
  playLocked(*this, Flag{25});
}
void Level3::Z_6_CLIP3_SUB_FUN_3() {
  restAndOffer(*this, contentClip(Z_6_CLIP3, 6), "a3", Item{14});
}

}  // namespace game
