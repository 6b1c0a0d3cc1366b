// The inventory panel: the held items newest first, the selection of one of
// them, the strip's scroll steps, and the opening of an item's in-window view
// from its slot.
#include <algorithm>

#include "runtime/level_runtime.h"

namespace game {

namespace {

constexpr double kScrollStep = 340;
constexpr double kScrollSeconds = 0.3;
// Counted from 0 in steps of 340, the eighth Up tap starts at -2380 and ends at -2720, past this
// limit, so a ninth does nothing.
constexpr double kLowestScrollStart = -2690;  // Up works while the strip stands above this
constexpr platform::Point kParking{1500, 1000};

}  // namespace

ClipPtr LevelRuntime::slot(int n) const {
  return levelChild("PAN_MC.CONT_MC.md" + std::to_string(n));
}

bool LevelRuntime::held(int n) const {
  return std::find(GAME_Arr.begin(), GAME_Arr.end(), n) != GAME_Arr.end();
}

// The slot's frame itself holds the selection, so any code that moves a slot to another frame also
// changes whether itemUseValid accepts the item.
bool LevelRuntime::selected(int n) const {
  ClipPtr s = slot(n);
  return s && s->currentFrame() == 2;
}

void LevelRuntime::SCROLL_FUN() {
  bindTap(levelChild("PAN_MC.Up_Arr"), "Up_ARR_FUN", [this](const TapEvent& e) { Up_ARR_FUN(e); });
  bindTap(levelChild("PAN_MC.Down_Arr"), "Down_ARR_FUN",
          [this](const TapEvent& e) { Down_ARR_FUN(e); });
}

void LevelRuntime::Up_ARR_FUN(const TapEvent& /*e*/) {
  ClipPtr strip = levelChild("PAN_MC.CONT_MC");
  if (!strip || strip->y() <= kLowestScrollStart) return;
  // Input stays locked until the tween's callback, because a second tap would work out its target
  // from a y still in motion.
  DisabledFunc();
  runtime_.tweenTo(
      strip, std::nullopt, strip->y() - kScrollStep, kScrollSeconds, platform::Ease::Default,
      [this] { EnabledFunc(); }, life());
}

void LevelRuntime::Down_ARR_FUN(const TapEvent& /*e*/) {
  ClipPtr strip = levelChild("PAN_MC.CONT_MC");
  if (!strip || strip->y() >= 0) return;
  DisabledFunc();
  runtime_.tweenTo(
      strip, std::nullopt, strip->y() + kScrollStep, kScrollSeconds, platform::Ease::Default,
      [this] { EnabledFunc(); }, life());
}

void LevelRuntime::Inventrys_Fun() {
  for (int n = 1; n <= GAME_Total; ++n) {
    ClipPtr s = slot(n);
    if (!s) continue;
    // The press handler reads this id back to learn which item was pressed, so it must be set
    // before a press can arrive.
    s->setProp("id", n);
    s->setProp("dx", static_cast<int>(s->x()));
    s->setProp("dy", static_cast<int>(s->y()));
    bindTap(
        s, "pannalscontentclicks", [this](const TapEvent& e) { pannalscontentclicks(e); },
        platform::ClipEvent::Press);
  }
}

void LevelRuntime::pannalscontentclicks(const TapEvent& e) {
  DUMMY_CLIP = e.currentTarget;
  if (!DUMMY_CLIP) return;
  const int n = DUMMY_CLIP->prop("id");
  if (ClipPtr called = levelChild("called")) called->gotoAndStop(n);

  if (DUMMY_CLIP->currentFrame() == 1) {
    DUMMY_CLIP->gotoAndStop(2);
    for (int k = 1; k <= GAME_Total; ++k) {
      if (k == n) continue;
      if (ClipPtr other = slot(k)) other->gotoAndStop(1);
    }
  } else {
    DUMMY_CLIP->gotoAndStop(1);
  }

  GME_IN_WIN_NUM = 0;
  // This is also the null check for Z_IN_WIN_CLIP: without the clip no view number is set, and the
  // method returns before using it.
  const bool noViewOpen = Z_IN_WIN_CLIP && Z_IN_WIN_CLIP->currentLabel() == "empty";
  for (int j = 1; j < static_cast<int>(GME_IN_WIN_ARR.size()); ++j) {
    // In level 2 the owners are {0, 21, 11, 5, 9, 3}, so pressing item 11 gives view 2. Its slot
    // goes back to frame 1, as the press opens a view instead of selecting.
    if (GME_IN_WIN_ARR[static_cast<std::size_t>(j)] == n && noViewOpen) {
      DUMMY_CLIP->gotoAndStop(1);
      GME_IN_WIN_NUM = j;
    }
  }
  if (GME_IN_WIN_NUM == 0) return;

  if (data_.armedTarget && HIT_PARENT_CLIP) TEMP_HIT_PARENT_CLIP = HIT_PARENT_CLIP;
  Z_IN_WIN_CLIP->gotoAndStop(GME_IN_WIN_NUM);
  if (ClipPtr close = levelChild("CloseBtn")) close->setVisible(true);
}

void LevelRuntime::OBJ_ARRANGE_FUN() {
  ClipPtr strip = levelChild("PAN_MC.CONT_MC");
  if (!strip) return;
  // With GAME_Arr {7, 3}, md7 moves to nn0 and md3 to nn1. Each slot placed also loses its
  // selection.
  for (std::size_t i = 0; i < GAME_Arr.size(); ++i) {
    ClipPtr s = slot(GAME_Arr[i]);
    ClipPtr place = strip->child("nn" + std::to_string(i));
    if (!s || !place) continue;
    s->setPosition(place->position());
    s->gotoAndStop(1);
  }
}

void LevelRuntime::OBJ_ARRANGE_FUN1() {
  OBJ_ARRANGE_FUN();
}

void LevelRuntime::OBJECT_SPLICE_FUN(int n) {
  auto it = std::find(GAME_Arr.begin(), GAME_Arr.end(), n);
  // An item not held changes nothing, so a repeated call is harmless. OBJECTTAKE_ARR is left
  // alone, and the item still counts as taken.
  if (it == GAME_Arr.end()) return;
  if (ClipPtr s = slot(n)) s->setPosition(kParking);
  GAME_Arr.erase(it);
  OBJ_ARRANGE_FUN();
}

}  // namespace game
