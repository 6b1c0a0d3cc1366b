#include "runtime/icon_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/files.h"

namespace game {

namespace {

using platform::AssetLibrary;
using platform::Symbol;

// The kinds of what the player handles or reads.
const std::set<std::string> kThings = {"item",   "note", "hotspot", "target", "lock",  "wheel",
                                       "switch", "lamp", "door",    "arrow",  "button"};

std::string where(const Symbol& s) {
  return s.file + ": symbol '" + s.name + "': ";
}

bool hasPicture(const Symbol& s) {
  return s.box && !s.box->empty() && !s.text;
}

bool hasCaption(const Symbol& s) {
  return !s.caption.empty() || !s.labelCaptions.empty();
}

// A picture that tells nothing itself: drawn as the clip above it.
bool isPlain(const Symbol& s) {
  return hasPicture(s) && !hasCaption(s) && (s.kind.empty() || s.kind == "backdrop");
}

// Its own icon, or one for each of its labels.
bool hasIcon(const Symbol& s) {
  if (!s.icon.empty()) return true;
  if (s.labelIcons.empty()) return false;
  return std::all_of(s.labels.begin(), s.labels.end(), [&](const auto& label) {
    return std::any_of(s.labelIcons.begin(), s.labelIcons.end(),
                       [&](const auto& icon) { return icon.first == label.first; });
  });
}

// Whether `name` is "L<n>_Clip<s>", a scene of a level.
bool isScene(const std::string& name) {
  const auto digits = [&](std::size_t from, std::size_t to) {
    return to > from && std::all_of(name.begin() + static_cast<std::ptrdiff_t>(from),
                                    name.begin() + static_cast<std::ptrdiff_t>(to),
                                    [](char c) { return c >= '0' && c <= '9'; });
  };
  const std::size_t clip = name.find("_Clip");
  return name.size() > 1 && name[0] == 'L' && clip != std::string::npos && digits(1, clip) &&
         digits(clip + 5, name.size());
}

// The kinds of what stands, hangs or lies in a room.
const std::set<std::string> kPlaced = {"hotspot", "door",  "item",   "note", "target",
                                       "lock",    "wheel", "switch", "lamp", "button"};

// One line per thing placed in a scene or view (at any depth, but not inside
// another room, which is walked as its own) without a place or a size. The
// front screens' room holds controls only.
void unplacedThings(const AssetLibrary& lib, const std::set<std::string>& targets,
                    std::vector<std::string>& missing) {
  std::set<std::string> reported;
  for (const auto& [name, room] : lib.symbols()) {
    if (!room.room || !(isScene(name) || room.kind == "view")) continue;
    std::vector<const Symbol*> open{&room};
    std::set<std::string> seen{name};
    while (!open.empty()) {
      const Symbol& s = *open.back();
      open.pop_back();
      for (const platform::Placement& p : s.children) {
        const Symbol* c = lib.symbol(p.symbol);
        if (!c || c->room || !seen.insert(p.symbol).second) continue;
        open.push_back(c);
        if (!kPlaced.count(c->kind) && !targets.count(p.symbol)) continue;
        if (!reported.insert(p.symbol).second) continue;
        std::string lacks;
        if (c->place.empty()) lacks = "no place (floor, wall or surface)";
        if (c->size.empty())
          lacks +=
              (lacks.empty() ? "" : " and ") + std::string("no size (furniture, fixture or item)");
        if (!lacks.empty())
          missing.push_back(where(*c) + (c->kind.empty() ? "target" : c->kind) + " '" + c->caption +
                            "' in '" + name + "' has " + lacks);
      }
    }
  }
}

// One line per close-up in a scene or view that shows nothing of the thing it
// looks at: the renderer draws a view without an icon of its own as the
// nearest clip above it in its room with one, and here there is none.
void closeUpsWithoutTheirThing(const AssetLibrary& lib, std::vector<std::string>& missing) {
  const auto pictured = [](const Symbol& s) { return !s.icon.empty() || !s.labelIcons.empty(); };
  for (const auto& [name, room] : lib.symbols()) {
    if (!room.room || !(isScene(name) || room.kind == "view")) continue;
    std::vector<std::pair<const Symbol*, bool>> open{{&room, false}};  // with an icon above
    std::set<std::pair<std::string, bool>> seen;
    while (!open.empty()) {
      const auto [s, above] = open.back();
      open.pop_back();
      for (const platform::Placement& p : s->children) {
        const Symbol* c = lib.symbol(p.symbol);
        if (!c) continue;
        if (c->room) {
          if (c->kind == "view" && !above && !pictured(*c))
            missing.push_back(where(*c) + "the view '" + c->caption + "' in '" + name +
                              "' shows nothing of what it looks at (no icon on it or above it)");
          continue;  // walked as a room of its own
        }
        const bool now = above || pictured(*c);
        if (seen.insert({p.symbol, now}).second) open.push_back({c, now});
      }
    }
  }
}

// The picture a thing shows at `label`: its icon, tint and lock.
std::string pictureAt(const Symbol& s, const std::string& label) {
  std::string icon = s.icon;
  for (const auto& [l, name] : s.labelIcons)
    if (l == label) icon = name;
  std::optional<unsigned> tint = s.tint;
  for (const auto& [l, colour] : s.labelTints)
    if (l == label) tint = colour;
  std::string lock;
  for (const auto& sign : s.labelLocks)
    if (sign.label == label) lock = sign.icon + " " + std::to_string(sign.tint);
  return icon + " " + (tint ? std::to_string(*tint) : "-") + " " + lock;
}

// One line per thing whose looks (labels with different captions) share
// one picture: neither its icon, nor its tint, nor its lock tells them
// apart. Things whose state the renderer marks from their frames (switches,
// lamps, wheels, doors, inventory slots) and rooms are left out.
void samePictures(const AssetLibrary& lib, std::vector<std::string>& missing) {
  static const std::set<std::string> kMarked = {"switch", "lamp", "wheel", "door", "item", "note"};
  for (const auto& [name, s] : lib.symbols()) {
    if (s.room || s.labelCaptions.empty() || kMarked.count(s.kind)) continue;
    if (s.icon.empty() && s.labelIcons.empty()) continue;
    std::map<std::string, std::string> captionOf;  // picture -> the first caption showing it
    std::map<std::string, std::string> labelOf;
    for (const auto& [label, frame] : s.labels) {
      std::string caption = s.caption;
      for (const auto& [l, text] : s.labelCaptions)
        if (l == label) caption = text;
      const std::string picture = pictureAt(s, label);
      auto [it, fresh] = captionOf.emplace(picture, caption);
      if (fresh) {
        labelOf[picture] = label;
      } else if (it->second != caption) {
        missing.push_back(where(s) + "the looks '" + labelOf[picture] + "' (\"" + it->second +
                          "\") and '" + label + "' (\"" + caption + "\") share one picture");
      }
    }
  }
}

}  // namespace

std::set<std::string> loadIconSet(const std::string& path, const std::string& prefix) {
  std::string why;
  const auto text = platform::readWholeFile(path, platform::kAnySize, why);
  if (!text) throw platform::AssetError(path + ": " + why);
  const auto doc = nlohmann::json::parse(*text, nullptr, false);
  if (!doc.is_object() || !doc.contains("icons") || !doc["icons"].is_object())
    throw platform::AssetError(path + ": no Iconify icon set (an object with \"icons\")");
  std::set<std::string> names;
  for (const auto& [name, icon] : doc["icons"].items())
    names.insert(prefix.empty() ? name : prefix + ":" + name);
  return names;
}

std::vector<std::string> unpicturedArt(const AssetLibrary& lib,
                                       const std::set<std::string>& iconSet) {
  std::vector<std::string> missing;
  std::set<std::string> targets;  // symbols placed as item-use targets
  for (const auto& [name, s] : lib.symbols())
    for (const auto& p : s.children)
      if (p.name == "hitMc") targets.insert(p.symbol);
  for (const auto& [name, s] : lib.symbols()) {
    std::vector<std::string> icons;
    if (!s.icon.empty()) icons.push_back(s.icon);
    for (const auto& [label, icon] : s.labelIcons) icons.push_back(icon);
    for (const auto& lock : s.labelLocks) icons.push_back(lock.icon);
    if (s.opened && !s.opened->icon.empty()) icons.push_back(s.opened->icon);
    for (const std::string& icon : icons)
      if (!iconSet.count(icon))
        missing.push_back(where(s) + "the icon '" + icon + "' is not in the icon set");

    if ((isScene(name) || s.kind == "view") && !s.room) {
      missing.push_back(where(s) + (isScene(name) ? "the scene" : "the view") +
                        " has no room to be drawn in");
      continue;
    }
    if (s.room || !hasCaption(s) || hasIcon(s)) continue;
    const bool thing = kThings.count(s.kind) || targets.count(name);
    // A captioned picture shows itself; a thing without a picture shows as
    // the plain pictures below it.
    const bool shown = hasPicture(s) ? thing || s.kind.empty()
                                     : thing && !s.text &&
                                           std::any_of(s.children.begin(), s.children.end(),
                                                       [&](const platform::Placement& p) {
                                                         const Symbol* c = lib.symbol(p.symbol);
                                                         return c && isPlain(*c);
                                                       });
    if (shown)
      missing.push_back(where(s) + (s.kind.empty() ? std::string("the picture") : s.kind) + " '" +
                        (s.caption.empty() ? s.labelCaptions.front().second : s.caption) +
                        "' has no icon");
  }
  unplacedThings(lib, targets, missing);
  closeUpsWithoutTheirThing(lib, missing);
  samePictures(lib, missing);
  return missing;
}

namespace {

// The CIE L* lightness (0..100) of 0xRRGGBB.
double lightness(unsigned rgb) {
  const auto linear = [](unsigned v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const double y = 0.2126 * linear((rgb >> 16) & 0xff) + 0.7152 * linear((rgb >> 8) & 0xff) +
                   0.0722 * linear(rgb & 0xff);
  return y > 216.0 / 24389 ? 116 * std::cbrt(y) - 16 : y * 24389.0 / 27;
}

}  // namespace

std::vector<std::string> keysTooAlike(const AssetLibrary& lib) {
  // "L<n>_..." and the inventory slots of its main clip, "MainGameMc<n>/..."
  const auto levelOf = [](const std::string& name) {
    const std::string slot = "MainGameMc";
    if (name.rfind(slot, 0) == 0)
      return "L" + name.substr(slot.size(), name.find('/') - slot.size());
    const std::size_t bar = name.find('_');
    return name.size() > 1 && name[0] == 'L' && bar != std::string::npos ? name.substr(0, bar)
                                                                         : std::string();
  };
  const auto hex = [](unsigned rgb) {
    char out[8];
    std::snprintf(out, sizeof out, "#%06x", rgb & 0xffffff);
    return std::string(out);
  };
  // level -> colour -> the first key drawn in it
  std::map<std::string, std::map<unsigned, const Symbol*>> keys;
  for (const auto& [name, s] : lib.symbols())
    if (s.kind == "item" && s.tint &&
        (s.icon == "game-icons:key" || s.icon == "game-icons:skeleton-key"))
      keys[levelOf(name)].emplace(*s.tint, &s);
  std::vector<std::string> faults;
  for (const auto& [level, colours] : keys)
    for (auto a = colours.begin(); a != colours.end(); ++a)
      for (auto b = std::next(a); b != colours.end(); ++b)
        if (std::abs(lightness(a->first) - lightness(b->first)) < kKeyLightnessApart)
          faults.push_back(where(*b->second) + "its colour " + hex(b->first) + " is as light as " +
                           hex(a->first) + " of '" + a->second->name +
                           "' (only their hue tells them apart)");
  for (const auto& [name, s] : lib.symbols()) {
    std::vector<unsigned> locks;
    if (s.icon == "game-icons:padlock" && s.tint) locks.push_back(*s.tint);
    // a key lock, shut and open (a number lock opened is an open padlock too)
    const bool keyLock = std::any_of(s.labelLocks.begin(), s.labelLocks.end(),
                                     [](const auto& l) { return l.icon == "game-icons:padlock"; });
    for (const auto& lock : s.labelLocks)
      if (keyLock && (lock.icon == "game-icons:padlock" || lock.icon == "game-icons:padlock-open"))
        locks.push_back(lock.tint);
    const auto& colours = keys[levelOf(name)];
    for (unsigned c : locks)
      if (!colours.count(c)) {
        faults.push_back(where(s) + "its key lock's colour " + hex(c) + " is no key's colour");
        break;
      }
  }
  return faults;
}

}  // namespace game
