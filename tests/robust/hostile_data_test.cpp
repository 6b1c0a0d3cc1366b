// The program on hostile data: text that is not UTF-8 in a save file or in
// the data folder's path, special files and records that are not only a
// record at a save path, links in the settings that are not web links, and
// the room that the bound on a store file leaves to the widest real record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "app/driver/game_hooks.h"
#include "app/driver/program.h"
#include "app/game/factory.h"
#include "tests/robust/monkey.h"
#include "tests/support/hang_guard.h"
#include "tests/support/special_files.h"
#include "tests/support/temp_dir.h"

namespace robust {
namespace {

namespace fs = std::filesystem;

struct RunResult {
  int status;
  std::string out, err;
};

RunResult runGame(const std::vector<std::string>& args, const std::string& script) {
  std::istringstream in(script);
  std::ostringstream out, err;
  const int status =
      driver::runProgram(args, TL_ASSETS_DIR, game::levelFactory(), {in, false, -1, out, err});
  return {status, out.str(), err.str()};
}

std::string bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The driver's lines from the level choice to level n's start page.
std::vector<std::string> toStartPage(int n) {
  const std::string l = "tap L" + std::to_string(n);
  std::vector<std::string> lines = {"wait 3000", "tap play_btn", "step 1", "tap next_btns",
                                    "step 1"};
  if (n == 1) {
    lines.insert(lines.end(), {l, "step 2"});
  } else {  // a locked level: the unlock dialog's yes opens it
    lines.insert(lines.end(), {l, "step 1", "tap level_ad.levelYes", "wait 400", l, "step 2"});
  }
  return lines;
}

std::string script(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

TEST(HostileData, TextThatIsNotUtf8NeverStopsTheDriver) {
  const fs::path base = game::testing::uniqueTestDir("tl-hostile");
  const struct {
    const char* what;
    fs::path dataDir;
    std::string record;  // the bytes of level 1's save file
    std::string shownDir;
  } cases[] = {
      {"a save file holding a byte that is not UTF-8", base / "data", "{\"Score\":\xff}",
       (base / "data").string()},
      {"a data folder whose path is not UTF-8", base / "data-\xff", "{",
       (base / "data-\\xff").string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(base);
    fs::create_directories(c.dataDir);
    const fs::path file = c.dataDir / "Tobrin_Lodge_01.json";
    std::ofstream(file, std::ios::binary) << c.record;
    auto lines = toStartPage(1);
    lines.insert(lines.end(), {"tap level.loadbtn", "dump", "tree level", "dump"});
    const RunResult r = runGame({"--data-dir", c.dataDir.string()}, script(lines));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("ignored: tap level.loadbtn"), std::string::npos) << "no Continue";
    // Every dump is valid JSON; the first tells of the file kept aside.
    std::istringstream out(r.out);
    int dumps = 0;
    std::string damaged;
    for (std::string line; std::getline(out, line);) {
      if (line.empty() || line[0] != '{') continue;
      ++dumps;
      const auto d = nlohmann::ordered_json::parse(line);
      for (const auto& t : d["trace"])
        if (t.get<std::string>().find("damaged") != std::string::npos) damaged = t;
    }
    EXPECT_EQ(dumps, 2);
    EXPECT_NE(damaged.find("store Tobrin_Lodge_01: " + c.shownDir + "/Tobrin_Lodge_01.json"),
              std::string::npos)
        << damaged;
    EXPECT_NE(damaged.find("kept as Tobrin_Lodge_01.json.bad-1"), std::string::npos) << damaged;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(bytesOf(c.dataDir / "Tobrin_Lodge_01.json.bad-1"), c.record) << "kept as it was";
  }
  fs::remove_all(base);
}

// The traces of a run's dumps, in order.
std::vector<std::string> tracesOf(const std::string& out) {
  std::vector<std::string> traces;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] != '{') continue;
    const auto d = nlohmann::ordered_json::parse(line);
    for (const auto& t : d["trace"]) traces.push_back(t.get<std::string>());
  }
  return traces;
}

// A special file at a level's save path is never opened (a named pipe would
// hold the game forever as the level starts): it is kept aside, and the level
// saves a record of its own in its place.
TEST(HostileData, ASpecialFileAtASavePathIsKeptAsideAndTheLevelSaves) {
  using game::testing::Special;
  const fs::path dir = game::testing::uniqueTestDir("tl-hostile-special");
  const game::testing::HangGuard guard("a level's start over a special file");
  for (const Special kind : {Special::NamedPipe, Special::Socket, Special::DeviceLink}) {
    SCOPED_TRACE(nameOf(kind));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "Tobrin_Lodge_01.json";
    ASSERT_TRUE(makeSpecial(kind, file));
    auto lines = toStartPage(1);
    lines.insert(lines.end(), {"tap level.loadbtn", "tap level.play_btn", "step 2", "app away",
                               "step 1", "dump"});
    const RunResult r = runGame({"--data-dir", dir.string()}, script(lines));
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("ignored: tap level.loadbtn"), std::string::npos) << "no Continue";
    const auto traces = tracesOf(r.out);
    EXPECT_TRUE(std::any_of(traces.begin(), traces.end(), [](const std::string& t) {
      return t.find("not a file), kept as Tobrin_Lodge_01.json.bad-1") != std::string::npos;
    })) << r.out;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << "the level's own record";
    EXPECT_NE(bytesOf(file).find("\"TIMECNT\""), std::string::npos);
  }
  fs::remove_all(dir);
}

// Every kind of special file at every name the game uses in its data folder
// (a save, its temporary name, the terminal's keys file and its temporary
// name): nothing hangs, nothing outside the folder is written, the save and
// the keys are written as regular files, and what stood at a real name is
// kept aside as it was.
TEST(HostileData, NoSpecialFileAtAnyNameOfTheDataFolderHangsOrLeadsOutOfIt) {
  using game::testing::Planted;
  static const platform::AssetLibrary library =
      platform::AssetLibrary::loadDirectory(TL_ASSETS_DIR);
  const fs::path base = game::testing::uniqueTestDir("tl-hostile-names");
  const fs::path data = base / "data";
  const fs::path outside = base / "outside" / "victim";
  const struct {
    const char* name;
    bool real;  // a real name (kept aside), not a temporary one (removed)
  } names[] = {{"Tobrin_Lodge_01.json", true},
               {"Tobrin_Lodge_01.json.tmp", false},
               {"terminal-keys.json", true},
               {"terminal-keys.json.new", false}};
  const game::testing::HangGuard guard("a save over a special file");
  for (const auto& n : names) {
    for (const Planted kind : game::testing::kEveryPlanted) {
      SCOPED_TRACE(std::string(nameOf(kind)) + " at " + n.name);
      fs::remove_all(base);
      fs::create_directories(data);
      fs::create_directories(outside.parent_path());
      std::ofstream(outside) << "not the game's";
      const fs::path at = data / n.name;
      ASSERT_TRUE(plant(kind, at, outside));
      const auto plantedType = fs::symlink_status(at).type();
      {
        Game g(library, data);
        driver::Driver terminal(g.runtime(), driver::gameHooks(g.main().shared_from_this()),
                                {.keysFile = (data / "terminal-keys.json").string()});
        terminal.type("");
        for (const auto& line : toStartPage(1)) g.driver().command(line);
        for (const char* line : {"tap level.play_btn", "step 2", "app away", "step 1"})
          g.driver().command(line);
        terminal.type("");
        const auto& trace = g.runtime().trace().lines();
        for (const auto& t : trace) EXPECT_EQ(t.find("flush failed"), std::string::npos) << t;
      }
      EXPECT_EQ(bytesOf(outside), "not the game's");
      EXPECT_EQ(fs::symlink_status(outside).type(), fs::file_type::regular);
      const fs::path save = data / "Tobrin_Lodge_01.json";
      const fs::path keys = data / "terminal-keys.json";
      ASSERT_EQ(fs::symlink_status(save).type(), fs::file_type::regular);
      EXPECT_NE(bytesOf(save).find("\"TIMECNT\""), std::string::npos);
      ASSERT_EQ(fs::symlink_status(keys).type(), fs::file_type::regular);
      EXPECT_TRUE(nlohmann::json::parse(bytesOf(keys)).contains("places"));
      fs::path aside = at;
      aside += ".bad-1";
      if (n.real || kind == Planted::Folder) {
        EXPECT_EQ(fs::symlink_status(aside).type(), plantedType) << "kept aside as it was";
      } else {
        EXPECT_FALSE(fs::exists(fs::symlink_status(at))) << "the temporary name is left free";
      }
    }
  }
  fs::remove_all(base);
}

// A whole record with a key of no record's, padded to the bound: its progress
// loads, and the key is dropped, so that the next save is the record alone
// (with the key it would outgrow the bound, and every save would fail).
TEST(HostileData, KeysThatAreNotTheRecordsAreDroppedAndTheProgressKept) {
  static const platform::AssetLibrary library =
      platform::AssetLibrary::loadDirectory(TL_ASSETS_DIR);
  const fs::path dir = game::testing::uniqueTestDir("tl-hostile-keys");
  fs::remove_all(dir);
  const fs::path file = dir / "Tobrin_Lodge_01.json";
  {
    Game g(library, dir);
    for (const auto& line : toStartPage(1)) g.driver().command(line);
    ASSERT_NE(g.level(), nullptr);
    g.level()->Score = 77;
    g.level()->SAVE_FUN();
  }
  const std::string record = bytesOf(file);
  const std::string head = "{\"pad\":\"";
  const std::string tail = "\"," + record.substr(1);
  std::ofstream(file, std::ios::binary)
      << head + std::string(platform::Store::kMaxFileBytes - head.size() - tail.size(), 'x') + tail;
  ASSERT_EQ(fs::file_size(file), platform::Store::kMaxFileBytes);

  Game g(library, dir);
  for (const auto& line : toStartPage(1)) g.driver().command(line);
  ASSERT_NE(g.level(), nullptr);
  EXPECT_EQ(g.driver().command("tap level.loadbtn"), "") << "Continue offered";
  g.driver().command("step 2");
  EXPECT_EQ(g.level()->Score, 77);
  g.level()->Score = 78;
  g.level()->SAVE_FUN();
  const auto& trace = g.runtime().trace().lines();
  EXPECT_TRUE(std::none_of(trace.begin(), trace.end(), [](const std::string& t) {
    return t.find("flush failed") != std::string::npos;
  }));
  EXPECT_TRUE(std::any_of(trace.begin(), trace.end(), [](const std::string& t) {
    return t.find("dropped 1 key(s) not of the record, the first pad") != std::string::npos;
  }));
  EXPECT_EQ(bytesOf(file), record.substr(0, record.find("\"Score\":77")) + "\"Score\":78}");
  fs::remove_all(dir);
}

// The trace line for a record nested as deep as the bound allows (and with a
// long key) stays short.
TEST(HostileData, TheTraceLineOfADeeplyNestedRecordIsCut) {
  const fs::path dir = game::testing::uniqueTestDir("tl-hostile-deep");
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string key(2000, 'k');
  const std::size_t depth = (platform::Store::kMaxFileBytes - key.size() - 10) / 2;
  std::ofstream(dir / "Tobrin_Lodge_01.json")
      << "{\"" + key + "\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
  auto lines = toStartPage(1);
  lines.push_back("dump");
  const RunResult r = runGame({"--data-dir", dir.string()}, script(lines));
  EXPECT_EQ(r.status, 0);
  std::string damaged;
  for (const auto& t : tracesOf(r.out))
    if (t.find("damaged") != std::string::npos) damaged = t;
  EXPECT_NE(damaged.find("bytes): lists nested too deeply), kept as"), std::string::npos)
      << damaged;
  EXPECT_LT(damaged.size(), 500u) << damaged;
  fs::remove_all(dir);
}

TEST(HostileData, ALinkThatIsNotAWebLinkStopsTheProgramWithStatus2) {
  const fs::path dir = game::testing::uniqueTestDir("tl-hostile-links");
  fs::create_directories(dir);
  const struct {
    const char* settings;
    const char* message;
  } cases[] = {
      {R"({"privacyLink": "--help"})", "\"privacyLink\" must be an http: or https: link"},
      {R"({"walkthroughLinks": ["https://a", "file:///etc/passwd", "https://c", "https://d"]})",
       "\"walkthroughLinks[1]\" must be an http: or https: link"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    std::ofstream(dir / "settings.json") << c.settings;
    const RunResult r = runGame(
        {"--data-dir", (dir / "data").string(), "--settings", (dir / "settings.json").string()},
        "dump\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  fs::remove_all(dir);
}

// Every level's widest record (every item held and taken, every flag and mark
// set, the largest numbers) is written, read back, and far below the bound.
TEST(HostileData, TheWidestRecordOfEveryLevelFitsTheStoreBoundWithRoomToSpare) {
  static const platform::AssetLibrary library =
      platform::AssetLibrary::loadDirectory(TL_ASSETS_DIR);
  const fs::path dir = game::testing::uniqueTestDir("tl-hostile-widest");
  fs::remove_all(dir);
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    const fs::path file = dir / ("Tobrin_Lodge_0" + std::to_string(n) + ".json");
    {
      Game g(library, dir);
      for (const auto& line : toStartPage(n)) g.driver().command(line);
      game::LevelRuntime* lv = g.level();
      ASSERT_NE(lv, nullptr);
      const game::LevelData& d = lv->levelData();
      lv->GME_ID = INT32_MAX;
      lv->GAME_Arr.clear();
      for (int item = d.items; item >= 1; --item) lv->GAME_Arr.push_back(item);
      for (std::size_t i = 1; i < lv->OBJECTTAKE_ARR.size(); ++i) lv->OBJECTTAKE_ARR[i][1] = 1;
      for (std::size_t i = 1; i < lv->HIT_ARR.size(); ++i) lv->HIT_ARR[i] = 1;
      for (int s = 1; s <= 5; ++s)
        for (std::size_t k = 1; k < lv->completeArr(s).size(); ++k) lv->completeArr(s)[k] = 1;
      lv->TIMECNT = 480;
      lv->Score = INT32_MAX;
      lv->SAVE_FUN();
    }
    ASSERT_TRUE(fs::exists(file));
    EXPECT_LE(fs::file_size(file), platform::Store::kMaxFileBytes / 8);
    Game g(library, dir);
    for (const auto& line : toStartPage(n)) g.driver().command(line);
    ASSERT_NE(g.level(), nullptr);
    EXPECT_EQ(g.level()->GAME_LEVEL->child("loadbtn")->currentFrame(), 1) << "Continue offered";
    EXPECT_EQ(g.level()->Score, INT32_MAX);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace robust
