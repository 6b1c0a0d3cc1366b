// Pick-ups and the fly-in: a tapped item is taken, put first in the panel,
// and its picture flies from the tap point into the panel.
#include "runtime/level_runtime.h"

namespace game {

namespace {

constexpr double kStripBackSeconds = 0.2;
constexpr double kFlightSeconds = 0.5;
constexpr platform::Point kFlightTarget{45, 95};
constexpr platform::Point kCalledParking{1000, 800};

}  // namespace

void LevelRuntime::SINGLE_OBJECT_PROC_FUN(const ClipPtr& clip, const std::vector<int>& items) {
  if (!clip) return;
  for (int n : items) {
    ClipPtr pic = clip->child("obj" + std::to_string(n) + "_0");
    if (!pic) continue;
    if (taken(n)) {
      pic->setVisible(false);
      continue;
    }
    pic->setProp("num", n);
    bindTap(pic, "S_CLIP_FUN", [this](const TapEvent& e) { S_CLIP_FUN(e); });
  }
}

void LevelRuntime::S_CLIP_FUN(const TapEvent& e) {
  ClipPtr pic = e.currentTarget;
  if (!pic) return;
  const int n = pic->prop("num");
  if (n < 1 || n > GAME_Total) return;
  pic->setVisible(false);
  OBJECTTAKE_ARR[static_cast<std::size_t>(n)][1] = 1;
  IN_WIN_OBJ_FUN();
  DisabledFunc();
  GAME_Arr.insert(GAME_Arr.begin(), n);

  ClipPtr called = levelChild("called");
  ClipPtr strip = levelChild("PAN_MC.CONT_MC");
  if (strip) {
    runtime_.tweenTo(strip, std::nullopt, 0.0, kStripBackSeconds, platform::Ease::Default, {},
                     life());
  }
  if (!called) {  // no fly-in clip in the art: land at once
    EnabledFunc();
    OBJ_ARRANGE_FUN();
    return;
  }
  called->gotoAndStop(n);
  called->setPosition(e.localIn(*GAME_LEVEL));
  std::weak_ptr<platform::Clip> weak = called;
  runtime_.tweenTo(
      called, kFlightTarget.x, kFlightTarget.y, kFlightSeconds, platform::Ease::SineIn,
      [this, weak] {
        if (ClipPtr c = weak.lock()) zoomfun1(c);
      },
      life());
}

void LevelRuntime::zoomfun1(const ClipPtr& called) {
  if (called) called->setPosition(kCalledParking);
  EnabledFunc();
  OBJ_ARRANGE_FUN();
}

}  // namespace game
