// An item lying in a pictured thing that it would mostly hide (a key in a
// box on the floor, something caught in a net) is drawn smaller, in the
// lower right of its own place, so that the thing shows around it; an item
// on a thing much larger than itself, beside one, or on a thing without a
// picture keeps its own place.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/layout.h"
#include "platform/render.h"

namespace {

using platform::Rect;
using platform::layout::Box;
using platform::layout::Paint;
using platform::render::DrawCommand;
using platform::render::Op;

DrawCommand thing(const char* kind, Rect r, const char* icon, const char* caption) {
  DrawCommand c;
  c.op = Op::Shape;
  c.kind = kind;
  c.rect = r;
  c.icon = icon;
  c.caption = caption;
  return c;
}

// The box of the command at `of` painted as `paint`, if it has one.
std::optional<Rect> boxOf(const platform::layout::Screen& s, int of, Paint paint) {
  for (const Box& b : s.boxes)
    if (b.of == of && b.paint == paint) return b.rect;
  return std::nullopt;
}
std::optional<Rect> pictureOf(const platform::layout::Screen& s, int of) {
  return boxOf(s, of, Paint::Picture);
}

TEST(LayoutLying, AnItemThatWouldHideTheThingItLiesInIsDrawnSmallerInItsOwnPlace) {
  const double w = 1280, h = 720;
  const Rect key{480, 450, 90, 90};
  struct Case {
    const char* what;
    Rect host;
    const char* hostIcon;
    bool smaller;
  } cases[] = {
      {"in a net of its own size or so", {470, 420, 150, 150}, "drawn:fishing-net", true},
      {"on a wardrobe many times its size", {300, 200, 400, 500}, "drawn:wardrobe", false},
      {"beside the thing", {700, 420, 150, 150}, "drawn:fishing-net", false},
      {"in a thing with no picture", {470, 420, 150, 150}, "", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    DrawCommand room;
    room.op = Op::Room;
    room.rect = {0, 0, w, h};
    const auto screen =
        platform::layout::layOut({room, thing("hotspot", k.host, k.hostIcon, "an old fishing net"),
                                  thing("item", key, "game-icons:key", "a small key")},
                                 w, h, {844, 390});
    const auto pic = pictureOf(screen, 2);
    ASSERT_TRUE(pic);
    const bool within = pic->x >= key.x - 0.5 && pic->y >= key.y - 0.5 &&
                        pic->x + pic->w <= key.x + key.w + 0.5 &&
                        pic->y + pic->h <= key.y + key.h + 0.5;
    EXPECT_TRUE(within) << "the item is drawn outside the place a tap takes it";
    EXPECT_EQ(pic->w * pic->h < 0.5 * key.w * key.h, k.smaller) << pic->w << " x " << pic->h;
    const auto card = boxOf(screen, 2, Paint::Shape);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->w * card->h < 0.5 * key.w * key.h, k.smaller) << "its card covers the thing";
    if (*k.hostIcon) {
      EXPECT_TRUE(pictureOf(screen, 1)) << "the thing it lies in is not drawn";
    }
  }
}

// A thing lying on another's picture (a hook on its rack) is labelled by the
// near edge of that picture: it goes before its holder, which has the rest of
// its outline for its own label (else the holder's label takes the place
// under the picture and the hook's stands past it, or over the rack).
TEST(LayoutLying, AThingOnAnothersPictureIsLabelledByThePicturesNearEdge) {
  DrawCommand room;
  room.op = Op::Room;
  room.rect = {0, 0, 1280, 720};
  room.caption = "the pantry";
  // a rack with a hook and a shovel hanging on it, in a row of things with
  // long captions (the cupboard's and the stove's take the places beside)
  const Rect rack{476, 126, 138, 138};
  const std::vector<DrawCommand> cmds{
      room,
      thing("hotspot", {256, 126, 138, 138}, "drawn:cupboard", "a cupboard with an iron keyhole"),
      thing("hotspot", rack, "drawn:hook-rack", "a rack of hooks"),
      thing("item", {480, 150, 90, 90}, "hook", "a boat hook"),
      thing("item", {540, 150, 90, 90}, "drawn:coal-shovel", "a coal shovel"),
      thing("hotspot", {696, 126, 138, 138}, "game-icons:gas-stove",
            "a cold stove with kindling laid"),
  };
  for (const platform::layout::View view : {platform::layout::View{844, 390}, {1280, 720}}) {
    SCOPED_TRACE(view.width);
    const auto s = platform::layout::layOut(cmds, 1280, 720, view);
    const auto hook = boxOf(s, 3, Paint::Plate);
    ASSERT_TRUE(hook);
    EXPECT_GE(hook->y, rack.y + rack.h - 1) << "not under the rack: " << hook->y;
    EXPECT_LT(hook->y, rack.y + rack.h + 40) << "far under the rack: " << hook->y;
  }
}

}  // namespace
