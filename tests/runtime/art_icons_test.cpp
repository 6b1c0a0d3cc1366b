// The art names an icon of the set for every thing, and a room for every
// scene and view.
#include <gtest/gtest.h>

#include "runtime/icon_check.h"

namespace game::testing {
namespace {

TEST(ArtIcons, EveryThingHasAnIconOfTheSetAndEverySceneARoom) {
  const auto lib = platform::AssetLibrary::loadDirectory(TL_ASSETS_DIR);
  // The sets are the npm packages that scripts/setup.sh packages installs.
  std::set<std::string> set = loadIconSet(TL_ICON_SET);
  ASSERT_GT(set.size(), 1000u);
  const std::set<std::string> objects = loadIconSet(TL_GAME_ICON_SET, "game-icons");
  ASSERT_TRUE(objects.count("game-icons:locked-chest"));
  set.insert(objects.begin(), objects.end());
  const std::set<std::string> drawn = loadIconSet(TL_DRAWN_ICON_SET, "drawn");
  set.insert(drawn.begin(), drawn.end());
  for (const std::string& line : unpicturedArt(lib, set)) ADD_FAILURE() << line;
}

// Each fault is reported with its file and symbol: things of every kind that
// must show a picture, an uncaptioned item-use target's look, a name the set
// lacks (also per label), an icon missing for one label, and a scene and a
// view without a room. What has its icon, what has none to show (an
// uncaptioned slot, a panel, a plain picture, a text field), and a room's
// clip are not reported.
TEST(ArtIcons, AMissingIconOrRoomOrAnUnknownIconNamesTheFileAndTheSymbol) {
  platform::AssetLibrary lib;
  lib.addText(R"({"symbols": {
    "Key": {"box": [0, 0, 9, 9], "kind": "item", "caption": "a brass key", "icon": "old-key"},
    "Cog": {"box": [0, 0, 9, 9], "kind": "item", "caption": "a cog"},
    "Letter": {"box": [0, 0, 9, 9], "kind": "note", "caption": "a letter", "icon": "leter"},
    "Lamp": {"frames": 2, "labels": [["dark", 1], ["lit", 2]], "box": [0, 0, 9, 9], "kind": "lamp",
             "caption": "a lamp", "icons": [["dark", "light-bulb"]]},
    "Door": {"frames": 2, "labels": [["shut", 1], ["open", 2]], "box": [0, 0, 9, 9], "kind": "door",
             "caption": "a door", "icon": "door", "icons": [["open", "dor"]]},
    "Plain": {"box": [0, 0, 9, 9], "kind": "backdrop"},
    "Spot": {"kind": "hotspot", "caption": "a cupboard", "children": [{"name": "look", "symbol": "Plain"}]},
    "Keypad": {"kind": "hotspot", "caption": "a keypad", "children": [{"name": "k", "symbol": "Key"}]},
    "Sign": {"box": [0, 0, 9, 9], "caption": "a lock with a keyhole"},
    "Slot": {"box": [0, 0, 9, 9], "kind": "item"},
    "Inventory": {"box": [0, 0, 9, 9], "kind": "panel", "caption": "the inventory"},
    "Clue": {"box": [0, 0, 9, 9], "text": "7 5 2", "caption": "a clue"},
    "Arrow": {"box": [0, 0, 9, 9], "kind": "arrow", "caption": "go left", "icon": "left-arrow"},
    "Close": {"box": [0, 0, 9, 9], "kind": "button", "captions": [], "caption": "Close"},
    "L1_Clip1": {"caption": "the hall", "children": [
      {"name": "art", "symbol": "Plain"}, {"name": "hitMc", "symbol": "Target"}]},
    "Target": {"box": [0, 0, 9, 9], "caption": "a keyhole"},
    "L1_Clip2": {"caption": "the kitchen", "room": {"box": [0, 0, 9, 9], "wall": "#ffffff"},
      "children": [{"name": "art", "symbol": "Plain"}]},
    "View": {"kind": "view", "caption": "the cupboard, open"}}})",
              "fixture.json");
  lib.validate();
  const std::vector<std::string> missing =
      unpicturedArt(lib, {"old-key", "light-bulb", "door", "left-arrow"});
  const std::vector<std::vector<std::string>> expected = {
      {"fixture.json: symbol 'Cog'", "item 'a cog' has no icon"},
      {"symbol 'Letter'", "'leter' is not in the icon set"},
      {"symbol 'Lamp'", "lamp 'a lamp' has no icon"},
      {"symbol 'Door'", "'dor' is not in the icon set"},
      {"symbol 'Spot'", "hotspot 'a cupboard' has no icon"},
      {"symbol 'Sign'", "picture 'a lock with a keyhole' has no icon"},
      {"symbol 'Close'", "button 'Close' has no icon"},
      {"symbol 'Target'", "'a keyhole' has no icon"},
      {"symbol 'L1_Clip1'", "the scene has no room"},
      {"symbol 'View'", "the view has no room"},
  };
  EXPECT_EQ(missing.size(), expected.size()) << ::testing::PrintToString(missing);
  for (const auto& mentions : expected) {
    const bool found = std::any_of(missing.begin(), missing.end(), [&](const std::string& line) {
      return std::all_of(mentions.begin(), mentions.end(),
                         [&](const std::string& m) { return line.find(m) != std::string::npos; });
    });
    EXPECT_TRUE(found) << mentions[0] << " not reported in " << ::testing::PrintToString(missing);
  }
}

// Every thing in a scene or a view, however deep, says where it stands and
// its size class; a view inside a scene is checked as its own room, a thing
// shared by two rooms is named once, and controls (arrows, buttons) and
// what lies outside every room need neither.
TEST(ArtIcons, AThingInARoomWithoutAPlaceOrASizeIsNamed) {
  platform::AssetLibrary lib;
  lib.addText(R"({"symbols": {
    "Chest": {"box": [0, 0, 9, 9], "kind": "hotspot", "caption": "a chest", "icon": "c",
              "place": "floor", "size": "furniture",
              "children": [{"name": "obj1_0", "symbol": "Key"}, {"name": "v", "symbol": "View"}]},
    "Key": {"box": [0, 0, 9, 9], "kind": "item", "caption": "a key", "icon": "k", "size": "item"},
    "Lamp": {"box": [0, 0, 9, 9], "kind": "lamp", "caption": "a lamp", "icon": "l", "place": "wall"},
    "Arrow": {"box": [0, 0, 9, 9], "kind": "arrow", "caption": "go left", "icon": "a"},
    "Hole": {"box": [0, 0, 9, 9], "caption": "a keyhole", "icon": "h"},
    "Loose": {"box": [0, 0, 9, 9], "kind": "item", "caption": "a cog", "icon": "g"},
    "View": {"kind": "view", "caption": "the chest", "room": {"box": [0, 0, 9, 9], "wall": "#000000"},
             "children": [{"name": "hitMc", "symbol": "Hole"}, {"name": "obj1_0", "symbol": "Key"}]},
    "L1_Clip1": {"caption": "the hall", "room": {"box": [0, 0, 9, 9], "wall": "#ffffff"},
      "children": [{"name": "m1", "symbol": "Chest"}, {"name": "m2", "symbol": "Lamp"},
                   {"name": "left", "symbol": "Arrow"}]}}})",
              "rooms.json");
  lib.validate();
  const std::vector<std::string> missing = unpicturedArt(lib, {"c", "k", "l", "a", "h", "g"});
  const std::set<std::string> expected = {
      "rooms.json: symbol 'Key': item 'a key' in 'L1_Clip1' has no place (floor, wall or surface)",
      "rooms.json: symbol 'Lamp': lamp 'a lamp' in 'L1_Clip1' has no size (furniture, fixture or "
      "item)",
      "rooms.json: symbol 'Hole': target 'a keyhole' in 'View' has no place (floor, wall or "
      "surface) and no size (furniture, fixture or item)",
  };
  EXPECT_EQ(std::set<std::string>(missing.begin(), missing.end()), expected);
  EXPECT_EQ(missing.size(), expected.size());
}

// A thing whose looks read differently must look different: by its icon,
// its tint or its lock. Looks that read the same may share a picture, and
// what the renderer marks from its frames (a switch) is left out.
TEST(ArtIcons, LooksThatShareOnePictureAreNamed) {
  platform::AssetLibrary lib;
  lib.addText(R"({"symbols": {
    "Same": {"frames": 3, "labels": [["a1", 1], ["a2", 2], ["a3", 3]], "box": [0, 0, 9, 9],
             "kind": "hotspot", "icon": "c", "caption": "a chest",
             "captions": [["a3", "the chest, open"]]},
    "ByIcon": {"frames": 2, "labels": [["a1", 1], ["a2", 2]], "box": [0, 0, 9, 9], "kind": "hotspot",
               "icon": "c", "icons": [["a2", "o"]], "caption": "a chest", "captions": [["a2", "open"]]},
    "ByTint": {"frames": 2, "labels": [["a1", 1], ["a2", 2]], "box": [0, 0, 9, 9], "kind": "hotspot",
               "icon": "c", "tints": [["a2", "#ffcc00"]], "caption": "a lamp", "captions": [["a2", "lit"]]},
    "ByLock": {"frames": 2, "labels": [["a1", 1], ["a2", 2]], "box": [0, 0, 9, 9], "kind": "hotspot",
               "icon": "c", "locks": [["a1", "c", "#000000"]], "caption": "a box", "captions": [["a2", "open"]]},
    "Marked": {"frames": 2, "labels": [["a1", 1], ["a2", 2]], "box": [0, 0, 9, 9], "kind": "switch",
               "icon": "c", "caption": "a switch", "captions": [["a2", "up"]]}}})",
              "looks.json");
  lib.validate();
  const std::vector<std::string> missing = unpicturedArt(lib, {"c", "o"});
  ASSERT_EQ(missing.size(), 1u) << ::testing::PrintToString(missing);
  EXPECT_EQ(
      missing[0],
      "looks.json: symbol 'Same': the looks 'a1' (\"a chest\") and 'a3' (\"the chest, open\") "
      "share one picture");
}

// A close-up shows the thing it looks at: a view with no icon of its own
// and none on a clip above it in its room is named, also inside another
// view (walked as its own room); a view under a pictured hotspot, or with
// an icon of its own, is not.
TEST(ArtIcons, ACloseUpWithNoPictureOfItsThingIsNamed) {
  platform::AssetLibrary lib;
  lib.addText(R"({"symbols": {
    "Room": {"box": [0, 0, 9, 9], "wall": "#000000"},
    "Chest": {"kind": "hotspot", "caption": "a chest", "icon": "c", "place": "floor",
              "size": "furniture", "children": [{"name": "v", "symbol": "ChestView"}]},
    "ChestView": {"kind": "view", "caption": "the chest", "room": {"box": [0, 0, 9, 9], "wall": "#000000"},
                  "children": [{"name": "inner", "symbol": "Inner"}]},
    "Inner": {"kind": "view", "caption": "the chest's lock", "room": {"box": [0, 0, 9, 9], "wall": "#000000"}},
    "Nook": {"children": [{"name": "v", "symbol": "NookView"}, {"name": "w", "symbol": "Note"}]},
    "NookView": {"kind": "view", "caption": "a dark nook", "room": {"box": [0, 0, 9, 9], "wall": "#000000"}},
    "Note": {"kind": "view", "caption": "a note", "icon": "c", "room": {"box": [0, 0, 9, 9], "wall": "#000000"}},
    "L1_Clip1": {"caption": "the hall", "room": {"box": [0, 0, 9, 9], "wall": "#ffffff"},
      "children": [{"name": "m1", "symbol": "Chest"}, {"name": "m2", "symbol": "Nook"}]}}})",
              "closeups.json");
  lib.validate();
  const std::vector<std::string> missing = unpicturedArt(lib, {"c"});
  const std::set<std::string> expected = {
      "closeups.json: symbol 'Inner': the view 'the chest's lock' in 'ChestView' shows nothing of "
      "what it looks at (no icon on it or above it)",
      "closeups.json: symbol 'NookView': the view 'a dark nook' in 'L1_Clip1' shows nothing of "
      "what it looks at (no icon on it or above it)",
  };
  EXPECT_EQ(std::set<std::string>(missing.begin(), missing.end()), expected);
  EXPECT_EQ(missing.size(), expected.size());
}

TEST(ArtIcons, AnUnreadableIconSetIsAnError) {
  EXPECT_THROW(loadIconSet(std::string(TL_TEST_ASSETS_DIR) + "/no-such-set.json"),
               platform::AssetError);
  EXPECT_THROW(loadIconSet(std::string(TL_ASSETS_DIR) + "/shell/main.json"), platform::AssetError);
}

}  // namespace
}  // namespace game::testing
