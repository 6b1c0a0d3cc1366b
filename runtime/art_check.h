// Checks that the stand-in art says what the player handles in a level: every
// item (its inventory slot and each picture of it in the scenes and views) has
// a name, and every item-use target (a clip placed as "hitMc") shows a sign of
// what it takes; and a thing whose look changes has words for each look (a
// clip with a caption whose resting labels show different children reads
// differently at each). The terminal and the renderers show these captions.
#pragma once

#include <string>
#include <vector>

#include "platform/assets.h"

namespace game {

// One line per missing caption in level `level`'s art (symbols "L<level>_..."
// and the inventory slots of "MainGameMc<level>"), each naming the file and
// the symbol; empty when nothing is missing. A close-up's look-closer area
// with no name of its own, and a heading or name that says what to do rather
// than what is there ("tap its lock to look closer", "- read it"), are
// missing captions too.
std::vector<std::string> unnamedArt(const platform::AssetLibrary& lib, int level);

}  // namespace game
