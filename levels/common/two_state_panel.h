// Two-state panel: switches or cells c1..cN of a content clip, each with the
// faces 1 and 2 (frame 3 is only passed through: a tap that reaches it shows
// frame 1). It is the later-form digit lock with wrap frame 3: after every tap
// the elements showing their goal face are counted, each only while the gate
// flag is set; when all N match, the elements are disarmed, input is locked,
// the clue item (if any) leaves the panel and 300 ms later the content clip
// plays from its success label.
//
// Use. Keep the panel's DigitLock from twoStatePanel(); the set-up label
// handler (after its own "already solved" skip) calls
//   digitLockSetUp(*this, content, panel, tapListener("Z_5_CLIP2_NUM_CHANGE_FUN_1", ...));
// and the element tap handler (Z_5_CLIP2_NUM_CHANGE_FUN_1) calls
//   digitLockTap(*this, panel, e.currentTarget);
// The success label and the resting label after it stay the level's own (or
// use digitLockSuccess with a solvedFlag).
#pragma once

#include <string>
#include <vector>

#include "levels/common/digit_lock.h"

namespace game {

inline constexpr int kTwoStateWrapFrame = 3;

// The digit lock of a panel of `elements` two-face elements with one-based
// `goal` faces (1 or 2), gated by `gateFlag`, removing `clueItem` (none by
// default) at the solving tap and setting `solvedFlag` (none: the level does).
inline DigitLock twoStatePanel(int elements, std::vector<int> goal, Flag gateFlag,
                               Item clueItem = Item{}, Flag solvedFlag = Flag{},
                               std::string successLabel = "a3") {
  return {DigitLockForm::Later, elements, kTwoStateWrapFrame,     std::move(goal), gateFlag,
          solvedFlag,           clueItem, std::move(successLabel)};
}

}  // namespace game
