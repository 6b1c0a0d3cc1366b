// The monkey over the real game: a fixed set of seeds and kills in every
// test run, the scripts it found kept as regressions, and the checker's own
// test. The long soak is tests/robust/soak (ctest label "soak").
#include <functional>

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
    const char* says = "";  // a part of the failure's detail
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
  };
  const std::vector<std::string> toPlay = {
      "wait 3000", "tap play_btn",       "step 1", "tap next_btns", "step 1", "tap L1",
      "step 2",    "tap level.play_btn", "step 2"};
  const auto dir = scratch("checker");
  for (const Plant& p : plants) {
    SCOPED_TRACE(p.invariant);
    std::filesystem::remove_all(dir);
    Game g(library(), dir);
    CheckCounts counts;
    Checker c(g, counts);
    for (const auto& line : toPlay) {
      g.driver().command(line);
      ASSERT_FALSE(c.afterEvent(line)) << line;
    }
    game::LevelRuntime* lv = g.level();
    ASSERT_NE(lv, nullptr);
    lv->HIT_ARR[2] = 1;
    lv->OBJECTTAKE_ARR[7][1] = 1;
    lv->GAME_Arr = {7};
    lv->OBJ_ARRANGE_FUN();
    ASSERT_FALSE(c.afterEvent("step 1"));
    p.fault(*lv, g);
    const std::string line =
        std::string(p.invariant) == "input-lock" || std::string(p.invariant) == "soft-lock"
            ? "wait 20000"
            : "step 1";
    g.driver().command(line);
    const auto f = c.afterEvent(line);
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

}  // namespace
}  // namespace robust
