// The stand-in art names every item and signs every item-use target.
#include <gtest/gtest.h>

#include "runtime/art_check.h"

namespace game::testing {
namespace {

TEST(ArtNames, EveryLevelNamesItsItemsAndSignsItsTargets) {
  const auto lib = platform::AssetLibrary::loadDirectory(TL_ASSETS_DIR);
  for (int level = 1; level <= 4; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    for (const std::string& line : unnamedArt(lib, level)) ADD_FAILURE() << line;
  }
}

// A level whose scene holds an unnamed picture of item 2 and an unsigned
// target, and whose inventory slot of item 2 has no name: each is reported
// with its file and symbol, and so are the level clip's words for a flag the
// level does not have. The named item 1, the slot of item 3, which no picture
// shows, and the words for flag 10 are not.
TEST(ArtNames, AMissingNameOrSignNamesTheFileAndTheSymbol) {
  platform::AssetLibrary lib;
  lib.addText(R"({"symbols": {
    "L1_Item1": {"caption": "a brass key"},
    "L1_Item2": {},
    "L1_Hit": {"box": [0, 0, 10, 10]},
    "L1_Clip1_m1_1": {"children": [
      {"name": "obj1_0", "symbol": "L1_Item1"}, {"name": "obj2_0", "symbol": "L1_Item2"},
      {"name": "hitMc", "symbol": "L1_Hit"}]}}})",
              "scene.json");
  lib.addText(R"({"symbols": {"MainGameMc1": {
    "said": [[10, "the front door opens"], [99, "a flag too far"]], "children": [
    {"name": "PAN_MC", "symbol": {"children": [{"name": "CONT_MC", "symbol": {"children": [
      {"name": "md1", "symbol": {"caption": "a brass key"}},
      {"name": "md2", "symbol": {}}, {"name": "md3", "symbol": {}}]}}]}}]}}})",
              "clips.json");
  lib.validate();
  const std::vector<std::string> missing = unnamedArt(lib, 1);
  ASSERT_EQ(missing.size(), 4u) << ::testing::PrintToString(missing);
  const std::vector<std::vector<std::string>> expected = {
      {"scene.json", "symbol 'L1_Item2'", "item 2", "obj2_0"},
      {"scene.json", "symbol 'L1_Hit'", "target", "L1_Clip1_m1_1"},
      {"clips.json", "symbol 'MainGameMc1/PAN_MC/CONT_MC/md2'", "item 2"},
      {"clips.json", "symbol 'MainGameMc1'", "flag 99", "a flag too far"},
  };
  for (const auto& mentions : expected) {
    bool found = false;
    for (const std::string& line : missing) {
      bool all = true;
      for (const std::string& m : mentions) all = all && line.find(m) != std::string::npos;
      found = found || all;
    }
    EXPECT_TRUE(found) << mentions[1] << " not reported in " << ::testing::PrintToString(missing);
  }
  EXPECT_TRUE(unnamedArt(lib, 2).empty()) << "level 2 has no art here";
}

// Captions per look. A note shows its text on "a3" but reads "closed" there
// too; a drawer's "a2" (two frames: the opening plays through) and a close-up
// standing on a hotspot's "a2" need no words of their own; a lamp whose
// labels show the same children may read the same; a clip that says nothing
// of itself is not asked to.
TEST(ArtNames, ALookThatChangesHasWordsOfItsOwn) {
  platform::AssetLibrary lib;
  lib.addText(R"({"symbols": {
    "L1_Text": {"text": "7 5 2 6"},
    "L1_Art": {"box": [0, 0, 10, 10]},
    "L1_Item2": {"caption": "a brass key"},
    "L1_View": {"kind": "view", "caption": "the drawer"},
    "L1_Note": {"frames": 3, "labels": [["a1", 1], ["a2", 2], ["a3", 3]],
      "caption": "the notebook, closed", "captions": [["a2", "the notebook, open"]],
      "children": [{"name": "clue", "symbol": "L1_Text", "from": 2, "to": 3}]},
    "L1_Drawer": {"frames": 4, "labels": [["a1", 1], ["a2", 2], ["a3", 4]],
      "caption": "a drawer", "captions": [["a3", "the drawer, open"]],
      "children": [{"name": "art", "symbol": "L1_Art"},
                   {"name": "obj2_0", "symbol": "L1_Item2", "from": 3, "to": 4}]},
    "L1_Spot": {"frames": 2, "labels": [["a1", 1], ["a2", 2]], "caption": "a drawer",
      "children": [{"name": "art", "symbol": "L1_Art", "from": 1, "to": 1},
                   {"name": "m1_1", "symbol": "L1_View", "from": 2, "to": 2}]},
    "L1_Lamp": {"frames": 2, "labels": [["a1", 1], ["a2", 2]], "caption": "a lamp",
      "children": [{"name": "art", "symbol": "L1_Art"}]},
    "L1_Holder": {"frames": 2, "labels": [["a1", 1], ["a2", 2]],
      "children": [{"name": "art", "symbol": "L1_Art", "from": 1, "to": 1}]}}})",
              "looks.json");
  lib.validate();
  const std::vector<std::string> missing = unnamedArt(lib, 1);
  ASSERT_EQ(missing.size(), 1u) << ::testing::PrintToString(missing);
  for (const char* mention :
       {"looks.json", "symbol 'L1_Note'", "'a1' and 'a3'", "\"the notebook, closed\""})
    EXPECT_NE(missing[0].find(mention), std::string::npos) << mention << " in " << missing[0];
}

// A heading or a name says what there is. Each of the flagged captions tells
// the player what to do; the words "read through" and "open" as a state, a
// note's own action area ("open the notebook", a tap's name) and a named
// look-closer area are not flagged; the unnamed one is.
TEST(ArtNames, AHeadingOrANameThatSaysWhatToDoIsReported) {
  platform::AssetLibrary lib;
  lib.addText(R"({"symbols": {
    "L1_Click": {"kind": "hotspot", "caption": "look closer", "box": [0, 0, 10, 10]},
    "L1_Item3": {"kind": "note", "caption": "a small notebook - read it"},
    "L1_Item4": {"kind": "note", "caption": "a small notebook"},
    "L1_Door": {"kind": "door", "caption": "the front door, unlocked: tap it to go out"},
    "L1_View": {"kind": "view", "frames": 3, "labels": [["a1", 1], ["a2", 2], ["a3", 3]],
      "caption": "the map, read through the glass",
      "captions": [["a1", "the switch row: flip them up, left to right"],
                   ["a2", "the wine cabinet; tap a wheel to turn it"], ["a3", "the tin, open"]],
      "children": [
        {"name": "clickmc", "symbol": "L1_Click", "from": 1, "to": 1},
        {"name": "clickmc", "symbol": "L1_Click", "from": 2, "to": 2, "caption": "the lock"},
        {"name": "knob", "from": 3, "to": 3,
         "symbol": {"kind": "hotspot", "caption": "open the notebook", "box": [0, 0, 9, 9]}}]}}})",
              "heads.json");
  lib.validate();
  const std::vector<std::string> missing = unnamedArt(lib, 1);
  const std::vector<std::string> expected = {"a small notebook - read it", "tap it to go out",
                                             "flip them up", "tap a wheel",
                                             "'clickmc' has no name of its own"};
  EXPECT_EQ(missing.size(), expected.size()) << ::testing::PrintToString(missing);
  for (const std::string& e : expected) {
    bool found = false;
    for (const std::string& line : missing)
      found = found || (line.find(e) != std::string::npos && line.find("heads.json") == 0);
    EXPECT_TRUE(found) << e << " not reported in " << ::testing::PrintToString(missing);
  }
}

}  // namespace
}  // namespace game::testing
