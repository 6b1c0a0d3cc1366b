// Checks that the art can be drawn as pictures: every thing the player sees
// and handles (an item, note, hotspot, item-use target, lock part, door,
// arrow or button, and any other captioned picture) names an icon of the
// icon sets, every icon named is in a set, every scene and close-up view
// is drawn as a room, every thing in a scene or view says where it stands
// and its size class, and a thing whose looks read differently shows a
// different picture for each (icon, tint or lock).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/assets.h"

namespace game {

// The icon names of an icon set in Iconify JSON (the keys of its "icons"),
// each after `prefix` and a colon when a prefix is given (the names the
// library gives a set other than the colour one: "game-icons:chest").
// Throws platform::AssetError naming the file when it cannot be read.
std::set<std::string> loadIconSet(const std::string& path, const std::string& prefix = "");

// One line per thing without an icon, icon name the sets lack, scene
// ("L<n>_Clip<s>") or view without a room, and thing in a scene or view
// (a hotspot, door, item, note, item-use target or lock part, a puzzle
// button included, at any depth of the scene or view but not inside another
// view) without a place or a size, and pair of looks of one thing that read
// differently but share one picture, in the whole library, each naming the file and the symbol;
// empty when nothing is missing.
std::vector<std::string> unpicturedArt(const platform::AssetLibrary& lib,
                                       const std::set<std::string>& iconSet);

// The keys and key locks of each level told apart by more than hue, for
// players who do not see every colour: every two keys of a level in
// different colours differ in lightness by at least kKeyLightnessApart (CIE
// L*, 0 black to 100 white), and every key lock (a padlock, shut or open) is
// in the colour of one of its level's keys. A key is an item drawn as a key
// (game-icons:key or skeleton-key); a level is a symbol's "L<n>_" prefix,
// or its main clip's "MainGameMc<n>/" (an inventory slot).
// One line per fault, naming the file and the symbol; empty when none.
inline constexpr double kKeyLightnessApart = 9;
std::vector<std::string> keysTooAlike(const platform::AssetLibrary& lib);

}  // namespace game
