// Loading and validating the asset library.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/platform/fixture.h"

namespace platform::testing {
namespace {

// The macro expands to a string literal, so it is wrapped in std::string before the folder name is
// appended. The tests below expect lib to load alone and together with extra, dup to be refused,
// and missing not to exist, so a folder of that last name must not be added here.
const std::string kDir = std::string(TL_TEST_ASSETS_DIR) + "/platform";

// The error message of loading `files` (name, text) as one library.
std::string errorOf(const std::vector<std::pair<std::string, std::string>>& files) {
  // Adding and validating share one try block, so a fault found while reading one file and a fault
  // found only across files both come back as text. An exception of another type is not caught and
  // fails the calling test.
  try {
    // A fresh library for each call keeps the cases apart: nearly all of them define a symbol A,
    // and a shared library would refuse the second one as already defined.
    AssetLibrary lib;
    // The files go in as listed, which is what lets the two-file cases expect the message to start
    // from two.json and to point back at one.json.
    for (const auto& [name, text] : files) lib.addText(text, name);
    lib.validate();
  } catch (const AssetError& e) {
    return e.what();
  }
  // An empty string stands for "accepted"; the bounds test and the label test below rely on that
  // reading.
  return "";
}

// A symbol A whose child c is an inline symbol with a child c, `depth` in all.
std::string nestedInline(int depth) {
  // The opening and closing halves grow together and meet around an empty innermost symbol. With
  // depth 1 the result is A holding one child c whose symbol is {}, so A counts as a level of its
  // own: depth 63 gives 64 nested symbols, named A, A/c, A/c/c and so on.
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += R"({"children": [{"name": "c", "symbol": )";
    close += "}]}";
  }
  return R"({"symbols": {"A": )" + open + "{}" + close + "}}";
}

// Symbols S0 .. S<n-1>, each the only child of the one before.
std::string chain(int n) {
  // Here n counts the symbols themselves, unlike the depth above. chain(3) has S0 placing S1, S1
  // placing S2, and S2 empty. The last symbol is written outside the loop because it has no child
  // and no comma after it; n must be at least 1.
  std::string text = R"({"symbols": {)";
  for (int i = 0; i + 1 < n; ++i)
    text += "\"S" + std::to_string(i) + R"(": {"children": [{"name": "c", "symbol": "S)" +
            std::to_string(i + 1) + "\"}]},";
  return text + "\"S" + std::to_string(n - 1) + "\": {}}}";
}

// W0 .. W9, each placing `copies` of the next: copies^9 clips in W0.
std::string wide(int copies) {
  // The text stays small while the clip count multiplies at each level. With 10 copies, counting
  // each symbol's own clip, W9 is 1, W8 is 11, W7 is 111, W6 is 1111, W5 is 11111 and W4 is
  // 111111, so W4 is the first to pass 100000. That is why the case in the table expects W4 to be
  // named and not W0.
  std::string text = R"({"symbols": {)";
  for (int i = 0; i < 9; ++i) {
    text += "\"W" + std::to_string(i) + R"(": {"children": [)";
    for (int k = 0; k < copies; ++k)
      text += std::string(k ? "," : "") + R"({"name": "c)" + std::to_string(k) +
              R"(", "symbol": "W)" + std::to_string(i + 1) + "\"}";
    // The comma after each entry is valid JSON only because W9 always follows the loop.
    text += "]},";
  }
  return text + R"("W9": {}}})";
}

// Runs a table of inputs that must each be refused, and looks for fragments in the message instead
// of comparing it whole, so its wording may change as long as it still names the file, the symbol
// and the field at fault.
TEST(Assets, EachErrorNamesTheFileAndTheSymbol) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    // The fragments may occur in any order, but each must be there. Some leave the quote open on
    // purpose: "symbol 'A/c/c" matches a path of any greater depth, and "symbol 'S" matches
    // whichever symbol of the chain the check stops at.
    std::vector<std::string> mentions;
  };
  // Loading stops at the first error, so a case normally holds a single fault. The three-digit
  // colour case holds two, a short wall and a trim with a letter past f, and so also fixes that
  // the wall is reported first. The cases of 8000 and 35000 levels lie far past the bound of 64:
  // running out of stack there would end the whole test program instead of giving a message.
  const Case cases[] = {
      {"malformed JSON", {{"bad.json", R"({"symbols": {"A": )"}}, {"bad.json", "malformed JSON"}},
      {"a field of the wrong type",
       {{"a.json", R"({"symbols": {"A": {"frames": "3"}}})"}},
       {"a.json", "symbol 'A'", "'frames'", "integer"}},
      {"a child field of the wrong type",
       {{"a.json",
         R"({"symbols": {"B": {}, "A": {"children": [{"name": "c", "symbol": "B", "x": "1"}]}}})"}},
       {"a.json", "symbol 'A'", "child 'c'", "'x'"}},
      {"words for flags that are no pairs",
       {{"a.json", R"({"symbols": {"A": {"said": [[3, "a door opens", 4]]}}})"}},
       {"a.json", "symbol 'A'", "'said'", "[flag, words]"}},
      {"words for one flag twice",
       {{"a.json", R"({"symbols": {"A": {"said": [[3, "a door opens"], [3, "again"]]}}})"}},
       {"a.json", "symbol 'A'", "flag 3 twice"}},
      {"words for flag 0",
       {{"a.json", R"({"symbols": {"A": {"said": [[0, "a door opens"]]}}})"}},
       {"a.json", "symbol 'A'", "flag 0"}},
      {"no words for a flag",
       {{"a.json", R"({"symbols": {"A": {"said": [[3, ""]]}}})"}},
       {"a.json", "symbol 'A'", "flag 3 no words"}},
      {"a look once read on what is no note",
       {{"a.json",
         R"({"symbols": {"A": {"kind": "item", "opened": {"caption": "an open box"}}}})"}},
       {"a.json", "symbol 'A'", "'opened'", "note only"}},
      {"a look once read with no words",
       {{"a.json", R"({"symbols": {"A": {"kind": "note", "opened": {"icon": "open-book"}}}})"}},
       {"a.json", "symbol 'A'", "opened", "'caption'"}},
      {"a look once read with a field of its own",
       {{"a.json",
         R"({"symbols": {"A": {"kind": "note", "opened": {"caption": "x", "lock": "y"}}}})"}},
       {"a.json", "symbol 'A'", "opened", "'lock'"}},
      {"a child's caption of no words",
       {{"a.json",
         R"({"symbols": {"B": {}, "A": {"children": [{"name": "c", "symbol": "B", "caption": ""}]}}})"}},
       {"a.json", "symbol 'A'", "child 'c'", "'caption'"}},
      {"a box that is no rectangle",
       {{"a.json", R"({"symbols": {"A": {"box": [0, 0, 10]}}})"}},
       {"a.json", "symbol 'A'", "'box'"}},
      {"a box of five numbers",
       {{"a.json", R"({"symbols": {"A": {"box": [0, 0, 10, 10, 5]}}})"}},
       {"a.json", "symbol 'A'", "'box'"}},
      {"a symbol of no frames",
       {{"a.json", R"({"symbols": {"A": {"frames": 0}}})"}},
       {"a.json", "symbol 'A'", "'frames' must be at least 1"}},
      {"an inline symbol named like one of the file's own",
       {{"a.json",
         R"({"symbols": {"A/c": {}, "A": {"children": [{"name": "c", "symbol": {}}]}}})"}},
       {"a.json", "symbol 'A/c'", "already defined"}},
      {"a clip area that is no rectangle",
       {{"a.json", R"({"symbols": {"A": {"clip": [0, 0, "10", 10]}}})"}},
       {"a.json", "symbol 'A'", "'clip'"}},
      {"a missing symbol",
       {{"a.json", R"({"symbols": {"A": {"children": [{"name": "c", "symbol": "Nope"}]}}})"}},
       {"a.json", "symbol 'A'", "child 'c'", "'Nope'"}},
      {"a missing document symbol",
       {{"a.json", R"({"document": "Main", "symbols": {}})"}},
       {"a.json", "symbol 'Main'"}},
      {"a symbol defined in two files",
       {{"one.json", R"({"symbols": {"A": {}}})"}, {"two.json", R"({"symbols": {"A": {}}})"}},
       {"two.json", "symbol 'A'", "one.json"}},
      {"a duplicate label",
       {{"a.json", R"({"symbols": {"A": {"frames": 2, "labels": [["a1", 1], ["a1", 2]]}}})"}},
       {"a.json", "symbol 'A'", "duplicate label 'a1'"}},
      {"a label outside the frames",
       {{"a.json", R"({"symbols": {"A": {"frames": 2, "labels": [["a3", 3]]}}})"}},
       {"a.json", "symbol 'A'", "label 'a3'"}},
      {"a child span outside the parent's frames",
       {{"a.json",
         R"({"symbols": {"B": {}, "A": {"frames": 2, "children": [{"name": "c", "symbol": "B", "from": 2, "to": 3}]}}})"}},
       {"a.json", "symbol 'A'", "child 'c'", "2..3"}},
      {"an error inside an inline symbol",
       {{"a.json",
         R"({"symbols": {"A": {"children": [{"name": "c", "symbol": {"labels": [["x", 2]]}}]}}})"}},
       {"a.json", "symbol 'A/c'", "label 'x'"}},
      {"a symbol that contains itself",
       {{"a.json",
         R"({"symbols": {"A": {"children": [{"name": "b", "symbol": "B"}]}, "B": {"children": [{"name": "a", "symbol": "A"}]}}})"}},
       {"a.json", "contains its own symbol"}},
      {"the stage given twice",
       {{"one.json", R"({"stage": {"fps": 24}})"}, {"two.json", R"({"stage": {"fps": 30}})"}},
       {"two.json", "one.json", "stage"}},
      {"a frame rate of zero", {{"s.json", R"({"stage": {"fps": 0}})"}}, {"s.json", "fps"}},
      {"a frame rate past what a display shows",
       {{"s.json", R"({"stage": {"fps": 1000000000}})"}},
       {"s.json", "fps", "240"}},
      {"inline symbols nested 8000 deep",
       {{"a.json", nestedInline(8000)}},
       {"a.json", "symbol 'A/c/c", "nested more than 64 deep"}},
      {"a chain of 35000 symbols", {{"a.json", chain(35000)}}, {"a.json", "symbol 'S", "64 deep"}},
      {"ten symbols each placing ten of the next",
       {{"a.json", wide(10)}},
       {"a.json", "symbol 'W4'", "more than 100000 clips"}},
      {"an unknown kind",
       {{"a.json", R"({"symbols": {"A": {"kind": "gadget"}}})"}},
       {"a.json", "symbol 'A'", "unknown kind 'gadget'"}},
      {"a kind that is no string",
       {{"a.json", R"({"symbols": {"A": {"kind": 3}}})"}},
       {"a.json", "symbol 'A'", "'kind'"}},
      {"a caption that is no string",
       {{"a.json", R"({"symbols": {"A": {"caption": ["a key"]}}})"}},
       {"a.json", "symbol 'A'", "'caption'"}},
      {"captions that are no [label, text] pairs",
       {{"a.json", R"({"symbols": {"A": {"labels": [["a1", 1]], "captions": [["a1", 2]]}}})"}},
       {"a.json", "symbol 'A'", "'captions'"}},
      {"a caption for a label the symbol lacks",
       {{"a.json", R"({"symbols": {"A": {"labels": [["a1", 1]], "captions": [["a2", "open"]]}}})"}},
       {"a.json", "symbol 'A'", "unknown label 'a2'"}},
      {"a caption of a symbol with no labels for a label no placer of it has",
       {{"a.json",
         R"({"symbols": {"V": {"labels": [["a1", 1]], "children": [{"name": "t", "symbol": "T"}]},
                         "T": {"captions": [["a1", "x"], ["a3", "y"]]}}})"}},
       {"a.json", "symbol 'T'", "unknown label 'a3'"}},
      {"two captions for one label",
       {{"a.json",
         R"({"symbols": {"A": {"labels": [["a1", 1]], "captions": [["a1", "x"], ["a1", "y"]]}}})"}},
       {"a.json", "symbol 'A'", "two captions", "'a1'"}},
      {"an icon that is no string",
       {{"a.json", R"({"symbols": {"A": {"icon": 3}}})"}},
       {"a.json", "symbol 'A'", "'icon'"}},
      {"an icon name with a capital and a space",
       {{"a.json", R"({"symbols": {"A": {"icon": "Old key"}}})"}},
       {"a.json", "symbol 'A'", "'icon'", "'Old key'"}},
      {"an icon name that could break out of markup",
       {{"a.json", R"({"symbols": {"A": {"icon": "key\"><script>"}}})"}},
       {"a.json", "symbol 'A'", "'icon'"}},
      {"icons that are no [label, icon name] pairs",
       {{"a.json", R"({"symbols": {"A": {"labels": [["a1", 1]], "icons": ["door"]}}})"}},
       {"a.json", "symbol 'A'", "'icons'"}},
      {"an icon for a label the symbol lacks",
       {{"a.json", R"({"symbols": {"A": {"labels": [["a1", 1]], "icons": [["a2", "door"]]}}})"}},
       {"a.json", "symbol 'A'", "icon for the unknown label 'a2'"}},
      {"two icons for one label",
       {{"a.json",
         R"({"symbols": {"A": {"labels": [["a1", 1]], "icons": [["a1", "door"], ["a1", "key"]]}}})"}},
       {"a.json", "symbol 'A'", "two icons", "'a1'"}},
      {"a per-label icon name with a slash",
       {{"a.json", R"({"symbols": {"A": {"labels": [["a1", 1]], "icons": [["a1", "../door"]]}}})"}},
       {"a.json", "symbol 'A'", "'icons'", "'../door'"}},
      {"a room that is no object",
       {{"a.json", R"({"symbols": {"A": {"box": [0, 0, 9, 9], "room": "kitchen"}}})"}},
       {"a.json", "symbol 'A'", "room", "object"}},
      {"a room without a box on a symbol without one",
       {{"a.json", R"({"symbols": {"A": {"room": {"wall": "#ffffff"}}}})"}},
       {"a.json", "symbol 'A'", "room", "'box'"}},
      {"a room without a wall colour",
       {{"a.json", R"({"symbols": {"A": {"box": [0, 0, 9, 9], "room": {"floor": "#ffffff"}}}})"}},
       {"a.json", "symbol 'A'", "room", "'wall'"}},
      {"a colour by name",
       {{"a.json", R"({"symbols": {"A": {"box": [0, 0, 9, 9], "room": {"wall": "red"}}}})"}},
       {"a.json", "symbol 'A'", "room", "'wall'", "#rrggbb"}},
      {"a colour of three digits",
       {{"a.json",
         R"({"symbols": {"A": {"box": [0, 0, 9, 9], "room": {"wall": "#fff", "trim": "#abcdeg"}}}})"}},
       {"a.json", "symbol 'A'", "room", "'wall'"}},
      {"a colour with a letter past f",
       {{"a.json",
         R"({"symbols": {"A": {"box": [0, 0, 9, 9], "room": {"wall": "#ffffff", "trim": "#abcdeg"}}}})"}},
       {"a.json", "symbol 'A'", "room", "'trim'"}},
      {"an unknown pattern",
       {{"a.json",
         R"({"symbols": {"A": {"box": [0, 0, 9, 9], "room": {"wall": "#ffffff", "pattern": "zigzag"}}}})"}},
       {"a.json", "symbol 'A'", "unknown pattern 'zigzag'"}},
      {"an unknown light",
       {{"a.json",
         R"({"symbols": {"A": {"box": [0, 0, 9, 9], "room": {"wall": "#ffffff", "light": "candle"}}}})"}},
       {"a.json", "symbol 'A'", "unknown light 'candle'"}},
      {"a misspelt room field",
       {{"a.json",
         R"({"symbols": {"A": {"box": [0, 0, 9, 9], "room": {"wall": "#ffffff", "flor": "#000000"}}}})"}},
       {"a.json", "symbol 'A'", "unknown field 'flor'"}},
      {"a floor below the room",
       {{"a.json",
         R"({"symbols": {"A": {"box": [0, 0, 9, 9], "room": {"wall": "#ffffff", "floor_y": 10}}}})"}},
       {"a.json", "symbol 'A'", "'floor_y'"}},
      {"a floor that is no number",
       {{"a.json",
         R"({"symbols": {"A": {"box": [0, 0, 9, 9], "room": {"wall": "#ffffff", "floor_y": "low"}}}})"}},
       {"a.json", "symbol 'A'", "'floor_y'"}},
      {"drawn parts that are no true or false",
       {{"a.json",
         R"({"symbols": {"A": {"box": [0, 0, 9, 9], "room": {"wall": "#ffffff", "parts_drawn": 0}}}})"}},
       {"a.json", "symbol 'A'", "'parts_drawn'"}},
      {"a place not in the list",
       {{"a.json", R"({"symbols": {"A": {"place": "ceiling"}}})"}},
       {"a.json", "symbol 'A'", "'place'", "'floor', 'wall', 'surface'", "'ceiling'"}},
      {"a size not in the list",
       {{"a.json", R"({"symbols": {"A": {"size": "large"}}})"}},
       {"a.json", "symbol 'A'", "'size'", "'furniture', 'fixture', 'item'", "'large'"}},
      {"a tint by name",
       {{"a.json", R"({"symbols": {"A": {"tint": "green"}}})"}},
       {"a.json", "symbol 'A'", "'tint'", "#rrggbb"}},
      {"a tint for a label the symbol lacks",
       {{"a.json", R"({"symbols": {"A": {"labels": [["a1", 1]], "tints": [["a2", "#00ff00"]]}}})"}},
       {"a.json", "symbol 'A'", "tint for the unknown label 'a2'"}},
      {"per-label tints that are no colours",
       {{"a.json", R"({"symbols": {"A": {"labels": [["a1", 1]], "tints": [["a1", "#00ff0"]]}}})"}},
       {"a.json", "symbol 'A'", "'tints'"}},
      {"a lock that is no [label, icon, colour] triple",
       {{"a.json", R"({"symbols": {"A": {"labels": [["a1", 1]], "locks": [["a1", "padlock"]]}}})"}},
       {"a.json", "symbol 'A'", "'locks'"}},
      {"a lock for a label the symbol lacks",
       {{"a.json",
         R"({"symbols": {"A": {"labels": [["a1", 1]], "locks": [["a2", "padlock", "#000000"]]}}})"}},
       {"a.json", "symbol 'A'", "lock for the unknown label 'a2'"}},
      {"a ghost that is no boolean",
       {{"a.json", R"({"symbols": {"A": {"ghost": "yes"}}})"}},
       {"a.json", "symbol 'A'", "'ghost'"}},
      {"an icon of another set with an empty name",
       {{"a.json", R"({"symbols": {"A": {"icon": "game-icons:"}}})"}},
       {"a.json", "symbol 'A'", "'icon'", "'game-icons:'"}},
      {"an icon with two set prefixes",
       {{"a.json", R"({"symbols": {"A": {"icon": "a:b:c"}}})"}},
       {"a.json", "symbol 'A'", "'icon'", "'a:b:c'"}},
      {"a bad room inside an inline symbol",
       {{"a.json",
         R"({"symbols": {"A": {"children": [{"name": "v", "symbol": {"room": {"wall": "#ffffff"}}}]}}})"}},
       {"a.json", "symbol 'A/v'", "room"}},
  };
  for (const Case& c : cases) {
    // Adds the case's description to every failure below, since the loop reports the same source
    // lines for all cases.
    SCOPED_TRACE(c.what);
    const std::string error = errorOf(c.files);
    // An input that is wrongly accepted ends the whole test here, leaving the later cases unrun,
    // whereas a missing fragment below is reported and the loop goes on.
    ASSERT_FALSE(error.empty());
    for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
  }
}

// A symbol Top placing `mids` copies of Mid, which places 270 leaves, and
// `extra` leaves of its own: 1 + 271 * mids + extra clips in one Top.
std::string topMidLeaf(int mids, int extra) {
  // Builds n comma-separated children c0, c1 and so on, without the surrounding brackets, so that
  // two such lists can be joined into one array. For n of 0 it gives an empty string.
  auto places = [](const std::string& symbol, int n) {
    std::string list;
    for (int k = 0; k < n; ++k)
      list += std::string(k ? "," : "") + R"({"name": "c)" + std::to_string(k) +
              R"(", "symbol": ")" + symbol + "\"}";
    return list;
  };
  // A Mid counts 271 clips, itself and its 270 leaves. With 369 of them Top comes to 1 + 271 * 369
  // = 100000, and one extra leaf makes 100001. The joining comma is written only when there are
  // extra leaves, because a trailing comma would make the JSON malformed; with extra leaves mids
  // must be at least 1.
  return R"({"symbols": {"Leaf": {}, "Mid": {"children": [)" + places("Leaf", 270) +
         R"(]}, "Top": {"children": [)" + places("Mid", mids) +
         (extra ? "," + places("Leaf", extra) : "") + "]}}}";
}

// Sets the last accepted value of each bound beside the first refused one. Only acceptance is
// compared here; what the refusals say is checked in the table above. Whoever changes a bound in
// the loader has to change both rows of its pair.
TEST(Assets, TheBoundsHoldAtTheirEdges) {
  struct Case {
    const char* what;
    std::string text;
    bool accepted;
  };
  // The arguments 63 and 64 for the inline symbols match 64 and 65 for the chain, because
  // nestedInline does not count A while chain counts every symbol.
  const Case cases[] = {
      {"symbols nested 64 deep inline", nestedInline(63), true},
      {"65 deep inline", nestedInline(64), false},
      {"a chain of 64 symbols", chain(64), true},
      {"a chain of 65", chain(65), false},
      {"100000 clips in one instance", topMidLeaf(369, 0), true},
      {"100001", topMidLeaf(369, 1), false},
      {"240 frames a second", R"({"stage": {"fps": 240}})", true},
      {"241", R"({"stage": {"fps": 241}})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The streamed text is evaluated only on failure, so the second load costs nothing in a
    // passing run. It shows the error when a permitted value is refused and is empty when a value
    // past the bound gets through.
    EXPECT_EQ(errorOf({{"a.json", c.text}}).empty(), c.accepted) << errorOf({{"a.json", c.text}});
  }
}

// A symbol of `labels` labels l1..ln on frames 1..n, captions for `captioned`
// of them (l1 first) and `extra`, appended to both lists as given.
std::string manyLabels(int labels, int captioned, const std::string& extraLabel,
                       const std::string& extraCaption) {
  // With 3 labels and 2 captions the lists become ["l1", 1], ["l2", 2], ["l3", 3] and ["l1", "x"],
  // ["l2", "x"]. The frame count equals the label count, so each label fits its frame. At least
  // one label is needed, since a symbol may not have 0 frames, and captioned must not exceed
  // labels or the captions would name labels that do not exist.
  std::string ls, cs;
  for (int k = 1; k <= labels; ++k)
    ls += (k > 1 ? "," : "") + std::string(R"([")") + "l" + std::to_string(k) + R"(", )" +
          std::to_string(k) + "]";
  for (int k = 1; k <= captioned; ++k)
    cs += (k > 1 ? "," : "") + std::string(R"([")") + "l" + std::to_string(k) + R"(", "x"])";
  // The comma needs no condition because the label list is never empty, while the caption list may
  // be, as in the duplicate label check, and then takes none.
  if (!extraLabel.empty()) ls += "," + extraLabel;
  if (!extraCaption.empty()) cs += std::string(captioned ? "," : "") + extraCaption;
  return R"({"symbols": {"A": {"frames": )" + std::to_string(labels) + R"(, "labels": [)" + ls +
         R"(], "captions": [)" + cs + "]}}}";
}

// The label checks keep a few labels in a list and many in a set: both
// sides of that line, and the line itself, find the same faults.
TEST(Assets, LabelChecksHoldForFewAndManyLabels) {
  // 3 and 40 lie well to either side of the change from list to set, 16 and 17 right at it. If
  // that threshold moves in the loader, these sizes have to move with it, or the change-over is no
  // longer tested.
  for (const int n : {3, 16, 17, 40}) {
    SCOPED_TRACE(n);
    // The plain input must load first: it shows that the refusals below come from the one entry
    // that each of them adds.
    EXPECT_EQ(errorOf({{"a.json", manyLabels(n, n, "", "")}}), "");
    // The repeated label sits on frame 1, which exists, so only its name can be at fault. It comes
    // last in the list, so the check has to remember the first label after passing all the others.
    EXPECT_NE(
        errorOf({{"a.json", manyLabels(n, 0, R"(["l1", 1])", "")}}).find("duplicate label 'l1'"),
        std::string::npos);
    // All n labels already have a caption, so the appended one for l1 is its second, with n
    // entries in between at most.
    EXPECT_NE(errorOf({{"a.json", manyLabels(n, n, "", R"(["l1", "y"])")}})
                  .find("two captions for the label 'l1'"),
              std::string::npos);
    EXPECT_NE(errorOf({{"a.json", manyLabels(n, n, "", R"(["m", "y"])")}})
                  .find("caption for the unknown label 'm'"),
              std::string::npos);
  }
}

// Adding a file is all or nothing. The second file repeats the stage and the symbol A but also
// brings a new symbol B; whichever repetition stops it, nothing of the file may stay behind.
TEST(Assets, ABadFileAddsNothing) {
  AssetLibrary lib;
  lib.addText(R"({"stage": {"fps": 12}, "symbols": {"A": {}}})", "good.json");
  EXPECT_THROW(lib.addText(R"({"stage": {"fps": 30}, "symbols": {"B": {}, "A": {}}})", "bad.json"),
               AssetError);
  EXPECT_EQ(lib.stage().fps, 12);
  // symbol() answers null for an unknown name, which is how the absence of B can be checked
  // without an exception.
  EXPECT_EQ(lib.symbol("B"), nullptr);
  // A must still be the one from the first file, not replaced by the refused definition.
  EXPECT_EQ(lib.symbol("A")->file, "good.json");
}

TEST(Assets, LoadsFoldersRecursivelyInPathOrder) {
  const AssetLibrary lib = AssetLibrary::loadDirectory(kDir + "/lib");
  EXPECT_EQ(lib.document(), "Main");
  EXPECT_EQ(lib.stage().fps, 12);
  EXPECT_TRUE(lib.hasSound("Button"));
  EXPECT_TRUE(lib.hasSound("bgSound"));
  const Symbol& main = lib.require("Main");
  EXPECT_EQ(main.labels, (std::vector<std::pair<std::string, int>>{{"a1", 1}, {"a2", 2}}));
  // An inline symbol is registered under its owner's name, a slash and the child's name, so the
  // child hit of Scene is found as Scene/hit. The underscore is there because inline is a keyword.
  const Symbol* inline_ = lib.symbol("Scene/hit");
  ASSERT_NE(inline_, nullptr);
  EXPECT_EQ(inline_->text, "0");
  // Only the end of the path is compared, because the part before it depends on where the test
  // assets lie.
  EXPECT_NE(inline_->file.find("sub/20_scene.json"), std::string::npos);
  EXPECT_EQ(lib.require("Scene").children.at(0).position, (Point{4, 5}));
  EXPECT_EQ(lib.require("Scene").children.at(0).to, 1) << "the span defaults to every frame";

  const AssetLibrary both = AssetLibrary::loadDirectories({kDir + "/lib", kDir + "/extra"});
  EXPECT_EQ(both.require("Extra").frames, 3);

  // The exception is caught by hand because its message matters. Path order decides the roles:
  // a.json is read before z/b.json, so the file in the subfolder is the one refused and a.json is
  // the one named as the earlier definition.
  try {
    AssetLibrary::loadDirectory(kDir + "/dup");
    FAIL() << "a symbol defined twice must be refused";
  } catch (const AssetError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("z/b.json: symbol 'Twice'"), std::string::npos) << what;
    EXPECT_NE(what.find("dup/a.json"), std::string::npos) << what;
  }
  // A folder that does not exist must give an AssetError too, not an empty library or a bare
  // filesystem exception.
  EXPECT_THROW(AssetLibrary::loadDirectory(kDir + "/missing"), AssetError);
}

// The files are listed in the order of their paths (a folder's files where
// its name falls, not where its name and a "/" would), links to files are read
// through and links to folders not followed, and each file is read whole,
// whatever the one before it held.
TEST(Assets, AssetFilesAreListedInPathOrderAndReadWhole) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test programs running at the same time out of each other's
  // folder.
  const fs::path root =
      fs::temp_directory_path() / ("tl-asset-files-" + std::to_string(::getpid()));
  // Clears what an interrupted run with the same process id may have left, since creating a link
  // throws when its name is already taken. Removing a folder that does not exist is no error.
  fs::remove_all(root);
  fs::create_directories(root / "lib" / "a");
  fs::create_directories(root / "lib" / "a-b");
  // This folder lies beside lib, not in it, so its file can turn up in the listing only through
  // one of the links.
  fs::create_directories(root / "outside");
  // The long text belongs to the first file in path order and is followed by one of two
  // characters, so text left over from a reused buffer would show in the second result.
  const std::string longText(70000, 'x');
  // The file named just .json has no extension in the sense of std::filesystem, where a leading
  // dot begins the stem, and is expected to be left out like notes.txt.
  const std::vector<std::pair<std::string, std::string>> written = {
      {"lib/a/x.json", longText}, {"lib/a-b/y.json", "{}"}, {"lib/a.json", "[1]"},
      {"lib/.json", "no stem"},   {"lib/notes.txt", "-"},   {"outside/o.json", "outside"}};
  // Each stream is a temporary that is flushed and closed at the end of its statement, so the
  // files are complete before they are read. Binary mode keeps the bytes as given.
  for (const auto& [name, text] : written) std::ofstream(root / name, std::ios::binary) << text;
  fs::create_symlink(root / "outside" / "o.json", root / "lib" / "link.json");
  fs::create_directory_symlink(root / "outside", root / "lib" / "folder");

  const std::string dir = (root / "lib").string();
  std::vector<std::pair<std::string, std::string>> read;
  for (const AssetFile& f : readAssetFiles(dir)) read.emplace_back(f.path, f.text);
  // Names are compared folder by folder: a comes before a-b, and a-b before a.json, as "-" sorts
  // before ".". Comparing whole strings would give a-b/y.json, a.json, a/x.json instead, because
  // "/" sorts after both. The linked file appears under the link's own path with its target's
  // text, and there is no folder/o.json.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {dir + "/a/x.json", longText},
      {dir + "/a-b/y.json", "{}"},
      {dir + "/a.json", "[1]"},
      {dir + "/link.json", "outside"}};
  EXPECT_EQ(read, expected);
  // The same with the folder's name ending in a "/".
  ASSERT_FALSE(readAssetFiles(dir + "/").empty());
  // The path must be the same as before, without a doubled slash. The check above that the list is
  // not empty has to come first, since front() on an empty vector is undefined.
  EXPECT_EQ(readAssetFiles(dir + "/").front().path, dir + "/a/x.json");
  fs::remove_all(root);
}

TEST(Assets, AClipReadsItsSymbol) {
  const AssetLibrary lib = AssetLibrary::loadDirectory(kDir + "/lib");
  Runtime rt(lib, World::options());
  ClipPtr main = rt.placeDocument({});
  main->gotoAndStop("a2");
  // find follows a dotted path of child names, here the child hit of the child scene, while
  // symbolName below gives the symbol's name with a slash.
  ClipPtr hit = main->find("scene.hit");
  ASSERT_NE(hit, nullptr);
  EXPECT_TRUE(hit->isText());
  EXPECT_EQ(hit->text(), "0");
  EXPECT_EQ(hit->symbolName(), "Scene/hit");
  EXPECT_EQ(rt.centreOf(hit), (Point{9, 10}));
  // Creating a clip from an unknown symbol throws, unlike looking the symbol up, which gives null.
  EXPECT_THROW(rt.createClip("Nope"), AssetError);
}

// The caption follows the current label; a label without its own caption, and
// the frames before the first label, show the symbol's caption. A clip with
// no labels of its own (the lock on the box) follows its parent's label. A
// child's own caption (the bolt) stands for its symbol's, still overridden by
// the symbol's captions per label.
TEST(Assets, AClipCaptionFollowsItsLabel) {
  // Box has a frame without a label (1) and a label without a caption (gone), so both fallbacks
  // are reached. Lock has no labels of its own; its caption for "open" is accepted because Box,
  // which places it, has that label.
  const AssetLibrary lib = AssetLibrary::loadText(R"({
    "document": "Main",
    "symbols": {
      "Main": { "children": [
        { "name": "box", "symbol": "Box" }, { "name": "plain", "symbol": { "box": [0, 0, 1, 1] } } ] },
      "Box": { "frames": 4, "labels": [["shut", 2], ["open", 3], ["gone", 4]], "kind": "hotspot",
               "caption": "a wooden box",
               "captions": [["shut", "a wooden box, shut"], ["open", "an open wooden box"]],
               "children": [{ "name": "lock", "symbol": "Lock", "from": 1, "to": 3 },
                            { "name": "bolt", "symbol": "Lock", "caption": "a bolt" }] },
      "Lock": { "box": [0, 0, 1, 1], "caption": "a lock", "captions": [["open", "a lock, undone"]] }
    }
  })",
                                                  "c.json");
  EXPECT_EQ(lib.require("Box").labelCaptions.size(), 2u);
  Runtime rt(lib, World::options());
  ClipPtr main = rt.placeDocument({});
  ClipPtr box = main->find("box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->kind(), "hotspot");
  // Frame 4 comes straight after a frame with its own caption, so it also shows that the text
  // falls back to the symbol's caption and does not linger from frame 3.
  const std::pair<int, const char*> cases[] = {{1, "a wooden box"},
                                               {2, "a wooden box, shut"},
                                               {3, "an open wooden box"},
                                               {4, "a wooden box"}};
  for (const auto& [frame, caption] : cases) {
    box->gotoAndStop(frame);
    EXPECT_EQ(box->caption(), caption) << "frame " << frame;
    // The lock's span ends at frame 3, so the children are checked only up to there.
    if (frame < 4) {
      EXPECT_EQ(box->child("lock")->caption(), frame == 3 ? "a lock, undone" : "a lock")
          << "frame " << frame;
      // The order of precedence shows here: on frames 1 and 2 the child's own "a bolt" wins over
      // the symbol's "a lock", and on frame 3 the symbol's caption for the label "open" wins over
      // both.
      EXPECT_EQ(box->child("bolt")->caption(), frame == 3 ? "a lock, undone" : "a bolt")
          << "frame " << frame;
    }
  }
  EXPECT_EQ(main->find("plain")->caption(), "");
  EXPECT_EQ(main->find("plain")->kind(), "");
}

// The icon follows the current label like the caption; a room takes the
// symbol's box, a wall-coloured floor and trim, no pattern and no light unless
// told otherwise, and a picture that draws its close-up's parts.
TEST(Assets, IconsAndRoomsAreRead) {
  // Main gives only a wall colour, to show the defaults, while View sets each room field, to show
  // that each is read. Door has one icon and one tint for all labels, a second of each for "open"
  // only, and a lock for "shut" only.
  const AssetLibrary lib = AssetLibrary::loadText(R"({
    "document": "Main",
    "symbols": {
      "Main": { "box": [0, 0, 100, 50], "room": { "wall": "#A0b0C0" },
                "children": [ { "name": "door", "symbol": "Door" } ] },
      "Door": { "frames": 2, "labels": [["shut", 1], ["open", 2]], "icon": "door",
                "icons": [["open", "game-icons:door"]], "place": "floor", "size": "furniture",
                "tint": "#2E7D32", "tints": [["open", "#000000"]], "ghost": true,
                "locks": [["shut", "game-icons:padlock", "#b5892d"]] },
      "View": { "room": { "box": [0, 0, 10, 20], "wall": "#000001", "floor": "#000002",
                          "trim": "#000003", "pattern": "table", "light": "lamp", "floor_y": 20,
                          "parts_drawn": false } }
    }
  })",
                                                  "r.json");
  const Room& plain = *lib.require("Main").room;
  EXPECT_EQ(plain.box.w, 100);
  EXPECT_EQ(plain.box.h, 50);
  // The colour is written with mixed-case digits, "#A0b0C0", and both cases must be read alike.
  EXPECT_EQ(plain.wall, 0xa0b0c0u);
  EXPECT_EQ(plain.floor, 0xa0b0c0u);
  EXPECT_EQ(plain.trim, 0xa0b0c0u);
  EXPECT_EQ(plain.pattern, "plain");
  EXPECT_EQ(plain.light, "none");
  // A floor line that is not given stays unset, which is different from a floor at 0.
  EXPECT_FALSE(plain.floorY);
  EXPECT_TRUE(plain.partsDrawn);
  const Room& view = *lib.require("View").room;
  EXPECT_EQ(view.box.w, 10);
  EXPECT_EQ(view.box.h, 20);
  // Wall, floor and trim of this room are 1, 2 and 3, so a value taken from the wrong field or
  // from the wall default would show.
  EXPECT_EQ(view.floor, 2u);
  EXPECT_EQ(view.trim, 3u);
  EXPECT_EQ(view.pattern, "table");
  EXPECT_EQ(view.light, "lamp");
  // The room is 20 high, so a floor at 20 lies exactly on its lower edge and is still allowed; the
  // table above refuses 10 in a room 9 high.
  EXPECT_EQ(view.floorY, 20.0);
  EXPECT_FALSE(view.partsDrawn);
  EXPECT_FALSE(lib.require("View").box) << "a room is no hit area";

  Runtime rt(lib, World::options());
  ClipPtr door = rt.placeDocument({})->find("door");
  ASSERT_NE(door, nullptr);
  // The door starts on "shut", which has no icon or tint of its own, so the symbol's values show.
  EXPECT_EQ(door->icon(), "door");
  EXPECT_EQ(door->tint(), 0x2e7d32u);
  EXPECT_EQ(door->symbol().place, "floor");
  EXPECT_EQ(door->symbol().size, "furniture");
  EXPECT_TRUE(door->symbol().ghost);
  ASSERT_NE(door->lock(), nullptr);
  EXPECT_EQ(door->lock()->icon, "game-icons:padlock");
  EXPECT_EQ(door->lock()->tint, 0xb5892du);
  // The same clip is read again after the move: the lock goes, and the icon and tint change, with
  // the label alone.
  door->gotoAndStop("open");
  EXPECT_EQ(door->lock(), nullptr);
  EXPECT_EQ(door->icon(), "game-icons:door");
  EXPECT_EQ(door->tint(), 0u) << "black is a tint too";
  // A symbol without a tint holds no value at all. Since black is 0, a test for zero could not
  // tell the two apart.
  EXPECT_FALSE(lib.require("View").tint);
}

}  // namespace
}  // namespace platform::testing
