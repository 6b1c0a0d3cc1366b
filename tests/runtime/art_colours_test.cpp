// Keys and their locks are told apart by lightness, not by hue alone, so
// that a player who does not see red from green still finds which key fits
// which lock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/icon_check.h"

namespace game::testing {
namespace {

TEST(ArtColours, EveryLevelsKeysDifferInLightnessAndEachLockIsInAKeysColour) {
  const auto lib = platform::AssetLibrary::loadDirectory(TL_ASSETS_DIR);
  for (const std::string& line : keysTooAlike(lib)) ADD_FAILURE() << line;
}

// A red and a green key of one level (as light as each other) are named;
// the same two in different levels, two keys of one metal, a skeleton key
// far lighter than a key, key locks shut or open in a key's colour and a
// number lock opened (an open padlock in green) are not; a padlock in a
// colour no key of its level has is named.
TEST(ArtColours, KeysAsLightAsEachOtherAndALockOfNoKeysColourAreNamed) {
  platform::AssetLibrary lib;
  lib.addText(R"({"symbols": {
    "L1_Red": {"kind": "item", "caption": "a red key", "icon": "game-icons:key", "tint": "#cc2f2f"},
    "L1_Green": {"kind": "item", "caption": "a green key", "icon": "game-icons:key", "tint": "#2e9140"},
    "L1_Iron": {"kind": "item", "caption": "an iron key", "icon": "game-icons:skeleton-key", "tint": "#30353c"},
    "L1_Iron2": {"kind": "item", "caption": "a small iron key", "icon": "game-icons:key", "tint": "#30353c"},
    "L2_Red": {"kind": "item", "caption": "a red key", "icon": "game-icons:key", "tint": "#cc2f2f"},
    "L2_Green": {"kind": "item", "caption": "a green key", "icon": "game-icons:skeleton-key", "tint": "#0f4a1c"},
    "L2_Hole": {"kind": "target", "caption": "a red keyhole", "icon": "game-icons:padlock", "tint": "#cc2f2f"},
    "L2_Box": {"frames": 2, "labels": [["shut", 1], ["open", 2]], "caption": "a box", "icon": "b",
               "locks": [["shut", "game-icons:padlock", "#0f4a1c"], ["open", "game-icons:padlock-open", "#0f4a1c"]]},
    "L2_Safe": {"frames": 2, "labels": [["shut", 1], ["open", 2]], "caption": "a safe", "icon": "s",
                "locks": [["shut", "game-icons:combination-lock", "#3a3f46"], ["open", "game-icons:padlock-open", "#2e9140"]]},
    "L2_Odd": {"kind": "target", "caption": "a blue keyhole", "icon": "game-icons:padlock", "tint": "#2a62d4"},
    "L2_Chest": {"labels": [["a1", 1]], "caption": "a chest", "icon": "c", "locks": [["a1", "game-icons:padlock", "#123456"]]}}})",
              "keys.json");
  const std::vector<std::string> faults = keysTooAlike(lib);
  const std::vector<std::string> expected = {
      "keys.json: symbol 'L1_Red': its colour #cc2f2f is as light as #2e9140 of 'L1_Green'",
      "keys.json: symbol 'L2_Chest': its key lock's colour #123456 is no key's colour",
      "keys.json: symbol 'L2_Odd': its key lock's colour #2a62d4 is no key's colour",
  };
  ASSERT_EQ(faults.size(), expected.size()) << ::testing::PrintToString(faults);
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(faults[i].rfind(expected[i], 0), 0u) << faults[i];
}

}  // namespace
}  // namespace game::testing
