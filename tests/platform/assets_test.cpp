// Loading and validating the asset library.
#include <gtest/gtest.h>

#include "tests/platform/fixture.h"

namespace platform::testing {
namespace {

const std::string kDir = std::string(TL_TEST_ASSETS_DIR) + "/platform";

// The error message of loading `files` (name, text) as one library.
std::string errorOf(const std::vector<std::pair<std::string, std::string>>& files) {
  try {
    AssetLibrary lib;
    for (const auto& [name, text] : files) lib.addText(text, name);
    lib.validate();
  } catch (const AssetError& e) {
    return e.what();
  }
  return "";
}

TEST(Assets, EachErrorNamesTheFileAndTheSymbol) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> mentions;
  };
  const Case cases[] = {
      {"malformed JSON", {{"bad.json", R"({"symbols": {"A": )"}}, {"bad.json", "malformed JSON"}},
      {"a field of the wrong type",
       {{"a.json", R"({"symbols": {"A": {"frames": "3"}}})"}},
       {"a.json", "symbol 'A'", "'frames'", "integer"}},
      {"a child field of the wrong type",
       {{"a.json",
         R"({"symbols": {"B": {}, "A": {"children": [{"name": "c", "symbol": "B", "x": "1"}]}}})"}},
       {"a.json", "symbol 'A'", "child 'c'", "'x'"}},
      {"a box that is no rectangle",
       {{"a.json", R"({"symbols": {"A": {"box": [0, 0, 10]}}})"}},
       {"a.json", "symbol 'A'", "'box'"}},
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
      {"two captions for one label",
       {{"a.json",
         R"({"symbols": {"A": {"labels": [["a1", 1]], "captions": [["a1", "x"], ["a1", "y"]]}}})"}},
       {"a.json", "symbol 'A'", "two captions", "'a1'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string error = errorOf(c.files);
    ASSERT_FALSE(error.empty());
    for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
  }
}

TEST(Assets, ABadFileAddsNothing) {
  AssetLibrary lib;
  lib.addText(R"({"stage": {"fps": 12}, "symbols": {"A": {}}})", "good.json");
  EXPECT_THROW(lib.addText(R"({"stage": {"fps": 30}, "symbols": {"B": {}, "A": {}}})", "bad.json"),
               AssetError);
  EXPECT_EQ(lib.stage().fps, 12);
  EXPECT_EQ(lib.symbol("B"), nullptr);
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
  const Symbol* inline_ = lib.symbol("Scene/hit");
  ASSERT_NE(inline_, nullptr);
  EXPECT_EQ(inline_->text, "0");
  EXPECT_NE(inline_->file.find("sub/20_scene.json"), std::string::npos);
  EXPECT_EQ(lib.require("Scene").children.at(0).position, (Point{4, 5}));
  EXPECT_EQ(lib.require("Scene").children.at(0).to, 1) << "the span defaults to every frame";

  const AssetLibrary both = AssetLibrary::loadDirectories({kDir + "/lib", kDir + "/extra"});
  EXPECT_EQ(both.require("Extra").frames, 3);

  try {
    AssetLibrary::loadDirectory(kDir + "/dup");
    FAIL() << "a symbol defined twice must be refused";
  } catch (const AssetError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("z/b.json: symbol 'Twice'"), std::string::npos) << what;
    EXPECT_NE(what.find("dup/a.json"), std::string::npos) << what;
  }
  EXPECT_THROW(AssetLibrary::loadDirectory(kDir + "/missing"), AssetError);
}

TEST(Assets, AClipReadsItsSymbol) {
  const AssetLibrary lib = AssetLibrary::loadDirectory(kDir + "/lib");
  Runtime rt(lib, World::options());
  ClipPtr main = rt.placeDocument({});
  main->gotoAndStop("a2");
  ClipPtr hit = main->find("scene.hit");
  ASSERT_NE(hit, nullptr);
  EXPECT_TRUE(hit->isText());
  EXPECT_EQ(hit->text(), "0");
  EXPECT_EQ(hit->symbolName(), "Scene/hit");
  EXPECT_EQ(rt.centreOf(hit), (Point{9, 10}));
  EXPECT_THROW(rt.createClip("Nope"), AssetError);
}

// The caption follows the current label; a label without its own caption, and
// the frames before the first label, show the symbol's caption.
TEST(Assets, AClipCaptionFollowsItsLabel) {
  const AssetLibrary lib = AssetLibrary::loadText(R"({
    "document": "Main",
    "symbols": {
      "Main": { "children": [
        { "name": "box", "symbol": "Box" }, { "name": "plain", "symbol": { "box": [0, 0, 1, 1] } } ] },
      "Box": { "frames": 4, "labels": [["shut", 2], ["open", 3], ["gone", 4]], "kind": "hotspot",
               "caption": "a wooden box",
               "captions": [["shut", "a wooden box, shut"], ["open", "an open wooden box"]] }
    }
  })",
                                                  "c.json");
  EXPECT_EQ(lib.require("Box").labelCaptions.size(), 2u);
  Runtime rt(lib, World::options());
  ClipPtr main = rt.placeDocument({});
  ClipPtr box = main->find("box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->kind(), "hotspot");
  const std::pair<int, const char*> cases[] = {{1, "a wooden box"},
                                               {2, "a wooden box, shut"},
                                               {3, "an open wooden box"},
                                               {4, "a wooden box"}};
  for (const auto& [frame, caption] : cases) {
    box->gotoAndStop(frame);
    EXPECT_EQ(box->caption(), caption) << "frame " << frame;
  }
  EXPECT_EQ(main->find("plain")->caption(), "");
  EXPECT_EQ(main->find("plain")->kind(), "");
}

}  // namespace
}  // namespace platform::testing
