#include "runtime/art_check.h"

#include <optional>
#include <set>
#include <string_view>

namespace game {

namespace {

using platform::AssetLibrary;
using platform::Placement;
using platform::Symbol;

std::string where(const Symbol& s) {
  return s.file + ": symbol '" + s.name + "': ";
}

// The number N of an instance name "<head>N<tail>" (N one or more digits), if
// the name has that form.
std::optional<int> numberIn(std::string_view name, std::string_view head, std::string_view tail) {
  if (name.size() <= head.size() + tail.size() || !name.starts_with(head) || !name.ends_with(tail))
    return std::nullopt;
  const std::string_view digits = name.substr(head.size(), name.size() - head.size() - tail.size());
  if (digits.size() > 6) return std::nullopt;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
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
        shown.insert(*item);
        if (child->caption.empty())
          missing.push_back(where(*child) + "item " + std::to_string(*item) + " (placed as '" +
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
        if (shown.count(*item) && child->caption.empty())
          missing.push_back(where(*child) + "the inventory slot of item " + std::to_string(*item) +
                            " has no name");
      } else {
        open.push_back(child);
      }
    }
  }
  return missing;
}

}  // namespace game
