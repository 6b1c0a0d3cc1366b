/*
 * Swaps two neighbouring pictures by sliding their clips and then exchanging frames, so each clip
 * ends at its home place and its frame alone tells the arrangement. swapTap collects the picks and
 * starts both slides; swapSlideEnd must run once for each slide, and the second run finishes the
 * swap and asks for the solved test. The level fields behind SwapState carry the pick across these
 * callbacks. swapSetUp has to run first, since later steps read the `num`, `dx` and `dy` it
 * stores.
 */
#include "levels/common/swap_puzzle.h"

#include <algorithm>

#include "runtime/level_runtime.h"

namespace game {

namespace {

platform::ClipPtr piece(const platform::ClipPtr& content, int i) {
  return content ? content->child("m" + std::to_string(i)) : nullptr;
}

void glowOn(LevelRuntime& level, const platform::ClipPtr& clip) {
  if (clip && level.glow) clip->setGlow(*level.glow);
}

// Looks only in the first pick's row, so a pair that may swap in either order must be listed under
// both numbers. A `num` outside the table has no neighbours.
bool isNeighbour(const SwapPuzzle& puzzle, const platform::ClipPtr& of,
                 const platform::ClipPtr& tapped) {
  int from = of->prop("num");
  if (from < 1 || from >= static_cast<int>(puzzle.neighbours.size())) return false;
  const std::vector<int>& next = puzzle.neighbours[static_cast<std::size_t>(from)];
  return std::find(next.begin(), next.end(), tapped->prop("num")) != next.end();
}

void slide(LevelRuntime& level, const platform::ClipPtr& clip, platform::Point to,
           const std::function<void()>& slideEnd) {
  level.runtime().tweenTo(clip, to.x, to.y, kSwapSlideSeconds, platform::Ease::Default, slideEnd,
                          level.life());
}

}  // namespace

void swapSetUp(LevelRuntime& level, const platform::ClipPtr& content, const SwapPuzzle& puzzle,
               SwapState state, const platform::TapListener& tap) {
  state.first = nullptr;
  state.second = nullptr;
  state.tapped = nullptr;
  state.picks = 0;
  state.slides = 0;
  for (int i = 1; i <= puzzle.pieces; ++i) {
    platform::ClipPtr p = piece(content, i);
    if (!p) continue;
    p->gotoAndStop(puzzle.startFrames[static_cast<std::size_t>(i)]);
    p->setProp("num", i);
    p->setProp("dx", static_cast<int>(p->x()));
    p->setProp("dy", static_cast<int>(p->y()));
    level.armListener(p, tap);
  }
}

void swapTap(LevelRuntime& level, const SwapPuzzle& puzzle, SwapState state,
             const platform::ClipPtr& tapped, const std::function<void()>& slideEnd,
             const std::function<void()>& check) {
  if (!tapped) return;
  state.tapped = tapped;
  ++state.picks;
  if (!state.first) {
    state.first = tapped;
    glowOn(level, tapped);
    // Overrides the increment above, since picks still holds 2 after an earlier swap or cancel.
    state.picks = 1;
    return;
  }
  bool swapped = false;
  if (!state.second) {
    state.picks = 2;
    if (isNeighbour(puzzle, state.first, tapped)) {
      swapped = true;
      state.second = tapped;
      state.first->setProp("fm", state.first->currentFrame());
      tapped->setProp("fm", tapped->currentFrame());
      glowOn(level, tapped);
      level.DisabledFunc();
      // Both places are read before either slide starts, so each piece heads for where the other
      // stood.
      platform::Point a = state.first->position();
      platform::Point b = tapped->position();
      slide(level, state.first, b, slideEnd);
      slide(level, tapped, a, slideEnd);
    }
  }
  // While a swap is running, second is set and a further tap takes picks to 3, so it cannot start
  // a cancel.
  if (state.picks == 2 && !swapped) {
    check();
    level.DisabledFunc();
    // The callback outlives the SwapState parameter, so it keeps a pointer to the level's field
    // instead.
    platform::ClipPtr* first = &state.first;  // a field of the level object
    LevelRuntime* lv = &level;
    level.after(kSwapCancelMs, [lv, first] {
      if (*first) (*first)->clearFilters();
      *first = nullptr;
      lv->EnabledFunc();
    });
  }
}

void swapSlideEnd(LevelRuntime& level, SwapState state, const std::function<void()>& check) {
  if (++state.slides < 2) return;
  platform::ClipPtr a = state.first;
  platform::ClipPtr b = state.second;
  if (a && b) {
    a->setPosition({static_cast<double>(a->prop("dx")), static_cast<double>(a->prop("dy"))});
    b->setPosition({static_cast<double>(b->prop("dx")), static_cast<double>(b->prop("dy"))});
    a->clearFilters();
    b->clearFilters();
    // Uses the frames stored at the tap: with a on 3 and b on 5, a now shows 5, and b still gets 3
    // from a's `fm`.
    a->gotoAndStop(b->prop("fm"));
    b->gotoAndStop(a->prop("fm"));
  }
  level.EnabledFunc();
  state.first = nullptr;
  state.second = nullptr;
  state.slides = 0;
  check();
}

bool swapCheck(LevelRuntime& level, const SwapPuzzle& puzzle, SwapState state) {
  // Unlike first and second, tapped is kept after a swap, so it still leads to the content clip.
  // Before any tap it is null and the test fails.
  platform::ClipPtr content = state.tapped ? state.tapped->parent() : nullptr;
  if (!content) return false;
  int count = 0, right = 0;
  for (int i = 1; i <= puzzle.pieces; ++i) {
    platform::ClipPtr p = piece(content, i);
    bool gateOpen = puzzle.gateFlag.none() || level.flag(puzzle.gateFlag.index);
    if (p && p->currentFrame() == puzzle.goal[static_cast<std::size_t>(i)]) {
      ++right;
      if (gateOpen) ++count;
    }
  }
  // All pieces are right but the gate flag is unset, for example right 4 and count 0 of 4. Without
  // a gate the two counts are equal, so this never applies.
  if (right == puzzle.pieces && count != puzzle.pieces) ++level.answersBeforeClue;
  if (count != puzzle.pieces) return false;
  level.DisabledFunc();
  if (!puzzle.clueItem.none()) level.OBJECT_SPLICE_FUN(puzzle.clueItem.number);
  for (int i = 1; i <= puzzle.pieces; ++i) level.disarm(piece(content, i));
  content->gotoAndPlay(puzzle.successLabel);
  return true;
}

}  // namespace game
