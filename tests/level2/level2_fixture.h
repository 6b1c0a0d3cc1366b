// Level 2 in play on virtual time: the whole asset library, the real shell, a
// factory that makes only Level2, and the driver. The winning script
// (tests/level2/win.script) runs in pieces between its milestone markers
// ("#@ name"), so a test can stop at a milestone, look, save and continue in
// a new run of the app.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/driver/driver.h"
#include "app/driver/game_hooks.h"
#include "levels/level2/level2.h"
#include "platform/runtime.h"
#include "shell/main_class.h"

namespace game::testing {

inline const platform::AssetLibrary& library() {
  static const platform::AssetLibrary lib = platform::AssetLibrary::loadDirectory(TL_ASSETS_DIR);
  return lib;
}

class Level2Play : public ::testing::Test {
 protected:
  using ClipPtr = platform::ClipPtr;

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dataDir_ = std::filesystem::temp_directory_path() /
               ("tl_level2_" + std::string(info->test_suite_name()) + "_" + info->name());
    std::filesystem::remove_all(dataDir_);
    std::ifstream in(std::string(TL_SOURCE_DIR) + "/tests/level2/win.script");
    for (std::string line; std::getline(in, line);) script_.push_back(line);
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
          if (n != 2) return nullptr;
          return std::make_shared<Level2>(m, std::move(clip));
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
  void runTo(const std::string& name) { walkTo(name, true); }
  // Moves past the marker without running the lines before it.
  void skipTo(const std::string& name) { walkTo(name, false); }

  // From the level choice of a fresh run: level 2 (unlocked for this run),
  // its start page, then Continue.
  void continueLevel() {
    for (const char* line :
         {"wait 3000", "tap play_btn", "step 1", "tap next_btns", "step 1", "tap L2", "step 1",
          "tap level_ad.levelYes", "wait 400", "tap L2", "step 2"})
      cmd(line);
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

  Level2* lvp() const { return main_ ? dynamic_cast<Level2*>(main_->liveLevel().get()) : nullptr; }
  Level2& lv() const { return *lvp(); }
  MainClass& m() const { return *main_; }
  platform::Runtime& rt() const { return *rt_; }
  bool inputOn() const {
    return main_->GAME_MC->tapEnabled() && main_->GAME_MC->childrenTapEnabled();
  }
  // Content clip of hotspot k of scene s (while its zoom view is open), and its path.
  ClipPtr view(int s, int k) const { return lv().levelChild(viewPath(s, k).substr(6)); }
  static std::string viewPath(int s, int k) {
    const std::string hs = "m" + std::to_string(k);
    return "level.Clip" + std::to_string(s) + "." + hs + "." + hs + "_1";
  }
  // Walks with the arrows to scene s and opens hotspot k there.
  void openHotspot(int s, int k) {
    for (int i = 0; i < 5 && lv().CFRAME != s; ++i) {
      cmd(lv().CFRAME < s ? "tap level.RightBtn" : "tap level.LeftBtn");
      cmd("step 2");
    }
    ASSERT_EQ(lv().CFRAME, s);
    cmd("tap level.Clip" + std::to_string(s) + ".m" + std::to_string(k));
    cmd("step 2");
  }
  void down() {
    cmd("tap level.DownBtn");
    cmd("step 2");
  }
  // A tap on a child of the open view of hotspot s.k ("clickmc", "c3", "m1").
  void tapIn(int s, int k, const std::string& child) { cmd("tap " + viewPath(s, k) + "." + child); }
  void select(int n) { cmd("press level.PAN_MC.CONT_MC.md" + std::to_string(n)); }
  // Puts items in the panel as if they had been picked up (the last one first).
  void give(std::initializer_list<int> items) {
    for (int n : items) {
      lv().OBJECTTAKE_ARR[static_cast<std::size_t>(n)][1] = 1;
      lv().GAME_Arr.insert(lv().GAME_Arr.begin(), n);
    }
    lv().OBJ_ARRANGE_FUN();
  }

  // Flags that are set, among those listed.
  std::vector<int> setAmong(std::initializer_list<int> flags) const {
    std::vector<int> out;
    for (int f : flags)
      if (lv().flag(f)) out.push_back(f);
    return out;
  }

 private:
  void walkTo(const std::string& name, bool run) {
    const std::string marker = "#@ " + name;
    for (; next_ < script_.size(); ++next_) {
      if (script_[next_] == marker) {
        ++next_;
        return;
      }
      if (run) cmd(script_[next_]);
    }
    ADD_FAILURE() << "no marker " << marker;
  }

  std::filesystem::path dataDir_;
  std::unique_ptr<platform::Runtime> rt_;
  std::shared_ptr<MainClass> main_;
  std::unique_ptr<driver::Driver> driver_;
  std::vector<std::string> script_;
  std::size_t next_ = 0;
};

}  // namespace game::testing
