// A small test level on the game screen of the real shell: level 1's clip
// MainGameMc1 with the test scenes of tests/assets/runtime, its own data
// table and a little content of its own (a detail view, a locked hotspot, a
// click step and an exit door that keeps the door contract).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/assets.h"
#include "platform/runtime.h"
#include "runtime/level_runtime.h"
#include "shell/main_class.h"
#include "tests/support/temp_dir.h"

namespace game::test {

// Flags of the test level.
enum : int {
  kDetailFlag = 1,   // scene 1 hotspot 1: the detail view's step
  kUnlockGuard = 2,  // its auto-close, which unlocks hotspot 2
  kClickFlag = 3,    // scene 2 hotspot 1: the click step
  kDoorLock = 5,     // the exit door's lock flag (and door-show flag)
  kDoorGuard = 6,    // the lock view's auto-close guard
  kDoorOpen = 7,     // the door flag
};

inline LevelData testLevelData() {
  LevelData d;
  d.level = 1;
  d.items = 25;
  d.flags = 10;
  d.completion[1] = {{}, {{kDetailFlag}, {}}, {{}, {2}}, {{kDoorLock}, {}}};
  d.completion[2] = {{}, {{kClickFlag}, {}}, {{}, {4}}};
  d.completion[3] = {{}, {{8}, {}}};
  d.completion[4] = {{}, {{9}, {}}};
  d.completion[5] = {{}, {{10}, {}}};
  d.hotspots = {0, 3, 2, 1, 1, 1};
  d.locked = {{1, 2}};
  d.looseItems[1] = {5};
  d.inWindowOwners = {0, 3, 8, 10};
  d.inWindowRules = {InWindowRule{}, {{1}, {0}}, {{1}, {0}}, {{1}, {0}}};
  d.armedTarget = false;
  d.autoCloseEntersAtOnce = true;
  return d;
}

class TestLevel : public LevelRuntime {
 public:
  TestLevel(ClipPtr clip, const LevelData& data) : LevelRuntime(std::move(clip), data) {}

  std::array<int, 6> wiringCalls{};  // ZOOM_SHOTS_FUN_s calls per scene
  int detailA1Runs = 0;              // runs of scene 1 hotspot 1's content "a1"

  void ZOOM_SHOTS_FUN_1() override {
    ++wiringCalls[1];
    wireDetailHotspot();
    wirePlainHotspot(1, 2, [this] {
      arm(content(1, 2)->child("clickmc"), "TAKE_2",
          [this](const TapEvent&) { OBJECTTAKE_ARR[2][1] = 1; });
    });
    wireDoorHotspot();
  }
  void ZOOM_SHOTS_FUN_2() override {
    ++wiringCalls[2];
    wireClickHotspot();
    wirePlainHotspot(2, 2);
  }
  void ZOOM_SHOTS_FUN_3() override {
    ++wiringCalls[3];
    wirePlainHotspot(3, 1);
  }
  void ZOOM_SHOTS_FUN_4() override {
    ++wiringCalls[4];
    wirePlainHotspot(4, 1);
  }
  void ZOOM_SHOTS_FUN_5() override {
    ++wiringCalls[5];
    wirePlainHotspot(5, 1);
  }

  ClipPtr content(int s, int k) const {
    ClipPtr h = hotspot(s, k);
    return h ? h->child("m" + std::to_string(k) + "_1") : nullptr;
  }

 private:
  // "a1" rests in the scene; "a2" rests on the zoom view and wires the content.
  void wireHotspot(int s, int k, Handler a1, LabelWiring contentWiring) {
    wireLabels(hotspot(s, k), {{"a1",
                                [this, s, k, a1] {
                                  hotspot(s, k)->gotoAndStop("a1");
                                  if (a1) a1();
                                }},
                               {"a2", [this, s, k, contentWiring] {
                                  hotspot(s, k)->gotoAndStop("a2");
                                  wireLabels(content(s, k), contentWiring);
                                }}});
  }

  void wirePlainHotspot(int s, int k, Handler rest = {}) {
    wireHotspot(s, k, {}, {{"a1", [this, s, k, rest] {
                              content(s, k)->gotoAndStop("a1");
                              if (rest) rest();
                            }}});
  }

  // Detail view: "a1" opens it, its "solve" plays the success label "a3",
  // which sets the flag, forgets the view and auto-closes, unlocking hotspot 2.
  void wireDetailHotspot() {
    wireHotspot(1, 1, {},
                {{"a1",
                  [this] {
                    ++detailA1Runs;
                    ClipPtr c = content(1, 1);
                    if (flag(kDetailFlag)) return c->gotoAndStop("a3");
                    c->gotoAndStop("a1");
                    armDetailOpener(c, "Z_1_CLIP1_CLICK");
                  }},
                 {"a2",
                  [this] {
                    ClipPtr c = content(1, 1);
                    c->gotoAndStop("a2");
                    arm(c->child("solve"), "Z_1_CLIP1_SOLVE", [this](const TapEvent& e) {
                      disarm(e.currentTarget);
                      lock();
                      content(1, 1)->gotoAndPlay("a3");
                    });
                  }},
                 {"a3", [this] {
                    content(1, 1)->gotoAndStop("a3");
                    setFlag(kDetailFlag);
                    DOWN_CLIP = nullptr;
                    autoClose(
                        kUnlockGuard,
                        [this] {
                          COMPLETE_ARR1[2] = 0;
                          ZOOM_CALL_FUN(scene(1), CFRAME, 1, 3);
                        },
                        [this] { unlock(); });
                  }}});
  }

  void wireClickHotspot() {
    wireHotspot(2, 1, {},
                {{"a1",
                  [this] {
                    ClipPtr c = content(2, 1);
                    if (flag(kClickFlag)) return c->gotoAndStop("a3");
                    c->gotoAndStop("a1");
                    armClickStep(c, "Z_1_CLIP2_CLICK", kClickFlag);
                  }},
                 {"a2", [this] { lock(); }},
                 {"a3", [this] {
                    content(2, 1)->gotoAndStop("a3");
                    unlock();
                  }}});
  }

  // The exit door: the lock is a click step (flag 5 at "a2"); "a3" asks for
  // the auto-close with input left locked; the state clip shows the door.
  void wireDoorHotspot() {
    wireHotspot(1, 3, [this] { showDoor(); },
                {{"a1",
                  [this] {
                    ClipPtr c = content(1, 3);
                    if (flag(kDoorLock)) return c->gotoAndStop("a3");
                    c->gotoAndStop("a1");
                    armClickStep(c, "Z_3_CLIP1_CLICK");
                  }},
                 {"a2",
                  [this] {
                    lock();
                    setFlag(kDoorLock);
                  }},
                 {"a3", [this] {
                    content(1, 3)->gotoAndStop("a3");
                    autoClose(kDoorGuard);
                  }}});
  }

  void showDoor() {
    ClipPtr state = hotspot(1, 3)->child("m3_2");
    if (!flag(kDoorLock)) return state->gotoAndStop("a1");
    state->gotoAndStop("a2");
    auto door = [this] { return hotspot(1, 3)->child("m3_2")->child("door"); };
    wireLabels(door(), {{"a1",
                         [this, door] {
                           if (flag(kDoorOpen)) return door()->gotoAndStop("a4");
                           lock();
                           door()->gotoAndPlay("a2");
                         }},
                        {"a2",
                         [this] {
                           lock();
                           setFlag(kDoorOpen);
                           levelChild("LeftBtn")->setVisible(false);
                           levelChild("RightBtn")->setVisible(false);
                           mainInstance()->LevelCompletbg = true;
                         }},
                        {"a3",
                         [this, door] {
                           door()->stop();
                           MainClass* m = mainInstance();
                           ClipPtr ads = m->GAME_MC->child("nMc");
                           ads->setVisible(true);
                           ads->gotoAndStop("a2");
                           m->ADS_SUBCLIP->gotoAndPlay("a2");
                         }},
                        {"a4", [this, door] {
                           door()->stop();
                           unlock();
                           REMOVE_LIST();
                           GAME_LEVEL->gotoAndStop("FinalPage");
                         }}});
  }
};

// The real shell on the shell and runtime assets plus the test scenes.
class LevelTest : public ::testing::Test {
 protected:
  static const platform::AssetLibrary& library() {
    static const platform::AssetLibrary lib = platform::AssetLibrary::loadDirectories(
        {TL_ASSETS_DIR "/shell", TL_ASSETS_DIR "/runtime", TL_TEST_ASSETS_DIR "/runtime"});
    return lib;
  }

  void SetUp() override {
    dataDir = game::testing::uniqueTestDir("tl_runtime", ::testing::TempDir());
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    boot();
  }

  void TearDown() override {
    main.reset();
    rt.reset();
    std::filesystem::remove_all(dataDir);
  }

  // A fresh app run over the same data directory (stores survive).
  void boot() {
    main.reset();
    rt.reset();
    platform::RuntimeOptions options;
    options.dataDir = dataDir;
    rt = std::make_unique<platform::Runtime>(library(), options);
    main = MainClass::create(*rt, [this](int n, MainClass&, ClipPtr clip) {
      auto lv = std::make_shared<TestLevel>(std::move(clip), data);
      (void)n;
      return lv;
    });
    rt->stepFrames(1);
  }

  // The game screen of level n with its start page shown.
  void enterLevel(int n = 1) {
    main->LEVEL_NUM = n;
    main->GAME_PROCESS_FUN();
    rt->stepFrames(2);
    ASSERT_NE(level(), nullptr);
    ASSERT_EQ(level()->GAME_LEVEL->currentLabel(), "StartPage");
  }

  TestLevel* level() const { return static_cast<TestLevel*>(main->liveLevel().get()); }
  ClipPtr child(const std::string& path) const { return level()->levelChild(path); }

  int tap(const ClipPtr& clip) {
    EXPECT_TRUE(clip) << "no clip to tap";
    if (!clip) return 0;
    auto centre = rt->centreOf(clip);
    EXPECT_TRUE(centre.has_value()) << clip->name() << " has no hit area";
    return centre ? rt->tap(*centre) : 0;
  }
  int tap(const std::string& path) { return tap(child(path)); }

  void play() {
    ASSERT_GT(tap("play_btn"), 0);
    rt->stepFrames(1);
  }
  // Play, with the scene's hotspots settled on their resting look.
  void inPlay() {
    enterLevel();
    play();
    rt->stepFrames(1);
  }
  void continueLevel() {
    ASSERT_GT(tap("loadbtn"), 0);
    rt->stepFrames(2);
  }
  void openZoom(int s, int k) {
    ASSERT_GT(tap(level()->hotspot(s, k)), 0);
    rt->stepFrames(1);  // the content clip's "a1"
  }
  int countTrace(const std::string& line) const {
    const auto& lines = rt->trace().lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }

  LevelData data = testLevelData();
  std::filesystem::path dataDir;
  std::unique_ptr<platform::Runtime> rt;
  std::shared_ptr<MainClass> main;
};

}  // namespace game::test
