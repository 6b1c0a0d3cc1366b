#include "levels/common/order_puzzle.h"

#include "levels/common/view_steps.h"
#include "runtime/level_runtime.h"

namespace game {

namespace {

constexpr std::int64_t kGlowMs = 300;
constexpr std::int64_t kSuccessDelayMs = 300;

platform::ClipPtr button(const platform::ClipPtr& content, int i) {
  return content ? content->child("c" + std::to_string(i)) : nullptr;
}

void solve(LevelRuntime& level, const OrderPuzzle& puzzle, const platform::ClipPtr& content) {
  if (!content) return;
  for (int i = 1; i <= puzzle.buttons; ++i) level.disarm(button(content, i));
  if (puzzle.flagAtSolve) level.setFlag(puzzle.solvedFlag.index);
  level.DisabledFunc();
  if (!puzzle.clueItem.none()) level.OBJECT_SPLICE_FUN(puzzle.clueItem.number);
  // A glow callback of an earlier press may release input during the delay,
  // so the view may have been closed by then.
  playSuccessAfter(level, content, kSuccessDelayMs, puzzle.successLabel);
}

}  // namespace

void orderSetUp(LevelRuntime& level, const platform::ClipPtr& content, const OrderPuzzle& puzzle,
                OrderCounters counters, const platform::TapListener& press) {
  counters.presses = 0;
  counters.correct = 0;
  level.rightButForClue[&counters.correct] = 0;
  for (int i = 1; i <= puzzle.buttons; ++i) {
    platform::ClipPtr b = button(content, i);
    if (!b) continue;
    b->gotoAndStop(1);
    b->setProp("num", i);
    level.armListener(b, press);
  }
}

bool orderPress(LevelRuntime& level, const OrderPuzzle& puzzle, OrderCounters counters,
                const platform::ClipPtr& pressed,
                const std::function<void(const platform::ClipPtr&)>& glowDone) {
  if (!pressed) return false;
  counters.pressed = pressed;
  switch (puzzle.look) {
    case OrderPressLook::Glow:
      pressed->gotoAndStop(1);
      if (level.glow) pressed->setGlow(*level.glow);
      break;
    case OrderPressLook::GlowAndLock:
      level.DisabledFunc();
      if (level.glow) pressed->setGlow(*level.glow);
      break;
    case OrderPressLook::Plain:
      pressed->gotoAndStop(2);
      break;
  }
  if (puzzle.look != OrderPressLook::Plain) {
    level.after(kGlowMs, [pressed, glowDone] { glowDone(pressed); });
  }
  if (puzzle.look == OrderPressLook::GlowAndLock) pressed->gotoAndStop(2);

  ++counters.presses;
  int at = counters.presses;
  if (at <= puzzle.length() &&
      puzzle.sequence[static_cast<std::size_t>(at)] == pressed->prop("num")) {
    if (level.flag(puzzle.gateFlag.index))
      ++counters.correct;
    else if (int& right = level.rightButForClue[&counters.correct];
             ++right == puzzle.length() && at == puzzle.length())
      ++level.answersBeforeClue;
  }
  if (counters.correct != puzzle.length() || counters.presses != puzzle.length()) return false;
  solve(level, puzzle, pressed->parent());
  return true;
}

void orderGlowOff(LevelRuntime& level, const platform::ClipPtr& button) {
  level.EnabledFunc();
  if (button) button->clearFilters();
}

}  // namespace game
