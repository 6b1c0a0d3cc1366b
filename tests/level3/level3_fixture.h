// Level 3 in play on virtual time: the whole asset library, the real shell, a
// factory that makes only Level3, and the driver. The winning script
// (tests/level3/win.script) can be run in pieces between its milestone
// markers ("#@ name"), so a test can stop at a milestone, look, save and
// continue in a new run of the app.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/driver/driver.h"
#include "app/driver/game_hooks.h"
#include "levels/level3/level3.h"
#include "platform/runtime.h"
#include "shell/main_class.h"

namespace game::testing {

inline const platform::AssetLibrary& library() {
  static const platform::AssetLibrary lib = platform::AssetLibrary::loadDirectory(TL_ASSETS_DIR);
  return lib;
}

inline std::vector<std::string> winScript() {
  std::ifstream in(std::string(TL_SOURCE_DIR) + "/tests/level3/win.script");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class Level3Play : public ::testing::Test {
 protected:
  using ClipPtr = platform::ClipPtr;

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dataDir_ = std::filesystem::temp_directory_path() /
               ("tl_level3_" + std::string(info->test_suite_name()) + "_" + info->name());
    std::filesystem::remove_all(dataDir_);
    script_ = winScript();
    ASSERT_FALSE(script_.empty()) << "win.script not found";
    start();
  }

  void TearDown() override {
    stop();
    std::filesystem::remove_all(dataDir_);
  }

  // A new run of the app on the same data directory (the stores survive).
  void start() {
    platform::RuntimeOptions opts;
    opts.dataDir = dataDir_;
    rt_ = std::make_unique<platform::Runtime>(library(), opts);
    main_ =
        MainClass::create(*rt_, [](int n, MainClass& m, ClipPtr clip) -> std::shared_ptr<LevelApi> {
          if (n != 3) return nullptr;
          return std::make_shared<Level3>(m, std::move(clip));
        });
    driver_ = std::make_unique<driver::Driver>(*rt_, driver::gameHooks(main_));
    next_ = 0;
  }

  void stop() {
    driver_.reset();
    main_.reset();
    rt_.reset();
  }

  // One driver command; a command the driver cannot carry out fails the test.
  std::string cmd(const std::string& line) {
    std::string out = driver_->command(line);
    EXPECT_EQ(out.find("ignored"), std::string::npos) << line << " -> " << out;
    return out;
  }

  // Runs the winning script from where it stands up to the marker "#@ name".
  void runTo(const std::string& name) {
    const std::string marker = "#@ " + name;
    for (; next_ < script_.size(); ++next_) {
      if (script_[next_] == marker) {
        ++next_;
        return;
      }
      cmd(script_[next_]);
    }
    ADD_FAILURE() << "no marker " << marker;
  }
  // Moves the script past the marker without running it.
  void skipTo(const std::string& name) {
    const std::string marker = "#@ " + name;
    for (; next_ < script_.size(); ++next_)
      if (script_[next_] == marker) {
        ++next_;
        return;
      }
    ADD_FAILURE() << "no marker " << marker;
  }

  // From the level choice of a fresh run: level 3 (unlocked for this run),
  // its start page, then Continue.
  void continueLevel() {
    cmd("wait 3000");
    cmd("tap play_btn");
    cmd("step 1");
    cmd("tap next_btns");
    cmd("step 1");
    cmd("tap L3");
    cmd("step 1");
    cmd("tap level_ad.levelYes");
    cmd("wait 400");
    cmd("tap L3");
    cmd("step 2");
    ASSERT_NE(lvp(), nullptr);
    ASSERT_EQ(lv().GAME_LEVEL->currentLabel(), "StartPage");
    ASSERT_EQ(lv().GAME_LEVEL->child("loadbtn")->currentFrame(), 1) << "Continue not offered";
    cmd("tap level.loadbtn");
    cmd("step 3");
  }

  // Saves as the shell does when the app is sent away, then ends this run.
  void saveAndQuit() {
    rt_->appAway();
    stop();
  }

  // Fresh play of level 3: the script up to its "playing" marker (scene 1).
  void playLevel() {
    runTo("playing");
    ASSERT_NE(lvp(), nullptr);
  }
  void goScene(int s) {
    while (lv().CFRAME < s) {
      cmd("tap level.RightBtn");
      cmd("step 2");
    }
    while (lv().CFRAME > s) {
      cmd("tap level.LeftBtn");
      cmd("step 2");
    }
  }
  // Opens the zoom view of hotspot k of scene s; its content clip has run "a1".
  void openHotspot(int s, int k) {
    goScene(s);
    cmd("tap level.Clip" + std::to_string(s) + ".m" + std::to_string(k));
    cmd("step 2");
  }
  void openDetail(int s, int k) {
    cmd("tap " + viewPath(s, k) + ".clickmc");
    cmd("step 1");
  }
  void tapChild(int s, int k, const std::string& name) {
    cmd("tap " + viewPath(s, k) + "." + name);
  }
  void down() {
    cmd("tap level.DownBtn");
    cmd("step 2");
  }
  void setFlag(int i) { lv().HIT_ARR.at(static_cast<std::size_t>(i)) = 1; }

  Level3* lvp() const { return main_ ? dynamic_cast<Level3*>(main_->liveLevel().get()) : nullptr; }
  Level3& lv() const { return *lvp(); }
  MainClass& m() const { return *main_; }
  platform::Runtime& rt() const { return *rt_; }
  driver::Driver& drv() const { return *driver_; }
  const std::vector<std::string>& script() const { return script_; }
  bool inputOn() const {
    return main_->GAME_MC->tapEnabled() && main_->GAME_MC->childrenTapEnabled();
  }
  // Content clip of hotspot k of scene s (while its zoom view is open).
  ClipPtr view(int s, int k) const {
    return lv().levelChild("Clip" + std::to_string(s) + ".m" + std::to_string(k) + ".m" +
                           std::to_string(k) + "_1");
  }
  std::string viewPath(int s, int k) const {
    return "level.Clip" + std::to_string(s) + ".m" + std::to_string(k) + ".m" + std::to_string(k) +
           "_1";
  }

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<platform::Runtime> rt_;
  std::shared_ptr<MainClass> main_;
  std::unique_ptr<driver::Driver> driver_;
  std::vector<std::string> script_;
  std::size_t next_ = 0;
};

}  // namespace game::testing
