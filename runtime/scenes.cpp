/*
 * Brings the level to one of its five scenes and makes that scene playable. The entry methods all
 * go through enterScene, which moves the timeline, derives CFRAME from it, then sets up arrows,
 * hotspots, loose items and menu buttons. CFRAME is the shared index into the per-scene tables, so
 * it must be current before any of them is read. A tapped arrow looks up its target label by that
 * same index.
 */
#include "runtime/level_runtime.h"

namespace game {

void LevelRuntime::FRAME_1_FUN() {
  enterScene(1);
}
void LevelRuntime::FRAME_2_FUN() {
  enterScene(2);
}
void LevelRuntime::FRAME_3_FUN() {
  enterScene(3);
}
void LevelRuntime::FRAME_4_FUN() {
  enterScene(4);
}
void LevelRuntime::FRAME_5_FUN() {
  enterScene(5);
}

void LevelRuntime::enterScene(int s) {
  GAME_LEVEL->gotoAndStop("a" + std::to_string(s));
  ARROW_BTN_ARRAY = {levelChild("LeftBtn"), levelChild("RightBtn"), levelChild("UpBtn"),
                     levelChild("DownBtn")};
  // Scenes sit one frame after their number, so frame 3 gives scene 2.
  CFRAME = GAME_LEVEL->currentFrame() - 1;
  NAVIGATION_FUN();
  ClipPtr sceneClip = scene(CFRAME);
  // A count above zero means a hotspot was open, and its view is restored: 3 selects child "m3".
  // Otherwise hotspots 1 up to the scene's total are set up.
  if (GME_TOPCOUNT > 0) {
    GME_CLIP = sceneClip ? sceneClip->child("m" + std::to_string(GME_TOPCOUNT)) : nullptr;
    ZOOM_RE_SET_FUN(sceneClip);
  } else {
    ZOOM_CALL_FUN(sceneClip, CFRAME, 1, data_.hotspots[static_cast<std::size_t>(CFRAME)]);
  }
  const std::vector<int>& loose = data_.looseItems[static_cast<std::size_t>(CFRAME)];
  if (!loose.empty()) SINGLE_OBJECT_PROC_FUN(sceneClip, loose);
  callSceneWiring(CFRAME);
  HINT_HOME_FUN();
}

void LevelRuntime::callSceneWiring(int s) {
  switch (s) {
    case 1:
      ZOOM_SHOTS_FUN_1();
      break;
    case 2:
      ZOOM_SHOTS_FUN_2();
      break;
    case 3:
      ZOOM_SHOTS_FUN_3();
      break;
    case 4:
      ZOOM_SHOTS_FUN_4();
      break;
    case 5:
      ZOOM_SHOTS_FUN_5();
      break;
    default:
      break;
  }
}

void LevelRuntime::NAVIGATION_FUN() {
  forgetTarget();
  const ArrowRow& row = BTN_Array.at(static_cast<std::size_t>(CFRAME));
  for (std::size_t i = 0; i < ARROW_BTN_ARRAY.size() && i < row.size(); ++i) {
    const ClipPtr& arrow = ARROW_BTN_ARRAY[i];
    if (!arrow) continue;
    if (row[i] == 1) {
      arrow->setVisible(true);
      // The index follows the order left, right, up, down, and BTN_NAVIGATE_FUN uses it to pick
      // the column.
      arrow->setProp("num", static_cast<int>(i));
      bindTap(arrow, "BTN_NAVIGATE_FUN", [this](const TapEvent& e) { BTN_NAVIGATE_FUN(e); });
    } else {
      arrow->setVisible(false);
    }
  }
}

void LevelRuntime::BTN_NAVIGATE_FUN(const TapEvent& e) {
  BTN_CLIP = e.currentTarget;
  if (!BTN_CLIP) return;
  const int i = BTN_CLIP->prop("num");
  const ArrowNavRow& row = Btn_Nav_Array.at(static_cast<std::size_t>(CFRAME));
  if (i < 0 || i >= static_cast<int>(row.size())) return;
  const std::string& label = row[static_cast<std::size_t>(i)];
  if (!label.empty()) GAME_LEVEL->gotoAndStop(label);
}

}  // namespace game
