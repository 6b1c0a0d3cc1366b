// What a backend that keeps the picture of the screen it shows paints again
// to show the next one, decided from the two screens' boxes (layout.h): most
// frames change nothing, a counter's tick or a switch changes a few boxes, a
// screen change changes everything.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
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

// As JSON for a backend: null (the whole) or {"reach": kPaintReach,
// "parts": [[x, y, w, h], ...]}.
std::string repaintJson(const std::optional<std::vector<Rect>>& parts);

}  // namespace platform::layout
