// A level in play on virtual time: the real shell, the level clips and
// in-window views of the asset library, and small stand-in scene clips
// (tests/assets/runtime2) whose content the test wires through hooks.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "runtime/level_runtime.h"
#include "shell/main_class.h"
#include "tests/support/temp_dir.h"

namespace game::testing {

// A level object whose scene wiring runs the test's hooks.
class HookedLevel : public LevelRuntime {
 public:
  using Hook = std::function<void(HookedLevel&)>;
  HookedLevel(platform::ClipPtr clip, const LevelData& data, const std::array<Hook, 6>& hooks)
      : LevelRuntime(std::move(clip), data), hooks_(hooks) {}
  void ZOOM_SHOTS_FUN_1() override { run(1); }
  void ZOOM_SHOTS_FUN_2() override { run(2); }
  void ZOOM_SHOTS_FUN_3() override { run(3); }
  void ZOOM_SHOTS_FUN_4() override { run(4); }
  void ZOOM_SHOTS_FUN_5() override { run(5); }

 private:
  void run(int s) {
    if (hooks_[static_cast<std::size_t>(s)]) hooks_[static_cast<std::size_t>(s)](*this);
  }
  const std::array<Hook, 6>& hooks_;
};

inline const platform::AssetLibrary& playLibrary() {
  static const platform::AssetLibrary lib = platform::AssetLibrary::loadDirectories(
      {TL_ASSETS_DIR "/shell", TL_ASSETS_DIR "/runtime", TL_TEST_ASSETS_DIR "/runtime2"});
  return lib;
}

class LevelPlayTest : public ::testing::Test {
 public:
  using ClipPtr = platform::ClipPtr;

  void TearDown() override {
    main_.reset();
    rt_.reset();
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_);
  }

  // Starts the app and walks to the level choice.
  void boot(bool netUp = true) {
    dataDir_ = uniqueTestDir("tl_play");
    std::filesystem::remove_all(dataDir_);
    platform::RuntimeOptions opts;
    opts.dataDir = dataDir_;
    opts.netUp = netUp;
    rt_ = std::make_unique<platform::Runtime>(playLibrary(), opts);
    main_ = MainClass::create(
        *rt_, [this](int n, MainClass&, ClipPtr clip) -> std::shared_ptr<LevelApi> {
          return std::make_shared<HookedLevel>(std::move(clip), levelData(n), hooks);
        });
    stepUntil([&] { return main_->GAME_MC->currentLabel() == "a2"; });
    tapAt(main_->GAME_MC->find("play_btn"));
    tapAt(main_->GAME_MC->find("next_btns"));
    ASSERT_EQ(main_->GAME_MC->currentLabel(), "a4");
  }

  // Enters level n from the level choice and shows its start page.
  void enterLevel(int n) {
    if (!main_->levelUnlocked(n)) {
      tapAt(main_->GAME_MC->find("L" + std::to_string(n)));
      tapAt(main_->GAME_MC->find("level_ad.levelYes"));
      rt_->advance(300);
    }
    tapAt(main_->GAME_MC->find("L" + std::to_string(n)));
    ASSERT_EQ(main_->GAME_MC->currentLabel(), "a5");
    stepUntil([&] { return level(n) != nullptr; }, 5);  // the game screen creates it
    rt_->stepFrame();                                   // then its start page opens
    levelNum_ = n;
    ASSERT_EQ(level(n)->GAME_LEVEL->currentLabel(), "StartPage");
  }

  // Boots, enters level n and presses Play: scene 1 shows with its hooks run.
  void play(int n, bool netUp = true) {
    boot(netUp);
    enterLevel(n);
    pressPlay();
  }
  // Presses Play on the start page of the level entered last.
  void pressPlay() {
    tapAt(lv().GAME_LEVEL->child("play_btn"));
    ASSERT_EQ(lv().GAME_LEVEL->currentLabel(), "a1");
    rt_->stepFrame();  // handlers attached to the frames shown run now
  }

  HookedLevel* level(int n) const {
    auto* s = main_->levelSlot(n);
    return s ? static_cast<HookedLevel*>(s->get()) : nullptr;
  }
  HookedLevel& lv() const { return *level(levelNum_); }
  platform::Runtime& rt() const { return *rt_; }
  MainClass& m() const { return *main_; }
  ClipPtr child(const std::string& path) const { return lv().levelChild(path); }

  int tapAt(const ClipPtr& c) {
    if (!c) ADD_FAILURE() << "no clip to tap";
    if (!c) return 0;
    auto p = rt_->centreOf(c);
    if (!p) ADD_FAILURE() << "no hit area on " << c->name();
    return p ? rt_->tap(*p) : 0;
  }
  int tap(const std::string& path) { return tapAt(child(path)); }
  int pressSlot(int n) {
    auto p = rt_->centreOf(lv().slot(n));
    if (!p) ADD_FAILURE() << "slot " << n << " has no hit area";
    return p ? rt_->press(*p) : 0;
  }
  // Takes item n from scene 1 (where every item lies) and lets it land.
  void pickUp(int n) {
    ClipPtr pic = lv().scene(1)->child("obj" + std::to_string(n) + "_0");
    ASSERT_NE(pic, nullptr) << "item " << n;
    ASSERT_GT(tapAt(pic), 0) << "item " << n << " did not react";
    rt_->advance(500);
  }
  // Wires the pick-ups of `items` in scene 1 on every entry of it, then
  // takes them in order (the last one ends up first in the panel).
  void holdItems(const std::vector<int>& items) {
    lv().SINGLE_OBJECT_PROC_FUN(lv().scene(1), items);
    for (int n : items) pickUp(n);
  }
  int frameOf(int n) const { return lv().slot(n)->currentFrame(); }
  bool inputOn() const {
    return main_->GAME_MC->tapEnabled() && main_->GAME_MC->childrenTapEnabled();
  }
  // The slot of item n stands on placeholder i.
  bool onPlaceholder(int n, int i) const {
    ClipPtr place = child("PAN_MC.CONT_MC.nn" + std::to_string(i));
    return place && lv().slot(n)->position() == place->position();
  }

  template <typename Pred>
  void stepUntil(Pred done, int limit = 2000) {
    for (int i = 0; i < limit && !done(); ++i) rt_->stepFrame();
    ASSERT_TRUE(done()) << "condition not reached at t=" << rt_->now();
  }

  // Wires a target of the stand-in art as the content does: it rests on "a1"
  // awaiting `firstItem` and on "a3" awaiting `secondItem` (0: nothing); its
  // play labels "a2" and "a4" lock input and set `firstFlag` and `secondFlag`.
  static void wireTarget(HookedLevel& lv, const ClipPtr& target, int firstItem, int secondItem,
                         int firstFlag, int secondFlag) {
    std::weak_ptr<platform::Clip> w = target;
    auto rest = [&lv, w](int item) {
      return [&lv, w, item] {
        ClipPtr c = w.lock();
        c->stop();
        lv.EnabledFunc();
        if (item) lv.armItemUse(c->child("hitMc"), item, c);
      };
    };
    auto playLabel = [&lv](int flag) {
      return [&lv, flag] {
        lv.DisabledFunc();
        lv.setFlag(flag);
      };
    };
    lv.wireLabels(target, {{"a1", rest(firstItem)},
                           {"a2", playLabel(firstFlag)},
                           {"a3", rest(secondItem)},
                           {"a4", playLabel(secondFlag)},
                           {"a5", rest(0)}});
  }

  std::array<HookedLevel::Hook, 6> hooks;  // set before play()

 private:
  std::unique_ptr<platform::Runtime> rt_;
  std::shared_ptr<MainClass> main_;
  std::filesystem::path dataDir_;
  int levelNum_ = 1;
};

}  // namespace game::testing
