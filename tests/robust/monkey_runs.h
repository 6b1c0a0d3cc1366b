// Monkey runs as tests: the game's library, the levels' scripts as openings
// and re-wins, scratch data directories, and one seed (or a series of kills)
// run with its failure cut down to a short script. Shared by the short runs
// of every test run and the long soak (label "soak").
//
// TL_MONKEY_VERBOSE=1 prints a line of figures per run.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tests/robust/monkey.h"

namespace robust {

inline const platform::AssetLibrary& library() {
  static const platform::AssetLibrary lib = platform::AssetLibrary::loadDirectory(TL_ASSETS_DIR);
  return lib;
}

inline std::filesystem::path winScriptFile(int level) {
  return std::string(TL_SOURCE_DIR) + "/tests/level" + std::to_string(level) + "/win.script";
}

// The levels' winning scripts, as openings of monkey runs.
inline const std::vector<std::vector<std::string>>& openings() {
  static const std::vector<std::vector<std::string>> all = [] {
    std::vector<std::vector<std::string>> out;
    for (int n = 1; n <= 4; ++n) {
      auto lines = readScript(winScriptFile(n));
      if (!lines.empty()) out.push_back(std::move(lines));
    }
    return out;
  }();
  return all;
}

// The same from Play on, to win a level again at the end of a run.
inline const std::vector<WinScript>& wins() {
  static const std::vector<WinScript> all = [] {
    std::vector<WinScript> out;
    for (int n = 1; n <= 4; ++n) out.push_back(readWinScript(n, winScriptFile(n)));
    return out;
  }();
  return all;
}

inline std::filesystem::path scratch(const std::string& what) {
  return std::filesystem::temp_directory_path() /
         ("tl-robust-" + std::to_string(::getpid()) + "-" + what);
}

inline std::int64_t envInt(const char* name, std::int64_t fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtoll(v, nullptr, 10) : fallback;
}

inline MonkeyOptions monkeyOptions(std::uint64_t seed, int events, const std::string& what) {
  MonkeyOptions opts;
  opts.seed = seed;
  opts.events = events;
  opts.dataDir = scratch(what + "-" + std::to_string(seed));
  opts.openings = openings();
  opts.wins = wins();
  return opts;
}

// Runs one seed; on a failure prints the shortest script that reproduces it
// (also written next to the scratch data) and fails the test.
inline void monkeySeed(std::uint64_t seed, int events) {
  const MonkeyOptions opts = monkeyOptions(seed, events, "seed");
  const MonkeyRun run = runMonkey(library(), opts);
  ::testing::Test::RecordProperty("virtual_ms", std::to_string(run.virtualMs));
  if (envInt("TL_MONKEY_VERBOSE", 0))
    std::cout << "seed " << seed << ": " << run.events.size() << " events, " << run.virtualMs / 1000
              << " s virtual, " << run.levelsEntered << " levels, up to " << run.mostFlags
              << " flags, " << run.quits << " quits, " << run.planted << " planted, " << run.reWins
              << " re-wins" << (run.failure ? ", FAILED" : "") << "; checked " << run.checks.records
              << " records, " << run.checks.loads << " loads, " << run.checks.layouts
              << " layouts, " << run.checks.settles << " settles, " << run.checks.quiet
              << " quiet moments, " << run.checks.ticks << " tick counts, " << run.checks.effects
              << " effects, " << run.checks.texts << " texts, " << run.checks.saves << " saves\n";
  if (envInt("TL_MONKEY_VERBOSE", 0) > 1)
    for (const auto& l : run.trace) std::cout << "  trace: " << l << "\n";
  if (!run.failure) return;
  const auto shortest = shrink(library(), run, opts);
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

// Kills the monkey once for each seed of [first, first + count), each in a
// stream of `events` events; stops at the first failure, printing the stream
// up to the event the kill fell in.
inline void killSeeds(std::uint64_t first, int count, int events) {
  int killed = 0, duringSave = 0, continued = 0;
  for (std::uint64_t seed = first; seed < first + count; ++seed) {
    const KillRun run = killMonkey(library(), monkeyOptions(seed, events, "kill"));
    killed += run.killed;
    duringSave += run.duringSave;
    continued += run.continued != 0;
    if (run.failure) {
      const std::vector<std::string> upToKill(run.events.begin(),
                                              run.events.begin() + run.killedIn + 1);
      ADD_FAILURE() << "seed " << seed << " breaks \"" << run.failure->invariant
                    << "\", killed in event " << run.killedIn << " (" << run.events[run.killedIn]
                    << "): " << run.failure->detail << "\n"
                    << toScript(upToKill, *run.failure, "monkey kill seed " + std::to_string(seed));
      return;
    }
  }
  if (envInt("TL_MONKEY_VERBOSE", 0))
    std::cout << count << " kill runs: " << killed << " killed, " << duringSave
              << " during an event that saves, " << continued << " continued\n";
  EXPECT_GT(killed, count / 2) << "most runs are killed before their end";
  EXPECT_GT(duringSave, 0) << "some kills fall in a save";
}

}  // namespace robust
