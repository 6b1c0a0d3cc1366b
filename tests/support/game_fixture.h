// One level of the game in play on virtual time: an asset library, the real
// shell, a factory that makes only that level, and the driver. The level's
// winning script (tests/level<n>/win.script) runs in pieces between its
// milestone markers ("#@ name"), so a test can stop at a milestone, look, save
// and continue in a new run of the app on the same data directory.
//
// A level's fixture derives from LevelPlay<LevelN>, names its level and
// library, and adds the helpers of its own views.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/driver/driver.h"
#include "app/driver/game_hooks.h"
#include "platform/runtime.h"
#include "shell/main_class.h"
#include "tests/support/temp_dir.h"

namespace game::testing {

// The game's whole asset library.
inline const platform::AssetLibrary& gameLibrary() {
  static const platform::AssetLibrary lib = platform::AssetLibrary::loadDirectory(TL_ASSETS_DIR);
  return lib;
}

// A clue of the art first names the puzzle it belongs to, then gives the
// answer: "<puzzle>: <answer>". Returns the answer part, or the whole text
// marked when it names no puzzle.
inline std::string clueAnswer(const std::string& clue) {
  const std::size_t colon = clue.find(": ");
  if (colon == std::string::npos || colon == 0) return "(names no puzzle) " + clue;
  return clue.substr(colon + 2);
}

// The lines of tests/level<n>/win.script (none when it is missing).
inline std::vector<std::string> winScript(int level) {
  std::ifstream in(std::string(TL_SOURCE_DIR) + "/tests/level" + std::to_string(level) +
                   "/win.script");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A gated digit lock (or two-state panel) in the detail view of hotspot s.k,
// for LevelPlay::locksTestTheirGateAtEveryTap().
struct GatedLockCase {
  int scene;
  int hotspot;
  int wrap;               // W: a wheel never shows frame W
  std::vector<int> goal;  // wheel 1 first
  int gate;
  int solved;
  int clue;                 // the item that leaves at the solving tap; 0: none
  int yields;               // the item behind the lock; 0: none
  bool leftClosed = false;  // the lock is only tried, not opened (the exit door)
};

template <typename L>
class LevelPlay : public ::testing::Test {
 protected:
  using ClipPtr = platform::ClipPtr;

  // Level `level`, made as an L over `lib` (which must outlive the fixture).
  LevelPlay(int level, const platform::AssetLibrary& lib) : level_(level), lib_(lib) {}

  void SetUp() override {
    dataDir_ = uniqueTestDir("tl_level" + std::to_string(level_));
    std::filesystem::remove_all(dataDir_);
    script_ = winScript(level_);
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
    rt_ = std::make_unique<platform::Runtime>(lib_, opts);
    main_ = MainClass::create(
        *rt_, [level = level_](int n, MainClass&, ClipPtr clip) -> std::shared_ptr<LevelApi> {
          return n == level ? std::make_shared<L>(std::move(clip)) : nullptr;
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

  // From the start of a fresh run: the level choice (a level after the first
  // is opened for the run through its advertisement), the level's start page,
  // then Continue (which must be offered).
  void continueLevel() {
    cmds({"wait 3000", "tap play_btn", "step 1", "tap next_btns", "step 1"});
    const std::string choice = "tap L" + std::to_string(level_);
    if (level_ > 1) cmds({choice, "step 1", "tap level_ad.levelYes", "wait 400"});
    cmds({choice, "step 2"});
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

  // Advances virtual time a millisecond at a time until `reached` holds.
  // Returns false, at once, when it has not held within `limitMs`: a fault
  // that keeps it from holding fails the test instead of hanging it.
  bool advanceUntil(const std::function<bool()>& reached, std::int64_t limitMs = 10000) {
    for (std::int64_t ms = 0; !reached(); ++ms) {
      if (ms >= limitMs) return false;
      rt_->advance(1);
    }
    return true;
  }

  // Per lock, in a fresh level from the script's marker `from`: a wheel wraps
  // at W; the goal set while the gate is 0 does nothing, nor does setting the
  // gate; a later tap that leaves every wheel on its goal locks input, removes
  // the clue item at once and, 300 ms later, sets the lock's flag; the view
  // then rests open with input released and offers the item behind the lock.
  void locksTestTheirGateAtEveryTap(const std::vector<GatedLockCase>& locks,
                                    const std::string& from = "playing") {
    for (const GatedLockCase& c : locks) {
      SCOPED_TRACE("lock " + std::to_string(c.scene) + "." + std::to_string(c.hotspot));
      stop();
      start();
      runTo(from);
      ASSERT_NE(lvp(), nullptr);
      if (c.clue > 0) give({c.clue});
      openHotspot(c.scene, c.hotspot);
      tapIn(c.scene, c.hotspot, "clickmc");
      cmd("step 1");
      const std::string wheel = viewPath(c.scene, c.hotspot) + ".c";
      ClipPtr first = view(c.scene, c.hotspot)->child("c1");
      ASSERT_NE(first, nullptr);
      for (int t = 1; t < c.wrap; ++t) cmd("tap " + wheel + "1");
      EXPECT_EQ(first->currentFrame(), 1) << "a wheel wraps at frame " << c.wrap;

      for (std::size_t i = 0; i < c.goal.size(); ++i)
        for (int t = 1; t < c.goal[i]; ++t) cmd("tap " + wheel + std::to_string(i + 1));
      cmd("wait 400");
      EXPECT_FALSE(lv().flag(c.solved)) << "gate 0";
      EXPECT_TRUE(inputOn()) << "gate 0";
      setFlag(c.gate);
      cmd("wait 400");
      EXPECT_FALSE(lv().flag(c.solved)) << "the gate alone opens nothing";
      if (c.leftClosed) {
        down();
        down();
        continue;
      }
      // Once round wheel 1, back onto its goal: the last of these taps solves.
      for (int t = 1; t < c.wrap; ++t) cmd("tap " + wheel + "1");
      EXPECT_FALSE(inputOn());
      if (c.clue > 0) {
        EXPECT_FALSE(lv().held(c.clue)) << "the clue leaves at the solving tap";
      }
      EXPECT_FALSE(lv().flag(c.solved));
      cmd("wait 320");
      EXPECT_TRUE(lv().flag(c.solved));
      EXPECT_EQ(lv().DOWN_CLIP, nullptr);
      cmd("wait 300");
      EXPECT_EQ(view(c.scene, c.hotspot)->currentLabel(), "a4");
      EXPECT_TRUE(inputOn());
      if (c.yields > 0) {
        tapIn(c.scene, c.hotspot, "obj" + std::to_string(c.yields) + "_0");
        cmd("wait 800");
        EXPECT_TRUE(lv().taken(c.yields));
      }
      down();
    }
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
  // The Down button, and the frames it takes.
  void down() { cmds({"tap level.DownBtn", "step 2"}); }
  // Walks with the arrows to scene s (it must be reached in at most four taps).
  void walkToScene(int s) {
    for (int i = 0; i < 5 && lv().CFRAME != s; ++i)
      cmds({lv().CFRAME < s ? "tap level.RightBtn" : "tap level.LeftBtn", "step 2"});
    ASSERT_EQ(lv().CFRAME, s);
  }
  // Walks to scene s and opens the zoom view of hotspot k there; its content
  // clip has run "a1".
  void openHotspot(int s, int k) {
    walkToScene(s);
    cmds({"tap level.Clip" + std::to_string(s) + ".m" + std::to_string(k), "step 2"});
  }
  // A tap on a child of the open view of hotspot s.k ("clickmc", "c3", "m1").
  void tapIn(int s, int k, const std::string& child) { cmd("tap " + viewPath(s, k) + "." + child); }
  // Selects (or deselects) item n in the panel.
  void select(int n) { cmd("press " + slotPath(n)); }
  // Sets flag i of the level directly.
  void setFlag(int i) { lv().HIT_ARR.at(static_cast<std::size_t>(i)) = 1; }

  L* lvp() const { return main_ ? dynamic_cast<L*>(main_->liveLevel().get()) : nullptr; }
  L& lv() const { return *lvp(); }
  MainClass& m() const { return *main_; }
  platform::Runtime& rt() const { return *rt_; }
  driver::Driver& drv() const { return *driver_; }
  const std::vector<std::string>& script() const { return script_; }
  bool inputOn() const {
    return main_->GAME_MC->tapEnabled() && main_->GAME_MC->childrenTapEnabled();
  }
  // Content clip of hotspot k of scene s (while its zoom view is open) and its path.
  ClipPtr view(int s, int k) const { return lv().levelChild(viewPath(s, k).substr(6)); }
  static std::string viewPath(int s, int k) {
    const std::string n = std::to_string(k);
    return "level.Clip" + std::to_string(s) + ".m" + n + ".m" + n + "_1";
  }
  // The inventory slot of item n.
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

  const int level_;
  const platform::AssetLibrary& lib_;
  std::filesystem::path dataDir_;
  std::unique_ptr<platform::Runtime> rt_;
  std::shared_ptr<MainClass> main_;
  std::unique_ptr<driver::Driver> driver_;
  std::vector<std::string> script_;
  std::size_t next_ = 0;
};

}  // namespace game::testing
