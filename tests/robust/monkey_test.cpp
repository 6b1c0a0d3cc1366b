// The monkey over the real game: a fixed set of seeds and kills in every
// test run, the scripts it found kept as regressions, and the checker's own
// test. The long soak is tests/robust/soak (ctest label "soak").
#include <functional>
#include <optional>

#include "tests/robust/monkey_runs.h"

namespace robust {
namespace {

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
  };
  auto levelFault = [](std::function<void(game::LevelRuntime&)> f) {
    return [f](game::LevelRuntime& lv, Game&) { f(lv); };
  };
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
    p.fault(*lv, g);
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
