#include "platform/repaint.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <sstream>
#include <utility>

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
  for (std::size_t i = c.at; i < c.at + c.drop; ++i)
    if (!add(a[i])) return std::nullopt;
  for (std::size_t i = c.at; i < c.at + c.take; ++i)
    if (!add(b[i])) return std::nullopt;
  double area = 0;
  for (const Rect& p : parts) area += p.w * p.h;
  if (parts.size() > kMostParts || area > kMostRepainted * next.stageW * next.stageH)
    return std::nullopt;
  return parts;
}

std::string repaintJson(const std::optional<std::vector<Rect>>& parts) {
  if (!parts) return "null";
  // most frames repaint nothing: their answer is made once
  static const std::string nothing = [] {
    std::ostringstream out;
    out.precision(10);
    out << "{\"reach\":" << kPaintReach << ",\"parts\":[]}";
    return out.str();
  }();
  if (parts->empty()) return nothing;
  std::ostringstream out;
  out.precision(10);
  out << "{\"reach\":" << kPaintReach << ",\"parts\":[";
  for (std::size_t i = 0; i < parts->size(); ++i) {
    const Rect& p = (*parts)[i];
    out << (i ? "," : "") << "[" << p.x << "," << p.y << "," << p.w << "," << p.h << "]";
  }
  out << "]}";
  return out.str();
}

Recent::Clips Recent::clipsOf(const std::vector<render::DrawCommand>& drawn) {
  // each clip by the order the list first reaches it (a command's clip, then
  // the clips above it)
  std::map<const Clip*, int> rank;
  std::vector<const Clip*> all;
  const auto reach = [&](const Clip* c) {
    const auto [at, added] = rank.emplace(c, static_cast<int>(all.size()));
    if (added) all.push_back(c);
    return at->second;
  };
  Clips out;
  for (const auto& c : drawn) {
    out.ofCommand.push_back(c.clip ? reach(c.clip) : -1);
    for (const Clip* up = c.clip; up && up->parent(); up = up->parent().get())
      reach(up->parent().get());
  }
  for (const Clip* c : all) {
    const Clip* parent = c->parent().get();
    out.clips.emplace_back(parent ? rank.at(parent) : -1, c->caption());
  }
  return out;
}

void Recent::left(std::vector<render::DrawCommand> drawn, Clips clips, Screen screen) {
  if (seen_.size() >= kKept) seen_.erase(seen_.begin());
  seen_.push_back({std::move(drawn), std::move(clips), std::move(screen)});
}

std::optional<Screen> Recent::take(const std::vector<render::DrawCommand>& drawn,
                                   const Clips& clips, const View& view) {
  for (auto it = seen_.rbegin(); it != seen_.rend(); ++it) {
    if (it->screen.view.width != view.width || it->screen.view.height != view.height ||
        it->drawn.size() != drawn.size() || !(it->clips == clips))
      continue;
    // the kept commands with the clips they stand for now
    for (std::size_t i = 0; i < drawn.size(); ++i) it->drawn[i].clip = drawn[i].clip;
    std::optional<Screen> made;
    if (it->drawn == drawn)
      made = std::move(it->screen);
    else
      made = retexted(it->screen, it->drawn, drawn);
    if (!made) continue;
    seen_.erase(std::next(it).base());
    return made;
  }
  return std::nullopt;
}

}  // namespace platform::layout
