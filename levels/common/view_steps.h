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

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "levels/common/digit_lock.h"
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
// state clip "m<k>_2"; the display copy of item `copy` there (Item{}: none) is
// hidden once the item is taken.
void showStateLook(const LevelRuntime& level, const platform::ClipPtr& hotspotClip, int k,
                   const std::string& look, Item copy = Item{});
// The same for a state clip with several display copies.
void showStateLook(const LevelRuntime& level, const platform::ClipPtr& hotspotClip, int k,
                   const std::string& look, const std::vector<Item>& copies);

// A resting label: shows `skipTo` when flag `doneFlag` is set and returns
// false; otherwise rests on `label` and returns true (no doneFlag: always rests).
bool restUnlessDone(const LevelRuntime& level, const platform::ClipPtr& content,
                    const std::string& label, Flag doneFlag, const std::string& skipTo);

// An end label: rests on `label`, releases input and offers item `yields`
// (Item{}: none) as a pick-up inside the content clip.
void restAndOffer(LevelRuntime& level, const platform::ClipPtr& content, const std::string& label,
                  Item yields = Item{});
// The same for a view that offers several items with one pick-up.
void restAndOffer(LevelRuntime& level, const platform::ClipPtr& content, const std::string& label,
                  const std::vector<Item>& yields);

// A resting label of an item use: restUnlessDone() and, when resting, input
// released if `release` and the item use of item n armed on `hitMc`.
void restAndArmUse(LevelRuntime& level, const platform::ClipPtr& content, const std::string& label,
                   Flag doneFlag, const std::string& skipTo, Item n, bool release = false);

// The same, without the release, for the two-use item n (its use ends at the
// target's end label, see endTwoUse()).
void restAndArmTwoUse(LevelRuntime& level, const platform::ClipPtr& content,
                      const std::string& label, Flag doneFlag, const std::string& skipTo, Item n);

// A click step's resting label: restUnlessDone() and, when resting, input
// released and the click step `name` armed on `clickmc` to play from `to`.
void restAndArmClick(LevelRuntime& level, const platform::ClipPtr& content,
                     const std::string& label, Flag doneFlag, const std::string& skipTo,
                     const std::string& name, const std::string& to);

// A detail view's label "a1": shows "a4" once flag `doneFlag` is set, else
// rests and arms the detail-view opener `opener` on `clickmc`.
void restAndArmOpener(LevelRuntime& level, const platform::ClipPtr& content, Flag doneFlag,
                      const std::string& opener);

// A solved puzzle's wait for its success animation: `ms` later the content
// clip plays from `label`, but only while it is still on the stage. A view
// closed meanwhile (or left with its scene) would otherwise lock input at its
// success label and never reach the resting label that releases it.
void playSuccessAfter(LevelRuntime& level, const platform::ClipPtr& content, std::int64_t ms,
                      const std::string& label);

// A play label: locks input, then sets flag `flagN` (Flag{}: none).
void playLocked(LevelRuntime& level, Flag flagN);

// A detail view's success label: sets flag `flagN` (Flag{}: none), forgets the
// detail view and locks input.
void detailSolved(LevelRuntime& level, Flag flagN);

// ------------------------------------------------------------ tap listeners, state looks, digit
// lock faces and two-use items

// A bound tap listener `name` for one of the level's own tap handlers.
template <typename L>
platform::TapListener tapListener(L& level, const std::string& name,
                                  void (L::*handler)(const platform::TapEvent&)) {
  return platform::TapListener::bound(
      &level, name, [&level, handler](const platform::TapEvent& e) { (level.*handler)(e); });
}

// A state clip's look: "a2" once flag `flagN` is set, else "a1".
std::string lookOf(const LevelRuntime& level, Flag flagN);

// Hides the display copies "obj<n>_0" inside `owner` of the listed items that
// are taken.
void hideTakenCopies(const LevelRuntime& level, const platform::ClipPtr& owner,
                     const std::vector<Item>& items);

// A resting label of an item use that the level handles itself:
// restUnlessDone() and, when resting, input released if `release` and
// `listener` armed on `hitMc`.
void restAndArmTap(LevelRuntime& level, const platform::ClipPtr& content, const std::string& label,
                   Flag doneFlag, const std::string& skipTo, platform::TapListener listener,
                   bool release = false);
// The same with the level's tap handler `tap`, bound as listener `name`.
template <typename L>
void restAndArmTap(L& level, const platform::ClipPtr& content, const std::string& label,
                   Flag doneFlag, const std::string& skipTo, const std::string& name,
                   void (L::*tap)(const platform::TapEvent&), bool release = false) {
  restAndArmTap(level, content, label, doneFlag, skipTo, tapListener(level, name, tap), release);
}

// A digit lock's face label "a2": shows "a4" once flag `doneFlag` is set,
// else rests there and sets up the wheels of `lock` with `wheelTap`.
void restAndSetUpLock(LevelRuntime& level, const platform::ClipPtr& content, Flag doneFlag,
                      const DigitLock& lock, const platform::TapListener& wheelTap);
// The same with the level's tap handler `tap`, bound as listener `name`.
template <typename L>
void restAndSetUpLock(L& level, const platform::ClipPtr& content, Flag doneFlag,
                      const DigitLock& lock, const std::string& name,
                      void (L::*tap)(const platform::TapEvent&)) {
  restAndSetUpLock(level, content, doneFlag, lock, tapListener(level, name, tap));
}

// End of one use of the two-use item n: when the flags of both its targets
// are set and this target's `guard` is 0, the guard is set and n leaves the
// panel; otherwise n's slot shows again.
void endTwoUse(LevelRuntime& level, Item n, Flag flagA, Flag flagB, Flag guard);

// ------------------------------------------------------------ the exit door

// A level's exit door: the door clip `door` on the label "a2" of the state
// clip "m<k>_2" of the door hotspot k. The four doors differ only in this data.
struct ExitDoor {
  int hotspot = 0;            // k
  Flag shownBy{};             // door-show flag: the state clip shows the door while it is set
  Flag opened{};              // door flag: set as the door begins to open
  bool hidesDown = false;     // its opening hides DownBtn as well as LeftBtn and RightBtn
  bool clearsRecord = false;  // its "a4" clears the progress record first
};

// The door clip of `door` inside the door hotspot clip (null when not shown).
platform::ClipPtr doorOf(const platform::ClipPtr& hotspotClip, const ExitDoor& door);

// The door hotspot's label "a1": rests the hotspot clip there and shows the
// state clip on "a2" once the door-show flag is set, else on "a1"; a shown
// door clip gets `handlers` on its labels "a1" to "a4".
template <typename L>
void showExitDoor(L& level, const platform::ClipPtr& hotspotClip, const ExitDoor& door,
                  std::initializer_list<void (L::*)()> handlers) {
  showStateLook(level, hotspotClip, door.hotspot, lookOf(level, door.shownBy));
  if (level.flag(door.shownBy.index)) wireInOrder(level, doorOf(hotspotClip, door), handlers);
}

// The door's label "a1": shows "a4" once the door flag is set; otherwise,
// with the door-show flag set, locks input and plays the door from "a2".
void doorShown(LevelRuntime& level, const platform::ClipPtr& hotspotClip, const ExitDoor& door);
// The door's label "a2": locks input, sets the door flag, hides the arrows
// and tells the main instance the level is complete.
void doorOpens(LevelRuntime& level, const ExitDoor& door);
// The door's label "a3": the door rests open and hands the level over: the
// main instance's end-of-level ad clip nMc shown on "a2" (whose shell handler
// takes its child ins into ADS_SUBCLIP), then ADS_SUBCLIP played from "a2".
// The shell's sequence then ends the level.
void doorStandsOpen(LevelRuntime& level, const platform::ClipPtr& hotspotClip,
                    const ExitDoor& door);
// The door's label "a4", for a door shown again after it opened: the door
// rests there, the record is cleared (where the door says so), input is
// released, the level's play ends and the level clip moves to its final
// page, with no advertisement.
void doorDone(LevelRuntime& level, const platform::ClipPtr& hotspotClip, const ExitDoor& door);

}  // namespace game
