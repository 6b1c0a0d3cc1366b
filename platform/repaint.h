// What a backend that keeps the picture of the screen it shows paints again
// to show the next one, decided from the two screens' boxes (layout.h): most
// frames change nothing, a counter's tick or a switch changes a few boxes, a
// screen change changes everything.
#pragma once

#include <cstddef>
#include <cstdint>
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
// scene just left, the room a close-up was opened over), and the picture a
// backend keeps of it, if any: a screen shown again is taken from here rather
// than laid out again, when its commands are the kept ones but for text
// fields' texts (a counter that ticked meanwhile: retexted()) or the same,
// for the same view. At most kKept, the oldest forgotten first.
// A scene come back to is made of new clips: its commands are compared but
// for the clips they point to, which must stand in the same tree (the same
// captions, each under the same one, reached in the same order).
class Recent {
 public:
  static constexpr std::size_t kKept = 4;

  struct Clips;
  // A picture a backend keeps of a screen: the number the screen went by
  // then (Screens::number()) and its boxes then.
  struct Picture {
    std::uint64_t number = 0;
    Screen screen;
  };
  // `screen`, made of `drawn` whose clips were `clips` (clipsOf() while they
  // stood), is no longer shown; its clips may be gone. `picture`: the one
  // kept of it.
  void left(std::vector<render::DrawCommand> drawn, Clips clips, Screen screen,
            std::optional<Picture> picture = std::nullopt);
  // The layout of `drawn`, whose clips are `clips`, for `view` made from a
  // kept screen, which is no longer kept (it is shown), with the picture
  // kept of it; std::nullopt when none gives it.
  struct Taken {
    Screen screen;
    std::optional<Picture> picture;
  };
  std::optional<Taken> take(const std::vector<render::DrawCommand>& drawn, const Clips& clips,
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

  // The screen kept with picture `number`, as it would be come back to now
  // if each of its text fields showed the text of the field of `now` (the
  // commands of the screen shown) drawn alike but for its text and clip: a
  // field every screen shows (a countdown, a score) ticks while its screen
  // is away. Its commands, its layout (retexted()) and the parts to paint
  // again over the picture (`was`, that picture's boxes) to show it.
  // std::nullopt when no such picture is kept, the picture shows it already,
  // its new texts no longer fit their lines, or the parts are too many or
  // too large.
  struct Ahead {
    std::uint64_t number = 0;
    std::vector<render::DrawCommand> drawn;
    Screen screen;
    Screen was;
    std::vector<Rect> repaint;
  };
  std::optional<Ahead> ahead(std::uint64_t number,
                             const std::vector<render::DrawCommand>& now) const;
  // The backend has painted `ahead` (ahead()'s, nothing kept changed since)
  // over its picture: that screen is kept as it, and its picture shows it.
  // False when that picture is no longer kept (nothing changes then).
  bool painted(Ahead ahead);

 private:
  struct Seen {
    std::vector<render::DrawCommand> drawn;  // its clips no longer to be followed
    Clips clips;
    Screen screen;
    std::optional<Picture> picture;
  };
  std::vector<Seen> seen_;  // the oldest first
};

// The screen of each frame, for a backend that keeps the picture it shows and
// pictures of a few screens shown before it (by their number()): whether the
// screen is the last one (Same), the last one with its counters' new lines
// (Retexted), a screen shown a moment ago (Again, from Recent) or new
// (Afresh), and what to paint again to show it.
// Two lists of commands are the same screen only when their clips stand in
// the same tree (Recent::clipsOf): clips are compared by caption and place in
// the tree, never by address (layout reads no more of them).
// The screen shown moving on itself (the same clips, boxes moved: Afresh) is
// not a screen left: the screens left before it stay kept, and so does its
// picture, as the boxes it showed then.
class Screens {
 public:
  enum class Made { Same, Retexted, Again, Afresh };
  struct Next {
    Made made = Made::Afresh;
    // The parts to paint again (repaint()) over the picture shown, or, when
    // `over` is given, over the kept picture of screen `over`; std::nullopt:
    // the whole.
    std::optional<std::vector<Rect>> repaint;
    std::optional<std::uint64_t> over;
  };
  // The screen of `drawn` (whose clips stand), on a stage of stageW x
  // stageH shown in `view`. Then shown() is it, and, unless it is the Same,
  // before() the one shown before it (none at the first).
  Next next(std::vector<render::DrawCommand> drawn, double stageW, double stageH, const View& view);
  const Screen* shown() const { return shown_ ? &*shown_ : nullptr; }
  // The draw commands of the screen shown: those the last next() was given
  // (equal to them, their clips the ones it was given, when it made Same).
  const std::vector<render::DrawCommand>& drawn() const { return drawn_; }
  const Screen* before() const { return before_ ? &*before_ : nullptr; }
  // The number of the screen shown: a new one each time its boxes change.
  std::uint64_t number() const { return number_; }
  // The backend keeps a picture of screen `number`; ignored unless that is
  // the one shown now.
  void pictured(std::uint64_t number);
  // The screen as the backend's kept picture of the one shown shows it (its
  // boxes when pictured()), or none: after a frame with `over`, the picture
  // of screen `over`.
  const Screen* picture() const { return picture_ ? &picture_->screen : nullptr; }
  // A screen shown a moment ago whose picture `number` the backend keeps
  // (where it is not on show) brought up to the texts of the fields the
  // screen shown shares with it (Recent::ahead()); null when there is
  // nothing to paint. Held until the next frame: aheadPainted(number) then
  // tells that the backend painted it over that picture, and is true when
  // the record now holds it; false (a frame came between, another number,
  // that picture no longer kept) means the backend's picture and the record
  // disagree, and the backend must no longer use that picture.
  const Recent::Ahead* ahead(std::uint64_t number);
  bool aheadPainted(std::uint64_t number);

 private:
  std::optional<Screen> shown_, before_;
  std::vector<render::DrawCommand> drawn_;  // shown_ is made of them
  Recent::Clips clips_;                     // their clips, as they stood
  Recent recent_;                           // the screens shown before it
  std::uint64_t number_ = 0;
  std::optional<Recent::Picture> picture_;  // the one kept of shown_, as it was then
  std::optional<Recent::Ahead> ahead_;      // the last ahead(), until the next frame
};

// As JSON for a backend: null (the whole) or {"reach": kPaintReach,
// "parts": [[x, y, w, h], ...]}, with "over": the number of the kept picture
// they are painted over when `over` is given (else the picture shown).
std::string repaintJson(const std::optional<std::vector<Rect>>& parts,
                        std::optional<std::uint64_t> over = std::nullopt);

}  // namespace platform::layout
