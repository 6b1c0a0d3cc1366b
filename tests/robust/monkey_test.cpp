// The monkey over the real game: a fixed set of seeds in every test run, the
// scripts it found kept as regressions, and a long soak on demand:
//   TL_SOAK=1 robust_tests --gtest_filter='MonkeySoak.*'
// (TL_SOAK_SEEDS, TL_SOAK_EVENTS and TL_SOAK_FIRST set its size).
#include "tests/robust/monkey.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>

namespace robust {
namespace {

const platform::AssetLibrary& library() {
  static const platform::AssetLibrary lib = platform::AssetLibrary::loadDirectory(TL_ASSETS_DIR);
  return lib;
}

// The levels' winning scripts, as openings of monkey runs.
const std::vector<std::vector<std::string>>& openings() {
  static const std::vector<std::vector<std::string>> all = [] {
    std::vector<std::vector<std::string>> out;
    for (int n = 1; n <= 4; ++n) {
      auto lines = readScript(std::string(TL_SOURCE_DIR) + "/tests/level" + std::to_string(n) +
                              "/win.script");
      if (!lines.empty()) out.push_back(std::move(lines));
    }
    return out;
  }();
  return all;
}

std::filesystem::path scratch(const std::string& what) {
  return std::filesystem::temp_directory_path() /
         ("tl-robust-" + std::to_string(::getpid()) + "-" + what);
}

std::int64_t envInt(const char* name, std::int64_t fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtoll(v, nullptr, 10) : fallback;
}

// Runs one seed; on a failure prints the shortest script that reproduces it
// (also written next to the scratch data) and fails the test.
void monkeySeed(std::uint64_t seed, int events) {
  MonkeyOptions opts;
  opts.seed = seed;
  opts.events = events;
  opts.dataDir = scratch("seed-" + std::to_string(seed));
  opts.openings = openings();
  const MonkeyRun run = runMonkey(library(), opts);
  ::testing::Test::RecordProperty("virtual_ms", std::to_string(run.virtualMs));
  if (envInt("TL_MONKEY_VERBOSE", 0))
    std::cout << "seed " << seed << ": " << run.events.size() << " events, " << run.virtualMs / 1000
              << " s virtual, " << run.levelsEntered << " levels, up to " << run.mostFlags
              << " flags"
              << ", " << run.quits << " quits" << (run.failure ? ", FAILED" : "") << "; checked "
              << run.checks.records << " records, " << run.checks.loads << " loads, "
              << run.checks.layouts << " layouts, " << run.checks.settles << " settles\n";
  if (envInt("TL_MONKEY_VERBOSE", 0) > 1)
    for (const auto& l : run.trace) std::cout << "  trace: " << l << "\n";
  if (!run.failure) return;
  const auto shortest = shrink(library(), run.events, *run.failure, opts.dataDir);
  const auto again = replay(library(), shortest, opts.dataDir);
  const Failure& f = again ? *again : *run.failure;
  const std::string script = toScript(shortest, f, "monkey seed " + std::to_string(seed));
  const auto file = std::filesystem::temp_directory_path() /
                    ("tl-monkey-seed-" + std::to_string(seed) + ".script");
  std::ofstream(file) << script;
  ADD_FAILURE() << "seed " << seed << " breaks \"" << f.invariant << "\" after event "
                << run.failure->event << " of " << run.events.size() << ": " << f.detail
                << "\nshortest script (" << shortest.size() << " lines, also in " << file.string()
                << "):\n"
                << script;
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

TEST(MonkeySoak, ManySeeds) {
  if (envInt("TL_SOAK", 0) == 0) GTEST_SKIP() << "set TL_SOAK=1 to run the soak";
  const std::int64_t first = envInt("TL_SOAK_FIRST", 1000);
  const std::int64_t seeds = envInt("TL_SOAK_SEEDS", 200);
  const int events = static_cast<int>(envInt("TL_SOAK_EVENTS", 3000));
  for (std::int64_t s = first; s < first + seeds; ++s) {
    monkeySeed(static_cast<std::uint64_t>(s), events);
    if (HasFailure()) break;
  }
}

// The checker itself: each planted fault is reported under its invariant.
TEST(MonkeyChecker, ReportsEachPlantedFault) {
  struct Plant {
    const char* invariant;
    std::function<void(game::LevelRuntime&)> fault;
  };
  const Plant plants[] = {
      {"flags", [](game::LevelRuntime& lv) { lv.HIT_ARR[2] = 0; }},
      {"inventory",
       [](game::LevelRuntime& lv) {
         lv.GAME_Arr = {7, 7};
       }},
      {"inventory", [](game::LevelRuntime& lv) { lv.GAME_Arr = {8}; }},
      {"selection",
       [](game::LevelRuntime& lv) {
         for (int n : {3, 4}) lv.slot(n)->gotoAndStop(2);
       }},
      {"layout",
       [](game::LevelRuntime& lv) {
         lv.GAME_Arr = {7};
         lv.slot(7)->setX(lv.slot(7)->x() + 5);
       }},
      {"input-lock", [](game::LevelRuntime& lv) { lv.DisabledFunc(); }},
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
    p.fault(*lv);
    const std::string line = std::string(p.invariant) == "input-lock" ? "wait 20000" : "step 1";
    g.driver().command(line);
    const auto f = c.afterEvent(line);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->invariant, p.invariant) << f->detail;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace robust
