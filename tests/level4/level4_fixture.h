// Level 4 in play on virtual time: the whole asset library, the real shell, a
// factory that makes only Level4, and the driver. The winning script
// (tests/level4/win.script) runs in pieces between its milestone markers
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
#include "levels/level4/level4.h"
#include "platform/runtime.h"
#include "shell/main_class.h"

namespace game::testing {

inline const platform::AssetLibrary& library() {
  static const platform::AssetLibrary lib = platform::AssetLibrary::loadDirectory(TL_ASSETS_DIR);
  return lib;
}

inline std::vector<std::string> winScript() {
  std::ifstream in(std::string(TL_SOURCE_DIR) + "/tests/level4/win.script");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class Level4Play : public ::testing::Test {
 protected:
  using ClipPtr = platform::ClipPtr;

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dataDir_ = std::filesystem::temp_directory_path() /
               ("tl_level4_" + std::string(info->test_suite_name()) + "_" + info->name());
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
          if (n != 4) return nullptr;
          return std::make_shared<Level4>(m, std::move(clip));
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
  // A driver command that may be ignored (its output is returned).
  std::string tryCmd(const std::string& line) { return driver_->command(line); }
  static bool ignored(const std::string& out) { return out.find("ignored") != std::string::npos; }
  // The clips a tap or press would reach now (paths from the main timeline).
  std::vector<driver::Tappable> tappables() const { return driver_->tappables(); }
  // A tap or press on a clip, by its centre, that may find nothing to act on.
  std::string tapClip(const driver::Tappable& t) {
    return driver_->command(std::string(t.pressOnly ? "press " : "tap ") + t.path);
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

  // From the level choice of a fresh run: level 4 (unlocked for this run),
  // its start page, then Continue.
  void continueLevel() {
    cmd("wait 3000");
    cmd("tap play_btn");
    cmd("step 1");
    cmd("tap next_btns");
    cmd("step 1");
    cmd("tap L4");
    cmd("step 1");
    cmd("tap level_ad.levelYes");
    cmd("wait 400");
    cmd("tap L4");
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
  void down() {
    cmd("tap level.DownBtn");
    cmd("step 2");
  }
  void select(int n) { cmd("press level.PAN_MC.CONT_MC.md" + std::to_string(n)); }
  // Selects item n and taps the target of the open view of hotspot s.k.
  void use(int s, int k, int n) {
    select(n);
    cmd("tap " + viewPath(s, k) + ".hitMc");
    cmd("wait 600");
  }
  void take(int s, int k, int n) {
    cmd("tap " + viewPath(s, k) + ".obj" + std::to_string(n) + "_0");
    cmd("wait 800");
  }
  void setFlag(int i) { lv().HIT_ARR.at(static_cast<std::size_t>(i)) = 1; }
  // Puts item n in the panel as a pick-up would (taken, held, newest first).
  void give(int n) {
    lv().OBJECTTAKE_ARR.at(static_cast<std::size_t>(n))[1] = 1;
    lv().GAME_Arr.insert(lv().GAME_Arr.begin(), n);
    lv().OBJ_ARRANGE_FUN();
  }

  Level4* lvp() const { return main_ ? dynamic_cast<Level4*>(main_->liveLevel().get()) : nullptr; }
  Level4& lv() const { return *lvp(); }
  MainClass& m() const { return *main_; }
  platform::Runtime& rt() const { return *rt_; }
  bool inputOn() const {
    return main_->GAME_MC->tapEnabled() && main_->GAME_MC->childrenTapEnabled();
  }
  // Content clip of hotspot k of scene s (while its zoom view is open).
  ClipPtr view(int s, int k) const { return lv().levelChild(viewPath(s, k).substr(6)); }
  std::string viewPath(int s, int k) const {
    return "level.Clip" + std::to_string(s) + ".m" + std::to_string(k) + ".m" + std::to_string(k) +
           "_1";
  }
  ClipPtr slotOf(int n) const { return lv().slot(n); }

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<platform::Runtime> rt_;
  std::shared_ptr<MainClass> main_;
  std::unique_ptr<driver::Driver> driver_;
  std::vector<std::string> script_;
  std::size_t next_ = 0;
};

}  // namespace game::testing
