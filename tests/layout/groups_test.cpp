// Like things side by side in one clip (a row of buttons, a pair of wheels)
// share one label; like things that do not stand together keep a label each:
// apart along a row, out of line, or with another thing between them.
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

DrawCommand thing(const platform::ClipPtr& clip, Rect r, const char* caption) {
  DrawCommand c;
  c.op = Op::Shape;
  c.kind = "hotspot";
  c.rect = r;
  c.caption = caption;
  c.clip = clip.get();
  return c;
}

int labelsSaying(const platform::layout::Screen& s, const std::string& text) {
  int n = 0;
  for (const Box& b : s.boxes)
    if (b.paint == Paint::Text && b.text == text) ++n;
  return n;
}

TEST(LayoutGroups, LikeThingsShareALabelOnlyWhenTheyStandSideBySide) {
  platform::testing::World w(platform::testing::kBoard);
  // m1 and m2 are two clips of one scene; the arrow is another thing
  const auto one = w.main->find("scene.m1"), two = w.main->find("scene.m2"),
             other = w.main->find("arrow");
  ASSERT_TRUE(one && two && other);
  const Rect first{200, 200, 80, 80};
  struct Case {
    const char* what;
    Rect second;
    bool between;  // the other thing stands between them
    int labels;
  };
  const Case cases[] = {
      {"side by side in a row", {300, 200, 80, 80}, false, 1},
      {"one over the other in a column", {200, 300, 80, 80}, false, 1},
      {"a row's span apart", {360, 200, 80, 80}, false, 1},
      {"far apart in one row", {600, 200, 80, 80}, false, 2},
      {"far apart in one column", {200, 460, 80, 80}, false, 2},
      {"near but out of line", {300, 300, 80, 80}, false, 2},
      {"side by side with another thing between", {360, 200, 80, 80}, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawCommand room;
    room.op = Op::Room;
    room.rect = {0, 0, 800, 600};
    std::vector<DrawCommand> cmds{room, thing(one, first, "a button"),
                                  thing(two, c.second, "a button")};
    if (c.between) cmds.push_back(thing(other, {290, 210, 60, 60}, "a lamp"));
    const auto s = platform::layout::layOut(cmds, 800, 600, {844, 390});
    EXPECT_EQ(labelsSaying(s, "a button"), c.labels);
  }
}

}  // namespace
