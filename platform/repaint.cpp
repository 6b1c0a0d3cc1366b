#include "platform/repaint.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/json_out.h"

namespace platform::layout {

namespace {

Rect grown(const Rect& r, double by) {
  return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

Rect joined(const Rect& a, const Rect& b) {
  const double x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

bool meet(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool sameFrame(const Screen& a, const Screen& b) {
  return a.stageW == b.stageW && a.stageH == b.stageH && a.view.width == b.view.width &&
         a.view.height == b.view.height && a.kx == b.kx && a.ky == b.ky && a.layers == b.layers;
}

}  // namespace

Rect reach(const Box& box) {
  return grown(box.rect, kPaintReach + (box.paint == Paint::Glow ? box.blur : 0));
}

Change changed(const std::vector<Box>& a, const std::vector<Box>& b) {
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  std::size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
    ++tail;
  return {head, a.size() - head - tail, b.size() - head - tail};
}

std::optional<std::vector<Rect>> repaint(const Screen& shown, const Screen& next) {
  if (!sameFrame(shown, next)) return std::nullopt;
  const auto& a = shown.boxes;
  const auto& b = next.boxes;
  const Change c = changed(a, b);
  std::vector<Rect> parts;
  const auto add = [&](const Box& box) {
    if (box.paint == Paint::Room || box.paint == Paint::Window || box.paint == Paint::Lamp ||
        box.paint == Paint::Clip || box.paint == Paint::Unclip)
      return false;
    Rect part = reach(box);
    // parts that overlap are painted as one
    for (bool more = true; more;) {
      more = false;
      for (auto it = parts.begin(); it != parts.end(); ++it) {
        if (meet(*it, part)) {
          part = joined(part, *it);
          parts.erase(it);
          more = true;
          break;
        }
      }
    }
    parts.push_back(part);
    return true;
  };
  if (c.drop == c.take) {
    // the same boxes in number: those between the first and the last change
    // that stay as they were in their place (a counter's frame between two
    // counters that ticked) paint as before and need no part of their own
    for (std::size_t i = c.at; i < c.at + c.drop; ++i)
      if (!(a[i] == b[i]) && (!add(a[i]) || !add(b[i]))) return std::nullopt;
  } else {
    for (std::size_t i = c.at; i < c.at + c.drop; ++i)
      if (!add(a[i])) return std::nullopt;
    for (std::size_t i = c.at; i < c.at + c.take; ++i)
      if (!add(b[i])) return std::nullopt;
  }
  double area = 0;
  for (const Rect& p : parts) area += p.w * p.h;
  if (parts.size() > kMostParts || area > kMostRepainted * next.stageW * next.stageH)
    return std::nullopt;
  return parts;
}

std::string repaintJson(const std::optional<std::vector<Rect>>& parts,
                        std::optional<std::uint64_t> over) {
  if (!parts) return "null";
  constexpr int kDigits = 10;  // a part's edges as the layout placed them
  std::string out = "{\"reach\":";
  json_out::appendPrecise(out, kPaintReach, kDigits);
  out += ",\"parts\":[";
  for (std::size_t i = 0; i < parts->size(); ++i) {
    const Rect& p = (*parts)[i];
    const double edges[] = {p.x, p.y, p.w, p.h};
    for (std::size_t k = 0; k < 4; ++k) {
      out += k ? "," : i ? ",[" : "[";
      json_out::appendPrecise(out, edges[k], kDigits);
    }
    out += ']';
  }
  out += ']';
  if (over) {
    out += ",\"over\":";
    out += std::to_string(*over);
  }
  out += '}';
  return out;
}

Recent::Clips Recent::clipsOf(const std::vector<render::DrawCommand>& drawn) {
  // each clip by the order the list first reaches it (a command's clip, then
  // the clips above it). A clip reached before has had the clips above it
  // reached with it, so the climb stops there; most commands draw the clip
  // the command before them drew.
  std::unordered_map<const Clip*, int> index;
  std::vector<const Clip*> all;
  std::vector<int> parentOf;
  const Clip* last = nullptr;
  int lastIndex = -1;
  Clips out;
  out.ofCommand.reserve(drawn.size());
  for (const auto& c : drawn) {
    if (!c.clip) {
      out.ofCommand.push_back(-1);
      continue;
    }
    if (c.clip == last) {
      out.ofCommand.push_back(lastIndex);
      continue;
    }
    // climbing from this clip, each clip not reached yet is numbered as it
    // is reached (from the bottom up, the order's own), and the one below it
    // is given its index as its parent's; the climb ends at a clip reached
    // before, or at the root
    int below = -1;  // the index of the clip reached just before, under `up`
    for (const Clip* up = c.clip; up; up = up->parent().get()) {
      const auto [at, fresh] = index.try_emplace(up, static_cast<int>(all.size()));
      if (below >= 0) parentOf[below] = at->second;
      if (!fresh) break;
      all.push_back(up);
      parentOf.push_back(-1);
      below = at->second;
    }
    last = c.clip;
    lastIndex = index.at(c.clip);
    out.ofCommand.push_back(lastIndex);
  }
  out.clips.reserve(all.size());
  for (std::size_t i = 0; i < all.size(); ++i)
    out.clips.emplace_back(parentOf[i], all[i]->caption());
  return out;
}

void Recent::left(std::vector<render::DrawCommand> drawn, Clips clips, Screen screen,
                  std::optional<Picture> picture) {
  if (seen_.size() >= kKept) seen_.erase(seen_.begin());
  seen_.push_back({std::move(drawn), std::move(clips), std::move(screen), std::move(picture)});
}

std::optional<Recent::Ahead> Recent::ahead(std::uint64_t number,
                                           const std::vector<render::DrawCommand>& now) const {
  const auto it = std::find_if(seen_.rbegin(), seen_.rend(), [&](const Seen& s) {
    return s.picture && s.picture->number == number;
  });
  if (it == seen_.rend()) return std::nullopt;
  Ahead out{number, it->drawn, {}, it->picture->screen, {}};
  bool any = false;
  for (render::DrawCommand& field : out.drawn) {
    if (field.op != render::Op::Text) continue;
    // the text of the fields of `now` drawn as this one but for it; none
    // when they disagree
    const std::string* text = nullptr;
    bool clash = false;
    for (const render::DrawCommand& c : now) {
      // (the place, kind and caption first: most commands differ there)
      if (!(c.rect == field.rect) || c.kind != field.kind || c.caption != field.caption ||
          !render::sameButText(field, c, true))
        continue;
      clash = clash || (text && *text != c.text);
      text = &c.text;
    }
    if (text && !clash && *text != field.text) {
      field.text = *text;
      any = true;
    }
  }
  if (any) {
    std::optional<Screen> screen = retexted(it->screen, it->drawn, out.drawn);
    if (!screen) return std::nullopt;
    out.screen = std::move(*screen);
  } else {
    out.screen = it->screen;
  }
  if (out.screen.boxes == out.was.boxes) return std::nullopt;
  std::optional<std::vector<Rect>> parts = repaint(out.was, out.screen);
  if (!parts) return std::nullopt;
  out.repaint = std::move(*parts);
  return out;
}

bool Recent::painted(Ahead ahead) {
  for (Seen& s : seen_) {
    if (!s.picture || s.picture->number != ahead.number) continue;
    s.drawn = std::move(ahead.drawn);
    s.picture->screen = ahead.screen;
    s.screen = std::move(ahead.screen);
    return true;
  }
  return false;
}

namespace {

// `drawn`, whose clips are `clips`, for `view`, made from a kept screen:
// `kept` laid out as `screen`, its clips `keptClips` as they stood. When
// they are for the same view and their clips stand in the same tree, `kept`'s
// commands are rebound to the clips that stand for theirs now (theirs may be
// gone) and compared.
struct Match {
  bool sameTree = false;           // the same view and clip tree
  bool same = false;               // and the same commands: `screen` itself
  std::optional<Screen> retexted;  // else but for text fields' texts
};
Match match(std::vector<render::DrawCommand>& kept, const Recent::Clips& keptClips,
            const Screen& screen, const std::vector<render::DrawCommand>& drawn,
            const Recent::Clips& clips, const View& view) {
  Match m;
  m.sameTree = screen.view.width == view.width && screen.view.height == view.height &&
               kept.size() == drawn.size() && keptClips == clips;
  if (!m.sameTree) return m;
  for (std::size_t i = 0; i < drawn.size(); ++i) kept[i].clip = drawn[i].clip;
  m.same = kept == drawn;
  if (!m.same) m.retexted = retexted(screen, kept, drawn);
  return m;
}

}  // namespace

std::optional<Recent::Taken> Recent::take(const std::vector<render::DrawCommand>& drawn,
                                          const Clips& clips, const View& view) {
  for (auto it = seen_.rbegin(); it != seen_.rend(); ++it) {
    Match m = match(it->drawn, it->clips, it->screen, drawn, clips, view);
    if (!m.same && !m.retexted) continue;
    Taken taken{m.same ? std::move(it->screen) : std::move(*m.retexted), std::move(it->picture)};
    seen_.erase(std::next(it).base());
    return taken;
  }
  return std::nullopt;
}

Screens::Next Screens::next(std::vector<render::DrawCommand> drawn, double stageW, double stageH,
                            const View& view) {
  ahead_.reset();
  Recent::Clips clips = Recent::clipsOf(drawn);
  Match shown;
  if (shown_ && shown_->stageW == stageW && shown_->stageH == stageH)
    shown = match(drawn_, clips_, *shown_, drawn, clips, view);
  if (shown.same) return {Made::Same, std::vector<Rect>{}, std::nullopt};

  Next out;
  std::optional<Screen> screen;
  std::optional<Recent::Picture> picture;
  // the shown screen moved on itself (the same clips, a box moved): not a
  // screen left, and its picture is kept, as the screen it showed then
  bool moved = false;
  if (shown.retexted) {
    out.made = Made::Retexted;
    screen = std::move(shown.retexted);
  } else if (auto again = recent_.take(drawn, clips, view)) {
    out.made = Made::Again;
    screen = std::move(again->screen);
    picture = std::move(again->picture);
  } else {
    screen = layOut(drawn, stageW, stageH, view);
    moved = shown.sameTree;
  }
  if (out.made == Made::Retexted || moved) picture = std::move(picture_);
  if (out.made == Made::Again && picture) {
    out.repaint = repaint(picture->screen, *screen);
    if (out.repaint) out.over = picture->number;
  } else if (shown_) {
    out.repaint = repaint(*shown_, *screen);
  }
  if (out.made != Made::Retexted && !moved && shown_)
    recent_.left(std::move(drawn_), std::move(clips_), *shown_, std::move(picture_));
  picture_ = std::move(picture);
  before_ = std::move(shown_);
  shown_ = std::move(screen);
  drawn_ = std::move(drawn);
  clips_ = std::move(clips);
  ++number_;
  return out;
}

void Screens::pictured(std::uint64_t number) {
  if (shown_ && number == number_) picture_ = Recent::Picture{number, *shown_};
}

const Recent::Ahead* Screens::ahead(std::uint64_t number) {
  ahead_ = recent_.ahead(number, drawn_);
  return ahead_ ? &*ahead_ : nullptr;
}

bool Screens::aheadPainted(std::uint64_t number) {
  const bool taken = ahead_ && ahead_->number == number && recent_.painted(std::move(*ahead_));
  ahead_.reset();
  return taken;
}

}  // namespace platform::layout
