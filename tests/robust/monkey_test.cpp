// The monkey over the real game: a fixed set of seeds and kills in every
// test run, the scripts it found kept as regressions, and the checker's own
// test. The long soak is tests/robust/soak (ctest label "soak").
#include <functional>
#include <optional>

#include "tests/robust/monkey_runs.h"

namespace robust {
namespace {

using platform::ClipPtr;

// A tap on `clip` does `fn` instead of its listener `id`: a handler with a fault.
void replaceTap(const ClipPtr& clip, const platform::ListenerId& id, std::function<void()> fn) {
  ASSERT_TRUE(clip) << id.name;
  ASSERT_TRUE(clip->hasListener(platform::ClipEvent::Tap, id)) << id.name;
  clip->removeListener(platform::ClipEvent::Tap, id);
  clip->addListener(platform::ClipEvent::Tap,
                    platform::TapListener::fresh([fn](const platform::TapEvent&) { fn(); }));
}

class MonkeySeeds : public ::testing::TestWithParam<int> {};

TEST_P(MonkeySeeds, KeepsEveryInvariant) {
  monkeySeed(static_cast<std::uint64_t>(GetParam()),
             static_cast<int>(envInt("TL_MONKEY_EVENTS", 2500)));
}

INSTANTIATE_TEST_SUITE_P(Fixed, MonkeySeeds, ::testing::Range(1, 33));

// Streams the monkey found once, kept so that the faults stay fixed.
TEST(MonkeyRegression, KeptScriptsKeepEveryInvariant) {
  const std::filesystem::path dir = std::string(TL_SOURCE_DIR) + "/tests/robust/scripts";
  if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no kept scripts";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".script") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const auto f = replay(library(), readScript(entry.path()), scratch("kept"));
    EXPECT_FALSE(f) << "breaks \"" << f->invariant << "\" after line " << f->event + 1 << ": "
                    << f->detail;
  }
}

// Kills during the monkey's play, most of them while a record is written.
TEST(MonkeyKills, TheRecordOnDiskIsTheLastSaveAndContinueRestoresIt) {
  killSeeds(1, static_cast<int>(envInt("TL_MONKEY_KILLS", 12)), 300);
}

// The checker itself: each planted fault is reported under its invariant.
TEST(MonkeyChecker, ReportsEachPlantedFault) {
  struct Plant {
    const char* invariant;
    std::function<void(game::LevelRuntime&, Game&)> fault;
    const char* says = "";                // a part of the failure's detail
    std::vector<std::string> lines = {};  // the events that find it (else one by the invariant)
    std::vector<std::string> setup = {};  // events run before the fault is planted
    std::function<void(Game&)> mainFault = {};  // a fault outside the level (with no `fault`)
  };
  auto levelFault = [](std::function<void(game::LevelRuntime&)> f) {
    return [f](game::LevelRuntime& lv, Game&) { f(lv); };
  };
  using game::MainClass;
  // The tap on the level's button `path` does `fn` instead of its handler `name`.
  auto levelTap = [](const char* path, const char* name,
                     std::function<void(game::LevelRuntime&, Game&)> fn) {
    return [=](game::LevelRuntime& lv, Game& g) {
      replaceTap(lv.levelChild(path), lv.listenerId(name), [fn, &lv, &g] { fn(lv, g); });
    };
  };
  // The same for a button of a dialog of the main timeline.
  auto mainTap = [](const char* dialog, const char* button, const char* name,
                    std::function<void(Game&)> fn) {
    return [=](Game& g) {
      const ClipPtr d = g.runtime().mainTimeline()->child(dialog);
      replaceTap(d ? d->child(button) : nullptr, {&g.main(), name}, [fn, &g] { fn(g); });
    };
  };
  // The keys go to `fn` instead of the game's key handler (each one taken).
  auto keys = [](std::function<void(Game&)> fn) {
    return [fn](Game& g) {
      g.runtime().removeKeyListener({&g.main(), "handleKeys"});
      g.runtime().addKeyListener(
          platform::Listener<platform::KeyEvent>::fresh([fn, &g](const platform::KeyEvent& e) {
            e.preventDefault();
            fn(g);
          }));
    };
  };
  auto showOnly = [](const char* popUp) {
    return [=](game::LevelRuntime& lv, Game&) { lv.levelChild(popUp)->setVisible(true); };
  };
  auto hideOnly = [](const char* popUp) {
    return [=](game::LevelRuntime& lv, Game&) { lv.levelChild(popUp)->setVisible(false); };
  };
  auto flagOnly = [](bool MainClass::*flag, bool to) {
    return [=](game::LevelRuntime&, Game& g) { g.main().*flag = to; };
  };
  const std::vector<std::string> tapMute = {"tap level.MUTE_BTN"}, tapHome = {"tap level.HOME_BTN"};
  const std::vector<std::string> exitDialog = {"key back", "wait 1000"};
  const std::vector<std::string> levelChoice = {"tap level.HOME_BTN", "tap level.HomeMc.hmeYesBtn"};
  const Plant plants[] = {
      {"flags", levelFault([](game::LevelRuntime& lv) { lv.HIT_ARR[2] = 0; })},
      {"inventory", levelFault([](game::LevelRuntime& lv) {
         lv.GAME_Arr = {7, 7};
       })},
      {"inventory", levelFault([](game::LevelRuntime& lv) { lv.GAME_Arr = {8}; })},
      {"selection", levelFault([](game::LevelRuntime& lv) {
         for (int n : {3, 4}) lv.slot(n)->gotoAndStop(2);
       })},
      {"layout", levelFault([](game::LevelRuntime& lv) {
         lv.GAME_Arr = {7};
         lv.slot(7)->setX(lv.slot(7)->x() + 5);
       })},
      {"input-lock", levelFault([](game::LevelRuntime& lv) { lv.DisabledFunc(); })},
      // A pause flag left standing with nothing up that ends it.
      {"soft-lock", [](game::LevelRuntime&, Game& g) { g.main().MUTE_PRESSED = true; },
       "MUTE_PRESSED stands"},
      {"soft-lock", [](game::LevelRuntime&, Game& g) { g.main().GAME_DEACTIVE = true; },
       "GAME_DEACTIVE stands"},
      // A pop-up whose only button no tap reaches.
      {"soft-lock",
       [](game::LevelRuntime& lv, Game&) {
         lv.MUTE_CLICK_FUN({});
         lv.levelChild("MuteMc.cls")->setVisible(false);
       },
       "MuteMc up, and no tap reaches"},
      // The level's timers stopped, or counting nothing.
      {"soft-lock", [](game::LevelRuntime& lv, Game& g) { g.runtime().clearTimer(lv.tInt); },
       "the countdown"},
      {"soft-lock",
       [](game::LevelRuntime& lv, Game& g) {
         g.runtime().clearTimer(lv.gid);
         lv.gid = g.runtime().setInterval(1000, [] {});
       },
       "the score went"},
      // A pop-up button, a key and an arrow that do not do their job.
      {"effect",
       [](game::LevelRuntime& lv, Game&) {
         lv.MUTE_CLICK_FUN({});
         lv.levelChild("MuteMc.cls")
             ->removeListener(platform::ClipEvent::Tap, lv.listenerId("cls_FUN"));
       },
       "left MuteMc shown",
       {"tap level.MuteMc.cls"}},
      {"effect",
       [](game::LevelRuntime&, Game& g) {
         g.runtime().removeKeyListener({&g.main(), "handleKeys"});
       },
       "the back key quit the app",
       {"key back", "wait 1000"}},
      {"effect",
       [](game::LevelRuntime& lv, Game&) { lv.Btn_Nav_Array[1][1] = "a3"; },
       "led to a3",
       {"tap level.RightBtn"}},
      // What the screen shows, out of step with the state.
      {"text", [](game::LevelRuntime& lv, Game&) { lv.levelChild("TimeTxt")->setText("12"); },
       "TimeTxt shows \"12\""},
      {"text", [](game::LevelRuntime& lv, Game&) { lv.GAME_Arr.clear(); },
       "slot md7 stands on placeholder nn0, but item 7 is not held"},
      // A save the rules ask for not made, and one they do not ask for.
      {"save",
       [](game::LevelRuntime&, Game&) {
         platform::Store::failNextFlushAfter(platform::WriteStep::TempPartial);
       },
       "after the app was sent away, no record",
       {"app away"}},
      {"save", [](game::LevelRuntime& lv, Game&) { lv.SAVE_FUN(); },
       "written at none of the moments"},
      // Each effect check, with a fault that does half of what the rules ask
      // (so that a check weakened to look at one half lets one of them by).
      {"effect", levelTap("MUTE_BTN", "MUTE_CLICK_FUN", showOnly("MuteMc")),
       "left MuteMc shown with its pause flag clear", tapMute},
      {"effect", levelTap("MUTE_BTN", "MUTE_CLICK_FUN", flagOnly(&MainClass::MUTE_PRESSED, true)),
       "left MuteMc hidden with its pause flag set", tapMute},
      {"effect",
       levelTap("MuteMc.cls", "cls_FUN", hideOnly("MuteMc")),
       "left MuteMc hidden with its pause flag set",
       {"tap level.MuteMc.cls"},
       tapMute},
      {"effect",
       levelTap("MuteMc.cls", "cls_FUN", flagOnly(&MainClass::MUTE_PRESSED, false)),
       "left MuteMc shown with its pause flag clear",
       {"tap level.MuteMc.cls"},
       tapMute},
      {"effect", levelTap("HOME_BTN", "HOME_CLICK_FUN", showOnly("HomeMc")),
       "left HomeMc shown with its pause flag clear", tapHome},
      {"effect", levelTap("HOME_BTN", "HOME_CLICK_FUN", flagOnly(&MainClass::HOME_PRESSED, true)),
       "left HomeMc hidden with its pause flag set", tapHome},
      {"effect",
       levelTap("HomeMc.hmeNoBtn", "HOME_NO_FUN", hideOnly("HomeMc")),
       "left HomeMc hidden with its pause flag set",
       {"tap level.HomeMc.hmeNoBtn"},
       tapHome},
      {"effect",
       levelTap("HomeMc.hmeNoBtn", "HOME_NO_FUN", flagOnly(&MainClass::HOME_PRESSED, false)),
       "left HomeMc shown with its pause flag clear",
       {"tap level.HomeMc.hmeNoBtn"},
       tapHome},
      // A switch turned without its picture, and its picture without it.
      {"effect",
       levelTap("MuteMc.bg_snd", "bg_snd_FUN",
                [](game::LevelRuntime& lv, Game&) { lv.bg_mut = !lv.bg_mut; }),
       "left its picture on frame 1",
       {"tap level.MuteMc.bg_snd"},
       tapMute},
      {"effect",
       levelTap(
           "MuteMc.bg_snd", "bg_snd_FUN",
           [](game::LevelRuntime& lv, Game&) { lv.levelChild("MuteMc.bg_snd")->gotoAndStop(2); }),
       "did not turn its switch",
       {"tap level.MuteMc.bg_snd"},
       tapMute},
      {"effect",
       levelTap("MuteMc.e_snd", "e_snd_FUN",
                [](game::LevelRuntime& lv, Game&) { lv.ef_mut = !lv.ef_mut; }),
       "left its picture on frame 1",
       {"tap level.MuteMc.e_snd"},
       tapMute},
      {"effect",
       levelTap(
           "MuteMc.e_snd", "e_snd_FUN",
           [](game::LevelRuntime& lv, Game&) { lv.levelChild("MuteMc.e_snd")->gotoAndStop(2); }),
       "did not turn its switch",
       {"tap level.MuteMc.e_snd"},
       tapMute},
      // Home's yes: the level choice shown with the level kept, and the level
      // left for another screen.
      {"effect",
       levelTap("HomeMc.hmeYesBtn", "HOME_YES_FUN",
                [](game::LevelRuntime&, Game& g) { g.main().GAME_MC->gotoAndStop("a4"); }),
       "did not leave the level for the level choice",
       {"tap level.HomeMc.hmeYesBtn"},
       tapHome},
      {"effect",
       levelTap("HomeMc.hmeYesBtn", "HOME_YES_FUN",
                [](game::LevelRuntime& lv, Game& g) {
                  lv.HOME_YES_FUN({});  // the level object is gone after this
                  g.main().GAME_MC->gotoAndStop("a3");
                }),
       "did not leave the level for the level choice",
       {"tap level.HomeMc.hmeYesBtn"},
       tapHome},
      // A button of the level that leaves it.
      {"effect",
       levelTap("MUTE_BTN", "MUTE_CLICK_FUN",
                [](game::LevelRuntime& lv, Game&) { lv.HOME_YES_FUN({}); }),
       "left the level", tapMute},

      // A scene change that moves the scene number but not the level's
      // label, and one that moves the label but not the number.
      {"effect",
       levelTap("RightBtn", "BTN_NAVIGATE_FUN",
                [](game::LevelRuntime& lv, Game&) { lv.CFRAME = 2; }),
       "led to a1 (CFRAME 2), not to scene 2",
       {"tap level.RightBtn"}},
      {"effect",
       levelTap("LeftBtn", "BTN_NAVIGATE_FUN",
                [](game::LevelRuntime& lv, Game&) {
                  lv.GAME_LEVEL->gotoAndStop("a1");
                  lv.CFRAME = 2;
                }),
       "led to a1 (CFRAME 2), not to scene 1",
       {"tap level.LeftBtn"},
       {"tap level.RightBtn"}},
      {"effect",
       levelTap("RightBtn", "BTN_NAVIGATE_FUN",
                [](game::LevelRuntime& lv, Game&) {
                  lv.GAME_LEVEL->gotoAndStop("a2");
                  lv.CFRAME = 1;
                }),
       "led to a2 (CFRAME 1), not to scene 2",
       {"tap level.RightBtn"}},
      // An arrow shown where no scene lies beyond it.
      {"effect",
       levelFault([](game::LevelRuntime& lv) { lv.levelChild("LeftBtn")->setVisible(true); }),
       "LeftBtn was shown in scene 1, where none leads",
       {"tap level.LeftBtn"}},
      // The exit dialog's no: hidden with the game left paused, and the game
      // going on under the dialog; its yes, and the no-connection button,
      // not quitting.
      {"effect",
       nullptr,
       "left the exit dialog up or GAME_DEACTIVE set",
       {"tap ext_level.exNo"},
       exitDialog,
       mainTap("ext_level", "exNo", "ETween3",
               [](Game& g) {
                 g.runtime()
                     .mainTimeline()
                     ->child("ext_level")
                     ->setPosition({0, MainClass::kDialogHiddenY});
               })},
      {"effect",
       nullptr,
       "left the exit dialog up or GAME_DEACTIVE set",
       {"tap ext_level.exNo"},
       exitDialog,
       mainTap("ext_level", "exNo", "ETween3", [](Game& g) { g.main().GAME_DEACTIVE = false; })},
      {"effect",
       nullptr,
       "did not quit the app",
       {"tap ext_level.exYes"},
       exitDialog,
       mainTap("ext_level", "exYes", "ETween2", [](Game&) {})},
      {"effect",
       levelTap("popUp.okBtn", "okBtnFun", [](game::LevelRuntime&, Game&) {}),
       "did not quit the app",
       {"tap level.popUp.okBtn"},
       {"net down", "wait 2000"}},
      {"effect",
       nullptr,
       "left the unlock dialog up",
       {"tap level_ad.levelNo"},
       {"tap level.HOME_BTN", "tap level.HomeMc.hmeYesBtn", "tap L2"},
       mainTap("level_ad", "levelNo", "No_Tween", [](Game&) {})},
      // Keys: the exit dialog at once where the game screen waits for the
      // interstitial, never after the wait, and not at once where it must be.
      {"effect", nullptr, "opened at once on the game screen", {"key back"}, {}, keys([](Game& g) {
         g.main().ETween1();
       })},
      {"effect", nullptr, "did not open 700 ms after the key", exitDialog, {}, keys([](Game&) {})},
      {"effect",
       nullptr,
       "the back key did not open the exit dialog",
       {"key back"},
       levelChoice,
       keys([](Game&) {})},
  };
  const std::vector<std::string> toPlay = {
      "wait 3000", "tap play_btn",       "step 1", "tap next_btns", "step 1",   "tap L1",
      "step 2",    "tap level.play_btn", "step 2", "wait 1000",     "wait 1000"};
  const auto dir = scratch("checker");
  for (const Plant& p : plants) {
    SCOPED_TRACE(p.invariant);
    std::filesystem::remove_all(dir);
    Game g(library(), dir);
    CheckCounts counts;
    Checker c(g, counts);
    auto run = [&](const std::string& line) {
      c.beforeEvent(line);
      g.driver().command(line);
      return c.afterEvent(line);
    };
    for (const auto& line : toPlay) ASSERT_FALSE(run(line)) << line;
    game::LevelRuntime* lv = g.level();
    ASSERT_NE(lv, nullptr);
    lv->HIT_ARR[2] = 1;
    lv->OBJECTTAKE_ARR[7][1] = 1;
    lv->GAME_Arr = {7};
    lv->OBJ_ARRANGE_FUN();
    ASSERT_FALSE(run("step 1"));
    for (const auto& line : p.setup) ASSERT_FALSE(run(line)) << line;
    if (p.fault) {
      ASSERT_NE(g.level(), nullptr);
      p.fault(*g.level(), g);
    } else {
      p.mainFault(g);
    }
    const std::string by = p.invariant;
    const auto lines = !p.lines.empty() ? p.lines
                       : by == "input-lock" || by == "soft-lock"
                           ? std::vector<std::string>{"wait 20000"}
                           : std::vector<std::string>{"step 1"};
    std::optional<Failure> f;
    for (const auto& line : lines)
      if (!f) f = run(line);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->invariant, p.invariant) << f->detail;
    EXPECT_NE(f->detail.find(p.says), std::string::npos) << f->detail;
  }
  std::filesystem::remove_all(dir);
  // A level that is not won where the stream expects it.
  const auto f = replay(library(), {"wait 3000", std::string(kExpectWon) + "1"}, dir);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->invariant, "re-win") << f->detail;
}

// A winning script that misses a step names the first flag or item in which
// it parts from a clean run of the same lines.
TEST(MonkeyChecker, AReWinFailureNamesTheFirstFlagOrItemThatDiffers) {
  std::vector<std::string> events = linesToStartPage(1);
  events.push_back(std::string(kWinFrom) + "1");
  std::vector<std::string> lines = wins()[0].lines;
  // Level 1's first pick-up: the tap after which item 23 is taken.
  std::vector<std::string> clean = linesToStartPage(1);
  clean.insert(clean.end(), lines.begin(), lines.end());
  const std::size_t before = linesToStartPage(1).size();
  std::size_t pickUp = 0;
  replay(library(), clean, scratch("clean"), {nullptr, [&](std::size_t i, Game& g) {
                                                if (!pickUp && g.level() && g.level()->taken(23))
                                                  pickUp = i - before;
                                              }});
  ASSERT_GT(pickUp, 0u);
  events.insert(events.end(), lines.begin(), lines.end());
  events.push_back(std::string(kExpectWon) + "1");
  // The item lost again right after its pick-up, as a fault that only some
  // earlier play sets off would lose it.
  const auto f =
      replay(library(), events, scratch("missed"), {nullptr, [&](std::size_t i, Game& g) {
                                                      if (i != before + 1 + pickUp) return;
                                                      g.level()->OBJECTTAKE_ARR[23][1] = 0;
                                                      std::erase(g.level()->GAME_Arr, 23);
                                                    }});
  ASSERT_TRUE(f);
  EXPECT_EQ(f->invariant, "re-win");
  EXPECT_NE(f->detail.find("after line " + std::to_string(pickUp + 2) + " of the winning script (" +
                           lines[pickUp + 1] + "): item 23 is not taken, in a clean run it is"),
            std::string::npos)
      << f->detail;
}

}  // namespace
}  // namespace robust
