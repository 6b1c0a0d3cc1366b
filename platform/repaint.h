// What a backend that keeps the picture of the screen it shows paints again
// to show the next one, decided from the two screens' boxes (layout.h): most
// frames change nothing, a counter's tick or a switch changes a few boxes, a
// screen change changes everything.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/layout.h"

namespace platform::layout {

// How far past its rectangle a box's paint may reach, in stage units: edges
// smoothed, a text's glyphs, a lit shape's halo; a glow reaches its blur
// further. (A room, its window and its lamp, whose cord and light reach past
// its box, are never painted in parts.)
inline constexpr double kPaintReach = 16;
// Past this share of the stage, or this many parts, the whole is painted.
inline constexpr double kMostRepainted = 0.25;
inline constexpr std::size_t kMostParts = 8;

// The rectangle a box's paint may cover.
Rect reach(const Box& box);

// Where two lists of boxes differ: `next`'s boxes are `shown`'s with the
// `drop` boxes from `at` on replaced by `next`'s `take` boxes from `at` on
// (the boxes before and after are equal). Both 0 when the lists are equal.
struct Change {
  std::size_t at = 0, drop = 0, take = 0;
};
Change changed(const std::vector<Box>& shown, const std::vector<Box>& next);

// The parts of the stage (stage units) to paint again when `next` is shown
// over the picture of `shown`: none when both paint the same; otherwise each
// box that differs, as it was and as it is, by its reach (parts that overlap
// joined). std::nullopt: paint the whole, for another stage, view or unit,
// other layers, a changed room, window, lamp or clip, or parts too many or
// too large. A backend paints a part by clipping to it and painting, in
// order, the Room, Window, Lamp, Clip and Unclip boxes of `next` and every
// other box whose reach meets it.
std::optional<std::vector<Rect>> repaint(const Screen& shown, const Screen& next);

// Screens shown a moment ago, each with the draw commands it was made of (the
// scene just left, the room a close-up was opened over): a screen shown again
// is taken from here rather than laid out again, when its commands are the
// kept ones but for text fields' texts (a counter that ticked meanwhile:
// retexted()) or the same, for the same view. At most kKept, the oldest
// forgotten first.
// A scene come back to is made of new clips: its commands are compared but
// for the clips they point to, which must stand in the same tree (the same
// captions, each under the same one, reached in the same order).
class Recent {
 public:
  static constexpr std::size_t kKept = 4;

  struct Clips;
  // `screen`, made of `drawn` whose clips were `clips` (clipsOf() while they
  // stood), is no longer shown; its clips may be gone.
  void left(std::vector<render::DrawCommand> drawn, Clips clips, Screen screen);
  // The layout of `drawn`, whose clips are `clips`, for `view` made from a
  // kept screen, which is no longer kept (it is shown); std::nullopt when
  // none gives it.
  std::optional<Screen> take(const std::vector<render::DrawCommand>& drawn, const Clips& clips,
                             const View& view);

  // The clips of a list of commands (whose clips stand) without their
  // addresses: each command's clip and each clip's parent by the order the
  // list first reaches them (-1 for none), and each clip's caption, in that
  // order.
  struct Clips {
    std::vector<int> ofCommand;
    std::vector<std::pair<int, std::string>> clips;
    friend bool operator==(const Clips&, const Clips&) = default;
  };
  static Clips clipsOf(const std::vector<render::DrawCommand>& drawn);

 private:
  struct Seen {
    std::vector<render::DrawCommand> drawn;  // its clips no longer to be followed
    Clips clips;
    Screen screen;
  };
  std::vector<Seen> seen_;  // the oldest first
};

// As JSON for a backend: null (the whole) or {"reach": kPaintReach,
// "parts": [[x, y, w, h], ...]}.
std::string repaintJson(const std::optional<std::vector<Rect>>& parts);

}  // namespace platform::layout
