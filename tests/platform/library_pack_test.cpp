// The asset library's binary form: the same library as the JSON files give,
// refused whole when damaged or stale, and never a library the loader would
// refuse.
#include "platform/library_pack.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace platform {
namespace {

namespace fs = std::filesystem;

// One symbol using every field the format has, and a second file.
constexpr const char* kEveryField = R"({
  "stage": { "width": 640, "height": 480, "fps": 30 },
  "document": "Main",
  "sounds": ["click", "door"],
  "symbols": {
    "Main": {
      "frames": 3, "labels": [["b", 2], ["a", 1]],
      "box": [0, 0, 640, 480], "clip": [1, 2, 300, 200], "caption": "the hall",
      "captions": [["b", "the hall, lit"]], "kind": "view",
      "icon": "door", "icons": [["b", "old-key"]], "place": "wall", "size": "fixture",
      "tint": "#2e7d32", "tints": [["b", "#aabbcc"]], "locks": [["a", "locked", "#c0a000"]],
      "ghost": true, "said": [[3, "a door opens"], [12, "you hear a bell"]],
      "room": { "wall": "#112233", "floor": "#445566", "trim": "#778899",
                "pattern": "bricks", "light": "lamp", "floor_y": 300, "parts_drawn": false },
      "children": [
        { "name": "t", "symbol": { "text": "Score 0", "box": [0, 0, 80, 20] }, "x": 5.5, "y": -2 },
        { "name": "late", "symbol": "Other", "from": 2, "to": 3, "visible": false,
          "caption": "the late one" }
      ]
    }
  }
})";
constexpr const char* kOther = R"({"symbols": {"Other": {"frames": 2, "kind": "note",
  "opened": {"caption": "an open note", "icon": "open-book", "tint": "#102030"}}}})";

AssetLibrary everyField() {
  AssetLibrary lib;
  lib.addText(kEveryField, "a.json");
  lib.addText(kOther, "b.json");
  lib.validate();
  return lib;
}

TEST(LibraryPack, GivesTheSameLibraryAsTheJsonFiles) {
  const auto files = readAssetFiles(TL_ASSETS_DIR);
  const AssetLibrary json = AssetLibrary::loadFiles(files);
  const std::uint64_t key = assetFilesKey(TL_ASSETS_DIR, files);
  EXPECT_EQ(LibraryPack::read(LibraryPack::write(json, key), key), json);
  const AssetLibrary small = everyField();
  EXPECT_EQ(LibraryPack::read(LibraryPack::write(small, 7)), small);
}

TEST(LibraryPack, KeyIsEveryFilesNameAndBytes) {
  const std::vector<AssetFile> files = {{"/d/a.json", "{}"}, {"/d/sub/b.json", "{ }"}};
  const std::uint64_t key = assetFilesKey("/d", files);
  EXPECT_EQ(
      assetFilesKey("/elsewhere", {{"/elsewhere/a.json", "{}"}, {"/elsewhere/sub/b.json", "{ }"}}),
      key);
  auto renamed = files, changed = files, gone = files;
  renamed[1].path = "/d/sub/c.json";
  changed[1].text = "{}";
  gone.pop_back();
  for (const auto& other : {renamed, changed, gone}) EXPECT_NE(assetFilesKey("/d", other), key);
}

TEST(LibraryPack, RefusesStaleAndDamagedPacksWhole) {
  const std::string pack = LibraryPack::write(everyField(), 7);
  const auto refusal = [](const std::string& bytes, std::optional<std::uint64_t> key) {
    try {
      LibraryPack::read(bytes, key);
    } catch (const PackError& e) {
      return std::string(e.what());
    }
    return std::string("accepted");
  };
  EXPECT_EQ(refusal(pack, 8), "stale: the asset files have changed since it was made");
  std::string otherVersion = pack;
  otherVersion[6] = static_cast<char>(otherVersion[6] + 1);
  EXPECT_EQ(refusal(otherVersion, 7).rfind("stale: a pack of version", 0), 0u);
  EXPECT_EQ(refusal("", {}), "damaged: not a library pack");
  EXPECT_EQ(refusal("{\"symbols\": {}}", {}), "damaged: not a library pack");
  for (const std::size_t at : {std::size_t{40}, pack.size() / 2, pack.size() - 1}) {
    std::string flipped = pack;
    flipped[at] = static_cast<char>(flipped[at] ^ 0x10);
    EXPECT_EQ(refusal(flipped, 7), "damaged: its bytes do not match its hash") << at;
  }
  EXPECT_EQ(refusal(pack.substr(0, pack.size() - 3), 7),
            "damaged: its bytes do not match its hash");
}

// Opened, a pack gives each symbol as read whole, reading its body when the
// symbol is first given out; finished, the whole library, each symbol given
// out before where it was (the game holds them). Its header and hash are
// checked before anything of it is given out, as read() checks them.
TEST(LibraryPack, OpenedReadsEachBodyWhenFirstGivenOut) {
  const auto files = readAssetFiles(TL_ASSETS_DIR);
  const AssetLibrary json = AssetLibrary::loadFiles(files);
  const std::string pack = LibraryPack::write(json, 7);
  AssetLibrary opened = LibraryPack::open(pack);
  ASSERT_TRUE(LibraryPack::unfinished(opened));
  ASSERT_NE(opened.symbol(json.document()), nullptr);
  EXPECT_EQ(*opened.symbol(json.document()), *json.symbol(json.document()));
  for (const Placement& p : json.symbol(json.document())->children)
    EXPECT_EQ(opened.require(p.symbol), json.require(p.symbol)) << p.symbol;
  EXPECT_EQ(opened.symbol("no such symbol"), nullptr);
  EXPECT_TRUE(LibraryPack::unfinished(opened));
  const Symbol* document = opened.symbol(json.document());
  const Symbol* child = opened.symbol(json.symbol(json.document())->children.at(0).symbol);
  LibraryPack::finish(opened);
  EXPECT_FALSE(LibraryPack::unfinished(opened));
  EXPECT_EQ(opened, json);
  EXPECT_EQ(opened.symbol(json.document()), document);
  EXPECT_EQ(opened.symbol(child->name), child);
  // every body read by symbols(), without finishing
  EXPECT_EQ(LibraryPack::open(pack).symbols(), json.symbols());

  for (const std::string& bad :
       {pack.substr(0, pack.size() - 1), pack.substr(0, 100) + '\x01' + pack.substr(101)}) {
    try {
      LibraryPack::open(bad);
      ADD_FAILURE() << "a damaged pack opened";
    } catch (const PackError& e) {
      EXPECT_STREQ(e.what(), "damaged: its bytes do not match its hash");
    }
  }
}

// A pack sealed with a matching hash whose contents are bad (a faulty writer,
// or forged) is refused opened as read whole: by the symbol whose body breaks
// a rule of its own when that is given out, else by finish().
TEST(LibraryPack, OpenedPackWithABadBodyIsRefusedWhenReadOrFinished) {
  const std::string payload = LibraryPack::write(everyField(), 0).substr(LibraryPack::kHeaderSize);
  AssetLibrary badLabel;
  badLabel.addText(std::string(kEveryField)
                       .replace(std::string(kEveryField).find("[\"b\", 2]"), 8, "[\"b\", 9]"),
                   "a.json");
  badLabel.addText(kOther, "b.json");
  // Main's names entry: its name, its body's offset and size, its depth, its clips.
  const std::string mainName("\x04\0\0\0Main", 8);
  const std::size_t entry = payload.rfind(mainName) + mainName.size();
  std::string moreClips = payload;
  moreClips[entry + 12] = static_cast<char>(moreClips[entry + 12] + 1);
  // Main's own tint (0x2e7d32, given) made 0x1000000.
  std::uint32_t body;
  std::memcpy(&body, payload.data() + entry, 4);
  std::string badTint = payload;
  const std::string tint("\x01\x32\x7d\x2e\0", 5);
  ASSERT_NE(payload.find(tint, body), std::string::npos);
  badTint.replace(payload.find(tint, body), 5, std::string("\x01\0\0\0\x01", 5));
  const struct {
    const char* what;
    std::string pack;
    bool whenRead;  // refused when Main is given out, not only by finish()
  } cases[] = {
      {"a label past the frames", LibraryPack::write(badLabel, 0), false},
      {"a tint past 0xffffff", LibraryPack::seal(badTint, 0), true},
      {"clips not as the name says", LibraryPack::seal(moreClips, 0), true},
  };
  for (const auto& c : cases) {
    std::string refused;
    try {
      LibraryPack::read(c.pack);
    } catch (const PackError& e) {
      refused = e.what();
    }
    ASSERT_EQ(refused.rfind("damaged: ", 0), 0u) << c.what << ": " << refused;
    AssetLibrary opened = LibraryPack::open(c.pack);
    EXPECT_NE(opened.symbol("Other"), nullptr) << c.what;
    try {
      opened.symbol("Main");
      EXPECT_FALSE(c.whenRead) << c.what;
      LibraryPack::finish(opened);
      ADD_FAILURE() << c.what << ": finished";
    } catch (const PackError& e) {
      EXPECT_EQ(e.what(), refused) << c.what;
    }
  }
}

// The game starts from the document: an opened pack whose document names no
// symbol is refused when opened, as the whole read refuses it, not when the
// game asks for it.
TEST(LibraryPack, OpenedPackWithoutItsDocumentIsRefusedAtOnce) {
  std::string payload = LibraryPack::write(everyField(), 0).substr(LibraryPack::kHeaderSize);
  const std::string main("\x04\0\0\0Main", 8);
  ASSERT_NE(payload.find(main), std::string::npos);
  payload.replace(payload.find(main), main.size(), std::string("\x04\0\0\0Mbin", 8));
  const std::string pack = LibraryPack::seal(payload, 0);
  std::string refused;
  try {
    LibraryPack::read(pack);
  } catch (const PackError& e) {
    refused = e.what();
  }
  ASSERT_NE(refused.find("the document symbol is not defined"), std::string::npos) << refused;
  try {
    LibraryPack::open(pack);
    ADD_FAILURE() << "opened";
  } catch (const PackError& e) {
    EXPECT_EQ(e.what(), refused);
  }
}

// Packs forged past the hash (as an attacker or the fuzzer can): every cut
// and many changed bytes of a real payload are refused as damaged or read as
// a library the loader's own checks accept.
TEST(LibraryPack, ForgedPayloadIsRefusedOrValid) {
  const std::string payload = LibraryPack::write(everyField(), 0).substr(LibraryPack::kHeaderSize);
  const auto readOrRefuse = [](const std::string& p) {
    try {
      LibraryPack::read(LibraryPack::seal(p, 0)).validate();
    } catch (const PackError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("damaged: ", 0), 0u) << e.what();
    }
  };
  for (std::size_t n = 0; n < payload.size(); ++n) readOrRefuse(payload.substr(0, n));
  std::mt19937 random(28);
  for (int i = 0; i < 4000; ++i) {
    std::string p = payload;
    for (int k = 0; k < 1 + i % 3; ++k)
      p[random() % p.size()] = static_cast<char>(random() % 3 == 0 ? 0xff : random() % 8);
    readOrRefuse(p);
  }
}

// A payload with a byte after its last symbol is damaged, even sealed
// with its own hash.
TEST(LibraryPack, BytesAfterTheLastSymbolAreRefused) {
  const std::string payload = LibraryPack::write(everyField(), 0).substr(LibraryPack::kHeaderSize);
  EXPECT_NO_THROW(LibraryPack::read(LibraryPack::seal(payload, 0)));
  try {
    LibraryPack::read(LibraryPack::seal(payload + '\0', 0));
    ADD_FAILURE() << "a byte after the last symbol was read";
  } catch (const PackError& e) {
    EXPECT_STREQ(e.what(), "damaged: bytes after the last symbol");
  }
}

class LoadWithPack : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tl-pack-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "lib" / "sub");
    put("lib/a.json", kEveryField);
    put("lib/sub/b.json", kOther);
  }
  void TearDown() override { fs::remove_all(dir_); }
  void put(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::string lib() const { return (dir_ / "lib").string(); }
  std::string pack() const { return (dir_ / "lib.pack").string(); }
  void makePack() {
    const auto files = readAssetFiles(lib());
    put("lib.pack",
        LibraryPack::write(AssetLibrary::loadFiles(files), assetFilesKey(lib(), files)));
  }
  fs::path dir_;
};

TEST_F(LoadWithPack, UsesAFreshPackAndFallsBackToTheJsonOtherwise) {
  std::string refused;
  const AssetLibrary json = loadWithPack(lib(), pack(), refused);
  EXPECT_NE(refused.find("lib.pack is not used (cannot be read"), std::string::npos) << refused;
  makePack();
  EXPECT_EQ(loadWithPack(lib(), pack(), refused), json);
  EXPECT_EQ(refused, "");

  // A changed file makes the pack stale: the new JSON is loaded.
  put("lib/sub/b.json", R"({"symbols": {"Other": {"frames": 3}}})");
  const AssetLibrary changed = loadWithPack(lib(), pack(), refused);
  EXPECT_EQ(changed.require("Other").frames, 3);
  EXPECT_NE(refused.find("(stale: the asset files have changed"), std::string::npos) << refused;

  makePack();
  std::string bytes;
  {
    std::ifstream in(pack(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  bytes.back() = static_cast<char>(bytes.back() ^ 1);
  put("lib.pack", bytes);
  EXPECT_EQ(loadWithPack(lib(), pack(), refused), changed);
  EXPECT_NE(refused.find("(damaged: its bytes do not match its hash)"), std::string::npos)
      << refused;
}

// A pack whose payload is damaged says so when it is the asset files' own,
// and that it is stale when it is another's, as LibraryPack::read() does.
TEST_F(LoadWithPack, ADamagedPayloadIsToldFromAStalePack) {
  const std::uint64_t key = assetFilesKey(lib());
  const std::string payload(80, '\x7f');
  std::string refused;
  const AssetLibrary json = loadWithPack(lib(), pack(), refused);
  for (const auto& [stamp, why] : {std::pair{key, "(damaged: "}, {key + 1, "(stale: "}}) {
    put("lib.pack", LibraryPack::seal(payload, stamp));
    EXPECT_EQ(loadWithPack(lib(), pack(), refused), json);
    EXPECT_NE(refused.find(why), std::string::npos) << refused;
    try {
      LibraryPack::read(LibraryPack::seal(payload, stamp), key);
      FAIL() << "a damaged pack was read";
    } catch (const PackError& e) {
      EXPECT_NE(refused.find(e.what()), std::string::npos) << refused << " / " << e.what();
    }
  }
}

// The asset files' own errors reach the caller as the loader's, whether the
// pack is whole or not.
TEST_F(LoadWithPack, AnUnreadableAssetFolderIsTheLoadersError) {
  makePack();
  fs::remove_all(lib());
  for (const bool packWhole : {true, false}) {
    if (!packWhole) put("lib.pack", "not a pack");
    std::string refused;
    try {
      loadWithPack(lib(), pack(), refused);
      FAIL() << "a library was loaded from no asset files";
    } catch (const AssetError& e) {
      EXPECT_EQ(std::string(e.what()), lib() + ": not a folder");
    }
  }
}

TEST_F(LoadWithPack, BrokenJsonBesideAnOldPackGivesTheLoadersError) {
  makePack();
  put("lib/sub/b.json", R"({"symbols": {"Other": {"frames": 0}}})");
  std::string refused;
  try {
    loadWithPack(lib(), pack(), refused);
    FAIL() << "a broken file was loaded";
  } catch (const AssetError& e) {
    EXPECT_NE(
        std::string(e.what()).find("b.json: symbol 'Other': field 'frames' must be at least 1"),
        std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace platform
