#include "levels/common/digit_lock.h"

#include <cctype>

#include "levels/common/view_steps.h"
#include "runtime/level_runtime.h"

namespace game {

namespace {

platform::ClipPtr wheelOf(const platform::ClipPtr& content, int i) {
  return content ? content->child("c" + std::to_string(i)) : nullptr;
}

// The number after the letter "c" of a wheel's instance name (0 when none).
int wheelNumber(const std::string& name) {
  if (name.size() < 2 || name[0] != 'c') return 0;
  int n = 0;
  for (std::size_t i = 1; i < name.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

int goalOf(const DigitLock& lock, int i) {
  return i < static_cast<int>(lock.goal.size()) ? lock.goal[static_cast<std::size_t>(i)] : 0;
}

bool showsGoal(const platform::ClipPtr& content, const DigitLock& lock, int i) {
  platform::ClipPtr w = wheelOf(content, i);
  return w && w->currentFrame() == goalOf(lock, i);
}

// Plays the content clip from the success label after the form's delay.
void startSuccess(LevelRuntime& level, const platform::ClipPtr& content, const DigitLock& lock) {
  playSuccessAfter(level, content,
                   lock.form == DigitLockForm::LevelOne ? kLevelOneLockDelayMs : kLaterLockDelayMs,
                   lock.successLabel);
}

}  // namespace

void digitLockSetUp(LevelRuntime& level, const platform::ClipPtr& content, const DigitLock& lock,
                    const platform::TapListener& tap) {
  for (int i = 1; i <= lock.wheels; ++i) {
    platform::ClipPtr w = wheelOf(content, i);
    if (!w) continue;
    w->gotoAndStop(1);
    if (lock.form != DigitLockForm::LevelOne) w->setProp("num", i);
    level.armListener(w, tap);
  }
}

platform::ClipPtr digitLockTurn(const DigitLock& lock, const platform::ClipPtr& tapped) {
  if (!tapped) return nullptr;
  platform::ClipPtr w = tapped;
  if (lock.form == DigitLockForm::LevelOne) {
    w = wheelOf(tapped->parent(), wheelNumber(tapped->name()));
    if (!w) return nullptr;
  }
  const int frame = w->currentFrame();
  switch (lock.form) {
    case DigitLockForm::LevelOne:
      w->gotoAndStop(frame < w->totalFrames() ? frame + 1 : 1);
      break;
    case DigitLockForm::Later:
      w->gotoAndStop(frame + 1 >= lock.wrapFrame ? 1 : frame + 1);
      break;
    case DigitLockForm::Dial:
      if (frame < w->totalFrames()) w->gotoAndStop(frame + 1);
      break;
  }
  return w;
}

bool digitLockCheck(LevelRuntime& level, const platform::ClipPtr& content, const DigitLock& lock) {
  if (!content) return false;
  if (lock.form == DigitLockForm::LevelOne) {
    for (int i = 1; i <= lock.wheels; ++i)
      if (!showsGoal(content, lock, i)) return false;
    level.runtime().trace().line("win");
    if (!level.flag(lock.gateFlag.index)) {
      ++level.answersBeforeClue;
      return false;
    }
    level.DisabledFunc();
    startSuccess(level, content, lock);
    return true;
  }
  int count = 0, right = 0;
  for (int i = 1; i <= lock.wheels; ++i)
    if (showsGoal(content, lock, i)) {
      ++right;
      if (lock.gateFlag.none() || level.flag(lock.gateFlag.index)) ++count;
    }
  if (right == lock.wheels && count != lock.wheels) ++level.answersBeforeClue;
  if (count != lock.wheels) return false;
  for (int i = 1; i <= lock.wheels; ++i) level.disarm(wheelOf(content, i));
  level.DisabledFunc();
  if (!lock.clueItem.none()) level.OBJECT_SPLICE_FUN(lock.clueItem.number);
  startSuccess(level, content, lock);
  return true;
}

bool digitLockTap(LevelRuntime& level, const DigitLock& lock, const platform::ClipPtr& wheel) {
  platform::ClipPtr w = digitLockTurn(lock, wheel);
  return w && digitLockCheck(level, w->parent(), lock);
}

void digitLockSuccess(LevelRuntime& level, const DigitLock& lock) {
  level.DisabledFunc();
  level.DOWN_CLIP = nullptr;
  if (!lock.solvedFlag.none()) level.setFlag(lock.solvedFlag.index);
  if (lock.form == DigitLockForm::LevelOne && !lock.clueItem.none())
    level.OBJECT_SPLICE_FUN(lock.clueItem.number);
}

}  // namespace game
