// The renderer: display tree -> draw commands -> JSON (contract in render.h).
#include "platform/render.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "platform/assets.h"
#include "platform/json_out.h"
#include "platform/runtime.h"

namespace platform::render {

namespace {

using json_out::appendColour;
using json_out::appendNumber;
using json_out::appendString;

// Whether `r` shows anything inside `region`. A rectangle with no width or
// height (a text field without a box) stands for its corner point.
bool touches(const Rect& r, const Rect& region) {
  const double x1 = r.x + std::max(r.w, 0.0), y1 = r.y + std::max(r.h, 0.0);
  const bool acrossX = r.w > 0 ? r.x < region.x + region.w && x1 > region.x
                               : r.x >= region.x && r.x < region.x + region.w;
  const bool acrossY = r.h > 0 ? r.y < region.y + region.h && y1 > region.y
                               : r.y >= region.y && r.y < region.y + region.h;
  return acrossX && acrossY;
}

Rect offset(const Rect& r, Point by) {
  return {r.x + by.x, r.y + by.y, r.w, r.h};
}

// The first number in `name` ("md12" -> "12", "obj23_0" -> "23"), or "".
std::string firstNumber(const std::string& name) {
  const auto isDigit = [](char ch) { return ch >= '0' && ch <= '9'; };
  const auto from = std::find_if(name.begin(), name.end(), isDigit);
  return std::string(from, std::find_if_not(from, name.end(), isDigit));
}

bool showsOwnText(const Clip& clip) {
  return std::any_of(clip.children().begin(), clip.children().end(), [](const ClipPtr& c) {
    return c->visible() && c->isText() && !c->text().empty();
  });
}

// Whether `clip` lies in a scene or a close-up (a puzzle's buttons, which the
// puzzle arms and disarms as it plays), not on a screen of the shell.
bool inRoom(const Clip& clip) {
  for (auto up = clip.parent(); up; up = up->parent())
    if (up->symbol().room && up->kind() == "view") return true;
  return false;
}

// The mark, the on flag and the number of a shape of kind `cmd.kind` that
// shows `clip` (see render.h).
void stateOf(const Clip& clip, DrawCommand& cmd) {
  const std::string& kind = cmd.kind;
  const int frame = clip.currentFrame();
  if (kind == "item" || kind == "note" || kind == "button" || kind == "switch" || kind == "lamp")
    cmd.number = firstNumber(clip.name());
  if (kind == "wheel") {
    if (!showsOwnText(clip)) cmd.mark = std::to_string(frame);
  } else if (kind == "switch") {
    // A switch whose frames are labelled "on" / "off" (the sound menu's, on
    // at frame 1) says so; any other is on from frame 2 (flipped).
    const Symbol& s = clip.symbol();
    const bool named = std::any_of(s.labels.begin(), s.labels.end(),
                                   [](const auto& l) { return l.first == "on"; });
    cmd.on = named ? clip.currentLabel() == "on" : frame >= 2;
    cmd.mark = cmd.on ? "on" : "off";
  } else if (kind == "lamp") {
    cmd.on = frame >= 2;
    cmd.mark = cmd.on ? "lit" : "dark";
  } else if (kind == "door") {
    cmd.on = frame > 1;
    cmd.mark = cmd.on ? "open" : "shut";
  } else if (kind == "item" || kind == "note") {
    cmd.on = frame == 2;
  } else if (kind == "button") {
    cmd.off = !clip.buttonMode() && clip.listenerCount(ClipEvent::Tap) == 0 && !inRoom(clip);
  } else if (kind == "view") {
    const Symbol& s = clip.symbol();
    if (s.labels.size() < 2 || !s.labelCaptions.empty()) return;
    const std::string label = clip.currentLabel();
    for (std::size_t i = 0; i < s.labels.size(); ++i)
      if (s.labels[i].first == label)
        cmd.mark = "step " + std::to_string(i + 1) + " of " + std::to_string(s.labels.size());
  }
}

// Where the thing `clip` shows stands, its size class, its icon's tint, its
// lock and whether it is a ghost.
void pictureOf(const Clip& clip, DrawCommand& cmd) {
  cmd.place = clip.symbol().place;
  cmd.size = clip.symbol().size;
  cmd.tint = clip.tint();
  const LockSign* lock = clip.lock();
  cmd.lock = lock ? lock->icon : std::string();
  cmd.lockTint = lock ? lock->tint : 0;
  cmd.ghost = clip.symbol().ghost;
}

// The value for `label` in `byLabel`, else `fallback`.
template <typename T>
T valueAt(const std::vector<std::pair<std::string, T>>& byLabel, const std::string& label,
          T fallback) {
  for (const auto& [name, value] : byLabel)
    if (name == label) return value;
  return fallback;
}

// A close-up with no picture of its own shows the thing it looks at: the
// nearest clip above it (below the scene) with a picture in the icon set, in
// the look that stands for the close-up's state: a close-up at the last of
// two labels or more (opened, solved) shows its thing's last look, any other
// its thing's look as it stands.
void subjectOf(const Clip& view, DrawCommand& cmd) {
  const Symbol& vs = view.symbol();
  const bool done = vs.labels.size() >= 2 && view.currentLabel() == vs.labels.back().first;
  for (auto up = view.parent(); up && !up->symbol().room; up = up->parent()) {
    const Symbol& s = up->symbol();
    if (s.icon.empty() && s.labelIcons.empty()) continue;
    cmd.icon = up->icon();
    cmd.tint = up->tint();
    const LockSign* lock = up->lock();
    if (done && !s.labels.empty()) {
      const std::string& last = s.labels.back().first;
      cmd.icon = valueAt(s.labelIcons, last, s.icon);
      cmd.tint = s.tint;
      for (const auto& [name, value] : s.labelTints)
        if (name == last) cmd.tint = value;
      lock = nullptr;
      for (const LockSign& l : s.labelLocks)
        if (l.label == last) lock = &l;
    }
    cmd.lock = lock ? lock->icon : std::string();
    cmd.lockTint = lock ? lock->tint : 0;
    cmd.place = s.place;
    cmd.size = s.size;
    return;
  }
}

// A picture with neither a caption nor a kind of its own, other than "backdrop".
bool isPlain(const Clip& clip) {
  return clip.symbol().box && !clip.symbol().box->empty() && !clip.isText() &&
         (clip.kind().empty() || clip.kind() == "backdrop") && clip.caption().empty();
}
// Whether a child shows (or tells) what its parent is: a plain picture, which
// takes the parent's caption, or a clip without a picture with a caption of
// its own (a hotspot's state).
bool speaksForParent(const ClipPtr& clip) {
  if (!clip->visible()) return false;
  const Symbol& s = clip->symbol();
  const bool picture = s.box && !s.box->empty();
  return isPlain(*clip) || (!picture && !clip->isText() && !clip->caption().empty());
}

// What a clip without a picture of its own lends to the plain pictures below
// it (see render.h): its kind, its caption and its state.
struct Lent {
  const Clip* from = nullptr;
  std::string kind;
  std::string caption;
  std::string icon;
  // Where the thing stands and its size class: the lender's, else those lent
  // to the lender (a hotspot's state clip stands where the hotspot does).
  std::string place, size;
  bool room = false;  // the lender is drawn as a room: its plain pictures give nothing
};

class Walker {
 public:
  explicit Walker(std::vector<DrawCommand>& out) : out_(out) {}

  // `origin`: the clip's own (0, 0) on the stage; `region`: what can be seen.
  void visit(const Clip& clip, Point origin, const Rect& region, const Lent& lent) {
    if (!clip.visible()) return;
    const Symbol& s = clip.symbol();
    if (!clip.filters().empty()) glow(clip, origin, region);
    const bool picture = s.box && !s.box->empty();
    if (s.room) {
      room(clip, origin, region);
    } else if (clip.isText()) {
      if (!clip.text().empty()) {
        const Rect r = s.box ? offset(*s.box, origin) : Rect{origin.x, origin.y, 0, 0};
        if (touches(r, region)) {
          DrawCommand& cmd = push(Op::Text, r, clip);
          cmd.kind = clip.kind();
          cmd.caption = clip.caption();
          cmd.text = clip.text();
        }
      }
    } else if (picture && !(lent.room && isPlain(clip))) {
      const Rect r = offset(*s.box, origin);
      if (touches(r, region)) {
        DrawCommand& cmd = push(Op::Shape, r, clip);
        cmd.kind = clip.kind();
        cmd.caption = clip.caption();
        cmd.icon = clip.icon();
        pictureOf(clip, cmd);
        if (lent.from && isPlain(clip)) {
          if (!lent.kind.empty()) cmd.kind = lent.kind;
          cmd.caption = lent.caption;
          cmd.icon = lent.icon;
          pictureOf(*lent.from, cmd);
          cmd.place = lent.place;
          cmd.size = lent.size;
          stateOf(*lent.from, cmd);
        } else {
          stateOf(clip, cmd);
          // a look of its own (a hotspot's state picture) stands where its lender does
          if (cmd.place.empty()) cmd.place = lent.place;
          if (cmd.size.empty()) cmd.size = lent.size;
        }
      }
    }
    if (clip.children().empty()) return;
    // A clip without a picture of its own but with a caption lends its kind
    // (or the kind lent to it) and its caption to its children.
    // When no child takes it or tells its own, the caption stands as a Label
    // over what its children show.
    Lent own;
    if (s.room) {
      own.room = true;
    } else if (!picture && !clip.isText()) {
      own.caption = clip.caption();
      if (!own.caption.empty()) {
        own.from = &clip;
        own.kind = clip.kind().empty() ? lent.kind : clip.kind();
        own.icon = clip.icon();
        own.place = s.place.empty() ? lent.place : s.place;
        own.size = s.size.empty() ? lent.size : s.size;
        if (std::none_of(clip.children().begin(), clip.children().end(), speaksForParent))
          label(clip, origin, region, own);
      }
    }
    if (const auto& area = clip.clipArea()) {
      const auto inner = offset(*area, origin).intersect(region);
      if (!inner) return;
      push(Op::PushClip, *inner, clip);
      children(clip, origin, *inner, own);
      push(Op::PopClip, *inner, clip);
    } else {
      children(clip, origin, region, own);
    }
  }

 private:
  void children(const Clip& clip, Point origin, const Rect& region, const Lent& lent) {
    for (const ClipPtr& c : clip.children())
      visit(*c, {origin.x + c->x(), origin.y + c->y()}, region, lent);
  }

  void label(const Clip& clip, Point origin, const Rect& region, const Lent& own) {
    const auto bounds = clip.hitBounds();
    if (!bounds) return;
    // A child whose picture covers the whole group shows what it is.
    for (const ClipPtr& c : clip.children()) {
      const auto& box = c->symbol().box;
      if (!c->visible() || !box) continue;
      const Rect r = offset(*box, c->position());
      if (r.x <= bounds->x && r.y <= bounds->y && r.x + r.w >= bounds->x + bounds->w &&
          r.y + r.h >= bounds->y + bounds->h)
        return;
    }
    const auto seen = offset(*bounds, origin).intersect(region);
    if (!seen) return;
    DrawCommand& cmd = push(Op::Label, *seen, clip);
    cmd.kind = own.kind;
    cmd.caption = own.caption;
    cmd.icon = own.icon;
    pictureOf(*own.from, cmd);
    cmd.place = own.place;
    cmd.size = own.size;
  }

  void room(const Clip& clip, Point origin, const Rect& region) {
    const Room& room = *clip.symbol().room;
    const Rect r = offset(room.box, origin);
    if (!touches(r, region)) return;
    DrawCommand& cmd = push(Op::Room, r, clip);
    cmd.kind = clip.kind();
    cmd.caption = clip.caption();
    cmd.icon = clip.icon();
    pictureOf(clip, cmd);
    if (cmd.icon.empty() && clip.kind() == "view") subjectOf(clip, cmd);
    stateOf(clip, cmd);
    cmd.wall = room.wall;
    cmd.floor = room.floor;
    cmd.trim = room.trim;
    cmd.pattern = room.pattern;
    cmd.light = room.light;
    cmd.floorY = room.floorY ? origin.y + *room.floorY : r.y + r.h;
    cmd.partsDrawn = room.partsDrawn;
  }

  void glow(const Clip& clip, Point origin, const Rect& region) {
    const auto bounds = clip.hitBounds();
    if (!bounds) return;
    const GlowFilter& f = clip.filters().front();
    const double blur = std::max(f.blurX, f.blurY);
    const Rect r = offset(*bounds, origin);
    // The halo reaches `blur` beyond the picture.
    if (!touches({r.x - blur, r.y - blur, r.w + 2 * blur, r.h + 2 * blur}, region)) return;
    DrawCommand& cmd = push(Op::Glow, r, clip);
    cmd.color = f.color & 0xffffffu;
    cmd.alpha = std::clamp(f.alpha, 0.0, 1.0);
    cmd.blur = blur;
  }

  DrawCommand& push(Op op, const Rect& r, const Clip& clip) {
    DrawCommand& cmd = out_.emplace_back();
    cmd.op = op;
    cmd.rect = r;
    cmd.clip = &clip;
    return cmd;
  }

  std::vector<DrawCommand>& out_;
};

// ---------------------------------------------------------------- JSON

void appendField(std::string& out, const char* name, const std::string& value) {
  if (value.empty()) return;
  out += ",\"";
  out += name;
  out += "\":";
  appendString(out, value);
}

const char* opName(Op op) {
  switch (op) {
    case Op::Shape:
      return "shape";
    case Op::Text:
      return "text";
    case Op::Label:
      return "label";
    case Op::Glow:
      return "glow";
    case Op::Room:
      return "room";
    case Op::PushClip:
      return "clip";
    case Op::PopClip:
      return "unclip";
  }
  return "";
}

void appendRect(std::string& out, const Rect& r) {
  out += ",\"x\":";
  appendNumber(out, r.x);
  out += ",\"y\":";
  appendNumber(out, r.y);
  out += ",\"w\":";
  appendNumber(out, r.w);
  out += ",\"h\":";
  appendNumber(out, r.h);
}

}  // namespace

std::vector<DrawCommand> drawStage(const Runtime& runtime) {
  std::vector<DrawCommand> out;
  const StageInfo& st = runtime.library().stage();
  const Rect stage{0, 0, static_cast<double>(st.width), static_cast<double>(st.height)};
  Walker(out).visit(*runtime.stage(), runtime.stage()->position(), stage, Lent{});
  return out;
}

std::string toJson(const std::vector<DrawCommand>& commands) {
  std::string out;
  out.reserve(commands.size() * 64 + 2);
  out += '[';
  for (const DrawCommand& c : commands) {
    if (out.size() > 1) out += ',';
    out += "{\"op\":\"";
    out += opName(c.op);
    out += '"';
    if (c.op != Op::PopClip) appendRect(out, c.rect);
    if (c.op == Op::Shape || c.op == Op::Text || c.op == Op::Label || c.op == Op::Room) {
      appendField(out, "kind", c.kind);
      appendField(out, "caption", c.caption);
    }
    if (c.op == Op::Shape || c.op == Op::Label || c.op == Op::Room) {
      appendField(out, "icon", c.icon);
      appendField(out, "place", c.place);
      appendField(out, "size", c.size);
      if (c.tint) appendColour(out, "tint", *c.tint);
      if (!c.lock.empty()) {
        appendField(out, "lock", c.lock);
        appendColour(out, "lock_tint", c.lockTint);
      }
      if (c.ghost) out += ",\"ghost\":1";
    }
    if (c.op == Op::Shape || c.op == Op::Room) {
      appendField(out, "mark", c.mark);
      appendField(out, "number", c.number);
      if (c.on) out += ",\"on\":1";
      if (c.off) out += ",\"off\":1";
    }
    if (c.op == Op::Room) {
      appendColour(out, "wall", c.wall);
      appendColour(out, "floor", c.floor);
      appendColour(out, "trim", c.trim);
      appendField(out, "pattern", c.pattern);
      appendField(out, "light", c.light);
      out += ",\"floor_y\":";
      appendNumber(out, c.floorY);
      if (!c.partsDrawn) out += ",\"parts_drawn\":0";
    } else if (c.op == Op::Text) {
      appendField(out, "text", c.text);
    } else if (c.op == Op::Glow) {
      appendColour(out, "color", c.color);
      out += ",\"alpha\":";
      appendNumber(out, c.alpha);
      out += ",\"blur\":";
      appendNumber(out, c.blur);
    }
    out += '}';
  }
  out += ']';
  return out;
}

}  // namespace platform::render
