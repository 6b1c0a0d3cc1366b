// Item use on the armed target (levels 2 to 4): the content arms a target's
// hitMc with a listener bound to an item and the target's content clip; a tap
// with that item selected uses it and moves the target on.
#include "runtime/level_runtime.h"

namespace game {

namespace {

// A listener made afresh for one arming. It holds the target weakly: the
// listener lives on a child of the target, which must not keep it alive.
platform::TapListener itemUseListener(const platform::Owner& owner, const platform::ClipPtr& target,
                                      std::function<void(const platform::ClipPtr&)> use) {
  std::weak_ptr<platform::Clip> weak = target;
  return platform::TapListener::fresh(
      [weak, use = std::move(use)](const platform::TapEvent&) {
        if (platform::ClipPtr t = weak.lock()) use(t);
      },
      owner.life());
}

}  // namespace

platform::TapListener LevelRuntime::HitCheckFun(int n, const ClipPtr& target) {
  return itemUseListener(*this, target, [this, n](const ClipPtr& t) { HitProcessFun(n, t); });
}

platform::TapListener LevelRuntime::ObjectHitCheckFun(int n, const ClipPtr& target) {
  return itemUseListener(*this, target, [this, n](const ClipPtr& t) { ObjectHitProcessFun(n, t); });
}

// A use counts only for the armed target, with item n still in the panel and
// selected there. Asking that n is held keeps a listener of an earlier arming
// from acting for an item already used: a used item's slot may still show its
// selected frame until another slot is pressed.
bool LevelRuntime::itemUseValid(int n, const ClipPtr& target) const {
  return target && HIT_PARENT_CLIP == target && held(n) && selected(n);
}

void LevelRuntime::HitProcessFun(int n, const ClipPtr& target) {
  if (!itemUseValid(n, target)) return;
  OBJECT_SPLICE_FUN(n);
  target->gotoAndPlay(target->currentFrame() + 1);
  forgetTarget();
}

void LevelRuntime::ObjectHitProcessFun(int n, const ClipPtr& target) {
  if (!itemUseValid(n, target)) return;
  if (ClipPtr s = slot(n)) s->setVisible(false);
  target->gotoAndPlay(target->currentFrame() + 1);
  forgetTarget();
}

void LevelRuntime::armItemUse(const ClipPtr& hitMc, int n, const ClipPtr& content) {
  if (!hitMc) return;
  HIT_ID = n;
  HIT_PARENT_CLIP = content;
  armListener(hitMc, HitCheckFun(HIT_ID, HIT_PARENT_CLIP));
}

void LevelRuntime::armTwoUse(const ClipPtr& hitMc, int n, const ClipPtr& content) {
  if (!hitMc) return;
  HIT_ID = n;
  HIT_PARENT_CLIP = content;
  armListener(hitMc, ObjectHitCheckFun(HIT_ID, HIT_PARENT_CLIP));
}

}  // namespace game
