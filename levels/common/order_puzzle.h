// Order puzzle: the buttons c1..cN of a content clip must be pressed in a
// stored sequence. A press is correct when its button is the next one of the
// sequence and the puzzle's gate flag is set; the puzzle is solved when the
// press count and the correct count both reach the sequence length. A wrong
// press is counted like any other and spoils the attempt until the next set-up.
//
// Use. Each member keeps its pressed button and two counters as fields of the
// level object (named after its press handler: Z7_ORDER_CLIP, Z7_ORDER_COUNT,
// Z7_CLICK_COUNT for Z7_ORDER_CLICK) and one constant OrderPuzzle. Then:
//
//   // set-up label handler (after its own "already solved" skip):
//   orderSetUp(*this, content, kDoorLock, counters7(), tapListener("Z7_ORDER_CLICK", ...));
//   // press handler Z7_ORDER_CLICK:
//   orderPress(*this, kDoorLock, counters7(), e.currentTarget,
//              [this](const platform::ClipPtr& b) { checkFun7(b); });
//   // glow callback checkFun7 (run 300 ms after each press of a glowing form):
//   orderGlowOff(*this, button);
//
// where counters7() returns OrderCounters{Z7_ORDER_CLIP, Z7_ORDER_COUNT,
// Z7_CLICK_COUNT}. The success label (play label) and its resting label stay
// the level's own handlers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "levels/common/flag_item.h"
#include "platform/clip.h"

namespace game {

class LevelRuntime;

// How a press shows itself.
enum class OrderPressLook {
  Glow,  // button stays on frame 1 and glows; 300 ms later input is released and the glow goes
  GlowAndLock,  // input locked, button glows and shows frame 2; 300 ms later release and glow off
  Plain,        // button shows frame 2; no glow, no delay, no lock
};

struct OrderPuzzle {
  int buttons = 0;            // N: children "c1".."cN" of the content clip
  std::vector<int> sequence;  // one-based ([0] unused): button num of the j-th correct press
  Flag gateFlag{};            // must be set for a press to be correct
  Flag solvedFlag{};          // marks the puzzle solved
  bool flagAtSolve = true;    // set solvedFlag at the solving press (else the success label does)
  Item clueItem{};            // item removed from the panel at the solve; none for none
  OrderPressLook look = OrderPressLook::Glow;
  std::string successLabel = "a3";  // label the content clip plays from 300 ms after the solve

  int length() const { return static_cast<int>(sequence.size()) - 1; }
};

// References to one member's fields on the level object.
struct OrderCounters {
  platform::ClipPtr& pressed;  // the button of the latest press
  int& correct;                // correct presses of this attempt
  int& presses;                // presses of this attempt
};

// Fresh attempt: both counts to 0; each button stopped on frame 1, numbered
// (`num` = i) and armed with `press` (the same listener each time, so a button
// keeps one registration).
void orderSetUp(LevelRuntime& level, const platform::ClipPtr& content, const OrderPuzzle& puzzle,
                OrderCounters counters, const platform::TapListener& press);

// One press on `button`. `glowDone` is the member's glow callback, run with
// the button 300 ms after the press (glowing looks only). Returns true when
// this press solved the puzzle: every button is disarmed, the solved flag set
// (when flagAtSolve), input locked, the clue item removed and the success
// label played 300 ms later.
bool orderPress(LevelRuntime& level, const OrderPuzzle& puzzle, OrderCounters counters,
                const platform::ClipPtr& button,
                const std::function<void(const platform::ClipPtr&)>& glowDone);

// The glow callback's work: release input and clear the button's filters.
void orderGlowOff(LevelRuntime& level, const platform::ClipPtr& button);

}  // namespace game
