// Each level's walkthrough played as written: from a fresh game, into the
// level as its winning script enters it, then every step's taps and waits
// in the walkthrough's order. Every tap reaches what it names, every step
// changes what the player can tell of the level, and the last one wins it;
// on the way, every thing a finger can reach has a name of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/driver/driver.h"
#include "app/driver/game_hooks.h"
#include "app/driver/walkthrough.h"
#include "app/game/factory.h"
#include "tests/support/game_fixture.h"

namespace game::testing {
namespace {

class WalkthroughPlay : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    dir_ = uniqueTestDir("tl_walkthrough" + std::to_string(GetParam()));
    std::filesystem::remove_all(dir_);
    platform::RuntimeOptions o;
    o.dataDir = dir_;
    rt_ = std::make_unique<platform::Runtime>(gameLibrary(), o);
    main_ = MainClass::create(*rt_, levelFactory());
    drv_ = std::make_unique<driver::Driver>(*rt_, driver::gameHooks(main_));
  }
  void TearDown() override {
    drv_.reset();
    main_.reset();
    rt_.reset();
    std::filesystem::remove_all(dir_);
  }
  // What a step may change: the level's state less its clock.
  nlohmann::ordered_json progress() {
    auto level = drv_->dump()["level"];
    if (level.is_object()) {
      level.erase("TIMECNT");
      level.erase("Score");
    }
    return level;
  }
  bool won() const {
    const bool ended[] = {main_->GAME_LEVEL1_END, main_->GAME_LEVEL2_END, main_->GAME_LEVEL3_END,
                          main_->GAME_LEVEL4_END};
    return ended[GetParam() - 1];
  }

  std::filesystem::path dir_;
  std::unique_ptr<platform::Runtime> rt_;
  std::shared_ptr<MainClass> main_;
  std::unique_ptr<driver::Driver> drv_;
};

TEST_P(WalkthroughPlay, WinsAsWritten) {
  const int level = GetParam();
  std::ifstream in(std::string(TL_SOURCE_DIR) + "/walkthrough/level" + std::to_string(level) +
                   ".txt");
  const driver::Walkthrough w = driver::parseWalkthrough(in);
  ASSERT_TRUE(w.errors.empty()) << w.errors.front();
  ASSERT_FALSE(w.steps.empty());
  // Into the level: the winning script's lines up to its Play.
  for (const std::string& line : winScript(level)) {
    if (line == "#@ playing") break;
    if (line.empty() || line[0] == '#') continue;
    ASSERT_EQ(drv_->command(line).find("ignored"), std::string::npos) << line;
  }
  ASSERT_FALSE(won());
  for (const auto& step : w.steps) {
    SCOPED_TRACE("step " + std::to_string(step.number) + ": " + step.text);
    const auto before = progress();
    for (const auto& line : step.commands) {
      const std::string out = drv_->command(line);
      ASSERT_EQ(out.find("ignored"), std::string::npos) << line << " -> " << out;
      // Every thing a finger can reach has a name of its own.
      const std::string screen = drv_->screen();
      for (const char* bare : {" look closer [", " something [", "the place to use an item ["})
        EXPECT_EQ(screen.find(bare), std::string::npos) << "after " << line << ":\n" << screen;
    }
    EXPECT_NE(progress(), before) << "the step changed nothing";
    EXPECT_EQ(won(), &step == &w.steps.back()) << "won before the last step, or not by it";
  }
  EXPECT_EQ(drv_->dump()["level"]["label"], "FinalPage");
}

INSTANTIATE_TEST_SUITE_P(Levels, WalkthroughPlay, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace game::testing
