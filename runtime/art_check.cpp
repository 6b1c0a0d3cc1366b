#include "runtime/art_check.h"

#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "platform/instance_names.h"
#include "runtime/level_data.h"

namespace game {

namespace {

using platform::AssetLibrary;
using platform::numberIn;
using platform::Placement;
using platform::Symbol;

std::string where(const Symbol& s) {
  return s.file + ": symbol '" + s.name + "': ";
}

// A resting label: one that stands on a single frame. A label whose frames
// run on to the next label is an animation that plays through while input
// is held; what it shows in passing needs no words of its own.
bool resting(const Symbol& s, std::size_t label) {
  const int first = s.labels[label].second;
  const int last = label + 1 < s.labels.size() ? s.labels[label + 1].second - 1 : s.frames;
  return last <= first;
}

// What frame `frame` of `s` shows: its children there (instance and symbol).
// Null when a close-up (a child of kind "view") stands there, which tells
// itself what it shows.
std::optional<std::set<std::pair<std::string, std::string>>> lookAt(const AssetLibrary& lib,
                                                                    const Symbol& s, int frame) {
  std::set<std::pair<std::string, std::string>> look;
  for (const Placement& p : s.children) {
    if (frame < p.from || frame > p.to) continue;
    const Symbol* child = lib.symbol(p.symbol);
    if (child && child->kind == "view") return std::nullopt;
    look.emplace(p.name, p.symbol);
  }
  return look;
}

std::string captionAt(const Symbol& s, const std::string& label) {
  for (const auto& [l, text] : s.labelCaptions)
    if (l == label) return text;
  return s.caption;
}

// A clip that says what it is and whose resting labels show different
// things must say something different for each: "the drawer, open" once
// the drawer shows the item inside.
void sameWordsForTwoLooks(const AssetLibrary& lib, const Symbol& s,
                          std::vector<std::string>& missing) {
  if (s.caption.empty() && s.labelCaptions.empty()) return;
  std::map<std::string, std::set<std::pair<std::string, std::string>>> looks;  // by label
  for (std::size_t i = 0; i < s.labels.size(); ++i) {
    if (!resting(s, i)) continue;
    if (auto look = lookAt(lib, s, s.labels[i].second)) looks[s.labels[i].first] = *look;
  }
  for (auto a = looks.begin(); a != looks.end(); ++a)
    for (auto b = std::next(a); b != looks.end(); ++b)
      if (a->second != b->second && captionAt(s, a->first) == captionAt(s, b->first))
        missing.push_back(where(s) + "the labels '" + a->first + "' and '" + b->first +
                          "' show different things but both read \"" + captionAt(s, a->first) +
                          "\"");
}

// Whether `caption` tells the player what to do, not what there is: a part
// of it (its start, or after ": ", "; ", ", " or " - ") that begins with a
// verb the player would act on, or a " - " tail ("a small notebook - read it").
bool tellsWhatToDo(const std::string& caption) {
  static const char* const verbs[] = {"tap ",   "press ", "flip ", "light ", "turn ", "push ",
                                      "pull ",  "open ",  "row ",  "beat ",  "wind ", "start ",
                                      "reach ", "use ",   "pick ", "take ",  "swap ", "step "};
  if (caption.find(" - ") != std::string::npos) return true;
  for (std::size_t at = 0; at != std::string::npos;) {
    for (const char* verb : verbs)
      if (caption.compare(at, std::string(verb).size(), verb) == 0) return true;
    const std::size_t next = caption.find_first_of(":;,", at);
    at = next == std::string::npos ? next : caption.find_first_not_of(' ', next + 1);
  }
  return false;
}

// A heading (a close-up's caption) or a name (an item's, a note's, a door's)
// names the thing and its state: what to do with it is the action's to say.
void wordsOfWhatToDo(const Symbol& s, std::vector<std::string>& missing) {
  if (s.kind != "view" && s.kind != "item" && s.kind != "note" && s.kind != "door") return;
  std::vector<std::string> texts = {s.caption};
  for (const auto& [label, text] : s.labelCaptions) texts.push_back(text);
  for (const std::string& text : texts)
    if (tellsWhatToDo(text))
      missing.push_back(where(s) + "\"" + text + "\" says what to do, not what is there");
}

}  // namespace

std::vector<std::string> unnamedArt(const AssetLibrary& lib, int level) {
  const std::string prefix = "L" + std::to_string(level) + "_";
  std::vector<std::string> missing;
  std::set<int> shown;  // items with a picture somewhere in the level
  for (const auto& [name, s] : lib.symbols()) {
    if (name.rfind(prefix, 0) != 0) continue;
    sameWordsForTwoLooks(lib, s, missing);
    wordsOfWhatToDo(s, missing);
    for (const Placement& p : s.children) {
      const Symbol* child = lib.symbol(p.symbol);
      if (!child) continue;
      // A close-up's way to look closer is named by what it looks at.
      if (child->caption == "look closer" && p.caption.empty())
        missing.push_back(where(s) + "its look-closer area '" + p.name +
                          "' has no name of its own");
      if (const auto item = numberIn(p.name, "obj", "_0")) {
        shown.insert(item);
        if (child->caption.empty())
          missing.push_back(where(*child) + "item " + std::to_string(item) + " (placed as '" +
                            p.name + "' in '" + name + "') has no name");
      } else if (p.name == "hitMc" && child->caption.empty()) {
        missing.push_back(where(*child) + "the item-use target placed in '" + name +
                          "' shows no sign");
      }
    }
  }
  // The inventory slots md<N> below the level clip.
  std::vector<const Symbol*> open;
  if (const Symbol* levelClip = lib.symbol("MainGameMc" + std::to_string(level))) {
    open.push_back(levelClip);
    // Its words for flags are of flags the level has.
    const int flags = levelData(level).flags;
    for (const auto& [flag, words] : levelClip->said)
      if (flag > flags)
        missing.push_back(where(*levelClip) + "'said' names flag " + std::to_string(flag) +
                          ", past the level's " + std::to_string(flags) + " flags (\"" + words +
                          "\")");
  }
  std::set<std::string> seen;
  while (!open.empty()) {
    const Symbol* s = open.back();
    open.pop_back();
    for (const Placement& p : s->children) {
      const Symbol* child = lib.symbol(p.symbol);
      if (!child || child->name.rfind(prefix, 0) == 0 || !seen.insert(child->name).second) continue;
      if (const auto item = numberIn(p.name, "md", "")) {
        if (shown.count(item) && child->caption.empty())
          missing.push_back(where(*child) + "the inventory slot of item " + std::to_string(item) +
                            " has no name");
        wordsOfWhatToDo(*child, missing);
      } else {
        open.push_back(child);
      }
    }
  }
  return missing;
}

}  // namespace game
