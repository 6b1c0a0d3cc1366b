// Steps that the views of every level are built from: wiring a hotspot clip
// and its zoom view by label, the hotspot's look in the scene, resting labels
// that skip ahead once their step is done, the end label that offers an item,
// and the exit door's hand-over to the shell.
//
// A level content class L (deriving from LevelRuntime) names its handlers as
// member functions and registers them here by label, one table per clip:
//
//   wireHotspot(*this, Z_5_CLIP1, 1, 5, {&L::Z_5_CLIP1_FUN_1, &L::Z_5_CLIP1_FUN_2});
//   openView(*this, Z_5_CLIP1, 5, {&L::Z_5_CLIP1_SUB_FUN_1, &L::Z_5_CLIP1_SUB_FUN_2, ...});
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/clip.h"
#include "runtime/level_runtime.h"

namespace game {

// The content clip "m<k>_1" of a hotspot clip (null off its zoom-view frame).
platform::ClipPtr contentClip(const platform::ClipPtr& hotspotClip, int k);

// Attaches `handlers` to the labels "a1", "a2", ... of `clip`, in that order.
template <typename L>
void wireInOrder(L& level, const platform::ClipPtr& clip,
                 std::initializer_list<void (L::*)()> handlers) {
  LevelRuntime::LabelWiring wiring;
  int label = 0;
  for (auto handler : handlers)
    wiring.emplace_back("a" + std::to_string(++label), [&level, handler] { (level.*handler)(); });
  level.wireLabels(clip, wiring);
}

// Keeps hotspot k of scene s in `field` and attaches `handlers` to its labels.
template <typename L>
void wireHotspot(L& level, platform::ClipPtr& field, int s, int k,
                 std::initializer_list<void (L::*)()> handlers) {
  field = level.hotspot(s, k);
  wireInOrder(level, field, handlers);
}

// The zoom view: shows "a2" on the hotspot clip and attaches `subs` to the
// labels of its content clip.
template <typename L>
void openView(L& level, const platform::ClipPtr& hotspotClip, int k,
              std::initializer_list<void (L::*)()> subs) {
  if (!hotspotClip) return;
  hotspotClip->gotoAndStop("a2");
  wireInOrder(level, contentClip(hotspotClip, k), subs);
}

// Hotspot label "a1": rests the hotspot clip on "a1" and shows `look` on its
// state clip "m<k>_2"; the display copy of item `copy` there (0: none) is
// hidden once the item is taken.
void showStateLook(const LevelRuntime& level, const platform::ClipPtr& hotspotClip, int k,
                   const std::string& look, int copy = 0);
// The same for a state clip with several display copies.
void showStateLook(const LevelRuntime& level, const platform::ClipPtr& hotspotClip, int k,
                   const std::string& look, const std::vector<int>& copies);

// A resting label: shows `skipTo` when flag `doneFlag` is set and returns
// false; otherwise rests on `label` and returns true (doneFlag 0: always rests).
bool restUnlessDone(const LevelRuntime& level, const platform::ClipPtr& content,
                    const std::string& label, int doneFlag, const std::string& skipTo);

// An end label: rests on `label`, releases input and offers item `yields`
// (0: none) as a pick-up inside the content clip.
void restAndOffer(LevelRuntime& level, const platform::ClipPtr& content, const std::string& label,
                  int yields = 0);
// The same for a view that offers several items with one pick-up.
void restAndOffer(LevelRuntime& level, const platform::ClipPtr& content, const std::string& label,
                  const std::vector<int>& yields);

// A resting label of an item use: restUnlessDone() and, when resting, input
// released if `release` and the item use of item n armed on `hitMc`.
void restAndArmUse(LevelRuntime& level, const platform::ClipPtr& content, const std::string& label,
                   int doneFlag, const std::string& skipTo, int n, bool release = false);

// A detail view's label "a1": shows "a4" once flag `doneFlag` is set, else
// rests and arms the detail-view opener `opener` on `clickmc`.
void restAndArmOpener(LevelRuntime& level, const platform::ClipPtr& content, int doneFlag,
                      const std::string& opener);

// A play label: locks input, then sets flag `flagN` (0: none).
void playLocked(LevelRuntime& level, int flagN);

// A detail view's success label: sets flag `flagN` (0: none), forgets the
// detail view and locks input.
void detailSolved(LevelRuntime& level, int flagN);

// The exit door's hand-over: the main instance's end-of-level ad clip nMc
// shown on "a2" (whose shell handler takes its child ins into ADS_SUBCLIP),
// then ADS_SUBCLIP played from "a2". The shell's sequence then ends the level.
void startEndOfLevelBreak(LevelRuntime& level);

// A door shown again after it opened: releases input, ends the level's play
// and moves the level clip to its final page, with no advertisement.
void endLevelAtOnce(LevelRuntime& level);

}  // namespace game
