// Checks that the art can be drawn as pictures: every thing the player sees
// and handles (an item, note, hotspot, item-use target, lock part, door,
// arrow or button, and any other captioned picture) names an icon of the
// icon set, every icon named is in the set, and every scene and close-up view
// is drawn as a room.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/assets.h"

namespace game {

// The icon names of an icon set in Iconify JSON (the keys of its "icons").
// Throws platform::AssetError naming the file when it cannot be read.
std::set<std::string> loadIconSet(const std::string& path);

// One line per thing without an icon, icon name the set lacks, and scene
// ("L<n>_Clip<s>") or view without a room, in the whole library, each naming
// the file and the symbol; empty when nothing is missing.
std::vector<std::string> unpicturedArt(const platform::AssetLibrary& lib,
                                       const std::set<std::string>& iconSet);

}  // namespace game
