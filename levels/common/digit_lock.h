// Digit lock: the wheels c1..cN of a detail view's content clip, each a clip
// whose frame number is the face it shows. A tap turns a wheel on by one face;
// when every wheel shows its goal face (and the lock's gate flag is set) input
// is locked and, after a short delay, the content clip plays from its success
// label. Three forms:
//
//   LevelOne  wheels wrap after their last frame; the check stops at the first
//             wheel off its goal, then writes "win" to the trace and tests the
//             gate once; 100 ms delay; wheels stay armed; the clue item leaves
//             the panel at the success label (digitLockSuccess).
//   Later     wrap frame W: a wheel reaching frame W shows frame 1 instead
//             (faces 1..W-1); each wheel's test includes the gate flag; on a
//             full match every wheel is disarmed, the clue item leaves the
//             panel at once, 300 ms delay. Wheels get `num` = i at set-up.
//   Dial      the later form with one wheel and no wrap (on its last frame it
//             stays) and no gate; 300 ms delay.
//
// Use. Keep one constant DigitLock per view. Then, in the level's handlers:
//
//   // face label (after its own "already solved" skip):
//   digitLockSetUp(*this, content, kLock, tapListener("Z_5_CLIP1_CLICK1", ...));
//   // wheel tap (Z_5_CLIP1_CLICK1 / Z_5_CLIP1_NUM_CHANGE_FUN_1):
//   digitLockTap(*this, kLock, e.currentTarget);
//   // success label (play label "a3"; the dial's "a5"):
//   digitLockSuccess(*this, kLock);
//
// A level-1 view whose check must stand as its own operation with its own goal
// table (Final_Func_Z_5_CLIP1 holding FINAL_ARR1) turns the wheel with
// digitLockTurn and then calls digitLockCheck(*this, content, lock) from that
// operation. The resting label after the success label (release, pick-up)
// stays the level's own.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "levels/common/flag_item.h"
#include "platform/clip.h"

namespace game {

class LevelRuntime;

enum class DigitLockForm { LevelOne, Later, Dial };

struct DigitLock {
  DigitLockForm form = DigitLockForm::Later;
  int wheels = 0;           // N: children "c1".."cN" of the content clip
  int wrapFrame = 0;        // Later form: W; unused by the other forms
  std::vector<int> goal{};  // one-based ([0] placeholder): goal frame of wheel i
  Flag gateFlag{};          // must be set; none: no gate (the dial)
  Flag solvedFlag{};        // set by digitLockSuccess (none: the level sets it)
  Item clueItem{};          // the item that leaves the panel; none for none
  std::string successLabel = "a3";
};

// The later form of a lock of `wheels` wheels with wrap frame `wrapFrame`,
// one-based `goal` faces, gated by `gateFlag`, setting `solvedFlag` and
// removing `clueItem` (none by default); its success label is "a3".
inline DigitLock laterDigitLock(int wheels, int wrapFrame, std::vector<int> goal, Flag gateFlag,
                                Flag solvedFlag, Item clueItem = Item{}) {
  return {.form = DigitLockForm::Later,
          .wheels = wheels,
          .wrapFrame = wrapFrame,
          .goal = std::move(goal),
          .gateFlag = gateFlag,
          .solvedFlag = solvedFlag,
          .clueItem = clueItem,
          .successLabel = "a3"};
}

inline constexpr std::int64_t kLevelOneLockDelayMs = 100;
inline constexpr std::int64_t kLaterLockDelayMs = 300;

// The face label's set-up: every wheel to frame 1, armed with `tap` (one
// listener identity for all wheels; Later and Dial also number them, num = i).
void digitLockSetUp(LevelRuntime& level, const platform::ClipPtr& content, const DigitLock& lock,
                    const platform::TapListener& tap);

// One wheel tap: turns `wheel` by the form's rule, then checks the lock.
// Returns true when this tap solved it (the success delay has started).
bool digitLockTap(LevelRuntime& level, const DigitLock& lock, const platform::ClipPtr& wheel);

// Turns a wheel on by one face (the form's wrap rule); for LevelOne the wheel
// is found in its content clip by the number after "c" in its instance name.
// Returns the wheel turned (null when none was found).
platform::ClipPtr digitLockTurn(const DigitLock& lock, const platform::ClipPtr& wheel);

// Checks the lock against its goal and, when solved, locks input, does the
// form's solving work and starts the delay to the success label.
bool digitLockCheck(LevelRuntime& level, const platform::ClipPtr& content, const DigitLock& lock);

// The success label's work: lock input, forget the detail view, set the
// lock's flag and (LevelOne) remove the clue item.
void digitLockSuccess(LevelRuntime& level, const DigitLock& lock);

}  // namespace game
