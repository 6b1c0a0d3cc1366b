// Reading a list of draw commands in the renderer tests.
#pragma once

#include <optional>
#include <vector>

#include "platform/clip.h"
#include "platform/render.h"

namespace platform::render::testing {

inline bool inside(const Clip* c, const Clip& root) {
  for (; c; c = c->parent().get())
    if (c == &root) return true;
  return false;
}

// Indices of the commands that come from `root` or a clip below it.
inline std::vector<std::size_t> commandsBelow(const std::vector<DrawCommand>& list,
                                              const Clip& root) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (inside(list[i].clip, root)) out.push_back(i);
  return out;
}

// The one command of `op` that comes from `clip` itself (none, or a failure
// when there are more).
inline std::optional<DrawCommand> commandOf(const std::vector<DrawCommand>& list, const Clip& clip,
                                            Op op) {
  std::optional<DrawCommand> found;
  for (const DrawCommand& c : list) {
    if (c.clip != &clip || c.op != op) continue;
    EXPECT_FALSE(found) << "two commands of one kind from " << clip.name();
    found = c;
  }
  return found;
}

// The clip whose picture a backend paints last at `p`: the last Shape, Text
// or Room command holding `p` inside every clip rectangle pushed where it stands.
inline const Clip* paintedAt(const std::vector<DrawCommand>& list, Point p) {
  const Clip* top = nullptr;
  std::vector<Rect> clips;
  for (const DrawCommand& c : list) {
    if (c.op == Op::PushClip) {
      clips.push_back(c.rect);
    } else if (c.op == Op::PopClip) {
      EXPECT_FALSE(clips.empty()) << "a PopClip without its PushClip";
      if (!clips.empty()) clips.pop_back();
    } else if ((c.op == Op::Shape || c.op == Op::Text || c.op == Op::Room) && c.rect.contains(p)) {
      bool seen = true;
      for (const Rect& r : clips) seen = seen && r.contains(p);
      if (seen) top = c.clip;
    }
  }
  EXPECT_TRUE(clips.empty()) << "a PushClip without its PopClip";
  return top;
}

}  // namespace platform::render::testing
