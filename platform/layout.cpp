// The layout: draw commands -> the boxes a backend paints (contract in layout.h).
#include "platform/layout.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <tuple>

#include "platform/font.h"
#include "platform/json_out.h"
#include "platform/layout_ad.h"

namespace platform::layout {

namespace {

using render::DrawCommand;
using render::Op;

// A look's part in the layout: whether its body hides what lies under it,
// and whether a thing of it with a picture is drawn as the picture alone.
struct Look {
  const char* kind;
  bool opaque;
  bool bare;
  double radius;
};
constexpr Look kLooks[] = {
    {"button", true, false, 14}, {"arrow", false, false, 40},  {"hotspot", false, true, 12},
    {"view", true, false, 10},   {"item", true, false, 10},    {"note", true, false, 4},
    {"target", false, true, 10}, {"lock", true, false, 10},    {"wheel", true, false, 8},
    {"switch", true, false, 8},  {"lamp", true, false, 40},    {"door", true, true, 6},
    {"panel", false, false, 10}, {"dialog", false, false, 0},  {"popup", false, false, 0},
    {"ad", false, false, 6},     {"backdrop", true, false, 0}, {"text", false, false, 6},
    {"", false, true, 8},
};

const Look& lookOf(const std::string& kind) {
  for (const Look& l : kLooks)
    if (kind == l.kind) return l;
  return kLooks[std::size(kLooks) - 1];
}

// The relative luminance (0..1) of 0xRRGGBB.
double luminance(unsigned rgb) {
  const auto channel = [](unsigned v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel((rgb >> 16) & 0xff) + 0.7152 * channel((rgb >> 8) & 0xff) +
         0.0722 * channel(rgb & 0xff);
}

// The lock sign of a thing that is open.
const std::string kOpenLock = "game-icons:padlock-open";

// `tint`, darkened (on a light wall) or lightened (on a dark one) until its
// contrast with `wall` reaches `goal`: a brown cabinet on a brown wall of
// planks.
unsigned standingOut(unsigned tint, unsigned wall, double goal = 2.5) {
  const auto contrast = [](unsigned a, unsigned b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
  };
  const bool darker = luminance(wall) > 0.12;
  for (int step = 0; step < 8 && contrast(tint, wall) < goal; ++step) {
    unsigned out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const double v = (tint >> shift) & 0xff;
      const double moved = darker ? v * 0.75 : v + (255 - v) * 0.3;
      out |= static_cast<unsigned>(std::lround(moved)) << shift;
    }
    tint = out;
  }
  return tint;
}

bool overlaps(const Rect& a, const Rect& b) {
  return a.x + a.w > b.x + 0.5 && b.x + b.w > a.x + 0.5 && a.y + a.h > b.y + 0.5 &&
         b.y + b.h > a.y + 0.5;
}
bool within(const Rect& a, const Rect& b) {
  return a.x >= b.x - 0.5 && a.y >= b.y - 0.5 && a.x + a.w <= b.x + b.w + 0.5 &&
         a.y + a.h <= b.y + b.h + 0.5;
}
// How far apart two rectangles lie (0 when they meet), the larger of the
// gaps across and up.
double gapBetween(const Rect& a, const Rect& b) {
  const double dx = std::max({0.0, b.x - (a.x + a.w), a.x - (b.x + b.w)});
  const double dy = std::max({0.0, b.y - (a.y + a.h), a.y - (b.y + b.h)});
  return std::max(dx, dy);
}
// The farthest a label lies from its thing (or a strip's thing's label from
// the strip), stage units.
constexpr double kNear = 96;
// The size of the labels on plates (things' and slots' names): one size on
// a screen, but for a label that finds no place at it, which takes the
// screen's least size (the one rule that lets two sizes stand side by side).
constexpr double kLabelSize = 24;
// How much nearer another thing's picture may lie to a label's middle than
// its own thing, stage units.
constexpr double kNearerSlack = 10;

Rect unite(const Rect& a, const Rect& b) {
  const double x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

}  // namespace

std::string shortLabel(const std::string& text) {
  std::string t = text;
  for (const char* article : {"a ", "an ", "the ", "A ", "An ", "The "}) {
    const std::string a = article;
    if (t.rfind(a, 0) == 0) {
      t = t.substr(a.size());
      break;
    }
  }
  std::size_t cut = std::string::npos;
  for (const char* sep : {" - ", ", ", ": "}) cut = std::min(cut, t.find(sep));
  return cut != std::string::npos && cut >= 3 ? t.substr(0, cut) : t;
}

namespace {

std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::string w;
  for (const char ch : text) {
    if (ch == ' ' || ch == '\n' || ch == '\t' || ch == '\r') {
      if (!w.empty()) out.push_back(std::move(w));
      w.clear();
    } else {
      w += ch;
    }
  }
  if (!w.empty()) out.push_back(std::move(w));
  return out;
}

// A text laid out: its lines at `size`, as wide and high as they stand
// (stage units); `cut`: it did not fit with its words whole.
struct Fit {
  double size = 0;
  std::vector<std::string> lines;
  double width = 0, height = 0;
  bool bold = false;
  bool cut = false;
};

// Where something of the screen lies, for the placing of texts.
struct Spot {
  Rect r;
  int i;
  bool opaque;
  bool says;           // it carries a caption or a text
  bool clear = false;  // nothing else may lie on it (an arrow, a counter or another text field)
};

class Layouter {
 public:
  // `later`: the labels each later layer draws outside its view (by layer),
  // which the labels of the layers under it keep off.
  // `outsideFirst`: where a later layer lies over part of the screen (a
  // note), lay out only what such layers draw outside their views, the
  // boxes a layout of the whole screen takes as its `later`: of the first
  // layer only its rooms (their windows and lamps, which the later layers'
  // labels keep off), then every later layer whole. (None of a later
  // layer's boxes depends on the first layer's things or labels.)
  Layouter(const std::vector<DrawCommand>& cmds, Screen& out,
           std::vector<std::pair<int, Rect>> later = {}, bool outsideFirst = false)
      : cmds_(cmds),
        out_(out),
        min_(out.minText),
        later_(std::move(later)),
        outsideFirst_(outsideFirst) {}

  // run()'s steps (the [[gnu::noinline]] functions) stay functions of their
  // own: merged into it, they made one function of 40 KB, which the browser
  // compiles on a page's first frame more slowly than the same code in parts.
  // So do a thing's picture, the places beside it for its label and its
  // badge: the browser compiles a function on its first call, and merged
  // into their callers they were compiled with them on the page's first
  // frame, the loader, which shows none of them; the start page, which the
  // loader's timers bring on, calls them first now. (The other parts the
  // loader shows none of stay merged: each is first called by some tap,
  // which would then wait for its compile.)
  //
  // Whether the screen was laid out whole (else: outsideFirst's part only).
  bool run() {
    out_.labelled.assign(cmds_.size(), false);
    const int first = firstSeen();
    layerStarts(first);
    bool partly = false;
    for (std::size_t k = 1; k < out_.layers.size(); ++k)
      partly = partly || !fillsStage(out_.layers[k].rect);
    outsideFirst_ = outsideFirst_ && partly;
    viewsOwn();
    spotsOf(first);
    groups(first);
    int depth = 0;
    std::vector<Rect> clips;
    for (int i = first; i < static_cast<int>(cmds_.size()); ++i) {
      const DrawCommand& c = cmds_[i];
      at_ = i;
      if (layerAt(i) != layer_) {
        flush();
        layer_ = layerAt(i);
        floor_ = out_.layers[layer_].from;
        placed_.clear();
      }
      if (outsideFirst_ && layer_ == 0 && c.op != Op::Room && c.op != Op::PushClip &&
          c.op != Op::PopClip)
        continue;
      switch (c.op) {
        case Op::Shape:
          shape(c, clips.empty() ? nullptr : &clips.back());
          break;
        case Op::Room:
          room(c);
          break;
        case Op::Text:
          text(c);
          break;
        case Op::Label:
          groupLabel(c, c.caption);
          break;
        case Op::Glow: {
          Box& b = push(Paint::Glow, c.rect);
          b.color = c.color;
          b.alpha = c.alpha;
          b.blur = std::max(4.0, (c.blur > 0 ? c.blur : 6) * 1.5);
          break;
        }
        case Op::PushClip:
          ++depth;
          clips.push_back(c.rect);
          push(Paint::Clip, c.rect);
          if (!(outsideFirst_ && layer_ == 0)) stripEnds(i, c.rect);
          break;
        case Op::PopClip:
          if (depth > 0) {
            --depth;
            clips.pop_back();
            push(Paint::Unclip, c.rect);
          }
          break;
      }
    }
    while (depth-- > 0) push(Paint::Unclip, {});
    flush();
    hideCoveredQuestions();
    underViews();
    wholeLabels();
    wordsUnderScreens();
    lampsUnderViews();
    if (outsideFirst_) return false;
    for (const Group& g : groups_)
      for (std::size_t i = 0; i < cmds_.size(); ++i)
        if (groupOf_[i] >= 0 && &groups_[groupOf_[i]] == &g)
          out_.labelled[i] = out_.labelled[g.last];
    band();
    out_.busy = over(kBusyWords, {}, true);
    return true;
  }

  // Words over the stage (layout.h): the first place, lowest on the stage,
  // for the largest size in the fewest lines (three at most, then any);
  // failing all, the band, the words at the least size from its foot up.
  Words over(const std::string& text, const std::vector<Rect>& avoid, bool right) const {
    std::vector<Rect> taken = seen();
    // The banner and the words on show keep a gap from these, as the words
    // keep from the stage's edges: boxes edge to edge read as one strip.
    const auto apart = [&](Rect r) {
      return Rect{r.x - kWordsApart * out_.kx, r.y - kWordsApart * out_.ky,
                  r.w + 2 * kWordsApart * out_.kx, r.h + 2 * kWordsApart * out_.ky};
    };
    taken.push_back(apart(bannerRect(out_.stageW, out_.stageH)));
    for (const Rect& r : avoid) taken.push_back(apart(r));
    const double padX = 10 * out_.kx, padY = 4 * out_.ky;
    for (const std::size_t most : {std::size_t{3}, std::size_t{8}}) {
      std::optional<Words> best;
      for (const double size : {26.0, 24.0, min_})
        for (const double wd : {0.7 * out_.stageW, 560.0, 440.0, 340.0, 260.0}) {
          const auto ls = wrap(text, wd - 2 * padX, size, false, true);
          if (ls.empty() || ls.size() > most) continue;
          const double w = widest(ls, size, false) + 2 * padX,
                       h = ls.size() * lineH(size) + 2 * padY;
          const auto at = lowest(w, h, taken, right);
          if (at && (!best || at->y + at->h > best->box.y + best->box.h + 0.5))
            best = Words{*at, size, ls, padX, padY};
        }
      if (best) return *best;
    }
    const auto ls = wrap(text, out_.band.w - 2 * padX, min_, false, true);
    const double h = std::min(out_.stageH - 4, ls.size() * lineH(min_) + 2 * padY);
    const double bottom = out_.band.y + out_.band.h;
    return {{out_.band.x, std::max(2.0, bottom - h), out_.band.w, h}, min_, ls, padX, padY};
  }

 private:
  // What the player sees of the screen, the places words over it keep
  // off: each thing, text and view but the screens themselves (the first
  // box of a layer filling the stage) and the room's backgrounds, where no
  // later view covers it whole.
  std::vector<Rect> seen() const {
    std::vector<Rect> out;
    int layer = -1;
    for (const Box& b : out_.boxes) {
      const bool first = b.layer != layer;
      layer = b.layer;
      if (b.paint == Paint::Clip || b.paint == Paint::Unclip || b.paint == Paint::Room ||
          b.paint == Paint::Window || b.paint == Paint::Lamp || b.paint == Paint::Glow ||
          (first && fillsStage(b.rect)))
        continue;
      bool hidden = false;
      for (std::size_t k = b.layer + 1; k < out_.layers.size() && !hidden; ++k)
        hidden = within(b.rect, out_.layers[k].rect);
      if (!hidden) out.push_back(b.rect);
    }
    return out;
  }

  // The lowest place of w x h on the stage meeting none of `taken`: in the
  // free stretch nearest the middle (`right`: the rightmost), as near the
  // middle as it goes (at its right end).
  std::optional<Rect> lowest(double w, double h, const std::vector<Rect>& taken, bool right) const {
    for (double y = out_.stageH - h - 4; y >= 4; y -= 4) {
      std::vector<std::pair<double, double>> spans;
      for (const Rect& t : taken)
        if (t.y < y + h && t.y + t.h > y) spans.push_back({t.x, t.x + t.w});
      std::sort(spans.begin(), spans.end());
      std::optional<Rect> pick;
      double x = 4;
      const auto gapTo = [&](double end) {
        if (end - x < w) return;
        const double mid = out_.stageW / 2;
        const double at = right ? end - w : std::clamp(mid - w / 2, x, end - w);
        const Rect r{at, y, w, h};
        if (!pick ||
            (right ? at > pick->x : std::abs(at + w / 2 - mid) < std::abs(pick->x + w / 2 - mid)))
          pick = r;
      };
      for (const auto& [a, e] : spans) {
        gapTo(a);
        x = std::max(x, e);
      }
      gapTo(out_.stageW - 4);
      if (pick) return pick;
    }
    return std::nullopt;
  }

 public:
  // ---------------------------------------------------------------- measuring

  double lineH(double size) const { return size * kLine * out_.ky; }
  double width(const std::string& s, double size, bool bold) const {
    return font::width(s, bold ? font::Weight::Bold : font::Weight::Regular) * size * out_.kx;
  }

  static bool isArticle(const std::string& w) {
    return w == "a" || w == "an" || w == "the" || w == "A" || w == "An" || w == "The";
  }

  // Lines of `text` that fit `w` at `size`, words kept whole (a word too long
  // stands alone), or with `breakWords` cut by characters.
  std::vector<std::string> wrap(const std::string& text, double w, double size, bool bold,
                                bool breakWords) const {
    std::vector<std::string> lines;
    std::string line;
    // an article stays with the word after it: no "a" alone on a line
    std::vector<std::string> ws;
    for (std::string& w : words(text)) {
      const bool article = !ws.empty() && isArticle(ws.back());
      if (article && !breakWords)
        ws.back() += " " + w;
      else
        ws.push_back(std::move(w));
    }
    for (const std::string& word : ws) {
      const std::string tryLine = line.empty() ? word : line + " " + word;
      if (line.empty() || width(tryLine, size, bold) <= w) {
        line = tryLine;
      } else {
        lines.push_back(line);
        line = word;
      }
      while (breakWords && line.size() > 1 && width(line, size, bold) > w) {
        std::size_t cut = line.size() - 1;
        while (cut > 1 && width(line.substr(0, cut), size, bold) > w) --cut;
        // never inside a UTF-8 sequence
        while (cut > 1 && (static_cast<unsigned char>(line[cut]) & 0xc0) == 0x80) --cut;
        lines.push_back(line.substr(0, cut));
        line = line.substr(cut);
      }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
  }

  double widest(const std::vector<std::string>& lines, double size, bool bold) const {
    double w = 0;
    for (const auto& l : lines) w = std::max(w, width(l, size, bold));
    return w;
  }

  // The largest size from `maxSize` down to `minSize` at which `text` wraps
  // into w x h with its words whole; failing that, the smallest size with
  // words cut, the lines that still do not fit left out and the last one
  // shown ending in an ellipsis (`cut`).
  // The same text in the same space at the same sizes fits the same way: most
  // of a screen's texts are as they were a frame before (a counter's tick
  // changes one), so each answer is kept, for the same unit, and looked up.
  Fit fit(const std::string& text, double w, double h, double maxSize, double minSize,
          bool bold) const {
    using Key = std::tuple<std::string, double, double, double, double, bool, double, double>;
    static thread_local std::map<Key, Fit> kept;
    Key key{text, w, h, maxSize, minSize, bold, out_.kx, out_.ky};
    if (const auto it = kept.find(key); it != kept.end()) return it->second;
    Fit f = fitAnew(text, w, h, maxSize, minSize, bold);
    if (kept.size() >= 4096) kept.clear();
    kept.emplace(std::move(key), f);
    return f;
  }

  Fit fitAnew(const std::string& text, double w, double h, double maxSize, double minSize,
              bool bold) const {
    Fit f;
    f.bold = bold;
    double size = std::max(minSize, std::floor(maxSize));
    for (;;) {
      f.lines = wrap(text, w, size, bold, false);
      if (f.lines.size() * lineH(size) <= h + 0.01 && widest(f.lines, size, bold) <= w + 0.01)
        break;
      if (size <= minSize) {
        f.lines = wrap(text, w, size, bold, true);
        f.cut = true;
        break;
      }
      size = std::max(minSize, std::floor(size * kSizeStep));
    }
    f.size = size;
    const auto room = static_cast<std::size_t>(std::max(1.0, std::floor(h / lineH(size) + 0.01)));
    if (f.lines.size() > room) {
      f.lines.resize(room);
      std::string& last = f.lines.back();
      while (last.size() > 1 && width(last + "\u2026", size, bold) > w) {
        // One whole character off: its continuation bytes, then its first.
        while (!last.empty() && (static_cast<unsigned char>(last.back()) & 0xc0) == 0x80)
          last.pop_back();
        if (!last.empty()) last.pop_back();
      }
      last += "\u2026";
      f.cut = true;
    }
    f.width = widest(f.lines, size, bold);
    f.height = f.lines.size() * lineH(size);
    return evened(f, text, w);
  }

  // `f` (`text` in lines of at most `w`) with its lines evened out where
  // its last line is one word alone ("Continue (no saved game / yet)"):
  // wrapped at the narrowest width that keeps as many lines
  // ("Continue (no saved / game yet)"), else, where none narrower does,
  // with the last word above moved down, where the line stays within `w`.
  Fit evened(const Fit& f, const std::string& text, double w) const {
    const auto lone = [](const std::vector<std::string>& ls) {
      return ls.size() > 1 && ls.back().find(' ') == std::string::npos;
    };
    if (f.cut || !lone(f.lines)) return f;
    Fit best = f;
    const auto take = [&](double at) {
      auto ls = wrap(text, at, f.size, f.bold, false);
      const double lw = widest(ls, f.size, f.bold);
      if (ls.size() != f.lines.size() || lw > at + 0.01) return false;
      best.lines = std::move(ls);
      best.width = lw;
      return true;
    };
    double lo = 0, hi = f.width;
    for (int step = 0; step < 10 && hi - lo > 1; ++step) {
      const double mid = (lo + hi) / 2;
      if (take(mid))
        hi = best.width;
      else
        lo = mid;
    }
    if (!lone(best.lines)) return best;
    // else the last word of the line above (with its article) goes down,
    // where the last line takes it
    std::string& above = best.lines[best.lines.size() - 2];
    std::size_t cut = above.rfind(' ');
    if (cut == std::string::npos || cut == 0) return best;
    const std::size_t before = above.rfind(' ', cut - 1);
    const std::size_t from = before == std::string::npos ? 0 : before + 1;
    if (isArticle(above.substr(from, cut - from))) cut = before;
    if (cut == std::string::npos) return best;
    const std::string down = above.substr(cut + 1) + " " + best.lines.back();
    if (width(down, f.size, f.bold) > w + 0.01) return best;
    above.resize(cut);
    best.lines.back() = down;
    best.width = widest(best.lines, f.size, f.bold);
    return best;
  }

  // One line of a caption in its thing's box: on a plate (`plated`) at the
  // labels' size or the least, else at the largest size that fits.
  std::optional<Fit> oneOf(const std::string& text, double w, double h, bool plated) const {
    if (!plated) return oneLine(text, w, h, 24, min_, false);
    if (auto f = oneLine(text, w, h, kLabelSize, kLabelSize, false)) return f;
    return oneLine(text, w, h, min_, min_, false);
  }

  // One line at the largest size from maxSize down to minSize that fits w
  // x h (lineSize()).
  std::optional<Fit> oneLine(const std::string& text, double w, double h, double maxSize,
                             double minSize, bool bold) const {
    const std::optional<double> size =
        lineSize(out_, text, w, h, maxSize, minSize, bold, kSizeStep);
    if (!size) return std::nullopt;
    Fit f;
    f.size = *size;
    f.bold = bold;
    f.lines = {text};
    f.width = width(text, *size, bold);
    f.height = lineH(*size);
    return f;
  }

  // ---------------------------------------------------------------- boxes

  Box& push(Paint p, const Rect& r) {
    Box& b = out_.boxes.emplace_back();
    b.paint = p;
    b.rect = r;
    b.of = at_;
    b.layer = layer_;
    return b;
  }

  // Line k of `f` centred on (cx, cy) with the others, as a Text box (its
  // `of` and `layer` left to the caller).
  Box lineBox(const Fit& f, std::size_t k, double cx, double cy, const std::string& look,
              Role role) const {
    const double step = lineH(f.size), top = cy - f.height / 2;
    return textLine(out_, f.lines[k], f.size, f.bold, cx, top + k * step, look, role);
  }

  // The lines of `f` centred on (cx, cy).
  void lines(const Fit& f, double cx, double cy, const std::string& look, Role role) {
    for (std::size_t k = 0; k < f.lines.size(); ++k) {
      Box b = lineBox(f, k, cx, cy, look, role);
      b.of = at_;
      b.layer = layer_;
      out_.boxes.push_back(std::move(b));
    }
    if (role != Role::Code && role != Role::Number && role != Role::Mark && at_ >= 0)
      out_.labelled[at_] = true;
  }

  Rect inkOf(const Fit& f, const Rect& box) const {
    return {box.x + (box.w - f.width) / 2, box.y + (box.h - f.height) / 2, f.width, f.height};
  }

  void plate(const Rect& r) { push(Paint::Plate, r).look = "plate"; }

  // ---------------------------------------------------------------- the screen's layers

  bool fillsStage(const Rect& r) const {
    return r.x <= 0 && r.y <= 0 && r.x + r.w >= out_.stageW && r.y + r.h >= out_.stageH;
  }

  std::string kindOf(const DrawCommand& c) const {
    std::string kind = c.kind;
    if (fillsStage(c.rect)) {
      if (kind.empty()) return "backdrop";
      if (kind == "hotspot") return "view";  // the zoom picture of a hotspot, named after it
    }
    return std::string(lookOf(kind).kind) == kind ? kind : "";
  }

  bool isScreen(const DrawCommand& c) const {
    return (c.op == Op::Shape || c.op == Op::Room) && fillsStage(c.rect);
  }

  // The last opaque picture that fills the stage outside any clip hides all
  // before it: the layout starts there.
  [[gnu::noinline]] int firstSeen() const {
    int depth = 0, first = 0;
    for (int i = 0; i < static_cast<int>(cmds_.size()); ++i) {
      const DrawCommand& c = cmds_[i];
      if (c.op == Op::PushClip)
        ++depth;
      else if (c.op == Op::PopClip)
        depth = std::max(0, depth - 1);
      else if (depth == 0 && isScreen(c) && (c.op == Op::Room || lookOf(kindOf(c)).opaque))
        first = i;
    }
    return first;
  }

  // Whether command `c` covers what lies under it: a screen, a dialog, a
  // pop-up, or a note or close-up of an eighth of the stage or more.
  bool covers(const DrawCommand& c, int depth) const {
    if (c.op != Op::Shape && c.op != Op::Room) return false;
    if (depth == 0 && fillsStage(c.rect)) return true;
    const std::string kind = kindOf(c);
    const bool big = c.rect.w * c.rect.h >= out_.stageW * out_.stageH / 8;
    return big && (kind == "dialog" || kind == "popup" || kind == "note" || kind == "view" ||
                   kind == "ad" || c.op == Op::Room);
  }

  [[gnu::noinline]] void layerStarts(int first) {
    int depth = 0;
    layerOf_.assign(cmds_.size(), 0);
    for (int i = first; i < static_cast<int>(cmds_.size()); ++i) {
      const DrawCommand& c = cmds_[i];
      if (c.op == Op::PushClip) ++depth;
      if (c.op == Op::PopClip) depth = std::max(0, depth - 1);
      if (i == first || covers(c, depth)) {
        Layer l;
        l.from = i;
        l.kind = i == first && c.op != Op::Shape && c.op != Op::Room ? "" : kindOf(c);
        if (c.op == Op::Room) l.kind = c.kind.empty() ? "room" : c.kind;
        l.caption = c.caption;
        l.rect = c.rect;
        out_.layers.push_back(l);
      }
      layerOf_[i] = static_cast<int>(out_.layers.size()) - 1;
    }
  }
  int layerAt(int i) const { return layerOf_[i]; }

  // Whether each command is of its layer's view (drawn in its clip).
  [[gnu::noinline]] void viewsOwn() {
    ofView_.assign(cmds_.size(), false);
    for (std::size_t i = 0; i < cmds_.size(); ++i) {
      const Clip* view = cmds_[out_.layers[layerOf_[i]].from].clip;
      for (const Clip* c = cmds_[i].clip; c && view && !ofView_[i]; c = c->parent().get())
        ofView_[i] = c == view;
    }
  }

  [[gnu::noinline]] void spotsOf(int first) {
    for (int i = first; i < static_cast<int>(cmds_.size()); ++i) {
      const DrawCommand& c = cmds_[i];
      if (!((c.op == Op::Shape || c.op == Op::Text || c.op == Op::Label || c.op == Op::Room) &&
            c.rect.w > 0 && c.rect.h > 0 && !fillsStage(c.rect)))
        continue;
      Rect r = c.rect;
      const Look& look = lookOf(kindOf(c));
      if (c.op == Op::Shape && look.bare && !c.icon.empty()) {
        // drawn as its picture alone: only the picture lies there
        const double pad = std::min({6.0, r.w / 10, r.h / 10});
        r = squareIn({r.x + pad, r.y + pad, r.w - 2 * pad, r.h - 2 * pad});
      }
      if (c.op == Op::Text && !c.caption.empty() && !headingFits(c)) {
        // the heading goes left of a box too low to hold it: keep it free
        const double w = width(c.caption, min_, false) + 18 * out_.kx;
        r = {r.x - w, r.y, r.w + w, r.h};
      }
      spots_.push_back({r, i, c.op != Op::Shape || lookOf(kindOf(c)).opaque,
                        !c.caption.empty() || c.op == Op::Text,
                        c.op == Op::Text || kindOf(c) == "arrow"});
    }
  }

  // A text field's heading left of its box, in the room kept for it there
  // (spotsOf), so that a counter's heading stands on the same side on
  // every screen; false when that room is off the stage.
  bool headingLeft(const DrawCommand& c) {
    const double room = width(c.caption, min_, false) + 18 * out_.kx;
    if (c.rect.x - room < 2) return false;
    const Fit f = fit(c.caption, room - 12 * out_.kx, lineH(min_) + 1, min_, min_, false);
    if (f.cut || f.lines.size() > 1) return false;
    const double w = f.width + 10 * out_.kx, h = f.height + 4 * out_.ky;
    const Rect box{c.rect.x - 4 * out_.kx - w, c.rect.y + (c.rect.h - h) / 2, w, h};
    place(box);
    pending_.push_back({f, box, at_, Role::Heading});
    return true;
  }

  // Whether a text field's box holds its heading over its text.
  bool headingFits(const DrawCommand& c) const {
    const double padY = std::min(6.0, c.rect.h / 6) * out_.ky;
    const double headH = lineH(min_) + 2 * out_.ky;
    return c.rect.h - 2 * padY - headH >= lineH(min_);
  }

  // Rows and grids of like parts: two or more things of one kind and one
  // caption, side by side in one clip (each next to another of them, see
  // sideBySide). Each gets one label, beside the whole; like things apart
  // from each other keep a label each.
  static const Clip* thingOf(const DrawCommand& c) {
    if (!c.clip) return nullptr;
    // a plain picture showing its parent's caption stands for the parent
    if (c.clip->caption().empty() && c.clip->parent() && c.clip->parent()->caption() == c.caption)
      return c.clip->parent().get();
    return c.clip;
  }
  // The groups come in the order the list first reaches each one's clip, not
  // in the order the clips lie in memory: a screen made again of new clips
  // (a scene come back to) is laid out as before.
  [[gnu::noinline]] void groups(int first) {
    std::map<const Clip*, int> reached;
    std::map<std::tuple<int, std::string, std::string>, std::vector<int>> by;
    for (int i = first; i < static_cast<int>(cmds_.size()); ++i) {
      const DrawCommand& c = cmds_[i];
      if (c.op != Op::Shape || c.caption.empty() || fillsStage(c.rect)) continue;
      const Clip* thing = thingOf(c);
      if (!thing || !thing->parent()) continue;
      const int in =
          reached.emplace(thing->parent().get(), static_cast<int>(reached.size())).first->second;
      by[{in, kindOf(c), c.caption}].push_back(i);
    }
    groupOf_.assign(cmds_.size(), -1);
    for (auto& [key, like] : by) {
      if (like.size() < 2) continue;
      // the like things that stand together, each joined to its neighbours
      std::vector<std::size_t> root(like.size());
      for (std::size_t a = 0; a < like.size(); ++a) root[a] = a;
      const auto rootOf = [&](std::size_t a) {
        while (root[a] != a) a = root[a] = root[root[a]];
        return a;
      };
      for (std::size_t a = 0; a < like.size(); ++a)
        for (std::size_t b = a + 1; b < like.size(); ++b)
          if (sideBySide(first, like, like[a], like[b])) root[rootOf(b)] = rootOf(a);
      std::map<std::size_t, std::vector<int>> together;  // by their root, in the list's order
      for (std::size_t a = 0; a < like.size(); ++a) together[rootOf(a)].push_back(like[a]);
      for (const auto& [r, members] : together) {
        if (members.size() < 2) continue;
        Rect all = cmds_[members.front()].rect;
        for (int m : members) all = unite(all, cmds_[m].rect);
        const int g = static_cast<int>(groups_.size());
        groups_.push_back({members.back(), all, std::get<2>(key), std::get<1>(key)});
        for (int m : members) groupOf_[m] = g;
      }
    }
  }

  // Whether like things `a` and `b` (commands, two of `like`) stand side by
  // side: in one row or one column (their spans across it overlapping by at
  // least half the smaller), no further apart than the smaller of them is
  // long along it, and no other thing of their layer (from `first` on) in
  // the gap between them: none that lies along the row within the gap and
  // meets it (one that spans them, a heading over the row, is not between).
  bool sideBySide(int first, const std::vector<int>& like, int a, int b) const {
    const Rect& p = cmds_[a].rect;
    const Rect& q = cmds_[b].rect;
    const auto overlap = [](double a0, double a1, double b0, double b1) {
      return std::min(a1, b1) - std::max(a0, b0);
    };
    Rect gap;
    bool inRow = false;
    if (overlap(p.y, p.y + p.h, q.y, q.y + q.h) >= std::min(p.h, q.h) / 2) {
      const Rect& l = p.x <= q.x ? p : q;
      const Rect& r = p.x <= q.x ? q : p;
      if (r.x - (l.x + l.w) > std::min(l.w, r.w)) return false;
      gap = {l.x + l.w, std::max(l.y, r.y), r.x - (l.x + l.w),
             std::min(l.y + l.h, r.y + r.h) - std::max(l.y, r.y)};
      inRow = true;
    } else if (overlap(p.x, p.x + p.w, q.x, q.x + q.w) >= std::min(p.w, q.w) / 2) {
      const Rect& t = p.y <= q.y ? p : q;
      const Rect& u = p.y <= q.y ? q : p;
      if (u.y - (t.y + t.h) > std::min(t.h, u.h)) return false;
      gap = {std::max(t.x, u.x), t.y + t.h, std::min(t.x + t.w, u.x + u.w) - std::max(t.x, u.x),
             u.y - (t.y + t.h)};
    } else {
      return false;
    }
    if (gap.w <= 0 || gap.h <= 0) return true;  // touching or overlapping
    for (int i = first; i < static_cast<int>(cmds_.size()); ++i) {
      const DrawCommand& c = cmds_[i];
      if (c.op != Op::Shape || c.caption.empty() || fillsStage(c.rect)) continue;
      if (layerAt(i) != layerAt(a) || std::find(like.begin(), like.end(), i) != like.end())
        continue;
      const bool along =
          inRow ? c.rect.x >= gap.x - 0.5 && c.rect.x + c.rect.w <= gap.x + gap.w + 0.5
                : c.rect.y >= gap.y - 0.5 && c.rect.y + c.rect.h <= gap.y + gap.h + 0.5;
      if (along && overlaps(c.rect, gap)) return false;
    }
    return true;
  }

  // ---------------------------------------------------------------- free places

  void place(const Rect& r) { placed_.push_back({r, at_, true, true}); }

  // Whether `r` lies on the stage over nothing drawn but what holds it
  // whole. (What lies under an opaque thing that holds `r` whole is not seen
  // there.)
  bool free(const Rect& r) const {
    if (!within(r, {2, 2, out_.stageW - 4, out_.stageH - 4})) return false;
    // a label keeps off the ad banner's strip, on show or not, as the words
    // over the stage do: under it, it would be half hidden ("back")
    if (overlaps(r, bannerRect(out_.stageW, out_.stageH))) return false;
    // the label of a thing drawn over a view but not of it keeps off the view
    const Rect& view = out_.layers[layer_].rect;
    if (layer_ > 0 && !ofView_[at_] && !fillsStage(view) && overlaps(r, view)) return false;
    // and a label keeps off a later view over its layer (a note), where it
    // would be cut or hidden: a thing seen beside the note has its label
    // seen by it
    for (std::size_t k = layer_ + 1; k < out_.layers.size(); ++k)
      if (!fillsStage(out_.layers[k].rect) && overlaps(r, out_.layers[k].rect)) return false;
    // a label keeps off the room's lamp and window (its own layer's, or
    // beside the view it lies over)
    for (const Box& b : out_.boxes)
      if (b.layer <= layer_ && (b.paint == Paint::Lamp || b.paint == Paint::Window) &&
          (overlaps(r, b.rect) ||
           (b.paint == Paint::Lamp &&
            overlaps(r, {b.rect.x + b.rect.w / 2 - 2, b.cordTop, 4, b.rect.y - b.cordTop}))))
        return false;
    // nor on what such a view draws outside itself (the screen's buttons
    // and their labels)
    for (const Spot& s : spots_)
      if (layerAt(s.i) > layer_ && overlaps(r, s.r) && !within(s.r, out_.layers[layerAt(s.i)].rect))
        return false;
    for (const auto& [l, at] : later_)
      if (l > layer_ && overlaps(r, at)) return false;
    if (offSubject_ && onSubject(r)) return false;
    // nor over a picture drawn in the layer, a thing's own included (but the
    // large one of the thing a close-up looks at, which its parts lie on)
    for (const Box& b : out_.boxes)
      if (b.paint == Paint::Picture && b.layer == layer_ && overlaps(r, b.rect) &&
          !(subject_ && subjectLayer_ == layer_ && b.rect == *subject_))
        return false;
    // and apart from another thing's button level with it, where it would
    // read as part of the button ("You escaped from the manor" against
    // "Play again")
    for (const Box& b : out_.boxes)
      if (b.layer == layer_ && b.of != at_ && b.paint == Paint::Shape &&
          (b.look == "button" || b.look == "button-off") && r.y < b.rect.y + b.rect.h &&
          b.rect.y < r.y + r.h && gapBetween(r, b.rect) < kWordsApart * out_.kx)
        return false;
    int holder = floor_;
    for (const Spot& s : spots_)
      if (s.opaque && within(r, s.r) && s.i <= at_) holder = std::max(holder, s.i);
    for (const Spot& s : spots_) {
      if (s.i > holder && s.i != at_ && layerAt(s.i) == layer_ && overlaps(r, s.r) &&
          !within(r, s.r))
        return false;
      if (s.clear && s.i != at_ && layerAt(s.i) == layer_ && overlaps(r, s.r)) return false;
    }
    for (const Spot& p : placed_)
      if (p.i >= holder && overlaps(r, p.r)) return false;
    return true;
  }

  // Whether `r` meets the picture of the thing the close-up being laid out
  // looks at (its parts lie on it; the label of a part that is the thing
  // itself keeps off it: offSubject_).
  bool onSubject(const Rect& r) const {
    return subject_ && subjectLayer_ == layer_ && overlaps(r, *subject_);
  }

  // Whether the picture of the thing being laid out is drawn by another: a
  // later picture of its own over most of it (a hotspot's look in its state:
  // the cupboard open over the cupboard), or the close-up's own large picture
  // of the thing, when it is the thing the close-up looks at. A thing is
  // pictured once.
  bool shownByOther(const DrawCommand& c) const {
    if (c.icon == subjectIcon_ && onSubject(c.rect)) return true;
    for (int j = at_ + 1; j < static_cast<int>(cmds_.size()) && layerAt(j) == layer_; ++j) {
      const DrawCommand& d = cmds_[j];
      if (d.op != Op::Shape || d.icon.empty() || d.kind == "item" || d.kind == "note" ||
          !within(d.rect, c.rect) || d.rect.w * d.rect.h < c.rect.w * c.rect.h * 0.6)
        continue;
      for (const Clip* up = d.clip; up; up = up->parent().get())
        if (up == c.clip) return true;
    }
    return false;
  }

  // Whether `r`, inside the thing of command `i`, meets a thing drawn over it.
  bool meetsChild(const Rect& r, int i) const {
    for (const Spot& s : spots_)
      if (s.i > i && overlaps(r, s.r) && !within(r, s.r)) return true;
    return false;
  }

  // Whether `r`, inside the thing being laid out, meets another thing of
  // its layer that it does not lie wholly in (a thing lying on it, one
  // beside it).
  bool meetsOthers(const Rect& r) const {
    for (const Spot& s : spots_)
      if (s.i != at_ && s.i >= floor_ && layerAt(s.i) == layer_ && overlaps(r, s.r) &&
          !within(r, s.r))
        return true;
    return false;
  }

  // Whether `r` meets a text placed in the layer.
  bool meetsPlaced(const Rect& r) const {
    return std::any_of(placed_.begin(), placed_.end(),
                       [&](const Spot& p) { return p.i >= floor_ && overlaps(r, p.r); });
  }

  // Whether a thing drawn over `c` covers it with a caption of its own.
  bool toldOver(const DrawCommand& c) const {
    for (const Spot& s : spots_)
      if (s.i > at_ && s.says && within(s.r, c.rect) && s.r.w * s.r.h >= c.rect.w * c.rect.h * 0.6)
        return true;
    return false;
  }

  // ---------------------------------------------------------------- labels beside things

  struct Pending {
    Fit fit;
    Rect box;
    int i;
    Role role;
  };

  Rect clampX(Rect r) const {
    r.x = std::max(2.0, std::min(r.x, out_.stageW - 2 - r.w));
    return r;
  }

  // `text` on a plate beside `r` (under, right, over, left; then by the
  // clip it lies in), where nothing else lies. False when there is no such
  // place.
  [[gnu::noinline]] bool beside(const Rect& r, const std::string& text, double min,
                                const Rect* clip, std::vector<double> widths, Role role) {
    if (widths.empty()) widths = {std::max(170.0, std::min(300.0, r.w * 1.8)), 230, 160, 120};
    // (a thing peeking out beside a note: in one line too, in the strip
    // between the note and what lies over or under it)
    if (peeking_) widths.insert(widths.end(), {300, 360, 420});
    const double padX = 5 * out_.kx, padY = 2 * out_.ky;
    // at the largest size that fits each width, then (in a tight spot) at
    // the least
    std::vector<double> sizes{kLabelSize};
    if (min < kLabelSize) sizes.push_back(min);
    // every place beside, by how near it lies (first under, right, over,
    // left; then further off), each at the widths from the widest, a plate
    // of three lines or more only after every place of fewer: the first
    // free one that reads as the thing's own label (no other thing's
    // picture nearer it) off the layer's title band and the top row over
    // it, else the first such in the band apart from the title, else one
    // beside the title, else one in the top row, else the first free one
    struct Cand {
      std::size_t at, wide;
      Rect r;
      Fit f;
    };
    const Rect own = ownPicture(r);
    const std::optional<Rect> row = offBand_ ? topRow() : std::nullopt;
    std::optional<Cand> first, inBand, byTitle, inRow, byLater;
    for (const double most : sizes) {
      std::vector<Cand> cands;
      for (std::size_t wi = 0; wi < widths.size(); ++wi) {
        const Fit f = fit(text, widths[wi] - 2 * padX, lineH(min) * 3 + 1, most, most, false);
        if (f.cut) continue;
        const auto at = placesBeside(r, f.width + 2 * padX, f.height + 2 * padY, clip);
        for (std::size_t k = 0; k < at.size(); ++k) cands.push_back({k, wi, clampX(at[k]), f});
      }
      std::stable_sort(cands.begin(), cands.end(), [](const Cand& x, const Cand& y) {
        const bool xTall = x.f.lines.size() > 2, yTall = y.f.lines.size() > 2;
        return std::tie(xTall, x.at, x.wide) < std::tie(yTall, y.at, y.wide);
      });
      for (const Cand& c : cands) {
        if (overlaps(c.r, r)) continue;  // kept on the stage onto the thing itself
        // a strip's thing keeps by the strip
        if (clip && gapBetween(c.r, *clip) > kNear) continue;
        if (!free(c.r)) continue;
        // (a thing peeking out beside a later view: not level with and
        // near what that view draws outside itself, an arrow's caption,
        // where the two would read as one label: "go left / a hall chest",
        // but where no other place is free)
        if (peeking_ && besideLater(c.r)) {
          if (!byLater) byLater = c;
          continue;
        }
        if (nearerOther(c.r, own, nullptr)) {
          if (!first) first = c;
          continue;
        }
        if (row && overlaps(c.r, *row)) {
          if (!inRow) inRow = c;
          continue;
        }
        if (offBand_ && inTitleBand(c.r)) {
          std::optional<Cand>& tier = besideTitle(c.r) ? byTitle : inBand;
          if (!tier) tier = c;
          continue;
        }
        place(c.r);
        pending_.push_back({c.f, c.r, at_, role});
        return true;
      }
    }
    if (byLater) {
      place(byLater->r);
      pending_.push_back({byLater->f, byLater->r, at_, role});
      return true;
    }
    if (inRow) first = inRow;
    if (byTitle) first = byTitle;
    if (inBand) first = inBand;
    // (a thing partly under a later view gets none: it would name another)
    if (!first || peeking_ || underLaterView(r, false)) return false;
    place(first->r);
    pending_.push_back({first->f, first->r, at_, role});
    return true;
  }

  // Whether `r` meets the band of a title of the layer (a screen's title
  // and the words under it), where a label would read as part of it.
  bool inTitleBand(const Rect& r) const {
    return std::any_of(bands_.begin(), bands_.end(), [&](const Rect& b) { return overlaps(r, b); });
  }

  // Whether `r` stands level with a box a later layer draws outside its
  // view (the screen's arrows and buttons over a note, their captions), in
  // part at least, and near it across.
  bool besideLater(const Rect& r) const {
    return std::any_of(later_.begin(), later_.end(), [&](const std::pair<int, Rect>& at) {
      const Rect& b = at.second;
      return at.first > layer_ && r.y < b.y + b.h && b.y < r.y + r.h &&
             gapBetween(r, b) < 24 * out_.kx;
    });
  }

  // The top row of the layer (its buttons and counters over the title
  // band): from its leftmost to its rightmost thing, from the stage's top
  // to the row's foot; none when the layer has none. A label of a thing
  // under the row standing there, level with its buttons, reads as part of
  // the bar.
  std::optional<Rect> topRow() const {
    std::optional<Rect> row;
    for (const Box& b : out_.boxes) {
      if (b.layer != layer_ || b.of < 0 || b.paint != Paint::Shape) continue;
      const DrawCommand& c = cmds_[b.of];
      if ((c.op != Op::Shape && c.op != Op::Text) || c.rect.y + c.rect.h > titleBand().y) continue;
      const Rect r{b.rect.x, 0, b.rect.w, b.rect.y + b.rect.h};
      row = row ? unite(*row, r) : r;
    }
    return row;
  }

  // Whether `r` stands level with a title of the layer and near it, where
  // it would read as part of the title.
  bool besideTitle(const Rect& r) const {
    return std::any_of(titled_.begin(), titled_.end(), [&](const Rect& t) {
      return r.y < t.y + t.h && t.y < r.y + r.h && gapBetween(r, t) < 60 * out_.kx;
    });
  }

  // The places of a w x h plate beside `r`, nearest first: under (and slid
  // a little along), right, over, left; by the clipped strip it lies in, level with it; further off
  // along each side; over or under the strip.
  [[gnu::noinline]] std::vector<Rect> placesBeside(const Rect& r, double w, double h,
                                                   const Rect* clip) const {
    const double cx = r.x + r.w / 2 - w / 2, cy = r.y + r.h / 2 - h / 2;
    const double gx = 4 * out_.kx, gy = 3 * out_.ky;
    std::vector<Rect> cands = {{cx, r.y + r.h + gy, w, h}};
    // under, slid a little either way (past a neighbour's label)
    for (const double t : {-0.125, 0.125, -0.25, 0.25, -0.375, 0.375})
      cands.push_back({cx + t * (r.w + w) / 2, r.y + r.h + gy, w, h});
    cands.insert(cands.end(),
                 {{r.x + r.w + gx, cy, w, h}, {cx, r.y - h - gy, w, h}, {r.x - w - gx, cy, w, h}});
    if (clip) {
      for (const double dx : {0.0, 40.0, 90.0})
        for (const double d : {0.0, 0.5, -0.5, 1.0, -1.0, 1.5, -1.5, 2.0, -2.0, 2.5, -2.5}) {
          cands.push_back({clip->x + clip->w + gx + dx * out_.kx, cy + d * h, w, h});
          cands.push_back({clip->x - w - gx - dx * out_.kx, cy + d * h, w, h});
        }
    }
    for (const double d : {0.0, 12.0, 28.0, 48.0, 72.0}) {
      const double dx = d * out_.kx, dy = d * out_.ky;
      for (const double t : {0.0, -0.5, 0.5, -1.0, 1.0}) {
        const double sx = t * (r.w + w) / 2, sy = t * (r.h + h) / 2;
        cands.push_back({cx + sx, r.y + r.h + gy + dy, w, h});
        cands.push_back({r.x + r.w + gx + dx, cy + sy, w, h});
        cands.push_back({cx + sx, r.y - h - gy - dy, w, h});
        cands.push_back({r.x - w - gx - dx, cy + sy, w, h});
      }
    }
    // the part of a thing that peeks out beside a note is narrow: over and
    // under it, slid along further
    if (peeking_)
      for (const double d : {0.0, 12.0, 28.0})
        for (double t = -2; t <= 2.01; t += 0.25) {
          const double sx = t * (r.w + w) / 2, dy = d * out_.ky;
          cands.push_back({cx + sx, r.y + r.h + gy + dy, w, h});
          cands.push_back({cx + sx, r.y - h - gy - dy, w, h});
        }
    if (clip) {
      for (const double d : {0.0, 1.0}) {
        cands.push_back({clip->x, clip->y - (h + gy) * (d + 1), w, h});
        cands.push_back({clip->x, clip->y + clip->h + gy + (h + gy) * d, w, h});
      }
    }
    return cands;
  }

  // An item's or a note's card.
  static bool card(const Box& b) {
    return b.paint == Paint::Shape && (b.look == "item" || b.look == "note");
  }

  // What the thing being laid out looks like on the screen, for how near
  // its label lies: its picture (and card), else `r`.
  Rect ownPicture(const Rect& r) const {
    std::optional<Rect> own;
    for (const Box& b : out_.boxes)
      if (b.of == at_ && b.layer == layer_ &&
          (b.paint == Paint::Picture || b.paint == Paint::Toggle || card(b)))
        own = own ? unite(*own, b.rect) : b.rect;
    if (own && peeking_) own = shownPart(*own);
    return own && !offSubject_ ? *own : r;
  }

  // Whether command `j` is of the thing being laid out, or it of `j`'s (a
  // hotspot and its look in its state), or a like part of its group.
  bool related(int j) const {
    const DrawCommand& a = cmds_[at_];
    const DrawCommand& b = cmds_[j];
    if (!a.caption.empty() && b.op == Op::Shape && b.caption == a.caption && b.kind == a.kind)
      return true;
    const auto under = [](const Clip* c, const Clip* root) {
      for (; c && root; c = c->parent().get())
        if (c == root) return true;
      return false;
    };
    return under(b.clip, thingOf(a)) || under(a.clip, thingOf(b));
  }

  // Whether a label at `r` lies nearer another thing's picture of the layer
  // than its own thing `own` (by more than a hair), from the label's middle,
  // and does not touch `own`: it would read as that thing's. A strip's
  // pictures do not count for a name by `strip`, nor the large picture of a
  // close-up's thing, nor one that `own` lies on.
  // (A name beside a strip is measured from the middle of its end by the
  // strip.)
  bool nearerOther(const Rect& r, const Rect& own, const Rect* strip) const {
    const double x = !strip ? r.x + r.w / 2 : r.x >= strip->x + strip->w ? r.x : r.x + r.w;
    const double y = r.y + r.h / 2;
    const auto distance = [&](const Rect& o) {
      const double dx = std::max({0.0, o.x - x, x - (o.x + o.w)});
      const double dy = std::max({0.0, o.y - y, y - (o.y + o.h)});
      return std::hypot(dx, dy);
    };
    // a label touching its thing is its own
    if (!strip && gapBetween(r, own) <= 4) return false;
    const double mine = distance(own) - kNearerSlack;
    for (const Box& b : out_.boxes) {
      // (nor a picture the thing lies on: its label is as near that)
      if (b.layer != layer_ || (b.paint != Paint::Picture && b.paint != Paint::Toggle) ||
          b.of == at_ || b.of < 0 || (subject_ && subjectLayer_ == layer_ && b.rect == *subject_) ||
          (strip && within(b.rect, *strip)) || within(own, b.rect) || distance(b.rect) >= mine ||
          related(b.of) || underLaterView(b.rect))
        continue;
      return true;
    }
    return false;
  }

  // The name of a thing in a clipped strip (an inventory's slot): on a
  // plate level with the slot beside the strip (right, else left), past
  // what lies next to the strip only where it must; wrapped narrower, then
  // its short form, before going further.
  bool byStrip(const Rect& slot, const std::string& text, double min, const Rect& strip,
               Role role) {
    const double padX = 5 * out_.kx, padY = 2 * out_.ky, gx = 4 * out_.kx;
    const std::string brief = shortLabel(text);
    // the slot's row of the strip, which its name is by; a place another
    // thing lies nearer is taken only when there is no other
    const Rect row{strip.x, slot.y, strip.w, slot.h};
    std::optional<std::pair<Fit, Rect>> first;
    // the name on `c` if it reads as the slot's; else `c` is kept as the
    // first place found, taken only when no other reads as the slot's
    const auto settle = [&](const Fit& f, const Rect& c) {
      if (nearerOther(c, row, &strip)) {
        if (!first) first = {f, c};
        return false;
      }
      place(c);
      pending_.push_back({f, c, at_, role});
      return true;
    };
    // level with the slot's middle (the last slot's name goes past an
    // arrow beside it rather than under it)
    const std::vector<double> level{0.0, 0.2, -0.2, 0.35, -0.35}, edges{0.5, -0.5};
    for (const double dx : {0.0, 45.0, 90.0})
      for (const auto* ds : {&level})
        for (const std::string* t : {&text, &brief}) {
          if (t == &brief && brief == text) continue;
          for (const double wd : {180.0, 130.0, 240.0, 300.0})
            for (const double most : {kLabelSize, min}) {
              const Fit f = fit(*t, wd - 2 * padX, lineH(min) * 3 + 1, most, most, false);
              if (f.cut) continue;
              const double w = f.width + 2 * padX, h = f.height + 2 * padY;
              const double y = slot.y + slot.h / 2 - h / 2;
              for (const double d : *ds)
                for (const double x :
                     {strip.x + strip.w + gx + dx * out_.kx, strip.x - w - gx - dx * out_.kx}) {
                  const Rect c{x, y + d * slot.h, w, h};
                  if (free(c) && settle(f, c)) return true;
                }
            }
        }
    // failing those, in a narrow column in any gap beside the strip (between
    // an arrow by the strip and a thing further off), wrapped to a few
    // lines: first where nothing's place is, then where nothing is drawn (a
    // thing's empty margin), and only then level with the slot's edge
    // level with the slot on a tight plate (a hair narrower, against the
    // strip) before its edge
    const std::vector<std::pair<const std::vector<double>*, bool>> tries{
        {&level, false}, {&level, true}, {&edges, false}, {&edges, true}};
    for (const auto& [ds, tight] : tries)
      for (const bool drawn : {false, true})
        for (const std::string* t : {&brief, &text})
          for (const double wd : {180.0, 130.0, 110.0, 90.0, 70.0}) {
            const Fit f = fit(*t, wd - 2 * padX, lineH(min) * 3 + 1, min, min, false);
            if (f.cut) continue;
            const double px = tight ? 2 * out_.kx : padX, g = tight ? 0 : gx;
            const double w = f.width + 2 * px, h = f.height + 2 * padY;
            for (const double d : *ds)
              for (double dx = 0; dx <= 95; dx += 5)
                for (const double x :
                     {strip.x + strip.w + g + dx * out_.kx, strip.x - w - g - dx * out_.kx}) {
                  const Rect c{x, slot.y + slot.h / 2 - h / 2 + d * slot.h, w, h};
                  if ((drawn ? clearOfDrawn(c) : free(c)) && settle(f, c)) return true;
                }
          }
    // failing all, the first place found, though another thing lies nearer
    if (!first) return false;
    place(first->second);
    pending_.push_back({first->first, first->second, at_, role});
    return true;
  }

  // Whether `r`, on the stage, meets nothing drawn in the layer so far but
  // the room (and a shape as large as a quarter of the stage) nor a text
  // placed in it: a thing's picture, a button, an arrow, a plate.
  bool clearOfDrawn(const Rect& r) const {
    if (!within(r, {2, 2, out_.stageW - 4, out_.stageH - 4}) || meetsPlaced(r)) return false;
    const Rect& view = out_.layers[layer_].rect;
    if (layer_ > 0 && !ofView_[at_] && !fillsStage(view) && overlaps(r, view)) return false;
    for (const Box& b : out_.boxes) {
      if (b.layer != layer_ || !overlaps(r, b.rect)) continue;
      if (b.paint == Paint::Room || b.paint == Paint::Clip || b.paint == Paint::Unclip ||
          b.paint == Paint::Window || b.paint == Paint::Lamp || b.paint == Paint::Glow)
        continue;
      if (b.paint == Paint::Shape && b.rect.w * b.rect.h >= out_.stageW * out_.stageH / 4) continue;
      return false;
    }
    return true;
  }

  bool besides(const Rect& r, const std::string& text, double min, const Rect* clip,
               const std::vector<double>& widths, Role role) {
    if (clip) return byStrip(r, text, min, *clip, role);
    if (beside(r, text, min, clip, widths, role)) return true;
    const std::string s = shortLabel(text);
    return s != text && beside(r, s, min, clip, widths, role);
  }

  // A label beside a thing, placed with the layer's others once the layer
  // is laid out (flush): the names of a strip's things first, by their
  // slots, then the others in the order of their things, then the titles;
  // failing a place beside, on the thing itself (a group: along its top).
  struct Ask {
    int i;
    Rect r;
    std::string text;
    double min;
    std::optional<Rect> clip;
    std::vector<double> widths;
    Role role;
    bool group = false;
    bool offSubject = false;  // the label of the thing a close-up looks at: off its picture
  };
  void ask(const Rect& r, const std::string& text, double min, const Rect* clip, Role role) {
    asks_.push_back(
        {at_, r, text, min, clip ? std::optional<Rect>(*clip) : std::nullopt, {}, role});
  }
  void answer() {
    const int keep = at_;
    // 0: a strip's names, 1: the labels of things above the title band (the
    // top row of buttons) and of things peeking out beside a later view
    // (they have few places), 2: of things lying on another's picture (a
    // hook on its rack: only past the picture's edge, which its holder's
    // label would take first, the holder having the rest of its outline),
    // 3: the others, then the titles
    const auto rank = [&](const Ask& a) {
      if (a.clip) return 0;
      if (a.r.y + a.r.h <= titleBand().y + 0.5 || !(shownPart(a.r) == a.r)) return 1;
      return onOthersPicture(a) ? 2 : 3;
    };
    bands_.clear();
    titled_.clear();
    for (const Titled& t : titles_) bands_.push_back(t.band);
    for (const int pass : {0, 1, 2, 3, 4}) {
      // the titles take what is left of their band, apart from a label
      // there (one keeps off the band where it can)
      if (pass == 4) titles();
      for (const Ask& a : asks_) {
        if (rank(a) != pass || underLaterView(a.r)) continue;
        at_ = a.i;
        offSubject_ = a.offSubject;
        // a thing partly under a later view (a note) is labelled by the part
        // of it that shows
        const Rect part = a.clip ? a.r : shownPart(a.r);
        peeking_ = !(part == a.r);
        offBand_ = pass >= 2;
        const bool placed =
            besides(part, a.text, a.min, a.clip ? &*a.clip : nullptr, a.widths, a.role);
        offSubject_ = peeking_ = offBand_ = false;
        if (placed || underLaterView(a.r, false)) continue;
        if (a.group)
          groupTop(a.r, a.text);
        else if (!a.clip || !onSlot(a.r, a.text, a.min, *a.clip, a.role))
          onItself(a.r, a.text, a.min, a.role);
      }
    }
    asks_.clear();
    at_ = keep;
  }

  // Whether the thing of `a` lies on the picture of another thing of its
  // layer, a larger one (but the large one a close-up's parts lie on): its
  // middle inside it.
  bool onOthersPicture(const Ask& a) const {
    const double x = a.r.x + a.r.w / 2, y = a.r.y + a.r.h / 2;
    return std::any_of(out_.boxes.begin(), out_.boxes.end(), [&](const Box& b) {
      return b.layer == layer_ && b.paint == Paint::Picture && b.of >= 0 && b.of != a.i &&
             !(subject_ && subjectLayer_ == layer_ && b.rect == *subject_) && x > b.rect.x &&
             x < b.rect.x + b.rect.w && y > b.rect.y && y < b.rect.y + b.rect.h &&
             a.r.w * a.r.h < b.rect.w * b.rect.h;
    });
  }

  // Whether `r` lies wholly (or, not `whole`, partly) under a later view
  // over the layer (a note): a thing wholly there is not seen, nor is its
  // label placed.
  bool underLaterView(const Rect& r, bool whole = true) const {
    for (std::size_t k = layer_ + 1; k < out_.layers.size(); ++k)
      if (!fillsStage(out_.layers[k].rect) &&
          (whole ? within(r, out_.layers[k].rect) : overlaps(r, out_.layers[k].rect)))
        return true;
    return false;
  }

  // Whether a later view's edge crosses `r` (a bare thing's plate is 6
  // units wider each side than its ink).
  bool cutByLaterView(const Rect& ink) const {
    const Rect r{ink.x - 6 * out_.kx, ink.y - 2 * out_.ky, ink.w + 12 * out_.kx,
                 ink.h + 4 * out_.ky};
    return underLaterView(r, false) && !underLaterView(r);
  }

  // What shows of `r` beside the later views over the layer (a note): the
  // largest strip of it left of, right of, over or under each view it
  // meets; `r` itself when none meets it.
  Rect shownPart(Rect r) const {
    for (std::size_t k = layer_ + 1; k < out_.layers.size(); ++k) {
      const Rect& v = out_.layers[k].rect;
      if (fillsStage(v) || !overlaps(r, v) || within(r, v)) continue;
      const Rect pieces[] = {{r.x, r.y, v.x - r.x, r.h},
                             {v.x + v.w, r.y, r.x + r.w - v.x - v.w, r.h},
                             {r.x, r.y, r.w, v.y - r.y},
                             {r.x, v.y + v.h, r.w, r.y + r.h - v.y - v.h}};
      Rect best{r.x, r.y, 0, 0};
      for (const Rect& p : pieces)
        if (p.w > 0 && p.h > 0 && p.w * p.h > best.w * best.h) best = p;
      r = best;
    }
    return r;
  }

  // A slot's name with no place beside the strip: on a plate over the slot
  // itself, wrapped to its width (as far as the strip's next column);
  // false when it does not fit so.
  bool onSlot(const Rect& slot, const std::string& text, double min, const Rect& strip, Role role) {
    const double padX = 2 * out_.kx, padY = 2 * out_.ky;
    const double wd = std::min(slot.w + 8 * out_.kx, strip.x + strip.w - slot.x);
    for (const std::string& t : {shortLabel(text), text}) {
      const Fit f = fit(t, wd - 2 * padX, lineH(min) * 3 + 1, min, min, false);
      if (f.cut) continue;
      const double w = f.width + 2 * padX, h = f.height + 2 * padY;
      const Rect box{slot.x + slot.w / 2 - w / 2, slot.y + slot.h / 2 - h / 2, w, h};
      if (!meetsPlaced(box)) {
        place(box);
        pending_.push_back({f, box, at_, role});
        return true;
      }
    }
    return false;
  }

  // The last resort: the short label on a plate over the thing's own
  // middle, as small as reads.
  void onItself(const Rect& r, const std::string& text, double min, Role role) {
    const std::string s = shortLabel(text);
    const double padX = 5 * out_.kx, padY = 2 * out_.ky;
    const Fit f = fit(s, std::max(r.w, 200.0) - 2 * padX, lineH(min) * 2 + 1, min, min, false);
    Rect box{r.x + r.w / 2 - (f.width + 2 * padX) / 2, r.y + r.h / 2 - (f.height + 2 * padY) / 2,
             f.width + 2 * padX, f.height + 2 * padY};
    box = clampX(box);
    box.y = std::max(2.0, std::min(box.y, out_.stageH - 2 - box.h));
    place(box);
    pending_.push_back({f, box, at_, role});
  }

  // The arrows of a clipped strip (an inventory's scroll buttons), first:
  // each one's caption over the strip (the arrow in its upper half) or
  // under it, where that is free; the strip's things then have the places
  // beside them.
  [[gnu::noinline]] void stripEnds(int push, const Rect& strip) {
    const int keep = at_;
    int depth = 0;
    for (int j = push + 1; j < static_cast<int>(cmds_.size()); ++j) {
      const DrawCommand& c = cmds_[j];
      if (c.op == Op::PushClip) ++depth;
      if (c.op == Op::PopClip && depth-- == 0) break;
      if (c.op != Op::Shape || c.caption.empty() || kindOf(c) != "arrow" || c.icon.empty())
        continue;
      at_ = j;
      const bool up = c.rect.y + c.rect.h / 2 < strip.y + strip.h / 2;
      const double padX = 5 * out_.kx, padY = 2 * out_.ky, gy = 3 * out_.ky;
      for (const double wd : {300.0, 230.0, 160.0}) {
        const Fit f = fit(c.caption, wd - 2 * padX, lineH(min_) * 2 + 1, 22, min_, false);
        if (f.cut) continue;
        const double w = f.width + 2 * padX, h = f.height + 2 * padY;
        bool done = false;
        for (const double d : {0.0, 1.0}) {
          const Rect r = clampX(
              {strip.x, up ? strip.y - (h + gy) * (d + 1) : strip.y + strip.h + gy + (h + gy) * d,
               w, h});
          if (!free(r)) continue;
          place(r);
          pending_.push_back({f, r, at_, Role::Caption});
          stripArrows_.insert(j);
          done = true;
          break;
        }
        if (done) break;
      }
    }
    at_ = keep;
  }

  // The labels placed beside things, drawn over the layer.
  [[gnu::noinline]] void flush() {
    if (outsideFirst_ && layer_ == 0) {
      // (the first layer's labels and titles are not laid out)
      asks_.clear();
      titles_.clear();
      return;
    }
    answer();  // and the titles
    const int keep = at_;

    for (const Pending& p : pending_) {
      at_ = p.i;
      plate(p.box);
      lines(p.fit, p.box.x + p.box.w / 2, p.box.y + p.box.h / 2, "plate", p.role);
    }
    at_ = keep;
    pending_.clear();
  }

  // ---------------------------------------------------------------- titles

  Rect titleBand() const { return {150, 80, out_.stageW - 300, 80}; }

  // A title in `band` (the screen's title band: under the row of buttons and
  // counters at the top, or at the very top), at the largest size at which
  // some place is free, and apart from a thing's label in the band (not
  // level with it and near, where it would read as part of the title)
  // where some such place is; `below`: under that box.
  Rect title(const std::string& text, bool onPlate, const Rect* below, const Rect& band,
             bool stageBand, const std::string& look, Role role = Role::Title) {
    std::vector<double> tops;
    if (below)
      tops = {below->y + below->h + 2};
    else if (stageBand)
      tops = {band.y, band.y - 18, 16, 24 + (band.y - 24) / 2};
    else
      tops = {band.y};
    std::optional<std::pair<Fit, Rect>> first, near;
    const double padX = 12 * out_.kx, padY = 3 * out_.ky;
    const auto apart = [&](const Rect& t) {
      return std::none_of(placed_.begin(), placed_.end(), [&](const Spot& p) {
        return p.i >= floor_ && p.i != at_ && overlaps(p.r, band) && p.r.y < t.y + t.h &&
               t.y < p.r.y + p.r.h && gapBetween(p.r, t) < 60 * out_.kx;
      });
    };

    for (double size = std::max(26.0, min_); size >= min_; size = std::max(min_, size - 3)) {
      // the band's width, else narrower (more lines) beside what lies in it
      for (const double part : {1.0, 0.8, 0.65}) {
        const double lines = part == 1.0 ? 2 : 3;
        const Fit f =
            fit(text, band.w * part - 2 * padX, lineH(size) * lines + 1, size, size, false);
        if (f.cut && first) continue;
        const double w = f.width + 2 * padX, h = f.height + 2 * padY;
        // across the band from its middle out
        std::vector<double> xs{band.x + (band.w - w) / 2};
        for (double d = 30; d < band.w / 2; d += 30) {
          if (xs.front() - d >= band.x - 0.5) xs.push_back(xs.front() - d);
          if (xs.front() + d + w <= band.x + band.w + 0.5) xs.push_back(xs.front() + d);
        }
        // centred at any height before off the middle
        for (const double x : xs)
          for (const double top : tops) {
            const Rect cand{x, top, w, h};
            if (!first) first = {f, cand};
            if (f.cut || !free(cand)) continue;
            if (role == Role::Title && !apart(cand)) {
              if (!near) near = {f, cand};
              continue;
            }
            return paintTitle(f, cand, onPlate, look, role);
          }
      }
      if (size <= min_) break;
    }
    if (near) first = near;
    return paintTitle(first->first, first->second, onPlate, look, role);
  }

  // A screen's or a view's title (and the mark under it), laid out once the
  // labels of its layer's things have their places: those stand by their
  // things, the title takes what is left of its band.
  struct Titled {
    int i;
    std::string caption, mark;
    bool onPlate;
    Rect band;
    bool stageBand;
    std::string look;
  };
  void titles() {
    const int keep = at_;
    for (const Titled& t : titles_) {
      at_ = t.i;
      std::optional<Rect> head;
      if (!t.caption.empty())
        head = title(t.caption, t.onPlate, nullptr, t.band, t.stageBand, t.look);
      if (!t.mark.empty()) {
        const Rect none{0, t.band.y, 0, 0};
        title(t.mark, t.onPlate, head ? &*head : &none, t.band, t.stageBand, t.look, Role::Mark);
      }
    }
    titles_.clear();
    at_ = keep;
  }

  Rect paintTitle(const Fit& f, const Rect& box, bool onPlate, const std::string& look, Role role) {
    place(box);
    if (role == Role::Title) titled_.push_back(box);
    if (onPlate) plate(box);
    lines(f, box.x + box.w / 2, box.y + box.h / 2, onPlate ? "plate" : look, role);
    return box;
  }

  // ---------------------------------------------------------------- rooms

  [[gnu::noinline]] void room(const DrawCommand& c) {
    if (c.rect.empty()) return;
    Box& b = push(Paint::Room, c.rect);
    b.look = "room";
    b.wall = c.wall;
    b.floor = c.floor;
    b.trim = c.trim;
    b.pattern = c.pattern;
    const double floorY =
        c.floorY > c.rect.y && c.floorY < c.rect.y + c.rect.h ? c.floorY : c.rect.y + c.rect.h;
    b.floorY = floorY;
    const double wallH = floorY - c.rect.y;
    const bool whole = fillsStage(c.rect);
    // the lamp and the window keep clear of the thing
    subject_.reset();
    wall_ = c.wall;
    std::optional<Rect> area;
    if (!c.icon.empty() && c.kind == "view") area = subjectArea(c, whole);
    if (area) subject_ = squareIn(*area);
    subjectIcon_ = subject_ ? c.icon : std::string();
    subjectLayer_ = layer_;
    if (c.light == "lamp") lamp(c, wallH);
    if (c.light == "window") window(c, wallH);
    if (subject_) {
      const auto board = boardUnder(*area);
      if (!board || !c.partsDrawn) subject(c, *subject_);
      if (board && c.partsDrawn) {
        // in place of the picture, which would show a second set between
        // its parts'; in the thing's own colour where it has one (the
        // organ's wood)
        Box& b = push(Paint::Shape, *board);
        b.look = "view";
        b.radius = lookOf("view").radius;
        if (c.tint) b.tint = standingOut(*c.tint, c.wall);
        subject_ = board;
        subjectIcon_.clear();
      } else if (board) {
        // the parts' own plate on the thing, rimmed in its colour: the
        // keypad's on the door, the tiles' in the picture's frame
        const double mx = 20 * out_.kx, my = 20 * out_.ky;
        Box& rim = push(Paint::Shape,
                        {board->x - mx, board->y - my, board->w + 2 * mx, board->h + 2 * my});
        rim.look = "view";
        rim.radius = lookOf("view").radius;
        if (c.tint) rim.tint = standingOut(*c.tint, c.wall);
        Box& plate = push(Paint::Shape, *board);
        plate.look = "view";
        plate.radius = lookOf("view").radius;
      }
    }
    const Rect band =
        whole ? titleBand()
              : Rect{c.rect.x + 8, c.rect.y + 8, c.rect.w - 16, std::min(80.0, c.rect.h / 4)};
    if (!c.caption.empty() || !c.mark.empty())
      titles_.push_back({at_, c.caption, c.mark, true, band, whole, "plate"});
  }

  // A plain board behind a row or grid of like parts of the room's layer
  // laid over the picture of the thing a close-up looks at (drawn in
  // `area`), where the thing's own drawing of such parts would show as a
  // second set among them: the parts cover much of the picture (a panel of
  // cells, a board of nine, a box of tiles), or a row of a panel's parts runs
  // through its middle across much of it (six switches before a smaller
  // switch panel, numbered lamps beside its drawn bulbs, the pinball table's
  // buttons, a box's two push buttons). A row of number wheels is a lock set
  // in the thing, which keeps its picture. The board encloses the parts.
  // A picture that draws none of the parts (the room says so) stays under
  // the board.
  // Decided on the stage: against the picture the stage's own proportions
  // give (square in stage units), not the one drawn for the view, whose
  // width follows the view's, so a thing shows the same at every size.
  std::optional<Rect> boardUnder(const Rect& area) const {
    const double side = std::min(area.w, area.h);
    const Rect picR{area.x + (area.w - side) / 2, area.y + (area.h - side) / 2, side, side};
    for (const Group& g : groups_) {
      if (layerAt(g.last) != layer_) continue;
      const double x0 = std::max(g.rect.x, picR.x),
                   x1 = std::min(g.rect.x + g.rect.w, picR.x + picR.w);
      const double y0 = std::max(g.rect.y, picR.y),
                   y1 = std::min(g.rect.y + g.rect.h, picR.y + picR.h);
      if (x1 <= x0 || y1 <= y0) continue;
      if ((x1 - x0) * (y1 - y0) < 0.4 * picR.w * picR.h &&
          !(panelParts(g.kind) && acrossPicture(g.rect, picR)))
        continue;
      const double mx = 12 * out_.kx, my = 12 * out_.ky;
      return Rect{g.rect.x - mx, g.rect.y - my, g.rect.w + 2 * mx, g.rect.h + 2 * my};
    }
    return std::nullopt;
  }

  // Switches, lamps and push buttons: the parts of a panel, which a close-up
  // of them shows as the panel.
  static bool panelParts(const std::string& kind) {
    return kind == "switch" || kind == "lamp" || kind == "button";
  }

  // Whether the row `parts` (its long side along x or y) runs through the
  // picture `picR` along its length, across at least two fifths of it.
  static bool acrossPicture(const Rect& parts, const Rect& picR) {
    const auto across = [](double a, double aw, double p, double pw, double b, double bw, double q,
                           double qw) {
      const double mid = b + bw / 2;
      const double on = std::min(a + aw, p + pw) - std::max(a, p);
      return on >= 0.4 * pw && mid > q && mid < q + qw;
    };
    return parts.w >= parts.h
               ? across(parts.x, parts.w, picR.x, picR.w, parts.y, parts.h, picR.y, picR.h)
               : across(parts.y, parts.h, picR.y, picR.h, parts.x, parts.w, picR.x, picR.w);
  }

  // The thing a close-up looks at, large in the middle of its room, behind
  // the close-up's parts (its lock, what lies in it), above a text field in
  // its lower half (a clue's code): on the floor with a shadow, or on the
  // wall; once open, its open lock on a disc at its lower
  // right (while shut, the close-up's own parts are its lock).
  std::optional<Rect> subjectArea(const DrawCommand& c, bool whole) const {
    const Rect& r = c.rect;
    const double top = whole ? titleBand().y + titleBand().h + 10 : r.y + r.h * 0.2;
    Rect area{r.x + r.w * 0.3, top, r.w * 0.4, r.y + r.h * 0.78 - top};
    // above a text field or an arrow of the view in its lower half (a clue's
    // code under the thing it is written on)
    for (const Spot& s : spots_)
      if (s.clear && s.i > at_ && layerAt(s.i) == layer_ && s.r.x < area.x + area.w &&
          s.r.x + s.r.w > area.x && s.r.y > area.y + area.h / 2 && s.r.y < area.y + area.h)
        area.h = s.r.y - 8 * out_.ky - area.y;
    if (area.w <= 0 || area.h <= 0) return std::nullopt;
    return area;
  }
  void subject(const DrawCommand& c, const Rect& picR) {
    if (c.place == "floor") {
      const double h = std::max(4.0, picR.h * 0.08);
      push(Paint::Badge, {picR.x + picR.w * 0.08, picR.y + picR.h - h * 0.6, picR.w * 0.84, h})
          .look = "shadow";
    }
    Box& pic = push(Paint::Picture, picR);
    pic.icon = c.icon;
    pic.tint = c.tint ? std::optional<unsigned>(standingOut(*c.tint, c.wall)) : c.tint;
    if (c.lock == kOpenLock) {
      const double d = std::min(picR.w / out_.kx, picR.h / out_.ky) * 0.26;
      const Rect disc{picR.x + picR.w - d * out_.kx, picR.y + picR.h - d * out_.ky, d * out_.kx,
                      d * out_.ky};
      push(Paint::Badge, disc).look = "disc";
      Box& lock = push(Paint::Picture, squareIn({disc.x + disc.w * 0.14, disc.y + disc.h * 0.14,
                                                 disc.w * 0.72, disc.h * 0.72}));
      lock.icon = c.lock;
      lock.tint = c.lockTint;
    }
  }

  // Whether `r` is clear of everything of the room's layer, and of what a
  // later view draws outside itself (the screen's buttons and counters over
  // a note): the room looks the same with a note open over it.
  bool clearOfLayer(const Rect& r) const {
    if (subject_ && overlaps(r, *subject_)) return false;
    for (const Spot& s : spots_)
      if (s.i > at_ && overlaps(r, s.r) &&
          (layerAt(s.i) == layer_ || !within(s.r, out_.layers[layerAt(s.i)].rect)))
        return false;
    return within(r, {0, 0, out_.stageW, out_.stageH});
  }

  // The window where nothing of the room lies: the first of a few places on
  // the wall, large then smaller; none when every place is taken.
  void window(const DrawCommand& c, double wallH) {
    const Rect& r = c.rect;
    for (const double scale : {1.0, 0.75, 0.55}) {
      const double ww = std::min(200.0, r.w * 0.16) * scale,
                   wh = std::min(170.0, wallH * 0.4) * scale;
      for (const double fx : {0.72, 0.5, 0.28, 0.86, 0.1, 0.6, 0.4}) {
        for (const double fy : {0.28, 0.12, 0.45}) {
          const Rect frame{r.x + r.w * fx - 8, r.y + wallH * fy - 8, ww + 16, wh + 16};
          if (frame.x + frame.w > r.x + r.w || frame.y + frame.h > r.y + wallH) continue;
          if (!clearOfLayer(frame)) continue;
          Box& b = push(Paint::Window, frame);
          b.trim = c.trim;
          b.look = "window";
          spots_.push_back({frame, at_, true, false});
          return;
        }
      }
    }
  }

  // The hanging lamp where neither it nor its cord meets anything of the
  // room; none in a room that shows lamps of its own (a puzzle's).
  void lamp(const DrawCommand& c, double wallH) {
    const Rect& r = c.rect;
    for (const Spot& s : spots_)
      if (s.i > at_ && layerAt(s.i) == layer_ && cmds_[s.i].kind == "lamp") return;
    for (const double fx : {0.5, 0.38, 0.62, 0.25, 0.75, 0.12, 0.88}) {
      const double lx = r.x + r.w * fx, ly = r.y + wallH * 0.3;
      const double hw = 34 * out_.kx, top = 22 * out_.ky, bulb = 12 * out_.ky;
      const Rect shade{lx - hw, ly - top, 2 * hw, top + bulb};
      const Rect cord{lx - 2, r.y, 4, ly - top - r.y};
      if (!clearOfLayer(shade) || !clearOfLayer(cord)) continue;
      Box& b = push(Paint::Lamp, shade);
      b.trim = standingOut(c.trim, c.wall);  // a shade seen on a wall of its own colour
      b.look = "lamp";
      b.cordTop = r.y;
      spots_.push_back({shade, at_, true, false});
      spots_.push_back({cord, at_, true, false});
      return;
    }
  }

  // ---------------------------------------------------------------- things

  // The number a part goes by, in a round badge at its top left corner:
  // only the numbers of parts a clue or an instruction names (buttons,
  // switches, lamps, cells), never those of items and notes.
  [[gnu::noinline]] void badge(const DrawCommand& c, const Rect& in) {
    if (c.number.empty() || c.kind == "item" || c.kind == "note") return;
    const double size = min_;
    // one size for the numbers up to 99, so that a grid's badges match
    const double wide = std::max(width(c.number, size, true), width("00", size, true));
    const double d = std::max(size * 1.25, wide / out_.kx + 8);
    const double bw = d * out_.kx, bh = d * out_.ky;
    const Rect r{in.x + 2, in.y + 2, bw, bh};
    const std::string look = c.on ? "badge-on" : "badge";
    Box& b = push(Paint::Badge, r);
    b.on = c.on;
    b.look = look;
    Fit f;
    f.size = size;
    f.bold = true;
    f.lines = {c.number};
    f.width = width(c.number, size, true);
    f.height = lineH(size);
    lines(f, r.x + r.w / 2, r.y + r.h / 2, look, Role::Number);
  }

  void stateBadge(const Rect& in, const std::string& what) {
    const double d = std::max(16.0, std::min(32.0, std::min(in.w / out_.kx, in.h / out_.ky) / 2.5));
    const double w = d * out_.kx, h = d * out_.ky;
    push(Paint::State, {in.x + in.w - w, in.y + in.h - h, w, h}).text = what;
  }

  // A picture's box: square in true units, as large as fits `in`, centred.
  Rect squareIn(const Rect& in) const {
    const double side = std::min(in.w / out_.kx, in.h / out_.ky);
    const double w = side * out_.kx, h = side * out_.ky;
    return {in.x + (in.w - w) / 2, in.y + (in.h - h) / 2, w, h};
  }

  static Role nameRole(const std::string& kind) {
    return kind == "item" || kind == "note" ? Role::Name : Role::Caption;
  }

  void body(const DrawCommand& c, const std::string& kind) {
    Rect r = lying_ ? lyingRect(c.rect) : c.rect;
    // a disc by design (square, its corners meeting: an arrow, a lamp) is
    // drawn as one, at its middle; its hit area is the command's
    if (std::abs(r.w - r.h) <= 1 && 2 * lookOf(kind).radius >= std::min(r.w, r.h) - 0.5)
      r = squareIn(r);
    Box& b = push(Paint::Shape, r);
    b.look = c.off ? kind + "-off" : kind;  // a button that takes no tap: greyed
    b.on = c.on;
    b.radius = lookOf(kind).radius;
  }

  [[gnu::noinline]] void shape(const DrawCommand& c, const Rect* clip) {
    if (c.rect.empty()) return;
    const std::string kind = kindOf(c);
    lying_ = kind == "item" && !c.icon.empty() && liesIn(c);
    drawShape(c, kind, clip);
    lying_ = false;
  }

  // Whether item `c` lies in a pictured thing that it would mostly hide (a
  // key in a box, something caught in a net): its card and picture are then
  // drawn smaller, in the lower right of its place (where a tap still takes
  // it), its name beside it, so that the thing shows around it.
  // Where such an item is drawn: the lower right of its place.
  static Rect lyingRect(const Rect& r) {
    const double k = 0.6;
    return {r.x + r.w * (1 - k), r.y + r.h * (1 - k), r.w * k, r.h * k};
  }

  bool liesIn(const DrawCommand& c) const {
    const Point mid{c.rect.x + c.rect.w / 2, c.rect.y + c.rect.h / 2};
    for (int j = at_ - 1; j >= floor_; --j) {
      const DrawCommand& h = cmds_[j];
      if (h.op != Op::Shape || h.icon.empty() || kindOf(h) != "hotspot" || !h.rect.contains(mid))
        continue;
      return c.rect.w * c.rect.h >= 0.25 * h.rect.w * h.rect.h;
    }
    return false;
  }

  void drawShape(const DrawCommand& c, const std::string& kind, const Rect* clip) {
    const Look& look = lookOf(kind);
    if (fillsStage(c.rect)) {
      body(c, kind);
      if (!c.caption.empty() || !c.mark.empty())
        titles_.push_back({at_, c.caption, c.mark, false, titleBand(), true, kind});
      return;
    }
    const bool pictured = !c.icon.empty();
    if (!(pictured && look.bare)) body(c, kind);
    if (pictured) {
      picture(c, kind, clip);
      return;
    }
    if (c.caption.empty()) {
      badge(c, c.rect);
      return;
    }
    if (kind == "panel" && c.rect.h < out_.stageH * 0.9) {
      tab(c);
    } else if (c.rect.h > 2.5 * c.rect.w && c.rect.w < 70) {
      // a strip's arrow: an arrow head the way it scrolls, the caption beside
      const bool down = c.caption.find("down") != std::string::npos ||
                        c.caption.find("next") != std::string::npos;
      Box& b = push(Paint::Chevron, squareIn(c.rect));
      b.dir = down ? 1 : -1;
      b.look = kind;
      ask(c.rect, c.caption, min_, clip, Role::Label);
    } else {
      caption(c, kind, clip);
    }
    if (!c.mark.empty()) mark(c, kind);
    badge(c, c.rect);
  }

  // A panel's caption on a plate over its top edge (its contents fill it).
  void tab(const DrawCommand& c) {
    const double h = lineH(min_) + 4 * out_.ky;
    // as wide as the panel, or wider (over its middle, on the stage) when
    // the caption needs it at the least size
    const double room = std::max(std::max(c.rect.w, 10.0) - 8, width(c.caption, min_, false));
    const Fit f = fit(c.caption, room, h, min_, min_, false);
    const double w = f.width + 8;
    const Rect box = clampX({c.rect.x + (c.rect.w - w) / 2, c.rect.y - h - 2, w, h});
    if (free(box)) {
      place(box);
      plate(box);
      lines(f, box.x + box.w / 2, box.y + box.h / 2, "plate", Role::Label);
    } else {
      ask(c.rect, c.caption, min_, nullptr, Role::Label);
    }
  }

  // A caption inside a stand-in shape: there when it fits at a size that
  // reads and clear of what lies on the shape, else beside it, else its
  // short form on itself.
  void caption(const DrawCommand& c, const std::string& kind, const Rect* clip) {
    if (toldOver(c)) {
      out_.labelled[at_] = true;  // the thing over it says what it is
      return;
    }
    if (groupOf_[at_] >= 0) return groupMember(c);
    const double pad = std::min({8.0, c.rect.w / 8, c.rect.h / 8});
    Rect box{c.rect.x + pad, c.rect.y + pad, c.rect.w - 2 * pad, c.rect.h - 2 * pad};
    if (!c.number.empty() && kind != "item" && kind != "note") {
      const double under = (min_ * 1.25 + 4) * out_.ky;
      box.y += under;
      box.h -= under;
    }
    if (!c.mark.empty()) box.h *= 0.7;
    const double min = min_;
    if (box.w > 4 && box.h > 4) {
      const Fit f =
          fit(c.caption, box.w, box.h, std::min(26.0, box.h / (kLine * out_.ky)), min, false);
      const Rect ink = inkOf(f, box);
      if (!f.cut && f.height <= box.h + 0.5 && !meetsOthers(ink) && !cutByLaterView(ink)) {
        place(ink);
        lines(f, box.x + box.w / 2, box.y + box.h / 2, kind, nameRole(kind));
        return;
      }
    }
    ask(c.rect, c.caption, min, clip, nameRole(kind));
  }

  // A thing drawn as its picture: the icon in its box, the caption under it
  // (beside it in a wide shape), else beside the thing.
  [[gnu::noinline]] void picture(const DrawCommand& c, const std::string& kind, const Rect* clip) {
    const Look& look = lookOf(kind);
    const double pad = std::min({6.0, c.rect.w / 10, c.rect.h / 10});
    const Rect inner{c.rect.x + pad, c.rect.y + pad, c.rect.w - 2 * pad, c.rect.h - 2 * pad};
    const double min = min_;
    const bool grouped = groupOf_[at_] >= 0;
    const bool told = !c.caption.empty() && toldOver(c);
    if (told) out_.labelled[at_] = true;  // the thing over it says what it is
    const bool labelled = !c.caption.empty() && !grouped && !told;
    Rect iconBox = inner;
    std::optional<Fit> under;
    Rect labelBox;
    const bool drawn = !shownByOther(c);
    // (an arrow's picture fills its disc, its caption beside it: "go left"
    // as "go right", which is too long for the disc)
    if (labelled && !lying_ && drawn && kind != "arrow") {
      const double padX = 5 * out_.kx;
      if (inner.w / out_.kx >= inner.h / out_.ky * 1.6) {
        // a wide shape: the picture at the left, the caption beside it
        const Rect sq = squareIn({inner.x, inner.y, inner.h / out_.ky * out_.kx, inner.h});
        iconBox = sq;
        labelBox = {sq.x + sq.w + 4, inner.y, inner.x + inner.w - sq.x - sq.w - 4, inner.h};
        // (in three lines at most: a longer caption reads better beside it;
        // nor squeezed to a word alone on a line between others)
        const Fit f = fit(c.caption, labelBox.w - 2 * padX,
                          std::min(labelBox.h, lineH(min) * 3 + 1), 24, min, false);
        if (!f.cut && !(f.lines.size() > 2 && f.lines[1].find(' ') == std::string::npos)) under = f;
      } else if (const auto one = oneOf(c.caption, inner.w - 2 * padX, inner.h * 0.45, look.bare)) {
        const double lh = one->height + 4 * out_.ky;
        labelBox = {inner.x, inner.y + inner.h - lh, inner.w, lh};
        iconBox = {inner.x, inner.y, inner.w, inner.h - lh - 2};
        under = one;
      } else {
        const double w2 = inner.w - 2 * padX, h2 = std::min(lineH(min) * 2 + 1, inner.h * 0.5);
        // (on a plate, as the labels beside things: at their size or the least)
        Fit two = fit(c.caption, w2, h2, 24, look.bare ? kLabelSize : min, false);
        if (two.cut && look.bare) two = fit(c.caption, w2, h2, min, min, false);
        if (!two.cut) {
          const double lh = two.height + 4 * out_.ky;
          labelBox = {inner.x, inner.y + inner.h - lh, inner.w, lh};
          iconBox = {inner.x, inner.y, inner.w, inner.h - lh - 2};
          under = two;
        }
      }
      // (a picture drawn bare keeps most of its box: its caption goes under
      // the box instead of making the picture small, so a thing whose
      // caption grows with its state, "the cupboard, open", keeps its size)
      if (under && look.bare && iconBox.h < inner.h * 0.6) {
        under.reset();
        iconBox = inner;
      }
      // (nor one a later view's edge would cut: a thing peeking out beside
      // a note is labelled by the part that shows)
      if (under && (meetsOthers(inkOf(*under, labelBox)) || meetsPlaced(inkOf(*under, labelBox)) ||
                    cutByLaterView(inkOf(*under, labelBox)))) {
        under.reset();
        iconBox = inner;
      }
    }
    // a lamp, a switch or a cell off: its picture unlit
    const bool unlit = (kind == "lamp" || kind == "switch") && !c.on;
    const bool toggle = kind == "switch" && c.icon.find("square") == std::string::npos && !c.ghost;
    // clear of the arrows, counters and text fields of others that reach in
    for (const Spot& s : spots_) {
      if (!s.clear || s.i == at_ || layerAt(s.i) != layer_ || !overlaps(s.r, iconBox)) continue;
      if (s.r.y >= iconBox.y + iconBox.h / 2)
        iconBox.h = std::max(1.0, s.r.y - 2 - iconBox.y);
      else if (s.r.y + s.r.h <= iconBox.y + iconBox.h / 2) {
        const double bottom = iconBox.y + iconBox.h;
        iconBox.y = s.r.y + s.r.h + 2;
        iconBox.h = std::max(1.0, bottom - iconBox.y);
      }
    }
    Rect picR = squareIn(iconBox);
    if (lying_) {
      const Rect card = lyingRect(c.rect);
      const double p = std::min({6.0, card.w / 10, card.h / 10});
      picR = squareIn({card.x + p, card.y + p, card.w - 2 * p, card.h - 2 * p});
    }
    if (c.place == "floor" && !c.ghost && drawn) {
      // it stands on the floor: a shadow at its foot, under its picture
      const double h = std::max(4.0, picR.h * 0.1);
      push(Paint::Badge, {picR.x + picR.w * 0.08, picR.y + picR.h - h * 0.6, picR.w * 0.84, h})
          .look = "shadow";
    }
    if (toggle) {
      // a switch as a toggle: a slot twice as high as wide
      const double h = std::min(iconBox.h / out_.ky, iconBox.w / out_.kx * 1.6), w = h * 0.5;
      picR = {iconBox.x + (iconBox.w - w * out_.kx) / 2, iconBox.y + (iconBox.h - h * out_.ky) / 2,
              w * out_.kx, h * out_.ky};
      push(Paint::Toggle, picR).on = c.on;
    } else if (drawn) {
      Box& pic = push(Paint::Picture, picR);
      pic.icon = c.icon;
      pic.tint = unlit ? std::optional<unsigned>(0x4b4f55) : c.tint;
      // a thing drawn bare on the wall stands out from it (a brown bookcase
      // on brown planks); a lock's colour, which names its key, is kept
      if (pic.tint && !unlit && (kind == "hotspot" || kind.empty()))
        pic.tint = standingOut(*pic.tint, wall_, 1.8);
      pic.ghost = c.ghost;
      pic.alpha = c.ghost ? 0.3 : (kind == "lamp" && !c.on) || c.off ? 0.45 : 1;
    }
    if (!c.lock.empty()) {
      // the lock on a light disc over the lower right of the picture
      const double r = std::max(12.0, std::min(picR.w / out_.kx, picR.h / out_.ky) * 0.22);
      const Rect disc{picR.x + picR.w - 2 * r * out_.kx, picR.y + picR.h - 2 * r * out_.ky,
                      2 * r * out_.kx, 2 * r * out_.ky};
      push(Paint::Badge, disc).look = "disc";
      Box& lock = push(Paint::Picture, squareIn({disc.x + disc.w * 0.14, disc.y + disc.h * 0.14,
                                                 disc.w * 0.72, disc.h * 0.72}));
      lock.icon = c.lock;
      lock.tint = c.lockTint;
    }
    if (!c.mark.empty() && kind == "wheel") {
      // a wheel's face over the middle of its picture
      const double face =
          std::max(std::min(picR.w / out_.kx, picR.h / out_.ky) * 0.6, lineH(min_) / out_.ky + 6);
      const Rect fb =
          squareIn({picR.x + (picR.w - face * out_.kx) / 2, picR.y + (picR.h - face * out_.ky) / 2,
                    face * out_.kx, face * out_.ky});
      Box& b = push(Paint::Shape, fb);
      b.look = "face";
      b.radius = 6;
      const Fit f = fit(c.mark, fb.w, fb.h, face * 0.8, min_, true);
      lines(f, fb.x + fb.w / 2, fb.y + fb.h / 2, "face", Role::Mark);
    } else if (kind == "switch" && !toggle) {
      stateBadge(picR, c.on ? "up" : "down");
    } else if (kind == "door" && c.on) {
      stateBadge(picR, "open");
    }
    if (grouped) groupMember(c);
    if (labelled) {
      if (under) {
        const Rect ink = inkOf(*under, labelBox);
        if (look.bare) {
          const Rect box{ink.x - 6 * out_.kx, ink.y - 2 * out_.ky, ink.w + 12 * out_.kx,
                         ink.h + 4 * out_.ky};
          place(box);
          plate(box);
          lines(*under, box.x + box.w / 2, box.y + box.h / 2, "plate", nameRole(kind));
        } else {
          place(ink);
          lines(*under, labelBox.x + labelBox.w / 2, labelBox.y + labelBox.h / 2, kind,
                nameRole(kind));
        }
      } else if (stripArrows_.count(at_)) {
        // labelled at the strip's start
      } else {
        // the thing a close-up looks at: its label by that picture, off it
        const bool subject = !drawn && c.icon == subjectIcon_ && onSubject(c.rect);
        ask(subject ? *subject_ : c.rect, c.caption, min, clip, nameRole(kind));
        asks_.back().offSubject = subject;
      }
    }
    const double face = std::min(picR.w / out_.kx, picR.h / out_.ky) * 0.62;
    if (!c.number.empty() && kind == "button" && c.icon.find("circle") != std::string::npos &&
        face >= min_ * kLine + 2) {
      // a round push button: its number on its face
      const Rect fb{picR.x + (picR.w - face * out_.kx) / 2, picR.y + (picR.h - face * out_.ky) / 2,
                    face * out_.kx, face * out_.ky};
      const Fit f = fit(c.number, fb.w, fb.h, face / kLine, min_, true);
      lines(f, fb.x + fb.w / 2, fb.y + fb.h / 2, "face", Role::Number);
      return;
    }
    badge(c, c.rect);
  }

  // A part of a group: its number only (the group's label comes with the
  // last part).
  void groupMember(const DrawCommand& c) {
    (void)c;
    const Group& g = groups_[groupOf_[at_]];
    if (g.last != at_) return;
    if (titleNames(g.caption)) {
      out_.labelled[at_] = true;  // the screen's title says what they are
      return;
    }
    groupLabel({}, g.caption, &g.rect);
  }

  // Whether the title of the layer laid out names the things of `caption`
  // ("level" on "Choose a level", "a cell" on "the nine-cell board: three
  // rows of three cells"): its short form begins a word of the title.
  bool titleNames(const std::string& caption) const {
    const auto lower = [](std::string t) {
      for (char& ch : t) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      return t;
    };
    const std::string title = lower(out_.layers[layer_].caption), name = lower(shortLabel(caption));
    if (name.empty()) return false;
    for (std::size_t at = title.find(name); at != std::string::npos; at = title.find(name, at + 1))
      if (at == 0 || !std::isalpha(static_cast<unsigned char>(title[at - 1]))) return true;
    return false;
  }

  // The caption of a group (a keypad, a row of tiles) on a plate beside it,
  // or along its top inside when there is no such place.
  [[gnu::noinline]] void groupLabel(const DrawCommand& c, const std::string& text,
                                    const Rect* over = nullptr) {
    const Rect r = over ? *over : c.rect;
    if (text.empty() || !(r.w > 0)) return;
    const double wide = std::min(out_.stageW - 40, std::max(r.w, 360.0));
    asks_.push_back(
        {at_, r, text, min_, std::nullopt, {wide, std::max(r.w, 300.0), 240}, Role::Label, true});
  }
  // A group's caption along its top inside, where that is free; else its
  // parts say it.
  void groupTop(const Rect& r, const std::string& text) {
    const double h = lineH(min_) + 6 * out_.ky;
    const Fit f = fit(text, r.w - 8, h - 4, 22, min_, false);
    if (f.cut) return;
    const double w = f.width + 14 * out_.kx;
    const Rect box{r.x + (r.w - w) / 2, r.y + 4, w, h};
    if (!free(box)) return;
    place(box);
    pending_.push_back({f, box, at_, Role::Label});
  }

  void mark(const DrawCommand& c, const std::string& kind) {
    const Rect& r = c.rect;
    if (kind == "wheel") {
      const double top = c.caption.empty() ? 0 : r.h * 0.36;
      const Rect box{r.x + 4, r.y + top, r.w - 8, r.h - top - 4};
      const Fit f =
          fit(c.mark, box.w, box.h, std::min(box.h / out_.ky, box.w / out_.kx) * 0.9, min_, true);
      lines(f, box.x + box.w / 2, box.y + box.h / 2, kind, Role::Mark);
      return;
    }
    const Rect b{r.x + 3, r.y + r.h * 0.7, r.w - 6, r.h * 0.3 - 2};
    const Fit f = fit(c.mark, b.w, b.h, std::max(min_, std::min(24.0, r.h * 0.26)), min_, true);
    if (f.cut || f.height > b.h + 0.5 || meetsChild(inkOf(f, b), at_)) {
      // no room for the word: the state as a badge (the fill tells it too)
      if (kind == "switch") stateBadge(r, c.on ? "up" : "down");
      if (kind == "door" && c.on) stateBadge(r, "open");
      return;
    }
    place(inkOf(f, b));
    lines(f, b.x + b.w / 2, b.y + b.h / 2, kind, Role::Mark);
  }

  // ---------------------------------------------------------------- text fields

  // How text() lays out text field `c`'s text when it stands on one line:
  // its fit, and whether in the field's own box or in one grown to w x h (the
  // same w x h, the same box); else std::nullopt.
  struct OneLine {
    Fit fit;
    bool grown = false;
    double w = 0, h = 0;
  };
  std::optional<OneLine> oneLineOf(const DrawCommand& c) const {
    if (!(c.rect.w > 0 && c.rect.h > 0)) return std::nullopt;
    const double padX = std::min(6.0, c.rect.h / 6) * out_.kx,
                 padY = std::min(6.0, c.rect.h / 6) * out_.ky;
    const double headH = c.caption.empty() ? 0 : lineH(min_) + 2 * out_.ky;
    const bool headIn = !c.caption.empty() && headingFits(c);
    const double codeH = c.rect.h - 2 * padY - (headIn ? headH : 0);
    if (std::optional<Fit> code = oneLine(c.text, c.rect.w - 2 * padX, codeH, 34, min_, true))
      return OneLine{std::move(*code)};
    const double lw = width(c.text, min_, true);
    if (!(lw + 2 * padX <= out_.stageW - 40)) return std::nullopt;
    OneLine l;
    l.fit.size = min_;
    l.fit.bold = true;
    l.fit.lines = {c.text};
    l.fit.width = lw;
    l.fit.height = lineH(min_);
    l.grown = true;
    l.w = std::max(c.rect.w, lw + 2 * padX + 8 * out_.kx);
    l.h = std::max(c.rect.h, l.fit.height + 2 * padY + (headIn ? headH : 0) + 8 * out_.ky);
    return l;
  }

  // The line `l` of text field `c` in `box`, the field's box, as text()
  // places it.
  Box lineIn(const DrawCommand& c, const OneLine& l, const Rect& box) const {
    const double padX = std::min(6.0, c.rect.h / 6) * out_.kx,
                 padY = std::min(6.0, c.rect.h / 6) * out_.ky;
    const double headH = c.caption.empty() ? 0 : lineH(min_) + 2 * out_.ky;
    Rect inside{box.x + padX, box.y + padY, box.w - 2 * padX, box.h - 2 * padY};
    if (!c.caption.empty() && headingFits(c)) {
      inside.y += headH;
      inside.h -= headH;
    }
    return lineBox(l.fit, 0, inside.x + inside.w / 2, inside.y + inside.h / 2, "text", Role::Code);
  }

  // `out_` (the layout of `from`, this layouter's commands but for the texts
  // of text fields) with the lines of the texts that changed set anew, when
  // each, old and new, stands on one line in the same box: the field's box,
  // heading and every other box stay as they are.
  bool retext(const std::vector<DrawCommand>& from) {
    for (std::size_t i = 0; i < cmds_.size(); ++i) {
      if (from[i].text == cmds_[i].text) continue;
      const std::optional<OneLine> was = oneLineOf(from[i]), now = oneLineOf(cmds_[i]);
      if (!was || !now || was->grown != now->grown || was->w != now->w || was->h != now->h)
        return false;
      Box* line = nullptr;
      const Box* field = nullptr;
      for (Box& b : out_.boxes) {
        if (b.of != static_cast<int>(i)) continue;
        if (b.paint == Paint::Text && b.role == Role::Code) {
          if (line) return false;
          line = &b;
        } else if (b.paint == Paint::Shape && b.look == "text") {
          if (field) return false;
          field = &b;
        }
      }
      if (!line || !field || (!was->grown && !(field->rect == from[i].rect))) return false;
      // the line shown must be the one text() placed in the box
      Box old = lineIn(from[i], *was, field->rect);
      old.of = line->of;
      old.layer = line->layer;
      if (!(old == *line)) return false;
      Box next = lineIn(cmds_[i], *now, field->rect);
      next.of = line->of;
      next.layer = line->layer;
      *line = std::move(next);
    }
    return true;
  }

  // A text field: its heading (what it is) at the top when there is room,
  // else beside the box; its text on one line in the box, or in a box grown
  // around it (over nothing else where it can) when the line does not fit;
  // broken across lines only when one line does not fit the stage.
  [[gnu::noinline]] void text(const DrawCommand& c) {
    if (c.rect.w > 0 && c.rect.h > 0) {
      Rect box = c.rect;
      const double padX = std::min(6.0, c.rect.h / 6) * out_.kx,
                   padY = std::min(6.0, c.rect.h / 6) * out_.ky;
      const double headH = c.caption.empty() ? 0 : lineH(min_) + 2 * out_.ky;
      const bool headIn = !c.caption.empty() && headingFits(c);
      const double codeH = box.h - 2 * padY - (headIn ? headH : 0);
      std::optional<Fit> code = oneLine(c.text, box.w - 2 * padX, codeH, 34, min_, true);
      const bool aCode = width(c.text, min_, true) + 2 * padX <= out_.stageW - 40;
      if (!code && !aCode) {
        // a text longer than a line of the stage: wrapped in its own box
        const Fit f = fit(c.text, box.w - 2 * padX, codeH, 34, min_, true);
        if (!f.cut) code = f;
      }
      if (!code) {
        // grow the box: as wide as the line at the smallest size a code
        // reads, and as high as it needs, centred where it was
        const double size = min_;
        const double lw = width(c.text, size, true);
        if (lw + 2 * padX <= out_.stageW - 40) {
          Fit f;
          f.size = size;
          f.bold = true;
          f.lines = {c.text};
          f.width = lw;
          f.height = lineH(size);
          // the largest size that fits the grown box's height
          const double w = std::max(c.rect.w, lw + 2 * padX + 8 * out_.kx);
          const double h =
              std::max(c.rect.h, f.height + 2 * padY + (headIn ? headH : 0) + 8 * out_.ky);
          box = grown(c.rect, w, h);
          code = f;
        } else {
          const double w = out_.stageW - 40;
          const Fit f = fit(c.text, w - 2 * padX, out_.stageH - 40, 30, min_, true);
          box = grown(c.rect, w, std::max(c.rect.h, f.height + 2 * padY + (headIn ? headH : 0)));
          code = f;
        }
      }
      place(box);
      Box& b = push(Paint::Shape, box);
      b.look = "text";
      b.radius = 6;
      Rect inside{box.x + padX, box.y + padY, box.w - 2 * padX, box.h - 2 * padY};
      if (!c.caption.empty()) {
        if (headIn) {
          const Fit f = fit(c.caption, inside.w, headH, 22, min_, true);
          lines(f, inside.x + inside.w / 2, inside.y + headH / 2, "text-head", Role::Heading);
          inside.y += headH;
          inside.h -= headH;
        } else if (!headingLeft(c)) {
          ask(c.rect, c.caption, min_, nullptr, Role::Heading);
        }
      }
      lines(*code, inside.x + inside.w / 2, inside.y + inside.h / 2, "text", Role::Code);
      return;
    }
    // no box: one line from its corner, on a plate as wide as the text
    const std::string line = (c.caption.empty() ? "" : c.caption + ": ") + c.text;
    const double size = 28;
    Fit f;
    f.size = size;
    f.bold = true;
    f.lines = {line};
    f.width = width(line, size, true);
    f.height = lineH(size);
    const Rect box{c.rect.x - 8 * out_.kx, c.rect.y - 6 * out_.ky, f.width + 16 * out_.kx,
                   f.height + 12 * out_.ky};
    place(box);
    Box& b = push(Paint::Shape, box);
    b.look = "text";
    b.radius = 6;
    lines(f, box.x + box.w / 2, box.y + box.h / 2, "text", Role::Code);
  }

  // A box of w x h around `r`'s centre, kept on the stage, moved where it
  // lies over nothing else if such a place is near.
  Rect grown(const Rect& r, double w, double h) const {
    w = std::min(w, out_.stageW - 4);
    h = std::min(h, out_.stageH - 4);
    const auto keep = [&](Rect b) {
      b.x = std::max(2.0, std::min(b.x, out_.stageW - 2 - b.w));
      b.y = std::max(2.0, std::min(b.y, out_.stageH - 2 - b.h));
      return b;
    };
    const Rect centred = keep({r.x + r.w / 2 - w / 2, r.y + r.h / 2 - h / 2, w, h});
    for (const double dy : {0.0, -0.5, 0.5, -1.0, 1.0}) {
      const Rect b = keep({centred.x, centred.y + dy * h, w, h});
      if (freeOfOthers(b)) return b;
    }
    return centred;
  }
  // Whether `b` meets nothing drawn after the text's own command other than
  // what it holds whole.
  bool freeOfOthers(const Rect& b) const {
    for (const Spot& s : spots_)
      if (s.i > at_ && overlaps(b, s.r)) return false;
    for (const Spot& p : placed_)
      if (overlaps(b, p.r)) return false;
    return true;
  }

  // A question (a dialog or a pop-up) under a later covering view is not
  // drawn: its words and buttons would show through the see-through view
  // over it (the exit dialog opened over the home dialog). Clips stay, so
  // those of the layers around it still pair.
  [[gnu::noinline]] void hideCoveredQuestions() {
    const auto& ls = out_.layers;
    std::vector<bool> hidden(ls.size(), false);
    for (std::size_t l = 1; l + 1 < ls.size(); ++l) {
      if (ls[l].kind != "dialog" && ls[l].kind != "popup") continue;
      for (std::size_t k = l + 1; k < ls.size() && !hidden[l]; ++k)
        hidden[l] = ls[k].rect.x <= ls[l].rect.x && ls[k].rect.y <= ls[l].rect.y &&
                    ls[k].rect.x + ls[k].rect.w >= ls[l].rect.x + ls[l].rect.w &&
                    ls[k].rect.y + ls[k].rect.h >= ls[l].rect.y + ls[l].rect.h;
    }
    std::erase_if(out_.boxes, [&](const Box& b) {
      return b.layer > 0 && hidden[b.layer] && b.paint != Paint::Clip && b.paint != Paint::Unclip;
    });
  }

  // A thing drawn after a covering view that is not the view's own (the
  // screen's buttons over it) and lies across the view's edge (a close-up's
  // back arrow by a note's lower edge) goes under the view: drawn just
  // before it, in the layer beneath, so the view's edge is not crossed.
  [[gnu::noinline]] void underViews() {
    const auto& ls = out_.layers;
    for (std::size_t k = 1; k < ls.size(); ++k) {
      if (fillsStage(ls[k].rect)) continue;
      const auto across = [&](int i) {
        if (i <= ls[k].from || layerAt(i) != static_cast<int>(k) || ofView_[i]) return false;
        const Rect& r = cmds_[i].rect;
        return overlaps(r, ls[k].rect) && !within(r, ls[k].rect);
      };
      std::vector<Box> moved, kept;
      std::size_t at = out_.boxes.size();
      for (std::size_t j = 0; j < out_.boxes.size(); ++j) {
        Box& b = out_.boxes[j];
        if (b.layer == static_cast<int>(k) && at == out_.boxes.size()) at = kept.size();
        const bool clip = b.paint == Paint::Clip || b.paint == Paint::Unclip;
        if (!clip && b.layer == static_cast<int>(k) && b.of >= 0 && across(b.of)) {
          b.layer = static_cast<int>(k) - 1;
          moved.push_back(std::move(b));
        } else {
          kept.push_back(std::move(b));
        }
      }
      kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(at), moved.begin(), moved.end());
      out_.boxes = std::move(kept);
    }
  }

  // A label of a covered layer (a text, its plate) that a later view's
  // edge or anything drawn over it (a dialog's buttons over the dimmed
  // screen) would cut is not drawn: a label is seen whole or not at all.
  [[gnu::noinline]] void wholeLabels() {
    const auto& ls = out_.layers;
    std::vector<std::pair<int, Rect>> over;  // what later layers draw, by layer
    int layer = -1;
    for (const Box& b : out_.boxes) {
      const bool first = b.layer != layer;
      layer = b.layer;
      if (b.paint != Paint::Clip && b.paint != Paint::Unclip && !(first && fillsStage(b.rect)))
        over.push_back({b.layer, b.rect});
    }
    const auto cut = [&](const Box& b) {
      for (std::size_t k = b.layer + 1; k < ls.size(); ++k)
        if (overlaps(b.rect, ls[k].rect) && !within(b.rect, ls[k].rect)) return true;
      return std::any_of(over.begin(), over.end(), [&](const auto& o) {
        return o.first > b.layer && overlaps(b.rect, o.second);
      });
    };
    std::vector<bool> drop(out_.boxes.size(), false);
    for (std::size_t j = 0; j < out_.boxes.size(); ++j) {
      const Box& b = out_.boxes[j];
      if (b.paint == Paint::Plate && cut(b)) drop[j] = true;
      if (b.paint == Paint::Text && b.role != Role::Code && b.role != Role::Number && cut(b))
        drop[j] = true;
    }
    // a plate and every line on it, and every line of one text, go together
    const auto together = [&](const Box& a, const Box& b) {
      if (a.of != b.of || a.layer != b.layer) return false;
      if (a.paint == Paint::Text && b.paint == Paint::Text) return a.role == b.role;
      return (a.paint == Paint::Text && b.paint == Paint::Plate && within(a.rect, b.rect)) ||
             (b.paint == Paint::Text && a.paint == Paint::Plate && within(b.rect, a.rect));
    };
    for (int pass = 0; pass < 3; ++pass)
      for (std::size_t j = 0; j < out_.boxes.size(); ++j)
        for (std::size_t o = 0; drop[j] && o < out_.boxes.size(); ++o)
          if (!drop[o] && together(out_.boxes[j], out_.boxes[o])) drop[o] = true;
    // a thing whose every label is dropped is not named on the screen
    std::set<int> unnamed, named;
    for (std::size_t j = 0; j < out_.boxes.size(); ++j) {
      const Box& b = out_.boxes[j];
      if (b.paint != Paint::Text || b.of < 0 || b.role == Role::Code || b.role == Role::Number ||
          b.role == Role::Mark)
        continue;
      (drop[j] ? unnamed : named).insert(b.of);
    }
    for (const int i : unnamed)
      if (!named.count(i)) out_.labelled[i] = false;
    std::vector<Box> kept;
    for (std::size_t j = 0; j < out_.boxes.size(); ++j)
      if (!drop[j]) kept.push_back(std::move(out_.boxes[j]));
    out_.boxes = std::move(kept);
  }

  // No word of a layer under a later view filling the stage: a dialog, a
  // pop-up or the sound menu stands on the dimmed screen with no panel of
  // its own, and the words beneath (a note's code, a room's labels) would
  // read as the menu's. (Under an opaque view they are not seen anyway.)
  // What holds words goes with them: a plate, and a text field's box (a
  // note's code, a counter), which emptied reads as a field to type in.
  void wordsUnderScreens() {
    const auto& ls = out_.layers;
    std::erase_if(out_.boxes, [&](const Box& b) {
      const bool field = b.paint == Paint::Shape && b.look == "text";
      if (b.paint != Paint::Text && b.paint != Paint::Plate && !field) return false;
      for (std::size_t k = b.layer + 1; k < ls.size(); ++k)
        if (fillsStage(ls[k].rect)) return true;
      return false;
    });
  }

  // A hanging lamp that a later view over part of the stage (a note over a
  // close-up) meets goes whole: its shade under the view and its cord
  // beside it would read as a bare line through the top band.
  void lampsUnderViews() {
    const auto& ls = out_.layers;
    std::erase_if(out_.boxes, [&](const Box& b) {
      if (b.paint != Paint::Lamp) return false;
      const double lx = b.rect.x + b.rect.w / 2;
      const Rect cord{lx - 2, b.cordTop, 4, b.rect.y - b.cordTop};
      for (std::size_t k = b.layer + 1; k < ls.size(); ++k)
        if (!fillsStage(ls[k].rect) && (overlaps(b.rect, ls[k].rect) || overlaps(cord, ls[k].rect)))
          return true;
      return false;
    });
  }

  // ---------------------------------------------------------------- the band

  // A strip for a line of words, as wide as it can be and low on the
  // stage, over which nothing of the top layer lies (nor the ad banner).
  [[gnu::noinline]] void band() {
    const double h = 52 * out_.ky, minW = 360;
    const int top = static_cast<int>(out_.layers.size()) - 1;
    const Rect banner = bannerRect(out_.stageW, out_.stageH);
    std::vector<Rect> taken{banner};
    bool firstOfTop = true;
    for (const Box& b : out_.boxes) {
      if (b.layer != top || b.paint == Paint::Clip || b.paint == Paint::Unclip) continue;
      if (firstOfTop) {
        firstOfTop = false;  // the layer's own screen or view
        continue;
      }
      taken.push_back(b.rect);
    }
    std::optional<Rect> best;
    for (double y = out_.stageH - h - 4; y >= 4; y -= 6) {
      std::vector<std::pair<double, double>> spans;
      for (const Rect& t : taken)
        if (t.y < y + h && t.y + t.h > y) spans.push_back({t.x, t.x + t.w});
      std::sort(spans.begin(), spans.end());
      double x = 8, widestX = 0, widestW = 0;
      for (const auto& [a, e] : spans) {
        if (a - x > widestW) {
          widestW = a - x;
          widestX = x;
        }
        x = std::max(x, e);
      }
      if (out_.stageW - 8 - x > widestW) {
        widestW = out_.stageW - 8 - x;
        widestX = x;
      }
      if (widestW >= minW) {
        best = Rect{widestX, y, widestW, h};
        break;
      }
    }
    out_.band = best ? *best : Rect{8, banner.y - h - 4, out_.stageW - 16, h};
  }

  struct Group {
    int last;
    Rect rect;
    std::string caption;
    std::string kind;
  };

  static constexpr double kLine = kLineHeight;

  const std::vector<DrawCommand>& cmds_;
  Screen& out_;
  const double min_;  // the smallest text, true units
  std::vector<std::pair<int, Rect>> later_;
  bool outsideFirst_ = false;
  std::vector<int> layerOf_;
  std::vector<bool> ofView_;  // per command: of its layer's view
  std::vector<int> groupOf_;
  std::vector<Group> groups_;
  std::vector<Spot> spots_;
  std::optional<Rect> subject_;  // the picture of the thing the room being laid out looks at
  std::string subjectIcon_;      // its icon
  int subjectLayer_ = -1;        // the layer of that room
  bool offSubject_ = false;      // the label being placed keeps off the subject's picture
  bool peeking_ = false;         // the thing being labelled shows partly beside a later view
  bool offBand_ = false;         // its label keeps off the layer's title band where it can
  unsigned wall_ = 0;            // the wall of the room being laid out
  bool lying_ = false;           // the item being laid out lies in a thing it would hide
  std::vector<Spot> placed_;
  std::vector<Pending> pending_;
  std::vector<Titled> titles_;
  std::vector<Rect> bands_;   // the title bands of the layer being labelled
  std::vector<Rect> titled_;  // its titles' boxes
  std::vector<Ask> asks_;
  std::set<int> stripArrows_;  // the strip arrows labelled at their strip's start
  int at_ = 0;
  int layer_ = 0;
  int floor_ = 0;
};

// ---------------------------------------------------------------- JSON

using json_out::appendNumber;
using json_out::appendString;

void field(std::string& out, const char* name, const std::string& v) {
  if (v.empty()) return;
  out += ",\"";
  out += name;
  out += "\":";
  appendString(out, v);
}
void field(std::string& out, const char* name, double v) {
  out += ",\"";
  out += name;
  out += "\":";
  appendNumber(out, v);
}
void rect(std::string& out, const Rect& r) {
  field(out, "x", r.x);
  field(out, "y", r.y);
  field(out, "w", r.w);
  field(out, "h", r.h);
}
void array(std::string& out, std::initializer_list<double> vs) {
  out += '[';
  bool first = true;
  for (const double v : vs) {
    if (!first) out += ',';
    first = false;
    appendNumber(out, v);
  }
  out += ']';
}

const char* paintName(Paint p) {
  switch (p) {
    case Paint::Room:
      return "room";
    case Paint::Window:
      return "window";
    case Paint::Lamp:
      return "lamp";
    case Paint::Shape:
      return "shape";
    case Paint::Plate:
      return "plate";
    case Paint::Picture:
      return "picture";
    case Paint::Badge:
      return "badge";
    case Paint::State:
      return "state";
    case Paint::Toggle:
      return "toggle";
    case Paint::Chevron:
      return "chevron";
    case Paint::Glow:
      return "glow";
    case Paint::Text:
      return "text";
    case Paint::Clip:
      return "clip";
    case Paint::Unclip:
      return "unclip";
  }
  return "";
}

const char* roleName(Role r) {
  switch (r) {
    case Role::Title:
      return "title";
    case Role::Caption:
      return "caption";
    case Role::Label:
      return "label";
    case Role::Name:
      return "name";
    case Role::Code:
      return "code";
    case Role::Heading:
      return "heading";
    case Role::Number:
      return "number";
    case Role::Mark:
      return "mark";
  }
  return "";
}

// One box as JSON (toJson()).
void appendBox(std::string& out, const Box& b) {
  out += "{\"paint\":\"";
  out += paintName(b.paint);
  out += '"';
  rect(out, b.rect);
  field(out, "of", b.of);
  field(out, "layer", b.layer);
  field(out, "look", b.look);
  if (b.on) out += ",\"on\":1";
  switch (b.paint) {
    case Paint::Shape:
      if (b.radius) field(out, "r", b.radius);
      if (b.tint) json_out::appendColour(out, "tint", *b.tint);
      break;
    case Paint::Picture:
      field(out, "icon", b.icon);
      if (b.tint) json_out::appendColour(out, "tint", *b.tint);
      if (b.alpha != 1) field(out, "alpha", b.alpha);
      if (b.ghost) out += ",\"ghost\":1";
      break;
    case Paint::Text:
      field(out, "text", b.text);
      field(out, "size", b.size);
      if (b.bold) out += ",\"bold\":1";
      out += ",\"role\":\"";
      out += roleName(b.role);
      out += '"';
      field(out, "base", b.baseline);
      break;
    case Paint::State:
      field(out, "what", b.text);
      break;
    case Paint::Chevron:
      field(out, "dir", b.dir);
      break;
    case Paint::Glow:
      json_out::appendColour(out, "color", b.color);
      field(out, "alpha", b.alpha);
      field(out, "blur", b.blur);
      break;
    case Paint::Room:
      json_out::appendColour(out, "wall", b.wall);
      json_out::appendColour(out, "floor", b.floor);
      json_out::appendColour(out, "trim", b.trim);
      field(out, "pattern", b.pattern);
      field(out, "floor_y", b.floorY);
      break;
    case Paint::Window:
      json_out::appendColour(out, "trim", b.trim);
      break;
    case Paint::Lamp:
      json_out::appendColour(out, "trim", b.trim);
      field(out, "cord", b.cordTop);
      break;
    default:
      break;
  }
  out += '}';
}

}  // namespace

Screen layOut(const std::vector<render::DrawCommand>& commands, double stageW, double stageH,
              View view) {
  Screen s;
  s.stageW = stageW;
  s.stageH = stageH;
  if (!(view.width > 0 && view.height > 0)) view = {stageW, stageH};
  s.view = view;
  const double sx = view.width / stageW, sy = view.height / stageH, k = std::min(sx, sy);
  s.kx = k / sx;
  s.ky = k / sy;
  // one true unit is k CSS px in the view
  s.minText = std::clamp(std::ceil(kMinPx / k - 0.01), kMinText, kMaxMinText);
  // A view over part of the screen (a note) is laid out after what it
  // covers, and so is what it draws outside itself (the screen's buttons
  // and inventory drawn over it, their labels, a counter's box grown round
  // its text): where there is such, the screen is laid out with the labels
  // beneath keeping off those places, found first by a layout of the later
  // layers alone (outsideFirst).
  Screen first = s;
  const bool whole = Layouter(commands, first, {}, true).run();
  std::vector<std::pair<int, Rect>> later;
  for (const Box& b : first.boxes)
    if (b.layer > 0 && b.paint != Paint::Clip && b.paint != Paint::Unclip &&
        b.paint != Paint::Glow && !within(b.rect, first.layers[b.layer].rect))
      later.push_back({b.layer, b.rect});
  if (whole && later.empty()) return first;
  Layouter(commands, s, std::move(later)).run();
  return s;
}

std::optional<Screen> retexted(const Screen& shown, const std::vector<render::DrawCommand>& from,
                               const std::vector<render::DrawCommand>& to) {
  if (from.size() != to.size()) return std::nullopt;
  bool any = false;
  for (std::size_t i = 0; i < from.size(); ++i) {
    if (from[i] == to[i]) continue;
    if (!render::sameButText(from[i], to[i])) return std::nullopt;
    any = true;
  }
  if (!any) return std::nullopt;
  Screen next = shown;
  if (!Layouter(to, next).retext(from)) return std::nullopt;
  return next;
}

Words words(const Screen& screen, const std::string& text, const std::vector<Rect>& clear) {
  static const std::vector<render::DrawCommand> none;
  Screen copy = screen;
  std::vector<Rect> avoid{screen.busy.box};
  avoid.insert(avoid.end(), clear.begin(), clear.end());
  return Layouter(none, copy).over(text, avoid, false);
}

double textWidth(const Screen& screen, const std::string& text, double size, bool bold) {
  return font::width(text, bold ? font::Weight::Bold : font::Weight::Regular) * size * screen.kx;
}

std::optional<double> lineSize(const Screen& screen, const std::string& text, double w, double h,
                               double maxSize, double minSize, bool bold, double step) {
  double size = std::floor(maxSize);
  if (size < minSize - 0.01) return std::nullopt;
  for (;;) {
    if (textWidth(screen, text, size, bold) <= w + 0.01 &&
        size * kLineHeight * screen.ky <= h + 0.01)
      return size;
    if (size <= minSize) return std::nullopt;
    size = std::max(minSize, std::min(std::floor(size * step), size - 1));
  }
}

Box textLine(const Screen& screen, const std::string& text, double size, bool bold, double cx,
             double top, const std::string& look, Role role) {
  const double w = textWidth(screen, text, size, bold), h = size * kLineHeight * screen.ky;
  Box b;
  b.paint = Paint::Text;
  b.rect = {cx - w / 2, top, w, h};
  b.text = text;
  b.size = size;
  b.bold = bold;
  b.role = role;
  b.look = look;
  b.baseline =
      top + font::ascent(bold ? font::Weight::Bold : font::Weight::Regular) * size * screen.ky;
  return b;
}

std::string wordsJson(const Words& w) {
  std::string out = "{\"x\":";
  appendNumber(out, w.box.x);
  field(out, "y", w.box.y);
  field(out, "w", w.box.w);
  field(out, "h", w.box.h);
  field(out, "size", w.size);
  out += ",\"lines\":[";
  for (std::size_t i = 0; i < w.lines.size(); ++i) {
    if (i) out += ',';
    appendString(out, w.lines[i]);
  }
  out += "],\"pad\":";
  array(out, {w.padX, w.padY});
  out += '}';
  return out;
}

std::string toJson(const Screen& s) {
  std::string out;
  out.reserve(s.boxes.size() * 96 + 256);
  out += "{\"view\":";
  array(out, {s.view.width, s.view.height});
  out += ",\"unit\":[";
  json_out::appendPrecise(out, s.kx);
  out += ',';
  json_out::appendPrecise(out, s.ky);
  out += ']';
  out += ",\"line\":";
  json_out::appendPrecise(out, kLineHeight);
  out += ",\"band\":";
  array(out, {s.band.x, s.band.y, s.band.w, s.band.h});
  out += ",\"busy\":";
  out += wordsJson(s.busy);
  out += ",\"layers\":[";
  for (std::size_t i = 0; i < s.layers.size(); ++i) {
    const Layer& l = s.layers[i];
    if (i) out += ',';
    out += "{\"from\":";
    appendNumber(out, l.from);
    field(out, "kind", l.kind);
    field(out, "caption", l.caption);
    rect(out, l.rect);
    out += '}';
  }
  out += "],\"boxes\":[";
  for (std::size_t i = 0; i < s.boxes.size(); ++i) {
    if (i) out += ',';
    appendBox(out, s.boxes[i]);
  }
  out += "]}";
  return out;
}

std::string toJson(const std::vector<Box>& boxes) {
  std::string out = "[";
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (i) out += ',';
    appendBox(out, boxes[i]);
  }
  out += ']';
  return out;
}

}  // namespace platform::layout
