#include "runtime/level_runtime.h"

namespace game {

void LevelRuntime::ZOOM_CALL_FUN(const ClipPtr& sceneClip, int s, int first, int last) {
  if (!sceneClip) return;
  for (int k = first; k <= last; ++k) {
    ClipPtr h = sceneClip->child("m" + std::to_string(k));
    if (!h) continue;
    h->stop();
    h->setTabEnabled(false);
    h->setProp("num", k);
    h->setProp("ind", sceneClip->childIndex(h));
    ZOOM_CHECK_FUN(s, k);
    const std::vector<int>& marks = completeArr(s);
    const bool done =
        k >= static_cast<int>(marks.size()) || marks[static_cast<std::size_t>(k)] == 1;
    if (!done) {
      bindTap(h, "ZOOM_PRESS_FUN", [this](const TapEvent& e) { ZOOM_PRESS_FUN(e); });
    } else {
      h->removeListener(platform::ClipEvent::Tap, listenerId("ZOOM_PRESS_FUN"));
      h->setButtonMode(false);
    }
  }
}

void LevelRuntime::ZOOM_CHECK_FUN(int s, int k) {
  if (s < 1 || s > 5) return;
  const auto& conditions = data_.completion[static_cast<std::size_t>(s)];
  if (k < 1 || k >= static_cast<int>(conditions.size())) return;
  const Completion& c = conditions[static_cast<std::size_t>(k)];
  std::size_t met = 0;
  for (int f : c.flags) met += flag(f) ? 1 : 0;
  for (int n : c.items) met += taken(n) ? 1 : 0;
  const std::size_t entries = c.flags.size() + c.items.size();
  std::vector<int>& marks = completeArr(s);
  if (entries > 0 && met == entries && k < static_cast<int>(marks.size()))
    marks[static_cast<std::size_t>(k)] = 1;
}

void LevelRuntime::ZOOM_PRESS_FUN(const TapEvent& e) {
  GME_CLIP = e.currentTarget;
  if (!GME_CLIP) return;
  GME_CLIP->removeListener(platform::ClipEvent::Tap, listenerId("ZOOM_PRESS_FUN"));
  GME_CLIP->setButtonMode(false);
  GME_TOPCOUNT = GME_CLIP->prop("num");
  GME_ID = GME_CLIP->prop("ind");
  if (ClipPtr sceneClip = GME_CLIP->parent()) sceneClip->raiseToTop(GME_CLIP);
  GME_CLIP->gotoAndStop(2);
  BTN_VISIBLE_FUN();
}

void LevelRuntime::ZOOM_RE_SET_FUN(const ClipPtr& sceneClip) {
  if (!GME_CLIP) return;
  GME_CLIP->removeListener(platform::ClipEvent::Tap, listenerId("ZOOM_PRESS_FUN"));
  GME_CLIP->gotoAndStop(2);
  if (sceneClip) sceneClip->raiseToTop(GME_CLIP);
  BTN_VISIBLE_FUN();
}

void LevelRuntime::BTN_VISIBLE_FUN() {
  if (ClipPtr down = levelChild("DownBtn")) {
    down->setVisible(true);
    bindTap(down, "DownBtn_fun", [this](const TapEvent& e) { DownBtn_fun(e); });
  }
  for (const char* name : {"LeftBtn", "RightBtn", "UpBtn"})
    if (ClipPtr arrow = levelChild(name)) arrow->setVisible(false);
}

void LevelRuntime::DownBtn_fun(const TapEvent&) {
  closeView(true);
}

void LevelRuntime::DOWN_SET_FUN() {
  if (!GAME_LEVEL->onStage()) return;
  closeView(false);
}

void LevelRuntime::forgetTarget() {
  if (!data_.armedTarget) return;
  HIT_PARENT_CLIP = nullptr;
  HIT_ID = 0;
}

void LevelRuntime::closeView(bool byDownButton) {
  // A view is open only while its clip is on the screen: a view left behind
  // by the final page or the start page is closed already.
  if (DOWN_CLIP && DOWN_CLIP->onStage()) {
    ClipPtr detail = DOWN_CLIP;
    detail->gotoAndStop("a1");
    DOWN_CLIP = nullptr;
    forgetTarget();
    return;
  }
  if (!GME_CLIP || !GME_CLIP->onStage()) return;
  ClipPtr open = GME_CLIP;
  if (ClipPtr sceneClip = open->parent()) sceneClip->setChildIndex(open, GME_ID);
  open->gotoAndStop(1);
  GME_TOPCOUNT = 0;
  GME_ID = 0;
  GME_CLIP = nullptr;
  forgetTarget();
  if (byDownButton) {
    if (ClipPtr down = levelChild("DownBtn")) down->setVisible(false);
    enterScene(CFRAME);
  } else if (data_.autoCloseEntersAtOnce) {
    enterScene(CFRAME);
  } else {
    Level_process();
  }
}

}  // namespace game
