#include "runtime/art_check.h"

#include <set>

#include "platform/instance_names.h"

namespace game {

namespace {

using platform::AssetLibrary;
using platform::numberIn;
using platform::Placement;
using platform::Symbol;

std::string where(const Symbol& s) {
  return s.file + ": symbol '" + s.name + "': ";
}

}  // namespace

std::vector<std::string> unnamedArt(const AssetLibrary& lib, int level) {
  const std::string prefix = "L" + std::to_string(level) + "_";
  std::vector<std::string> missing;
  std::set<int> shown;  // items with a picture somewhere in the level
  for (const auto& [name, s] : lib.symbols()) {
    if (name.rfind(prefix, 0) != 0) continue;
    for (const Placement& p : s.children) {
      const Symbol* child = lib.symbol(p.symbol);
      if (!child) continue;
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
  if (const Symbol* levelClip = lib.symbol("MainGameMc" + std::to_string(level)))
    open.push_back(levelClip);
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
      } else {
        open.push_back(child);
      }
    }
  }
  return missing;
}

}  // namespace game
