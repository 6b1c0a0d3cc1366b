// Swap puzzle: picture pieces m1..mN of a content clip. The player picks a
// piece (it glows), then a neighbour of it: both glow, input is locked and the
// two slide to each other's place in 0.4 s; when both slides have ended they
// jump back home and exchange their pictures (frames). A second tap on the
// picked piece or on a piece that is not its neighbour only cancels the pick:
// the solved test runs, input is locked and 50 ms later the first pick's glow
// goes and input is released. The puzzle is solved when every piece shows its
// goal frame while the gate flag (if any) is set: input is locked, the clue
// item (if any) removed, the pieces disarmed and the content clip plays from
// its success label at once.
//
// Use. Each member keeps its five state fields on the level object (for 2.3:
// Z_3_CLIP2_temp, Z_3_CLIP2_secondclip, Z_3_CLIP2_clip,
// Z_3_CLIP2_correctCount, Z_3_CLIP2_GlowCount) and one constant SwapPuzzle,
// and has four handlers, each one line over this helper:
//
//   void Z_3_CLIP2_MoveFun1(clip)  { swapSetUp(*this, clip, kSwap3, state3(),
//   tapListener(...fun1)); } void Z_3_CLIP2_fun1(e)         { swapTap(*this, kSwap3, state3(),
//   e.currentTarget,
//                                            [this] { Z_3_CLIP2_endFun(); },
//                                            [this] { Z_3_CLIP2_checkFun(); }); }
//   void Z_3_CLIP2_endFun()        { swapSlideEnd(*this, state3(), [this] { Z_3_CLIP2_checkFun();
//   }); } void Z_3_CLIP2_checkFun()      { swapCheck(*this, kSwap3, state3()); }
//
// where state3() returns SwapState{Z_3_CLIP2_temp, ...}.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "levels/common/flag_item.h"
#include "platform/clip.h"

namespace game {

class LevelRuntime;

inline constexpr double kSwapSlideSeconds = 0.4;
inline constexpr int kSwapCancelMs = 50;

struct SwapPuzzle {
  int pieces = 0;                            // N: children "m1".."mN" of the content clip
  std::vector<int> startFrames;              // one-based: frame of piece i after set-up
  std::vector<std::vector<int>> neighbours;  // one-based: pieces piece i may swap with
  std::vector<int> goal;                     // one-based: frame piece i must show
  Flag gateFlag{};                           // none for an ungated puzzle
  Item clueItem{};                           // item removed at the solve; none for none
  std::string successLabel;                  // played from at the solve
};

// References to one member's fields on the level object.
struct SwapState {
  platform::ClipPtr& first;   // the first pick (temp)
  platform::ClipPtr& second;  // the second pick (secondclip)
  platform::ClipPtr& tapped;  // the piece tapped last (clip)
  int& slides;                // finished slides of the running swap (correctCount)
  int& picks;                 // pick count (GlowCount)
};

// Fresh puzzle: no picks, counts 0; each piece on its start frame, numbered,
// its present position kept as home (dx, dy), armed with `tap`.
void swapSetUp(LevelRuntime& level, const platform::ClipPtr& content, const SwapPuzzle& puzzle,
               SwapState state, const platform::TapListener& tap);

// A tap on `piece`. `slideEnd` is the member's end step (run once per slide),
// `check` its solved test.
void swapTap(LevelRuntime& level, const SwapPuzzle& puzzle, SwapState state,
             const platform::ClipPtr& piece, const std::function<void()>& slideEnd,
             const std::function<void()>& check);

// The end step of one slide; after the second, the pieces go home, exchange
// frames, input is released and `check` runs.
void swapSlideEnd(LevelRuntime& level, SwapState state, const std::function<void()>& check);

// The solved test; returns true when it solved the puzzle.
bool swapCheck(LevelRuntime& level, const SwapPuzzle& puzzle, SwapState state);

}  // namespace game
