// The thing a close-up looks at, drawn large in its room: its lock on it
// only once open (while shut the close-up's own parts are its lock, and a
// second padlock would leave the player asking which to tap), and the
// room's lamp hung clear of it; in a scene, a thing drawn bare on the wall
// stands out from a wall of its own colour, while a lock keeps the colour of
// its key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/layout.h"
#include "platform/render.h"
#include "tests/platform/fixture.h"

namespace {

using platform::Rect;
using platform::layout::Box;
using platform::layout::Paint;
using platform::render::DrawCommand;
using platform::render::Op;

constexpr double kW = 1280, kH = 720;

DrawCommand room(const char* kind, unsigned wall) {
  DrawCommand r;
  r.op = Op::Room;
  r.kind = kind;
  r.rect = {0, 0, kW, kH};
  r.wall = wall;
  r.floorY = 560;
  return r;
}

int picturesOf(const platform::layout::Screen& s, const std::string& icon) {
  int n = 0;
  for (const Box& b : s.boxes) n += b.paint == Paint::Picture && b.icon == icon;
  return n;
}

TEST(LayoutSubject, ACloseUpsThingShowsItsLockOnlyOnceOpenAndTheLampHangsClearOfIt) {
  for (const char* lock : {"game-icons:padlock", "game-icons:padlock-open"}) {
    SCOPED_TRACE(lock);
    DrawCommand view = room("view", 0x8a6440);
    view.caption = "a wall cabinet with a small iron keyhole";
    view.icon = "drawn:cabinet";
    view.tint = 0x8b5a2b;
    view.lock = lock;
    view.lockTint = 0x2b3138;
    view.light = "lamp";
    view.trim = view.wall;  // a room that names no trim has its wall's
    DrawCommand keyhole;
    keyhole.kind = "target";
    keyhole.rect = {540, 300, 200, 160};
    keyhole.icon = "game-icons:padlock";
    keyhole.caption = "a lock with a small iron keyhole";
    const auto screen = platform::layout::layOut({view, keyhole}, kW, kH, {844, 390});
    const bool open = std::string(lock).ends_with("open");
    EXPECT_EQ(picturesOf(screen, "game-icons:padlock"), 1) << "one padlock: the keyhole's";
    EXPECT_EQ(picturesOf(screen, "game-icons:padlock-open"), open ? 1 : 0);
    Rect thing;
    for (const Box& b : screen.boxes)
      if (b.paint == Paint::Picture && b.icon == "drawn:cabinet") thing = b.rect;
    ASSERT_FALSE(thing.empty());
    int lamps = 0;
    for (const Box& b : screen.boxes) {
      if (b.paint != Paint::Lamp) continue;
      ++lamps;
      EXPECT_NE(b.trim, view.wall) << "a shade of the wall's own colour is not seen";
      const Rect cord{b.rect.x + b.rect.w / 2 - 2, b.cordTop, 4, b.rect.y + b.rect.h - b.cordTop};
      EXPECT_FALSE(cord.x < thing.x + thing.w && thing.x < cord.x + cord.w &&
                   cord.y < thing.y + thing.h && thing.y < cord.y + cord.h)
          << "the lamp hangs over the thing";
    }
    EXPECT_EQ(lamps, 1);
  }
}

// A clue's zoom view: the thing the clue is written on over its code, whole
// (a panel's four rows of numbers are all seen), not behind the code's box.
TEST(LayoutSubject, AClueViewsThingStandsOverItsCodeNotBehindIt) {
  DrawCommand view = room("view", 0x6e7b88);
  view.caption = "the cell panel, open: numbers inside";
  view.icon = "drawn:cell-panel";
  DrawCommand code;
  code.op = Op::Text;
  code.rect = {320, 450, 640, 90};
  code.text = "the laundry chest in the bathroom: 5 2 3";
  for (const platform::layout::View v : {platform::layout::View{844, 390}, {1280, 720}}) {
    const auto screen = platform::layout::layOut({view, code}, kW, kH, v);
    Rect thing, field;
    for (const Box& b : screen.boxes) {
      if (b.paint == Paint::Picture && b.icon == "drawn:cell-panel") thing = b.rect;
      if (b.paint == Paint::Shape && b.look == "text") field = b.rect;
    }
    ASSERT_FALSE(thing.empty());
    ASSERT_FALSE(field.empty());
    EXPECT_LE(thing.y + thing.h, field.y) << "the code's box covers the foot of the thing";
    EXPECT_GE(thing.h, 200) << "the thing is drawn small";
  }
}

TEST(LayoutSubject, AThingOnAWallOfItsOwnColourStandsOutAndALockKeepsItsKeysColour) {
  const unsigned brown = 0x5c3a1e;
  DrawCommand bookcase;
  bookcase.kind = "hotspot";
  bookcase.rect = {200, 200, 150, 150};
  bookcase.icon = "game-icons:bookshelf";
  bookcase.tint = brown;
  bookcase.caption = "a bookcase";
  DrawCommand keyhole = bookcase;
  keyhole.kind = "target";
  keyhole.rect = {700, 200, 150, 150};
  keyhole.icon = "game-icons:padlock";
  keyhole.caption = "a lock with a brown keyhole";
  const auto screen =
      platform::layout::layOut({room("backdrop", 0x5a3a20), bookcase, keyhole}, kW, kH, {844, 390});
  for (const Box& b : screen.boxes) {
    if (b.paint != Paint::Picture) continue;
    ASSERT_TRUE(b.tint);
    if (b.icon == "game-icons:padlock")
      EXPECT_EQ(*b.tint, brown);
    else
      EXPECT_NE(*b.tint, brown) << "the bookcase is drawn in the wall's own colour";
  }
}

// A close-up's parts over much of its thing's picture, or a row of a
// panel's parts across it (a pair of push buttons too), stand on a plain
// board, so the thing's own drawn parts do not show as a second set; the
// choice is the same on a phone and on a large screen. A picture that draws
// none of the parts (a clock whose buttons are set in its case) stays, the
// board (rimmed in the thing's colour) laid on it.
TEST(LayoutSubject, PartsOverTheThingStandOnAPlainBoardAtEverySize) {
  platform::testing::World w(platform::testing::kBoard);
  const auto clip = w.main->find("scene.m1");
  ASSERT_TRUE(clip);
  struct Case {
    const char* what;
    const char* kind;
    std::vector<Rect> parts;
    bool board;
    bool partsDrawn = true;
  };
  std::vector<Rect> nine;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) nine.push_back({510.0 + 90 * col, 170.0 + 90 * row, 80, 80});
  const Case cases[] = {
      {"a board of nine cells", "switch", nine, true},
      {"a row of four buttons across it",
       "button",
       {{450, 280, 80, 80}, {550, 280, 80, 80}, {650, 280, 80, 80}, {750, 280, 80, 80}},
       true},
      {"a pair of push buttons through its middle",
       "button",
       {{530, 300, 80, 80}, {640, 300, 80, 80}},
       true},
      {"a pair of number wheels", "wheel", {{545, 280, 80, 100}, {655, 280, 80, 100}}, false},
      {"a small pair of buttons by its edge",
       "button",
       {{450, 200, 40, 40}, {500, 200, 40, 40}},
       false},
      {"a pair of push buttons on a picture that draws none",
       "button",
       {{530, 300, 80, 80}, {640, 300, 80, 80}},
       true,
       false},
      {"a board of nine cells on a picture that draws none", "switch", nine, true, false},
      {"a small pair of buttons on a picture that draws none",
       "button",
       {{450, 200, 40, 40}, {500, 200, 40, 40}},
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawCommand view = room("view", 0x6e7b88);
    view.caption = "a panel";
    view.icon = "drawn:cell-panel";
    view.tint = 0x8b5a2b;
    view.partsDrawn = c.partsDrawn;
    std::vector<DrawCommand> cmds{view};
    for (const Rect& r : c.parts) {
      DrawCommand part;
      part.kind = c.kind;
      part.rect = r;
      part.caption = "a part";
      part.clip = clip.get();
      cmds.push_back(part);
    }
    for (const platform::layout::View v : {platform::layout::View{844, 390}, {1280, 720}}) {
      SCOPED_TRACE(v.width);
      const auto screen = platform::layout::layOut(cmds, kW, kH, v);
      const bool pictured = !c.board || !c.partsDrawn;
      EXPECT_EQ(picturesOf(screen, "drawn:cell-panel"), pictured ? 1 : 0);
      // the board, and on a picture its rim under it: both after the
      // picture, the rim round the board, the board round the parts
      std::vector<Box> boards;
      int picture = -1, first = -1;
      for (std::size_t i = 0; i < screen.boxes.size(); ++i) {
        const Box& b = screen.boxes[i];
        if (b.paint == Paint::Picture && b.icon == "drawn:cell-panel") picture = int(i);
        if (b.paint != Paint::Shape || b.look != "view") continue;
        if (first < 0) first = int(i);
        boards.push_back(b);
      }
      ASSERT_EQ(boards.size(), c.board ? (c.partsDrawn ? 1u : 2u) : 0u);
      if (boards.size() == 2) {
        EXPECT_LT(picture, first) << "the board lies on the picture";
        EXPECT_TRUE(boards[0].rect.contains({boards[1].rect.x - 1, boards[1].rect.y - 1}));
        EXPECT_TRUE(boards[0].tint) << "the rim is in the thing's colour";
        EXPECT_FALSE(boards[1].tint) << "the board in its own look";
      }
      if (!boards.empty()) {
        for (const Rect& r : c.parts)
          EXPECT_TRUE(boards.back().rect.contains({r.x, r.y}) &&
                      boards.back().rect.contains({r.x + r.w, r.y + r.h}));
      }
    }
  }
}

}  // namespace
