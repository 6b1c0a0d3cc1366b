// The layout of every screen the game shows on the way through its four
// levels (each level's winning script), laid out for a phone (844x390) and
// for 1280x720: every screen at rest, every note and clue opened from the
// inventory over it, the exit dialog, the sound menu and the home pop-up
// opened over it. Each is checked by the rules the layout promises
// (platform/layout.h): see faultsOf().
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/driver/driver.h"
#include "app/driver/game_hooks.h"
#include "app/game/factory.h"
#include "platform/layout.h"
#include "platform/layout_ad.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "shell/main_class.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::Rect;
using platform::layout::Box;
using platform::layout::Paint;
using platform::layout::Role;
using platform::layout::Screen;
using platform::render::DrawCommand;
using platform::render::Op;

constexpr double kSlack = 0.5;

bool overlaps(const Rect& a, const Rect& b) {
  return a.x + a.w > b.x + kSlack && b.x + b.w > a.x + kSlack && a.y + a.h > b.y + kSlack &&
         b.y + b.h > a.y + kSlack;
}
// Whether boxes `a` and `b`, not overlapping, stand at least `units` true
// units of `s` apart (across or up).
bool apart(const Screen& s, const Rect& a, const Rect& b, double units) {
  const double across = std::max(b.x - (a.x + a.w), a.x - (b.x + b.w)) / s.kx;
  const double up = std::max(b.y - (a.y + a.h), a.y - (b.y + b.h)) / s.ky;
  return std::max(across, up) >= units - 0.01;
}
bool within(const Rect& a, const Rect& b) {
  return a.x >= b.x - kSlack && a.y >= b.y - kSlack && a.x + a.w <= b.x + b.w + kSlack &&
         a.y + a.h <= b.y + b.h + kSlack;
}
double gap(const Rect& a, const Rect& b) {
  const double dx = std::max({0.0, b.x - (a.x + a.w), a.x - (b.x + b.w)});
  const double dy = std::max({0.0, b.y - (a.y + a.h), a.y - (b.y + b.h)});
  return std::max(dx, dy);
}
std::string where(const Box& b) {
  std::ostringstream o;
  o << (b.paint == Paint::Text      ? "\"" + b.text + "\""
        : b.paint == Paint::Picture ? b.icon
                                    : b.look)
    << " (" << static_cast<int>(b.rect.x) << "," << static_cast<int>(b.rect.y) << " "
    << static_cast<int>(b.rect.w) << "x" << static_cast<int>(b.rect.h) << ")";
  return o.str();
}
bool inside(const platform::Clip* c, const platform::Clip& root) {
  for (; c; c = c->parent().get())
    if (c == &root) return true;
  return false;
}

// `s` with its runs of white space as one space, none at its ends.
std::string oneSpaced(const std::string& s) {
  std::string out;
  for (const char ch : s) {
    const bool space = ch == ' ' || ch == '\n' || ch == '\t' || ch == '\r';
    if (space) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += ch;
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Whether text command `t` belongs to the thing picture command `p` shows
// (a tile's own number, a button's own word): its clip lies below the
// picture's clip, or below the clip a plain picture speaks for.
bool sameThing(const DrawCommand& t, const DrawCommand& p) {
  if (&t == &p) return true;
  if (!t.clip || !p.clip) return false;
  const platform::Clip* thing = p.clip;
  if (thing->caption().empty() && thing->parent() && thing->parent()->caption() == p.caption)
    thing = thing->parent().get();
  return inside(t.clip, *thing);
}

// Whether box `t` (a text or a plate) lies on a body of its own thing
// painted over picture box `p`, which hides the picture there (an item's card
// lying on a hotspot's picture, its name on the card). A plate is see-through
// and hides nothing.
bool onOwnBodyOver(const Screen& s, std::size_t t, std::size_t p) {
  for (std::size_t k = p + 1; k < s.boxes.size(); ++k) {
    const Box& o = s.boxes[k];
    if (o.of == s.boxes[t].of && o.paint == Paint::Shape && within(s.boxes[t].rect, o.rect))
      return true;
  }
  return false;
}

// Shapes that must look as drawn whatever the stage's stretch: a round
// badge (a number's, a state's, a lock's disc) is round in the view; a
// body whose rounded corners meet across its short side (its ends half
// discs) is a disc, or a pill at least half as long again as it is high,
// never a disc stretched to an oval; the number badges of a screen are one
// size, as its numbers are.
std::vector<std::string> shapeFaults(const Screen& s) {
  std::vector<std::string> out;
  std::optional<Rect> number;
  bool odd = false;
  for (std::size_t i = 0; i < s.boxes.size(); ++i) {
    const Box& b = s.boxes[i];
    const double w = b.rect.w / s.kx, h = b.rect.h / s.ky;  // true units
    const double longer = std::max(w, h), shorter = std::min(w, h);
    if (shorter <= 0) continue;
    const bool round = (b.paint == Paint::Badge && b.look != "shadow") || b.paint == Paint::State;
    if (round && longer > shorter * 1.02)
      out.push_back("the round " + where(b) + " is painted " + std::to_string(int(w)) + "x" +
                    std::to_string(int(h)) + " true units");
    if (b.paint == Paint::Shape && 2 * b.radius >= shorter - kSlack && longer > shorter * 1.02 &&
        longer < shorter * 1.5)
      out.push_back("the disc " + where(b) + " is painted as an oval, " + std::to_string(int(w)) +
                    "x" + std::to_string(int(h)) + " true units");
    if (b.paint == Paint::Badge && i + 1 < s.boxes.size() && s.boxes[i + 1].paint == Paint::Text &&
        s.boxes[i + 1].role == Role::Number) {
      if (!number) number = b.rect;
      if (!odd &&
          (std::abs(number->w - b.rect.w) > kSlack || std::abs(number->h - b.rect.h) > kSlack)) {
        out.push_back("the number badge " + where(b) + " is not the size of the others (" +
                      std::to_string(int(number->w)) + "x" + std::to_string(int(number->h)) + ")");
        odd = true;  // told once a screen
      }
    }
  }
  return out;
}

// Whether box `b` leaves what lies under it in sight: the looks the page
// paints see-through enough for that (app/web/canvas.js: a fill under nine
// tenths opaque), but a panel filling the stage (a menu's ground: the screen
// beneath is dimmed to an eighth behind it, as under a dialog's). Every
// other shape, a room, a badge and a plate hide what they cover.
bool seeThrough(const Box& b, const Rect& stage) {
  static const std::set<std::string> looks{"hotspot", "target", "panel", "face", "shadow", ""};
  if (b.paint == Paint::Badge) return b.look == "shadow";
  return b.paint == Paint::Shape && looks.count(b.look) > 0 &&
         !(b.look == "panel" && within(stage, b.rect));
}

// Each box of `s` as painted: the part of its rectangle inside the clips
// around it (none when they leave nothing of it).
std::vector<std::optional<Rect>> paintedRects(const Screen& s) {
  std::vector<std::optional<Rect>> out;
  std::vector<std::optional<Rect>> clips;
  for (const Box& b : s.boxes) {
    std::optional<Rect> r = b.rect;
    for (const auto& c : clips) r = r && c ? r->intersect(*c) : std::nullopt;
    out.push_back(r);
    if (b.paint == Paint::Clip) clips.push_back(r);
    if (b.paint == Paint::Unclip && !clips.empty()) clips.pop_back();
  }
  return out;
}

// What of the screen the player sees under `area`: each box painted there
// (but the room's wall, window, lamp and glows, and a ground filling the
// stage) of which some point inside `area` is under no later box that hides
// it. This is worked out from the painted boxes alone, as the page paints
// them, not from the layout's layers.
std::vector<const Box*> seenUnder(const Screen& s, const Rect& area) {
  const std::vector<std::optional<Rect>> painted = paintedRects(s);
  const Rect stage{0, 0, s.stageW, s.stageH};
  std::vector<const Box*> out;
  for (std::size_t i = 0; i < s.boxes.size(); ++i) {
    const Box& b = s.boxes[i];
    if (b.paint == Paint::Clip || b.paint == Paint::Unclip || b.paint == Paint::Room ||
        b.paint == Paint::Window || b.paint == Paint::Lamp || b.paint == Paint::Glow ||
        within(stage, b.rect) || !painted[i] || !overlaps(*painted[i], area))
      continue;
    const std::optional<Rect> part = painted[i]->intersect(area);
    if (!part) continue;
    // points over the part, two units apart at most
    const int nx = std::clamp(static_cast<int>(part->w / 2), 1, 64),
              ny = std::clamp(static_cast<int>(part->h / 2), 1, 64);
    bool seen = false;
    for (int gy = 0; gy < ny && !seen; ++gy)
      for (int gx = 0; gx < nx && !seen; ++gx) {
        const platform::Point p{part->x + part->w * (gx + 0.5) / nx,
                                part->y + part->h * (gy + 0.5) / ny};
        bool hidden = false;
        for (std::size_t k = i + 1; k < s.boxes.size() && !hidden; ++k) {
          const Box& o = s.boxes[k];
          hidden = painted[k] && painted[k]->contains(p) && !seeThrough(o, stage) &&
                   (o.paint == Paint::Room || o.paint == Paint::Shape || o.paint == Paint::Plate ||
                    o.paint == Paint::Badge);
        }
        seen = !hidden;
      }
    if (seen) out.push_back(&b);
  }
  return out;
}

// What is wrong with words the page shows over screen `s` (its busy sign,
// a feedback line, its own lines): their box on the stage, clear of the ad
// banner and of all the player sees of the screen (seenUnder), its lines
// the whole text, each inside the box, at 12 px or more.
std::vector<std::string> wordsFaults(const Screen& s, const platform::layout::Words& w,
                                     const std::string& text) {
  std::vector<std::string> out;
  const std::string what = "the words \"" + text + "\"";
  const Rect banner{(s.stageW - 468) / 2, s.stageH - 44, 468, 44};
  if (!within(w.box, {0, 0, s.stageW, s.stageH})) out.push_back(what + " leave the stage");
  if (overlaps(w.box, banner)) out.push_back(what + " lie over the ad banner");
  // edge to edge with the banner, the two read as one strip
  else if (!apart(s, w.box, banner, 3))
    out.push_back(what + " touch the ad banner");
  std::string joined;
  for (const std::string& l : w.lines) {
    joined += (joined.empty() ? "" : " ") + l;
    if (platform::layout::textWidth(s, l, w.size, false) > w.box.w - 2 * w.padX + kSlack)
      out.push_back(what + ": \"" + l + "\" is wider than its box");
  }
  if (joined != text) out.push_back(what + " are laid out as \"" + joined + "\"");
  if (w.lines.size() * w.size * 1.24 * s.ky > w.box.h - 2 * w.padY + kSlack)
    out.push_back(what + " are higher than their box");
  if (w.size < s.minText ||
      w.size * std::min(s.view.width / s.stageW, s.view.height / s.stageH) < 12)
    out.push_back(what + " are under 12 px");
  for (const Box* b : seenUnder(s, w.box)) out.push_back(what + " lie over " + where(*b));
  return out;
}

// How far point (x, y) lies from rectangle `r` (0 inside it).
double distance(double x, double y, const Rect& r) {
  const double dx = std::max({0.0, r.x - x, x - (r.x + r.w)});
  const double dy = std::max({0.0, r.y - y, y - (r.y + r.h)});
  return std::hypot(dx, dy);
}

// The farther a label's middle may lie from its own thing than from
// another thing's picture, stage units.
constexpr double kNearerSlack = 10;

// A fault when label plate `b` lies nearer another thing's picture than its
// own thing, measured from the plate's middle: its own thing is its picture
// and an item's card (its look's, where its look is pictured for it), the large picture of the
// thing a close-up looks at, a group's parts all together, a slot's row of
// its strip, or else its place.
// Left out of the others: that large picture (a close-up's parts lie on it),
// its own thing's, the parts of its group, and a picture its thing lies on
// (an item lying in front of a door). A label touching its own thing is its
// own.
std::optional<std::string> nearerAnother(const Screen& s, const std::vector<DrawCommand>& cmds,
                                         const Box& b, const std::optional<Rect>& strip) {
  const DrawCommand& c = cmds[b.of];
  if (c.op == Op::Room || c.rect.w * c.rect.h >= s.stageW * s.stageH / 4) return std::nullopt;
  // (a picture wholly under a later view over part of the stage, a note,
  // is not seen: no label reads as its)
  const auto hidden = [&](const Box& o) {
    for (std::size_t k = o.layer + 1; k < s.layers.size(); ++k)
      if (within(o.rect, s.layers[k].rect) && !within({0, 0, s.stageW, s.stageH}, s.layers[k].rect))
        return true;
    return false;
  };
  const auto pictured = [&](const Box& o) {
    return o.layer == b.layer && (o.paint == Paint::Picture || o.paint == Paint::Toggle);
  };
  const auto subject = [&](const Box& o) {
    return cmds[o.of].op == Op::Room && o.icon == cmds[o.of].icon;
  };
  const auto likePart = [&](const DrawCommand& o) {
    return !c.caption.empty() && o.op == Op::Shape && o.caption == c.caption && o.kind == c.kind;
  };
  std::optional<Rect> own;
  const auto add = [&](const Rect& r) {
    own = own ? Rect{std::min(own->x, r.x), std::min(own->y, r.y),
                     std::max(own->x + own->w, r.x + r.w) - std::min(own->x, r.x),
                     std::max(own->y + own->h, r.y + r.h) - std::min(own->y, r.y)}
              : r;
  };
  for (const Box& o : s.boxes)
    if (pictured(o) && subject(o) && !c.icon.empty() && o.icon == c.icon) add(o.rect);
  if (!own && c.op == Op::Label) add(c.rect);
  if (!own)
    for (const Box& o : s.boxes)
      if ((pictured(o) && !subject(o) && (o.of == b.of || likePart(cmds[o.of]))) ||
          (o.of == b.of && o.layer == b.layer && o.paint == Paint::Shape &&
           (o.look == "item" || o.look == "note")))
        add(o.rect);
  if (!own)
    for (const Box& o : s.boxes)
      if (pictured(o) && !subject(o) && sameThing(cmds[o.of], c)) add(o.rect);
  // a thing in a clipped strip (an inventory slot) is named beside the
  // strip, level with it; the strip's arrows at the strip's end
  if (strip) own = c.kind == "arrow" ? *strip : Rect{strip->x, c.rect.y, strip->w, c.rect.h};
  if (!own) add(c.rect);
  // (a name beside a strip from the middle of its end by the strip)
  const double x = !strip || c.kind == "arrow"                ? b.rect.x + b.rect.w / 2
                   : b.rect.x >= strip->x + strip->w - kSlack ? b.rect.x
                                                              : b.rect.x + b.rect.w;
  const double y = b.rect.y + b.rect.h / 2;
  const double mine = distance(x, y, *own);
  if (!strip && gap(b.rect, *own) <= 4) return std::nullopt;  // touching its thing
  for (const Box& o : s.boxes) {
    if (!pictured(o) || subject(o) || o.of == b.of || likePart(cmds[o.of]) ||
        sameThing(cmds[o.of], c) || sameThing(c, cmds[o.of]) || (strip && within(o.rect, *strip)) ||
        within(*own, o.rect) || hidden(o))
      continue;
    const double theirs = distance(x, y, o.rect);
    if (theirs + kNearerSlack < mine)
      return "the label " + where(b) + " of " + (c.caption.empty() ? c.text : c.caption) +
             " lies nearer " + where(o) + " of " + cmds[o.of].caption + " (" +
             std::to_string(int(theirs)) + ") than its own thing (" + std::to_string(int(mine)) +
             ")";
  }
  return std::nullopt;
}

// What is wrong with one laid-out screen, each fault a line.
std::vector<std::string> faultsOf(const Screen& s, const std::vector<DrawCommand>& cmds,
                                  const std::vector<driver::Tappable>& tappables) {
  std::vector<std::string> out;
  const Rect stage{0, 0, s.stageW, s.stageH};
  const int top = static_cast<int>(s.layers.size()) - 1;
  std::map<int, std::vector<const Box*>> codeLines;
  // the clipped strip (an inventory) each command lies in, if any
  std::vector<std::optional<Rect>> strip(cmds.size());
  std::vector<Rect> clips;
  for (std::size_t i = 0; i < cmds.size(); ++i) {
    if (cmds[i].op == Op::PushClip) clips.push_back(cmds[i].rect);
    if (cmds[i].op == Op::PopClip && !clips.empty()) clips.pop_back();
    if (!clips.empty()) strip[i] = clips.back();
  }
  int lastLayer = 0;
  for (std::size_t i = 0; i < s.boxes.size(); ++i) {
    const Box& b = s.boxes[i];
    if (b.layer < lastLayer)
      out.push_back(where(b) + " of a covered layer is drawn over the view that covers it");
    lastLayer = std::max(lastLayer, b.layer);
    if (b.paint != Paint::Text) continue;
    const std::string what = where(b);
    // a question (dialog, pop-up) under a later view shows through it
    const std::string& kind = s.layers[b.layer].kind;
    if (b.layer > 0 && (kind == "dialog" || kind == "popup"))
      for (int k = b.layer + 1; k <= top; ++k)
        if (overlaps(b.rect, s.layers[k].rect))
          out.push_back(what + " of the " + kind + " \"" + s.layers[b.layer].caption +
                        "\" shows under the view " + s.layers[k].caption);
    if (b.text.empty()) out.push_back(what + " has no words");
    if (!within(b.rect, stage)) out.push_back(what + " leaves the stage");
    if (b.text.find("\u2026") != std::string::npos) out.push_back(what + " is cut short");
    if (b.size < std::max(platform::layout::kMinText, s.minText) - 0.01)
      out.push_back(what + " is under the least size " + std::to_string(s.minText));
    // 12 CSS px or more in the view (a true unit spans the smaller of the
    // view's scales): on a phone's 844x390 page, 390/720 px
    const double px = b.size * std::min(s.view.width / s.stageW, s.view.height / s.stageH);
    if (px < 12) out.push_back(what + " is " + std::to_string(px) + " px high, under 12");
    if (b.role == Role::Code) codeLines[b.of].push_back(&b);
    // a text field's heading outside its box: left of it, on every screen
    const DrawCommand& field = cmds[b.of];
    const bool inItsBox = std::any_of(s.boxes.begin(), s.boxes.end(), [&](const Box& o) {
      return o.of == b.of && o.paint == Paint::Shape && within(b.rect, o.rect);
    });
    if (b.role == Role::Heading && field.op == Op::Text && field.rect.w > 0 && !inItsBox &&
        b.rect.x + b.rect.w > field.rect.x + kSlack)
      out.push_back(what + " is not left of its box " + field.text + " at " +
                    std::to_string(int(field.rect.x)) + "," + std::to_string(int(field.rect.y)) +
                    " " + std::to_string(int(field.rect.w)) + "x" +
                    std::to_string(int(field.rect.h)));
    if (b.role == Role::Number && (cmds[b.of].kind == "item" || cmds[b.of].kind == "note"))
      out.push_back(what + ": an item's own number is drawn");
    // in a box of its own thing (its plate, its shape, its badge, its screen)
    const bool held = std::any_of(s.boxes.begin(), s.boxes.end(), [&](const Box& o) {
      return o.of == b.of && o.paint != Paint::Text && o.paint != Paint::Clip &&
             o.paint != Paint::Unclip && within(b.rect, o.rect);
    });
    if (!held) out.push_back(what + " lies in no box of its own thing");
    // a group's label that only says again what the screen's title says
    // (a lone "level" under the cards of "Choose a level")
    if (b.role == Role::Label && cmds[b.of].op != Op::Label) {
      std::string title = s.layers[b.layer].caption, name = platform::layout::shortLabel(b.text);
      for (std::string* t : {&title, &name})
        for (char& ch : *t) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      const std::size_t at = title.find(name);
      if (!name.empty() && at != std::string::npos &&
          (at == 0 || !std::isalpha(static_cast<unsigned char>(title[at - 1]))))
        out.push_back(what + " says again what the title \"" + s.layers[b.layer].caption +
                      "\" says");
    }
    for (std::size_t k = 0; k < s.boxes.size(); ++k) {
      const Box& o = s.boxes[k];
      if (k == i || o.layer != b.layer || !overlaps(b.rect, o.rect)) continue;
      if (o.paint == Paint::Text && k > i) out.push_back(what + " and " + where(o) + " overlap");
    }
  }
  // no label, caption or title over a picture painted in its layer, its own
  // thing's pictures included (a hotspot and its state drawn as one picture
  // each); only a part's number and a thing's mark are drawn on their own
  // thing (a badge, a button's face, a wheel's face), a name on its own card
  // lying over another thing's picture, and the labels of a close-up's parts
  // on the large picture of the thing it looks at (they lie on it), but for
  // the thing's own
  for (std::size_t i = 0; i < s.boxes.size(); ++i) {
    const Box& b = s.boxes[i];
    if (b.paint != Paint::Text && b.paint != Paint::Plate) continue;
    const bool onFace = b.paint == Paint::Text && (b.role == Role::Number || b.role == Role::Mark);
    for (std::size_t k = 0; k < s.boxes.size(); ++k) {
      const Box& o = s.boxes[k];
      if (o.paint != Paint::Picture || o.layer != b.layer || !overlaps(b.rect, o.rect)) continue;
      if ((onFace && sameThing(cmds[b.of], cmds[o.of])) || onOwnBodyOver(s, i, k)) continue;
      const DrawCommand& pictured = cmds[o.of];
      if (pictured.op == Op::Room && o.icon == pictured.icon && cmds[b.of].icon != o.icon) continue;
      out.push_back(where(b) +
                    (o.of == b.of                        ? " lies over its own picture "
                     : sameThing(cmds[b.of], cmds[o.of]) ? " lies over its own thing's picture "
                                                         : " lies over the picture ") +
                    where(o));
    }
  }
  // each text whole: the lines of one thing's text, joined, are its caption
  // (or its short form), its text, its state or its number
  std::map<std::pair<int, int>, std::string> said;
  for (const Box& b : s.boxes)
    if (b.paint == Paint::Text) {
      std::string& t = said[{b.of, static_cast<int>(b.role)}];
      t += (t.empty() ? "" : " ") + b.text;
    }
  for (const auto& [key, text] : said) {
    const DrawCommand& c = cmds[key.first];
    std::vector<std::string> whole{oneSpaced(c.caption), oneSpaced(c.text), c.mark, c.number,
                                   oneSpaced(platform::layout::shortLabel(c.caption))};
    if (!c.caption.empty() && c.op == Op::Text && c.rect.w <= 0)
      whole.push_back(oneSpaced(c.caption + ": " + c.text));
    if (std::find(whole.begin(), whole.end(), text) == whole.end())
      out.push_back("\"" + text + "\" is not the whole of what " +
                    (c.caption.empty() ? c.text : c.caption) + " says");
  }
  for (const auto& [of, lines] : codeLines) {
    std::string whole;
    for (const Box* l : lines) whole += (whole.empty() ? "" : " ") + l->text;
    const double oneLine = platform::layout::textWidth(s, whole, s.minText, true);
    if (lines.size() > 1 && oneLine <= s.stageW - 40)
      out.push_back("the code \"" + whole + "\" is broken across " + std::to_string(lines.size()) +
                    " lines");
  }
  // no word of a covered screen under a view over the whole stage (a
  // dialog, a pop-up or the sound menu on the dimmed screen): it would read
  // as the view's (a note's code between a question and its Yes and No);
  // nor what holds such words, a plate or a text field's box, left empty
  for (const Box& b : s.boxes)
    if (b.paint == Paint::Text || b.paint == Paint::Plate ||
        (b.paint == Paint::Shape && b.look == "text"))
      for (int k = b.layer + 1; k <= top; ++k)
        if (within(stage, s.layers[k].rect)) {
          out.push_back(where(b) + " of a covered screen shows under " + s.layers[k].caption);
          break;
        }
  // no hanging lamp met by a later view over part of the stage: its cord
  // beside the view reads as a bare line through the top band
  for (const Box& b : s.boxes) {
    if (b.paint != Paint::Lamp) continue;
    const Rect cord{b.rect.x + b.rect.w / 2 - 2, b.cordTop, 4, b.rect.y - b.cordTop};
    for (int k = b.layer + 1; k <= top; ++k)
      if (!within(stage, s.layers[k].rect) &&
          (overlaps(b.rect, s.layers[k].rect) || overlaps(cord, s.layers[k].rect))) {
        out.push_back(where(b) + " of a covered layer meets the view " + s.layers[k].caption);
        break;
      }
  }
  // no label of a covered screen cut by what a later view draws over it
  // (a dialog's buttons over the dimmed screen)
  for (std::size_t i = 0; i < s.boxes.size(); ++i) {
    const Box& b = s.boxes[i];
    if (b.paint != Paint::Plate &&
        !(b.paint == Paint::Text && b.role != Role::Code && b.role != Role::Number))
      continue;
    for (std::size_t k = i + 1; k < s.boxes.size(); ++k) {
      const Box& o = s.boxes[k];
      const bool screen = (k == 0 || s.boxes[k - 1].layer != o.layer) && within(stage, o.rect);
      if (o.layer > b.layer && !screen && o.paint != Paint::Clip && o.paint != Paint::Unclip &&
          overlaps(b.rect, o.rect)) {
        out.push_back(where(b) + " of a covered screen is cut by " + where(o));
        break;
      }
    }
  }
  // around a view that covers part of the stage (a note, a pop-up): no
  // label of the screen beneath cut at its edge, and nothing drawn over it
  // but its own across its edge (the screen's buttons over it lie beside it)
  for (int k = 1; k <= top; ++k) {
    const Rect& view = s.layers[k].rect;
    const DrawCommand& own = cmds[s.layers[k].from];
    for (const Box& b : s.boxes) {
      if (b.paint == Paint::Clip || b.paint == Paint::Unclip || !overlaps(b.rect, view) ||
          within(b.rect, view))
        continue;
      const bool label = b.paint == Paint::Plate ||
                         (b.paint == Paint::Text && b.role != Role::Code && b.role != Role::Number);
      if (b.layer < k && label)
        out.push_back(where(b) + " is cut at the edge of " + s.layers[k].caption);
      if (b.layer == k && b.of > s.layers[k].from && own.clip &&
          !inside(cmds[b.of].clip, *own.clip))
        out.push_back(where(b) + " lies across the edge of " + s.layers[k].caption);
    }
  }
  // nothing of another thing over the counters and the arrows
  for (std::size_t i = 0; i < s.boxes.size(); ++i) {
    const Box& keep = s.boxes[i];
    if (keep.paint != Paint::Shape || (keep.look != "arrow" && keep.look != "text")) continue;
    for (std::size_t k = i + 1; k < s.boxes.size(); ++k) {
      const Box& o = s.boxes[k];
      if (o.layer == keep.layer && o.of != keep.of && overlaps(o.rect, keep.rect) &&
          (o.paint == Paint::Plate || o.paint == Paint::Text || o.paint == Paint::Picture))
        out.push_back(where(o) + " lies over " + where(keep));
    }
  }
  // the room's window and lamp (and its cord) where nothing else of the room lies
  for (const Box& b : s.boxes) {
    if (b.paint != Paint::Window && b.paint != Paint::Lamp) continue;
    std::vector<Rect> parts{b.rect};
    if (b.paint == Paint::Lamp)
      parts.push_back({b.rect.x + b.rect.w / 2 - 2, b.cordTop, 4, b.rect.y - b.cordTop});
    // (nor under what a later view draws outside itself: the counters and
    // the inventory over a note)
    for (const Box& o : s.boxes)
      if ((o.layer == b.layer || (o.layer > b.layer && !within(o.rect, s.layers[o.layer].rect))) &&
          o.of != b.of && o.paint != Paint::Clip && o.paint != Paint::Unclip)
        for (const Rect& part : parts)
          if (overlaps(part, o.rect))
            out.push_back("the room's " + b.look + " lies under " + where(o));
  }
  // labels nearer their own things than any other: a plate whose middle
  // lies nearer another thing's picture than its own thing reads as that
  // thing's label
  for (const Box& b : s.boxes)
    if (b.paint == Paint::Plate && b.of >= 0)
      if (auto f = nearerAnother(s, cmds, b, strip[b.of])) out.push_back(*f);
  // labels by their things (a thing in a clipped strip, an inventory slot,
  // by the strip: its name goes over or under it when nothing beside the
  // slot is free)
  for (const Box& b : s.boxes) {
    if (b.paint != Paint::Plate || b.of < 0) continue;
    const DrawCommand& c = cmds[b.of];
    if (strip[b.of]) {
      // a slot's name level with the slot (its middle within the slot's
      // height, off its top and bottom tenth, unless another thing stands
      // beside the strip level with the slot's middle), beside the strip,
      // not over or under it nor on the slot itself; a strip's arrow's
      // caption at the strip's end
      const Rect& st = *strip[b.of];
      const double mid = b.rect.y + b.rect.h / 2, slotMid = c.rect.y + c.rect.h / 2;
      const bool right = b.rect.x >= st.x + st.w - kSlack;
      const Rect besideSlot{right ? st.x + st.w : st.x - 100, slotMid - 1, 100, 2};
      const bool taken = std::any_of(s.boxes.begin(), s.boxes.end(), [&](const Box& o) {
        return o.layer == b.layer && (o.paint == Paint::Picture || o.paint == Paint::Shape) &&
               !within(o.rect, st) && overlaps(o.rect, besideSlot) && !strip[o.of];
      });
      const double edge = taken ? 0 : 0.1;
      const bool level = mid >= c.rect.y + c.rect.h * edge - kSlack &&
                         mid <= c.rect.y + c.rect.h * (1 - edge) + kSlack &&
                         (right || b.rect.x + b.rect.w <= st.x + kSlack);
      if (c.kind == "arrow" ? gap(b.rect, st) > 100 : !level || gap(b.rect, st) > 100)
        out.push_back("the name " + where(b) + " is not by its slot " + c.caption + " (" +
                      std::to_string(int(c.rect.x)) + "," + std::to_string(int(c.rect.y)) + ")");
      continue;
    }
    // a button of the top row (Sound, Home, Hint) has its caption under it,
    // or right of it where that is taken (a long text field under it), never
    // left of it nor over it
    if (c.op == Op::Shape && c.kind == "button" && c.rect.y + c.rect.h <= s.stageH / 8 &&
        (b.rect.y < c.rect.y - kSlack || b.rect.x + b.rect.w / 2 < c.rect.x ||
         (b.rect.y < c.rect.y + c.rect.h - kSlack && b.rect.x < c.rect.x + c.rect.w - kSlack)))
      out.push_back("the caption " + where(b) + " is not under its button " + c.caption + " (" +
                    std::to_string(int(c.rect.x)) + "," + std::to_string(int(c.rect.y)) + ")");
    if (c.op != Op::Label && !(c.op == Op::Shape && c.rect.w * c.rect.h < s.stageW * s.stageH / 4))
      continue;
    // a group's label lies by the group: the things of its caption
    Rect thing = c.rect;
    for (const DrawCommand& o : cmds)
      if (o.op == c.op && o.caption == c.caption && o.kind == c.kind) {
        const double x = std::min(thing.x, o.rect.x), y = std::min(thing.y, o.rect.y);
        thing = {x, y, std::max(thing.x + thing.w, o.rect.x + o.rect.w) - x,
                 std::max(thing.y + thing.h, o.rect.y + o.rect.h) - y};
      }
    // the thing a close-up looks at is pictured large in its middle
    for (const Box& o : s.boxes)
      if (o.paint == Paint::Picture && o.layer == b.layer && cmds[o.of].op == Op::Room &&
          o.icon == cmds[o.of].icon && o.icon == c.icon)
        thing = o.rect;
    if (gap(b.rect, thing) > 100)
      out.push_back("the label " + where(b) + " lies " + std::to_string(int(gap(b.rect, thing))) +
                    " away from " + c.caption);
  }
  // the labels of a layer on plates (things' and slots' names) at one size,
  // but for those at the screen's least size, where no place took the
  // layer's size
  std::map<int, std::set<double>> labelSizes;
  for (std::size_t i = 0; i < s.boxes.size(); ++i) {
    const Box& b = s.boxes[i];
    if (b.paint != Paint::Text || b.look != "plate" || b.role == Role::Title ||
        b.role == Role::Mark || b.role == Role::Heading || b.size <= s.minText + 0.01)
      continue;
    const bool stripArrow = cmds[b.of].kind == "arrow" && strip[b.of];
    if (!stripArrow) labelSizes[b.layer].insert(b.size);
  }
  for (const auto& [layer, sizes] : labelSizes)
    if (sizes.size() > 1)
      out.push_back("the labels of layer " + std::to_string(layer) + " stand at " +
                    std::to_string(sizes.size()) + " sizes, " +
                    std::to_string(int(*sizes.begin())) + " to " +
                    std::to_string(int(*sizes.rbegin())));
  // no label squeezed narrow: a label of three lines or more with a line
  // of one short word between others ("a cold stove / with / kindling laid")
  std::map<int, std::vector<const Box*>> labelLines;
  for (const Box& b : s.boxes)
    if (b.paint == Paint::Text &&
        (b.role == Role::Caption || b.role == Role::Label || b.role == Role::Name))
      labelLines[b.of].push_back(&b);
  for (const auto& [of, lines] : labelLines)
    for (std::size_t k = 1; k + 1 < lines.size(); ++k)
      if (lines[k]->text.find(' ') == std::string::npos && lines[k]->text.size() <= 4)
        out.push_back("the label of " + cmds[of].caption + " is squeezed to " +
                      std::to_string(lines.size()) + " lines, \"" + lines[k]->text +
                      "\" alone on one");
  // nor one left with a short word alone on its last line where the last
  // word of the line above (with its article) could go down to it, neither
  // line then wider than the label's widest ("Continue (no saved game /
  // yet)" for "Continue (no saved / game yet)")
  const auto article = [](const std::string& w) {
    return w == "a" || w == "an" || w == "the" || w == "A" || w == "An" || w == "The";
  };
  for (const auto& [of, lines] : labelLines) {
    const Box& last = *lines.back();
    if (lines.size() < 2 || last.text.find(' ') != std::string::npos || last.text.size() > 4)
      continue;
    std::string above = lines[lines.size() - 2]->text;
    std::size_t cut = above.rfind(' ');
    if (cut == std::string::npos || cut == 0) continue;
    const std::size_t before = above.rfind(' ', cut - 1);
    const std::size_t from = before == std::string::npos ? 0 : before + 1;
    if (article(above.substr(from, cut - from))) cut = before;
    if (cut == std::string::npos) continue;
    const std::string down = above.substr(cut + 1) + " " + last.text;
    above.resize(cut);
    double widest = 0;
    for (const Box* l : lines)
      widest = std::max(widest, platform::layout::textWidth(s, l->text, l->size, l->bold));
    if (platform::layout::textWidth(s, above, last.size, last.bold) <= widest + kSlack &&
        platform::layout::textWidth(s, down, last.size, last.bold) <= widest + kSlack)
      out.push_back("the label of " + cmds[of].caption + " ends in \"" +
                    lines[lines.size() - 2]->text + " / " + last.text +
                    "\", a short word alone on its last line");
  }
  // no label of a thing standing well under a title (its room's things)
  // level with the title and near it, where it reads as part of the title
  // ("a boat hook" by "the pantry")
  const auto pictureTop = [&](int of) {
    for (const Box& p : s.boxes)
      if (p.of == of && p.paint == Paint::Picture) return p.rect.y;
    return cmds[of].rect.y;
  };
  for (const Box& t : s.boxes) {
    if (t.paint != Paint::Text || t.role != Role::Title) continue;
    for (const Box& b : s.boxes)
      if (b.paint == Paint::Plate && b.layer == t.layer && b.of != t.of &&
          cmds[b.of].op == Op::Shape && pictureTop(b.of) > t.rect.y + t.rect.h + 40 &&
          b.rect.y < t.rect.y + t.rect.h && t.rect.y < b.rect.y + b.rect.h &&
          gap(b.rect, t.rect) < 60)
        out.push_back("the label " + where(b) + " of " + cmds[b.of].caption +
                      " stands beside the title " + where(t));
  }
  // a question over its Yes and No: its lines centred over the pair
  for (int k = 1; k <= top; ++k) {
    if (s.layers[k].kind != "dialog" && s.layers[k].kind != "popup") continue;
    std::optional<Rect> pair;
    const int end = k < top ? s.layers[k + 1].from : static_cast<int>(cmds.size());
    for (int i = s.layers[k].from; i < end; ++i)
      if (const DrawCommand& c = cmds[i];
          c.op == Op::Shape && (c.caption == "Yes" || c.caption == "No"))
        pair = pair ? Rect{std::min(pair->x, c.rect.x), pair->y,
                           std::max(pair->x + pair->w, c.rect.x + c.rect.w) -
                               std::min(pair->x, c.rect.x),
                           pair->h}
                    : c.rect;
    if (!pair) continue;
    for (const Box& b : s.boxes)
      if (b.layer == k && b.paint == Paint::Text && b.role == Role::Code &&
          (std::abs(b.rect.x + b.rect.w / 2 - (pair->x + pair->w / 2)) > 2 ||
           b.rect.y + b.rect.h > pair->y))
        out.push_back("the question " + where(b) + " is not centred over Yes and No (" +
                      std::to_string(int(pair->x)) + ".." + std::to_string(int(pair->x + pair->w)) +
                      ")");
  }
  // the busy sign and a line of feedback, short or long, clear of each
  // other; and the page's own lines (the notice that progress is not kept,
  // the line naming a part it plays without) with a feedback line, each laid
  // out clear of those before as the page lays them out, clear of each other
  for (const std::string& f : wordsFaults(s, s.busy, platform::layout::kBusyWords))
    out.push_back(f);
  const std::string longLine =
      "The advertisement covers the game until it ends, or until its close button (top right) "
      "is tapped.";
  const std::vector<std::vector<std::string>> together{
      {"Nothing happens."},
      {longLine},
      {"Progress will not be saved: the browser's storage cannot be used.",
       "Playing without the pictures of things: icons.json cannot be loaded (HTTP 404).",
       longLine}};
  for (const std::vector<std::string>& lines : together) {
    std::vector<platform::layout::Words> shown;
    std::vector<Rect> clear;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const platform::layout::Words w = platform::layout::words(s, lines[k], clear);
      for (const std::string& f : wordsFaults(s, w, lines[k])) out.push_back(f);
      if (overlaps(w.box, s.busy.box))
        out.push_back("the line \"" + lines[k] + "\" lies over the busy sign");
      for (std::size_t j = 0; j < k; ++j)
        if (overlaps(w.box, shown[j].box))
          out.push_back("the line \"" + lines[k] + "\" lies over \"" + lines[j] + "\"");
        else if (!apart(s, w.box, shown[j].box, 3))
          out.push_back("the line \"" + lines[k] + "\" touches \"" + lines[j] + "\"");
      shown.push_back(w);
      clear.push_back(w.box);
    }
  }
  // every tappable thing of the top layer named
  if (top >= 0) {
    for (const driver::Tappable& t : tappables) {
      bool says = false, named = false;
      for (std::size_t i = 0; i < cmds.size(); ++i) {
        const DrawCommand& c = cmds[i];
        if (c.op != Op::Shape && c.op != Op::Label && c.op != Op::Room) continue;
        if (static_cast<int>(i) < s.layers[top].from || c.caption.empty()) continue;
        if (!inside(c.clip, *t.clip)) continue;
        says = true;
        named = named || s.labelled[i];
      }
      if (says && !named) out.push_back("the tappable " + t.path + " has no label");
    }
  }
  return out;
}

// A point of `r` that no view of `s` from layer `from` on covers, taken
// from a grid 8 units apart inside it, or std::nullopt when every one is
// covered. (Sampled, not the layout's own strips, so that the check does not
// repeat the layout's geometry.)
std::optional<platform::Point> shownPoint(const Screen& s, Rect r, int from) {
  for (double y = r.y + 4; y < r.y + r.h - 3; y += 8)
    for (double x = r.x + 4; x < r.x + r.w - 3; x += 8) {
      bool covered = false;
      for (std::size_t k = from; k < s.layers.size() && !covered; ++k)
        covered = s.layers[k].rect.contains({x, y});
      if (!covered) return platform::Point{x, y};
    }
  return std::nullopt;
}

// The picture of the thing a close-up looks at never shows its own drawn
// parts as a second, smaller set among the close-up's: no row or grid of
// two or more like switches, lamps or buttons of its layer lies over it
// covering half of it or running through its middle past both its ends
// (a row of six switches before a smaller drawn switch panel).
std::vector<std::string> secondSetFaults(const Screen& s, const std::vector<DrawCommand>& cmds) {
  struct Row {
    Rect rect;
    std::set<int> parts;
  };
  std::map<std::tuple<int, const platform::Clip*, std::string, std::string>, Row> rows;
  for (const Box& b : s.boxes) {
    if ((b.paint != Paint::Shape && b.paint != Paint::Picture) || b.of < 0) continue;
    const DrawCommand& c = cmds[b.of];
    if (c.op != Op::Shape || c.caption.empty() || !c.clip || !c.clip->parent()) continue;
    if (c.kind != "switch" && c.kind != "lamp" && c.kind != "button") continue;
    // a plain picture showing its parent's caption is its parent's
    const platform::Clip* thing = c.clip;
    if (thing->caption().empty() && thing->parent()->caption() == c.caption)
      thing = thing->parent().get();
    if (!thing->parent()) continue;
    Row& row = rows[{b.layer, thing->parent().get(), c.kind, c.caption}];
    if (row.parts.empty()) row.rect = b.rect;
    const double x0 = std::min(row.rect.x, b.rect.x), y0 = std::min(row.rect.y, b.rect.y);
    row.rect = {x0, y0, std::max(row.rect.x + row.rect.w, b.rect.x + b.rect.w) - x0,
                std::max(row.rect.y + row.rect.h, b.rect.y + b.rect.h) - y0};
    row.parts.insert(b.of);
  }
  std::vector<std::string> out;
  std::set<int> rooms;
  for (const Box& p : s.boxes) {
    if (p.paint != Paint::Picture || p.of < 0 || cmds[p.of].op != Op::Room ||
        !cmds[p.of].partsDrawn || !rooms.insert(p.of).second)
      continue;
    const Rect& pic = p.rect;
    for (const auto& [key, row] : rows) {
      if (std::get<0>(key) != p.layer || row.parts.size() < 2) continue;
      const Rect& r = row.rect;
      const double ow = std::min(r.x + r.w, pic.x + pic.w) - std::max(r.x, pic.x),
                   oh = std::min(r.y + r.h, pic.y + pic.h) - std::max(r.y, pic.y);
      if (ow <= 0 || oh <= 0) continue;
      const bool wide = r.w >= r.h;
      const bool across = wide ? r.x < pic.x && r.x + r.w > pic.x + pic.w &&
                                     r.y + r.h / 2 > pic.y && r.y + r.h / 2 < pic.y + pic.h
                               : r.y < pic.y && r.y + r.h > pic.y + pic.h &&
                                     r.x + r.w / 2 > pic.x && r.x + r.w / 2 < pic.x + pic.w;
      if (across || ow * oh >= 0.5 * pic.w * pic.h)
        out.push_back("the picture of " + cmds[p.of].caption + " (" + p.icon +
                      ") shows under its row of " + std::to_string(row.parts.size()) + " \"" +
                      std::get<3>(key) + "\"" +
                      (across ? ", which runs past it at both ends" : "") +
                      ": its own drawn parts read as a second set");
    }
  }
  return out;
}

// Every thing of a covered layer that peeks out beside a later view (a
// room's thing beside a note) and takes a tap there is named: it peeks out
// where a part of its picture (or its body, unpictured) shows, and a tap at
// the middle of that part reaches it.
std::vector<std::string> peekingFaults(const Screen& s, const std::vector<DrawCommand>& cmds,
                                       const platform::Runtime& rt) {
  std::vector<std::string> out;
  const int top = static_cast<int>(s.layers.size()) - 1;
  for (int l = 0; l < top; ++l) {
    const int end = s.layers[l + 1].from;
    for (int i = s.layers[l].from; i < end; ++i) {
      const DrawCommand& c = cmds[i];
      if (c.op != Op::Shape || c.caption.empty() || !c.clip) continue;
      // named by a text drawn for it, for a like part of its group, or for
      // a thing over it that says what it is
      const bool named = std::any_of(s.boxes.begin(), s.boxes.end(), [&](const Box& t) {
        if (t.paint != Paint::Text || t.of < 0 || t.role == Role::Code || t.role == Role::Number ||
            t.role == Role::Mark)
          return false;
        const DrawCommand& o = cmds[t.of];
        return t.of == i || (o.op == Op::Shape && o.caption == c.caption && o.kind == c.kind) ||
               inside(o.clip, *c.clip);
      });
      if (named) continue;
      // its first picture, else its body
      std::optional<Rect> seen, body;
      for (const Box& b : s.boxes)
        if (b.of == i && b.layer == l && b.paint == Paint::Picture && !seen)
          seen = b.rect;
        else if (b.of == i && b.layer == l && b.paint == Paint::Shape && !body)
          body = b.rect;
      if (!seen) seen = body;
      if (!seen) continue;
      const std::optional<platform::Point> shown = shownPoint(s, *seen, l + 1);
      if (!shown) continue;
      const platform::ClipPtr hit = rt.hitTest(*shown);
      if (!hit || !inside(hit.get(), *c.clip)) continue;
      bool takes = false;
      for (const platform::Clip* k = hit.get(); k && !takes; k = k->parent().get())
        takes = k->listenerCount(platform::ClipEvent::Tap) +
                    k->listenerCount(platform::ClipEvent::Press) >
                0;
      if (takes)
        out.push_back("the tappable " + c.caption + " (" + std::to_string(int(c.rect.x)) + "," +
                      std::to_string(int(c.rect.y)) + ") beside " + s.layers[l + 1].caption +
                      " has no label");
    }
  }
  return out;
}

// `cmds` with each digit of its text fields' texts the next one (a
// countdown's or a score's tick), or std::nullopt when they hold none.
std::optional<std::vector<DrawCommand>> ticked(std::vector<DrawCommand> cmds) {
  bool any = false;
  for (DrawCommand& c : cmds)
    if (c.op == Op::Text)
      for (char& ch : c.text)
        if (ch >= '0' && ch <= '9') {
          ch = static_cast<char>((ch - '0' + 1) % 10 + '0');
          any = true;
        }
  if (!any) return std::nullopt;
  return cmds;
}

bool sameScreen(const Screen& a, const Screen& b) {
  return a.stageW == b.stageW && a.stageH == b.stageH && a.view.width == b.view.width &&
         a.view.height == b.view.height && a.kx == b.kx && a.ky == b.ky && a.minText == b.minText &&
         a.boxes == b.boxes && a.layers == b.layers && a.band == b.band && a.busy == b.busy &&
         a.labelled == b.labelled;
}

// One run of the whole game on a data folder of its own.
class Game {
 public:
  explicit Game(const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    platform::RuntimeOptions opts;
    opts.dataDir = dir;
    opts.ads = platform::AdsMode::None;
    rt_ = std::make_unique<platform::Runtime>(game::testing::gameLibrary(), opts);
    main_ = game::MainClass::create(*rt_, game::levelFactory());
    driver_ = std::make_unique<driver::Driver>(*rt_, driver::gameHooks(main_));
  }
  std::string run(const std::string& line) { return driver_->command(line); }
  driver::Driver& drv() { return *driver_; }
  platform::Runtime& rt() { return *rt_; }

 private:
  std::unique_ptr<platform::Runtime> rt_;
  std::shared_ptr<game::MainClass> main_;
  std::unique_ptr<driver::Driver> driver_;
};

// The script's commands (no comments, no blank lines).
std::vector<std::string> commandsOf(int level) {
  std::vector<std::string> out;
  for (const std::string& l : game::testing::winScript(level))
    if (!l.empty() && l[0] != '#' && l.find_first_not_of(" \t\r") != std::string::npos)
      out.push_back(l);
  return out;
}

// Where a screen is opened from: the script's first `upTo` lines, then the
// variant's own lines.
struct Opened {
  std::string name;
  std::vector<std::string> then;
};

// The variants of the screen reached: at rest, each note or clue of the
// inventory opened, the exit dialog, the sound menu, the home pop-up.
std::vector<Opened> variantsOf(Game& g) {
  std::vector<Opened> out{{"at rest", {}}};
  const auto cmds = platform::render::drawStage(g.rt());
  std::set<std::string> seen;
  for (const DrawCommand& c : cmds) {
    if (c.op != Op::Shape || !c.clip) continue;
    const auto clip = std::const_pointer_cast<platform::Clip>(c.clip->shared_from_this());
    const std::string path = g.drv().shownPath(clip);
    if (c.kind == "note" && path.find("PAN_MC") != std::string::npos && seen.insert(path).second)
      out.push_back({"the note " + c.caption + " opened", {"tap " + path, "step 3"}});
    if ((c.caption == "Sound" || c.caption == "Home") && seen.insert(path).second) {
      out.push_back({c.caption + " tapped", {"tap " + path, "step 3"}});
      if (c.caption == "Home")
        out.push_back({"the exit dialog over the home dialog",
                       {"tap " + path, "step 3", "key back", "wait 1000"}});
    }
  }
  out.push_back({"the exit dialog", {"key back", "wait 1000"}});
  return out;
}

// Where the captions of some controls of layer `l` stand: " \"text\" (..)
// inside" or "outside" each of them, one after the other, when they stand
// in both places; "" when all stand in one (a control is a Shape box of a
// look of `looks`, its first, other than the layer's own).
std::string captionsInTwoPlaces(const Screen& s, std::size_t l,
                                const std::set<std::string>& looks) {
  std::map<int, Rect> control;  // a control's own shape, by its command
  for (const Box& b : s.boxes)
    if (b.layer == int(l) && b.paint == Paint::Shape && b.of != s.layers[l].from &&
        looks.count(b.look) && !control.count(b.of))
      control[b.of] = b.rect;
  std::set<bool> places;
  std::string seen;
  for (const Box& b : s.boxes) {
    if (b.layer != int(l) || b.paint != Paint::Text || !control.count(b.of)) continue;
    const bool in = within(b.rect, control[b.of]);
    places.insert(in);
    seen += " " + where(b) + (in ? " inside" : " outside");
  }
  return places.size() > 1 ? seen : "";
}

// The controls of one pop-up say what they are in one place: every caption
// inside its control, or every one outside it (a menu whose captions stand
// inside one button and under the next reads as two menus). So do a
// layer's arrows ("go left" in its disc, "go right" under its own).
std::vector<std::string> captionPlaceFaults(const Screen& s) {
  std::vector<std::string> out;
  for (std::size_t l = 0; l < s.layers.size(); ++l) {
    if (s.layers[l].kind == "panel")
      if (const std::string seen = captionsInTwoPlaces(s, l, {"button", "switch"}); !seen.empty())
        out.push_back("the pop-up \"" + s.layers[l].caption +
                      "\" has captions in two places:" + seen);
    if (const std::string seen = captionsInTwoPlaces(s, l, {"arrow"}); !seen.empty())
      out.push_back("the arrows have captions in two places:" + seen);
  }
  return out;
}

// The lines on plate `b`, each with its place.
std::string wordsOn(const Screen& s, const Box& b) {
  std::string words;
  for (const Box& t : s.boxes)
    if (t.paint == Paint::Text && t.of == b.of && within(t.rect, b.rect)) words += where(t);
  return words;
}

// An arrow's caption is its own last line: no other thing's label stands
// just under it (or under the arrow, where it has none there), level with
// it, where it reads as the arrow's second line ("go left / a tiny diary
// key").
std::vector<std::string> underArrowFaults(const Screen& s) {
  std::vector<std::string> out;
  for (const Box& a : s.boxes) {
    if (a.paint != Paint::Shape || a.look != "arrow") continue;
    Rect foot = a.rect;  // the arrow with its own caption under it
    for (const Box& c : s.boxes)
      if (c.of == a.of && c.layer == a.layer && c.paint == Paint::Plate &&
          c.rect.y >= a.rect.y + a.rect.h - kSlack && c.rect.y - (a.rect.y + a.rect.h) < 12)
        foot = {foot.x, foot.y, foot.w, c.rect.y + c.rect.h - foot.y};
    for (const Box& b : s.boxes) {
      if (b.paint != Paint::Plate || b.of == a.of || b.layer != a.layer) continue;
      const double below = b.rect.y - (foot.y + foot.h);
      const double across =
          std::min(b.rect.x + b.rect.w, foot.x + foot.w) - std::max(b.rect.x, foot.x);
      if (!(below >= -kSlack && below < 12 && across > foot.w / 2)) continue;
      out.push_back("the label " + wordsOn(s, b) + " stands under the arrow " + where(a) +
                    ", as its second line");
    }
  }
  return out;
}

// The top band (the row of counters and buttons over the title band: Sound,
// Home, Hint, time left, score) holds only that row's own words. A label of
// a thing lower on the screen standing there, level with the row and among
// its things, reads as part of the bar ("the front door with / a number
// lock" between the score and Sound).
std::vector<std::string> topBandFaults(const Screen& s, const std::vector<DrawCommand>& cmds) {
  constexpr double kBandFoot = 80;  // the title band's top
  std::vector<std::string> out;
  for (int l = 0; l < static_cast<int>(s.layers.size()); ++l) {
    // the row: the things and text fields of the layer that lie wholly over
    // the title band
    std::optional<Rect> row;
    for (const Box& b : s.boxes)
      if (b.layer == l && b.of >= 0 && b.paint == Paint::Shape &&
          (cmds[b.of].op == Op::Shape || cmds[b.of].op == Op::Text) &&
          cmds[b.of].rect.y + cmds[b.of].rect.h <= kBandFoot) {
        const double x0 = row ? std::min(row->x, b.rect.x) : b.rect.x;
        const double x1 = std::max(row ? row->x + row->w : 0, b.rect.x + b.rect.w);
        row = Rect{x0, 0, x1 - x0, std::max(row ? row->h : 0, b.rect.y + b.rect.h)};
      }
    if (!row) continue;
    for (const Box& t : s.boxes)
      if (t.layer == l && t.paint == Paint::Text && t.of >= 0 &&
          (t.role == Role::Label || t.role == Role::Caption) && cmds[t.of].op == Op::Shape &&
          cmds[t.of].rect.y >= kBandFoot && overlaps(t.rect, *row))
        out.push_back("the label " + where(t) + " of a thing at y " +
                      std::to_string(int(cmds[t.of].rect.y)) +
                      " stands in the top band, among its counters and buttons");
  }
  return out;
}

// No thing's label lies on the ad banner's strip: under the banner it is
// half hidden ("back" under the close-up's arrow).
std::vector<std::string> bannerFaults(const Screen& s) {
  const Rect banner = platform::layout::bannerRect(s.stageW, s.stageH);
  std::vector<std::string> out;
  for (const Box& t : s.boxes)
    if (t.paint == Paint::Text && t.of >= 0 && (t.role == Role::Label || t.role == Role::Caption) &&
        overlaps(t.rect, banner))
      out.push_back("the label " + where(t) + " lies on the ad banner");
  return out;
}

// A thing's label beside another thing's button, level with it, keeps
// apart from it: against it, it reads as part of the button ("You escaped
// from the manor" touching "Play again").
std::vector<std::string> byButtonFaults(const Screen& s) {
  std::vector<std::string> out;
  for (const Box& b : s.boxes) {
    if (b.paint != Paint::Plate || b.of < 0) continue;
    for (const Box& o : s.boxes)
      if (o.layer == b.layer && o.of != b.of && o.paint == Paint::Shape &&
          (o.look == "button" || o.look == "button-off") && b.rect.y < o.rect.y + o.rect.h &&
          o.rect.y < b.rect.y + b.rect.h &&
          !apart(s, b.rect, o.rect, platform::layout::kWordsApart))
        out.push_back("the label " + wordsOn(s, b) + " touches the button " + where(o));
  }
  return out;
}

// A label of a thing under a later view (a note) stands apart from the
// captions of the arrows that view leaves in sight: level with one (by half
// the lower of the two or more) and near it, the two read as one label ("go left / a hall chest
// with a number lock").
std::vector<std::string> byLaterArrowFaults(const Screen& s) {
  std::vector<std::string> out;
  for (const Box& a : s.boxes) {
    if (a.paint != Paint::Plate || a.layer == 0) continue;
    const bool arrow = std::any_of(s.boxes.begin(), s.boxes.end(), [&](const Box& o) {
      return o.of == a.of && o.paint == Paint::Shape && o.look == "arrow";
    });
    if (!arrow) continue;
    for (const Box& b : s.boxes)
      if (b.paint == Paint::Plate && b.of >= 0 && b.layer < a.layer &&
          std::min(b.rect.y + b.rect.h, a.rect.y + a.rect.h) - std::max(b.rect.y, a.rect.y) >=
              std::min(a.rect.h, b.rect.h) / 2 &&
          gap(b.rect, a.rect) < 24 * s.kx)
        out.push_back("the label " + wordsOn(s, b) + " stands level with the arrow's caption " +
                      wordsOn(s, a));
  }
  return out;
}

// Like parts of one thing (of one kind and one caption, side by side in one
// clip: a wall box's two buttons) are named once, for the group, not each
// with a label of its own.
std::vector<std::string> likePartsFaults(const Screen& s, const std::vector<DrawCommand>& cmds) {
  std::map<std::tuple<int, const platform::Clip*, std::string, std::string>, std::set<int>> named;
  for (const Box& b : s.boxes) {
    if (b.paint != Paint::Text || b.of < 0 || b.role == Role::Number || b.role == Role::Mark ||
        b.role == Role::Code || b.role == Role::Title)
      continue;
    const DrawCommand& c = cmds[b.of];
    if (c.op != Op::Shape || c.caption.empty() || !c.clip || !c.clip->parent()) continue;
    named[{b.layer, c.clip->parent().get(), c.kind, c.caption}].insert(b.of);
  }
  std::vector<std::string> out;
  for (const auto& [key, parts] : named)
    if (parts.size() > 1)
      out.push_back(std::to_string(parts.size()) + " like parts each labelled \"" +
                    std::get<3>(key) + "\"");
  return out;
}

// What a close-up shows of the thing it looks at, per room of the screen:
// its picture, the plain board under its parts, or both (a board on a
// picture that draws none of the parts). Which is decided by the stage, so
// it is the same at every view size.
std::map<int, std::string> roomLooks(const Screen& s, const std::vector<DrawCommand>& cmds) {
  std::map<int, std::string> out;
  std::set<int> pictured, boarded;
  for (const Box& b : s.boxes) {
    if (b.of < 0 || cmds[b.of].op != Op::Room) continue;
    std::string& says = out[b.of];
    if (says.empty()) says = cmds[b.of].caption + " shows";
    if (b.paint == Paint::Picture && pictured.insert(b.of).second)
      says += " its picture " + b.icon;
    else if (b.paint == Paint::Shape && b.look == "view" && boarded.insert(b.of).second)
      says += " a plain board";
  }
  return out;
}

// Where each button's caption stands by it ("under", "over", "beside"), by
// its caption: one button (a rate button on the title page and on a level's
// final page) has its caption on one side on every screen.
std::map<std::string, std::string> captionSides(const Screen& s,
                                                const std::vector<DrawCommand>& cmds) {
  std::map<std::string, std::string> out;
  for (const Box& b : s.boxes) {
    if (b.paint != Paint::Shape || b.of < 0 || (b.look != "button" && b.look != "button-off") ||
        cmds[b.of].caption.empty())
      continue;
    for (const Box& p : s.boxes)
      if (p.paint == Paint::Plate && p.of == b.of && p.layer == b.layer)
        out[cmds[b.of].caption] = p.rect.y >= b.rect.y + b.rect.h - kSlack   ? "under"
                                  : p.rect.y + p.rect.h <= b.rect.y + kSlack ? "over"
                                                                             : "beside";
  }
  return out;
}

class LayoutWalk : public ::testing::TestWithParam<int> {};

TEST_P(LayoutWalk, EveryScreenKeepsTheRules) {
  const int level = GetParam();
  const auto script = commandsOf(level);
  ASSERT_FALSE(script.empty());
  const auto dir = game::testing::uniqueTestDir("tl_layout_walk" + std::to_string(level));
  const platform::layout::View views[] = {{844, 390}, {1280, 720}};
  std::map<std::string, std::string> faults;  // a fault, first where it was seen
  std::set<std::string> checked;              // the screens checked, by their commands
  // each button's caption's side, with where it was first seen
  std::map<std::string, std::pair<std::string, std::string>> sides;
  int screens = 0, opened = 0, retexted = 0;
  const auto check = [&](Game& g, const std::string& at) {
    const auto cmds = platform::render::drawStage(g.rt());
    const std::string key = platform::render::toJson(cmds);
    if (!checked.insert(key).second) return;
    ++screens;
    const auto taps = g.drv().tappables();
    const auto& st = g.rt().library().stage();
    std::optional<std::map<int, std::string>> looks;
    for (const auto& view : views) {
      const Screen s = platform::layout::layOut(cmds, st.width, st.height, view);
      for (const auto& [caption, side] : captionSides(s, cmds)) {
        const std::string key = std::to_string(int(view.width)) + "x" +
                                std::to_string(int(view.height)) + ": the button \"" + caption +
                                "\" has its caption ";
        const auto [first, added] = sides.emplace(key, std::make_pair(side, at));
        if (!added && first->second.first != side)
          faults.emplace(key + side + " it, " + first->second.first + " it " + first->second.second,
                         at);
      }
      const auto look = roomLooks(s, cmds);
      if (!looks) looks = look;
      for (const auto& [i, what] : look)
        if (looks->count(i) && looks->at(i) != what)
          faults.emplace(std::to_string(int(view.width)) + "x" + std::to_string(int(view.height)) +
                             ": " + what + ", at " + std::to_string(int(views[0].width)) + "x" +
                             std::to_string(int(views[0].height)) + " " + looks->at(i),
                         at);
      auto found = faultsOf(s, cmds, taps);
      for (std::string& f : shapeFaults(s)) found.push_back(std::move(f));
      for (std::string& f : peekingFaults(s, cmds, g.rt())) found.push_back(std::move(f));
      for (std::string& f : secondSetFaults(s, cmds)) found.push_back(std::move(f));
      for (std::string& f : captionPlaceFaults(s)) found.push_back(std::move(f));
      for (std::string& f : likePartsFaults(s, cmds)) found.push_back(std::move(f));
      for (std::string& f : underArrowFaults(s)) found.push_back(std::move(f));
      for (std::string& f : topBandFaults(s, cmds)) found.push_back(std::move(f));
      for (std::string& f : byButtonFaults(s)) found.push_back(std::move(f));
      for (std::string& f : bannerFaults(s)) found.push_back(std::move(f));
      for (std::string& f : byLaterArrowFaults(s)) found.push_back(std::move(f));
      for (const std::string& f : found)
        faults.emplace(
            std::to_string(int(view.width)) + "x" + std::to_string(int(view.height)) + ": " + f,
            at);
      // a counter's tick: the screen kept with the counters' new lines is the
      // one laid out afresh
      if (const auto later = ticked(cmds)) {
        if (const auto kept = platform::layout::retexted(s, cmds, *later)) {
          ++retexted;
          if (!sameScreen(*kept, platform::layout::layOut(*later, st.width, st.height, view)))
            faults.emplace(std::to_string(int(view.width)) + "x" +
                               std::to_string(int(view.height)) +
                               ": its texts' digits ticked, the kept layout is not the new one",
                           at);
        }
      }
    }
    // a phone held upright (the page shows no game then, yet lays it out):
    // no box without a place, no text without words
    for (const Box& b : platform::layout::layOut(cmds, st.width, st.height, {390, 844}).boxes)
      if ((b.paint == Paint::Plate && b.rect.empty()) || (b.paint == Paint::Text && b.text.empty()))
        faults.emplace("390x844: " + where(b) + " is empty", at);
  };
  for (std::size_t upTo = 1; upTo <= script.size(); ++upTo) {
    const std::string& last = script[upTo - 1];
    if (last.rfind("wait", 0) != 0 && last.rfind("step", 0) != 0) continue;
    std::vector<Opened> variants;
    {
      Game g(dir);
      for (std::size_t i = 0; i < upTo && !g.drv().quit(); ++i) g.run(script[i]);
      if (g.drv().quit()) break;
      check(g, "after line " + std::to_string(upTo) + " (" + last + ")");
      variants = variantsOf(g);
    }
    for (std::size_t v = 1; v < variants.size(); ++v) {
      Game g(dir);
      for (std::size_t i = 0; i < upTo; ++i) g.run(script[i]);
      for (const std::string& l : variants[v].then) g.run(l);
      if (g.drv().quit()) continue;
      ++opened;
      check(g, variants[v].name + " after line " + std::to_string(upTo) + " (" + last + ")");
    }
  }
  std::filesystem::remove_all(dir);
  EXPECT_GT(screens, 20);
  EXPECT_GT(opened, 20);
  EXPECT_GT(retexted, 20);  // screens with a countdown or a score
  std::string all;
  for (const auto& [f, at] : faults) all += "\n  " + f + "  [" + at + "]";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults on " << screens << " screens:" << all;
}

INSTANTIATE_TEST_SUITE_P(Levels, LayoutWalk, ::testing::Values(1, 2, 3, 4));

}  // namespace
