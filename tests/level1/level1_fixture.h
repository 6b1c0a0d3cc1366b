// Level 1 in play on virtual time: the asset library, the real shell, a
// factory that makes only Level1, and the driver. The winning script
// (tests/level1/win.script) runs in pieces between its milestone markers
// ("#@ name"), so a test can stop at a milestone, look, save and continue in
// a new run of the app on the same data directory.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/driver/driver.h"
#include "app/driver/game_hooks.h"
#include "levels/level1/level1.h"
#include "platform/runtime.h"
#include "shell/main_class.h"

namespace game::testing {

inline const platform::AssetLibrary& library() {
  // The game's whole library, and the test's own lock faces.
  static const platform::AssetLibrary lib =
      platform::AssetLibrary::loadDirectories({TL_ASSETS_DIR, TL_TEST_ASSETS_DIR "/level1"});
  return lib;
}

class Level1Play : public ::testing::Test {
 protected:
  using ClipPtr = platform::ClipPtr;

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dataDir_ = std::filesystem::temp_directory_path() /
               ("tl_level1_" + std::string(info->test_suite_name()) + "_" + info->name());
    std::filesystem::remove_all(dataDir_);
    std::ifstream in(std::string(TL_SOURCE_DIR) + "/tests/level1/win.script");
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
          return n == 1 ? std::make_shared<Level1>(m, std::move(clip)) : nullptr;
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
  void cmds(std::initializer_list<std::string> lines) {
    for (const std::string& l : lines) cmd(l);
  }

  // Runs the winning script from where it stands up to the marker "#@ name".
  void runTo(const std::string& name) { walkTo(name, true); }
  // Moves the script past the marker without running it.
  void skipTo(const std::string& name) { walkTo(name, false); }

  // From the start of a fresh run: the level choice, level 1's start page,
  // then Continue (which must be offered).
  void continueLevel() {
    cmds({"wait 3000", "tap play_btn", "step 1", "tap next_btns", "step 1", "tap L1", "step 2"});
    ASSERT_NE(lvp(), nullptr);
    ASSERT_EQ(lv().GAME_LEVEL->currentLabel(), "StartPage");
    ASSERT_EQ(lv().GAME_LEVEL->child("loadbtn")->currentFrame(), 1) << "Continue not offered";
    cmds({"tap level.loadbtn", "step 3"});
  }

  // Saves as the shell does when the app is sent away, then ends this run.
  void saveAndQuit() {
    rt_->appAway();
    stop();
  }

  // A tap at the centre of the clip at `path` that is expected to reach no
  // listener (the driver reports such taps as not carried out).
  void tapNothing(const std::string& path) {
    std::string why;
    ClipPtr clip = driver_->resolve(path, why);
    ASSERT_NE(clip, nullptr) << why;
    rt_->tap(*rt_->centreOf(clip));
  }

  // Puts items into the inventory panel as if just taken (the last one
  // newest), laid out like after a pick-up.
  void give(std::initializer_list<int> items) {
    for (int n : items) {
      if (lv().held(n)) continue;
      lv().OBJECTTAKE_ARR[static_cast<std::size_t>(n)][1] = 1;
      lv().GAME_Arr.insert(lv().GAME_Arr.begin(), n);
    }
    lv().OBJ_ARRANGE_FUN();
  }
  void setFlags(std::initializer_list<int> flags) {
    for (int f : flags) lv().setFlag(f);
  }
  // Enters scene s as an arrow does (by way of another scene when s shows
  // already), and lets its wiring run.
  void goScene(int s) {
    const std::string label = "a" + std::to_string(s);
    if (lv().GAME_LEVEL->currentLabel() == label)
      lv().GAME_LEVEL->gotoAndStop(s == 1 ? "a2" : "a1");
    lv().GAME_LEVEL->gotoAndStop(label);
    cmd("step 1");
  }
  // Opens hotspot s.k (and its detail view).
  void openView(int s, int k, bool detail = false) {
    cmds({"tap level.Clip" + std::to_string(s) + ".m" + std::to_string(k), "step 2"});
    if (detail) cmds({"tap " + viewPath(s, k) + ".clickmc", "step 1"});
  }
  // Selects item n and taps the open view's target.
  void useItem(int s, int k, int n) {
    cmds({"press " + slotPath(n), "tap " + viewPath(s, k) + ".hitMc"});
  }

  Level1* lvp() const { return main_ ? dynamic_cast<Level1*>(main_->liveLevel().get()) : nullptr; }
  Level1& lv() const { return *lvp(); }
  MainClass& m() const { return *main_; }
  platform::Runtime& rt() const { return *rt_; }
  bool inputOn() const {
    return main_->GAME_MC->tapEnabled() && main_->GAME_MC->childrenTapEnabled();
  }
  // Content clip of hotspot s.k (while its zoom view is open) and its path.
  ClipPtr view(int s, int k) const { return lv().levelChild(viewPath(s, k).substr(6)); }
  static std::string viewPath(int s, int k) {
    const std::string n = std::to_string(k);
    return "level.Clip" + std::to_string(s) + ".m" + n + ".m" + n + "_1";
  }
  static std::string slotPath(int n) { return "level.PAN_MC.CONT_MC.md" + std::to_string(n); }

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
