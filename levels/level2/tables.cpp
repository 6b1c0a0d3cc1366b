// The level's puzzles: each instance's constants over its answer table.
#include "levels/level2/level2.h"

namespace game {

namespace {

// Fills in what this level's order puzzles share: flagAtSolve on, a glow on each press and a3 as
// the success label. Callers give the rest, so a puzzle with another look or label has to build
// its OrderPuzzle directly, as order1_2 does in level 3.
OrderPuzzle order(int buttons, const std::vector<int>& sequence, Flag gate, Flag solved,
                  Item clue) {
  return {.buttons = buttons,
          .sequence = sequence,
          .gateFlag = gate,
          .solvedFlag = solved,
          .flagAtSolve = true,
          .clueItem = clue,
          .look = OrderPressLook::Glow,
          .successLabel = "a3"};
}

}  // namespace

// The closing default Flag sits where level 3's locks pass the flag their views test as done; the
// laterDigitLock calls of this level name none there.
DigitLock Level2::lock1_5() const {
  return laterDigitLock(4, 11, Z_5_CLIP1_FIN_ARR, Flag{40}, Flag{});
}
DigitLock Level2::lock2_1() const {
  return laterDigitLock(3, 10, Z_1_CLIP2_FIN_ARR, Flag{8}, Flag{});
}
DigitLock Level2::panel2_2() const {
  return twoStatePanel(6, Z_2_CLIP2_FIN_ARR, Flag{38});
}
DigitLock Level2::panel2_5() const {
  return twoStatePanel(9, Z_5_CLIP2_FIN_ARR, Flag{50}, Item{9});
}
// Fields left out of a designated initializer keep DigitLock's own defaults, so whatever this dial
// does not name comes from there.
DigitLock Level2::dial3_4() const {
  return {
      .form = DigitLockForm::Dial, .wheels = 1, .goal = Z_4_CLIP3_FIN_ARR, .successLabel = "a5"};
}
DigitLock Level2::lock4_3() const {
  return laterDigitLock(4, 9, Z_3_CLIP4_FIN_ARR, Flag{2}, Flag{});
}
DigitLock Level2::lock5_1() const {
  return laterDigitLock(3, 6, Z_1_CLIP5_FIN_ARR, Flag{36}, Flag{});
}

// The piece count is written by hand beside the three tables, so adding a piece means changing the
// count and the tables together.
SwapPuzzle Level2::swap1_7() const {
  return {.pieces = 4,
          .startFrames = Z_7_CLIP1_frmArr,
          .neighbours = Z_7_CLIP1_nextArr,
          .goal = Z7_FIN_ARR_SWP,
          .gateFlag = Flag{17},
          .clueItem = Item{},
          .successLabel = "a2"};
}
SwapPuzzle Level2::swap2_3() const {
  return {.pieces = 6,
          .startFrames = Z_3_CLIP2_frmArr,
          .neighbours = Z_3_CLIP2_nextArr,
          .goal = Z3_FIN_ARR_SWP,
          .gateFlag = Flag{51},
          .clueItem = Item{3},
          .successLabel = "a3"};
}
SwapPuzzle Level2::swap4_6() const {
  return {.pieces = 3,
          .startFrames = Z_6_CLIP4_frmArr,
          .neighbours = Z_6_CLIP4_nextArr,
          .goal = Z6_FIN_ARR_SWP,
          .gateFlag = Flag{},
          .clueItem = Item{},
          .successLabel = "a5"};
}

OrderPuzzle Level2::order2_4() const {
  return order(4, Z4_ORDER_ARR, Flag{25}, Flag{14}, Item{});
}
// With a single button a sequence can only repeat that button, so its length is what sets the
// puzzle.
OrderPuzzle Level2::order3_3() const {
  return order(1, Z3_ORDER_ARR, Flag{42}, Flag{18}, Item{});
}
OrderPuzzle Level2::order3_5() const {
  return order(5, Z5_ORDER_ARR, Flag{49}, Flag{21}, Item{5});
}
OrderPuzzle Level2::order5_7() const {
  return order(10, Z7_ORDER_ARR, Flag{47}, Flag{43}, Item{11});
}

}  // namespace game
