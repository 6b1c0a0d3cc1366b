// The app killed while the shell saves the live level, at every step of the
// store's write: the next run offers Continue with the record saved before or
// the one being saved, never a torn one, and the game goes on from it.
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/driver/game_hooks.h"
#include "tests/robust/monkey.h"

namespace robust {
namespace {

const platform::AssetLibrary& library() {
  static const platform::AssetLibrary lib = platform::AssetLibrary::loadDirectory(TL_ASSETS_DIR);
  return lib;
}

// The level's part of a dump, without what the record does not keep.
nlohmann::ordered_json recordPart(Game& g) {
  nlohmann::ordered_json j = driver::levelJson(*g.level());
  for (const char* k : {"label", "bg_mut", "ef_mut"}) j.erase(k);
  return j;
}

void run(Game& g, const std::vector<std::string>& lines, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    const std::string out = g.driver().command(lines[i]);
    ASSERT_EQ(out.find("ignored"), std::string::npos) << lines[i] << " -> " << out;
  }
}

TEST(CrashSafeSave, KilledAtEveryWriteStepTheNextRunContinuesFromOldOrNewRecord) {
  using platform::WriteStep;
  const auto win = readScript(std::string(TL_SOURCE_DIR) + "/tests/level1/win.script");
  ASSERT_GT(win.size(), 200u);
  const std::size_t first = 60, second = 200;  // two moments of play, far apart
  const std::vector<std::string> toStartPage = {
      "wait 3000", "tap play_btn", "step 1", "tap next_btns", "step 1", "tap L1", "step 2"};
  const struct {
    WriteStep step;
    bool newRecord;
  } cases[] = {{WriteStep::TempPartial, false},
               {WriteStep::TempWritten, false},
               {WriteStep::TempSynced, false},
               {WriteStep::Renamed, true},
               {WriteStep::None, true}};
  const auto dir = std::filesystem::temp_directory_path() /
                   ("tl-robust-crash-save-" + std::to_string(::getpid()));
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.step));
    std::filesystem::remove_all(dir);
    nlohmann::ordered_json older, newer;
    {
      Game g(library(), dir);
      run(g, win, 0, first);
      ASSERT_NE(g.level(), nullptr);
      g.driver().command("app away");  // the shell saves the live level
      older = recordPart(g);
      g.driver().command("app back");
      run(g, win, first, second);
      ASSERT_NE(g.level(), nullptr);
      platform::Store::failNextFlushAfter(c.step);
      g.driver().command("app away");  // ... and the app dies during that save
      newer = recordPart(g);
    }
    ASSERT_NE(older, newer);
    Game g(library(), dir);
    run(g, toStartPage, 0, toStartPage.size());
    ASSERT_NE(g.level(), nullptr);
    EXPECT_EQ(g.level()->GAME_LEVEL->child("loadbtn")->currentFrame(), 1) << "Continue offered";
    EXPECT_EQ(recordPart(g), c.newRecord ? newer : older);
    for (const auto& line : g.runtime().trace().lines())
      EXPECT_EQ(line.find("damaged"), std::string::npos) << line;
    // The game goes on from the record, its invariants kept.
    CheckCounts counts;
    Checker checker(g, counts);
    for (const std::string line : {"tap level.loadbtn", "step 3", "wait 2000", "tap level.RightBtn",
                                   "step 2", "tap level.LeftBtn", "step 2", "wait 20000"}) {
      g.driver().command(line);
      const auto f = checker.afterEvent(line);
      EXPECT_FALSE(f) << line << ": " << f->invariant << ": " << f->detail;
    }
    EXPECT_TRUE(g.main().GAME_STARTED);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace robust
