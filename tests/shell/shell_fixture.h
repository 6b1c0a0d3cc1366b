// A running shell on virtual time, with level doubles that log what the
// shell calls on them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "shell/main_class.h"
#include "tests/support/temp_dir.h"

namespace game::testing {

// The level object the shell talks to, logging every call as "<op> <n>".
class LevelDouble : public LevelApi {
 public:
  LevelDouble(int n, std::vector<std::string>& log, platform::ClipPtr clip)
      : n_(n), log_(log), clip_(std::move(clip)) {}
  int levelNumber() const override { return n_; }
  void SAVE_FUN() override { record("SAVE_FUN"); }
  void REMOVE_LIST() override { record("REMOVE_LIST"); }
  void FINAL_PAGE_FUN() override { record("FINAL_PAGE_FUN"); }
  void soundFun() override { record("soundFun"); }
  const platform::ClipPtr& clip() const { return clip_; }

 private:
  void record(const std::string& op) { log_.push_back(op + " " + std::to_string(n_)); }
  int n_;
  std::vector<std::string>& log_;
  platform::ClipPtr clip_;
};

// Asset variants for the two orders of the endings.
struct ArtOptions {
  bool fastLoader = false;  // the loader needs less than 700 ms from "a3" to "a4"
  bool fastIns = false;     // ins needs less than 700 ms from "a3" to "a4"
};

inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The shell's art with the level clip stand-ins, and optionally faster clips
// in place of the loader and of ins.
inline platform::AssetLibrary shellLibrary(const ArtOptions& art = {}) {
  platform::AssetLibrary lib;
  const std::filesystem::path shellDir = std::filesystem::path(TL_ASSETS_DIR) / "shell";
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(shellDir)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    const std::string name = f.filename().string();
    if (name == "loader.json" && art.fastLoader) {
      lib.addText(R"({"symbols": {"Loader": {"frames": 33,
          "labels": [["a1", 1], ["a2", 2], ["a3", 25], ["a4", 33]], "box": [0, 0, 1280, 720]}}})",
                  "fast_loader.json");
    } else if (name == "break.json" && art.fastIns) {
      lib.addText(R"({"symbols": {
          "AdBreak": {"frames": 2, "labels": [["a1", 1], ["a2", 2]],
                      "children": [{"name": "ins", "symbol": "AdBreakIns", "from": 2, "to": 2}]},
          "AdBreakIns": {"frames": 22, "labels": [["a1", 1], ["a2", 2], ["a3", 14], ["a4", 22]],
                         "box": [0, 0, 1280, 720]}}})",
                  "fast_break.json");
    } else {
      lib.addText(readFile(f), f.string());
    }
  }
  const auto stand = std::filesystem::path(TL_TEST_ASSETS_DIR) / "shell" / "level_clips.json";
  lib.addText(readFile(stand), stand.string());
  lib.validate();
  return lib;
}

class ShellTest : public ::testing::Test {
 public:
  void TearDown() override {
    main_.reset();
    rt_.reset();
    std::filesystem::remove_all(dataDir_);
  }

  void start(platform::AdsMode ads = platform::AdsMode::Fill, ArtOptions art = {},
             platform::Settings settings = {}, int initDelayMs = 200, bool adMob = true) {
    lib_ = std::make_unique<platform::AssetLibrary>(shellLibrary(art));
    platform::RuntimeOptions opts;
    opts.dataDir = dataDir_;
    opts.ads = ads;
    rt_ = std::make_unique<platform::Runtime>(*lib_, opts);
    rt_->ads().setMode(ads);
    rt_->ads().setInitDelayMs(initDelayMs);
    rt_->ads().setSupport(adMob, true, true);
    main_ = MainClass::create(
        *rt_,
        [this](int n, MainClass& m, platform::ClipPtr clip) -> std::shared_ptr<LevelApi> {
          EXPECT_EQ(&m, main_.get());
          log.push_back("create " + std::to_string(n));
          return std::make_shared<LevelDouble>(n, log, std::move(clip));
        },
        std::move(settings));
  }

  platform::Runtime& rt() { return *rt_; }
  std::shared_ptr<MainClass> mainPtr() const { return main_; }
  MainClass& m() { return *main_; }
  const std::string screen() const { return main_->GAME_MC->currentLabel(); }
  platform::ClipPtr clip(const std::string& path) const { return main_->GAME_MC->find(path); }
  platform::ClipPtr loader() const { return clip("mainloadmc"); }
  bool inputOn() const {
    return main_->GAME_MC->tapEnabled() && main_->GAME_MC->childrenTapEnabled();
  }

  // Taps the centre of the clip at `path`; returns the listeners that ran.
  int tap(const std::string& path) {
    auto c = clip(path);
    if (!c) ADD_FAILURE() << "no clip at " << path;
    if (!c) return 0;
    auto p = rt_->centreOf(c);
    if (!p) ADD_FAILURE() << "no hit area at " << path;
    return p ? rt_->tap(*p) : 0;
  }

  // Runs frame steps until `done` holds (at most `limit` steps).
  template <typename Pred>
  void stepUntil(Pred done, int limit = 2000) {
    for (int i = 0; i < limit && !done(); ++i) rt_->stepFrame();
    ASSERT_TRUE(done()) << "condition not reached at t=" << rt_->now();
  }
  void stepUntilLoaderLabel(const std::string& label) {
    stepUntil([&] { return loader() && loader()->currentLabel() == label; });
  }

  void toPlayPage() {
    stepUntil([&] { return screen() == "a2"; });
  }
  void toLevelChoice() {
    toPlayPage();
    tap("play_btn");
    tap("next_btns");
    ASSERT_EQ(screen(), "a4");
  }
  // Enters level n (unlocking it first when needed) and lets its handler create it.
  void enterLevel(int n) {
    if (screen() != "a4") toLevelChoice();
    if (!m().levelUnlocked(n)) {
      tap("L" + std::to_string(n));
      tap("level_ad.levelYes");
      rt_->advance(300);
    }
    tap("L" + std::to_string(n));
    ASSERT_EQ(screen(), "a5");
    rt_->stepFrame();
  }
  // What a level's exit door does: the door opens, then starts the break.
  void openExitDoor() {
    m().LevelCompletbg = true;
    m().Main_DisabledFunc();
    m().ADSCLIP->setVisible(true);
    m().ADSCLIP->gotoAndStop("a2");
    m().ADS_SUBCLIP->gotoAndPlay("a2");
  }

  int count(const std::string& line) const {
    const auto& lines = rt_->trace().lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  int adCalls(const std::string& call) const {
    const auto& c = rt_->ads().calls();
    return static_cast<int>(std::count(c.begin(), c.end(), call));
  }
  bool dialogUp(const std::string& name) const { return clip(name)->y() == 0; }

  std::vector<std::string> log;  // calls on the level doubles

 private:
  std::unique_ptr<platform::AssetLibrary> lib_;
  std::unique_ptr<platform::Runtime> rt_;
  std::shared_ptr<MainClass> main_;
  std::filesystem::path dataDir_ = uniqueTestDir("tl_shell_tests");
};

}  // namespace game::testing
