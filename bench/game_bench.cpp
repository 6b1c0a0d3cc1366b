// The game's own figures, each next to a baseline measured in the same run
// (counters "baseline" and "ratio"):
//   BusiestScreenStep/<n>  one frame step on the screen of level n's winning
//                          script with the most clips on stage, against a plain
//                          loop over as many structs; "budget_pct" is the step's
//                          share of a 60 Hz frame (16.7 ms)
//   MostPlayingStep/<n>    the same on the moment with the most clips playing
//   ScriptedWin/<n>        level n won by its script on virtual time:
//                          "x_realtime" simulated seconds per wall-clock second
//   StartUp/process        tobrin-lodge from process start to the loader's first
//                          frame (and exit), against starting /bin/true
//   StartUp/in_process     asset library loaded from the build's pack (the
//                          asset files read and their key checked), the
//                          document placed on the loader, against reading the
//                          asset files (the second of two reads in a row)
//   StartUp/in_process_json  the same with the library parsed from the JSON
//   SaveFun                SAVE_FUN with its flush, against writing, syncing and
//                          renaming the same bytes by hand
//   PeakMemoryWin/<n>      peak resident memory (MiB, VmHWM) of tobrin-lodge
//                          winning level n, against its start-up alone
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "bench/bench_game.h"
#include "platform/library_pack.h"
#include "runtime/level_runtime.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

game::LevelRuntime* liveLevel(App& app) {
  return dynamic_cast<game::LevelRuntime*>(app.main().liveLevel().get());
}

// The main instance's end flag of level n: set by the level's final page.
bool levelEnded(const game::MainClass& m, int n) {
  const bool flags[] = {m.GAME_LEVEL1_END, m.GAME_LEVEL2_END, m.GAME_LEVEL3_END, m.GAME_LEVEL4_END};
  return n >= 1 && n <= 4 && flags[n - 1];
}

// `byPlaying`: the moment with the most playing clips (then the most clips),
// else the one with the most clips on stage.
void BusiestScreenStep(benchmark::State& state, int level, bool byPlaying) {
  const auto& script = winScript(level);
  std::size_t busiest = 0;
  {
    App probe;
    std::pair<int, int> most{-1, -1};
    for (std::size_t i = 0; i < script.size(); ++i) {
      probe.run(script, i, i + 1);
      const int clips = probe.clipsOnStage();
      const std::pair<int, int> here =
          byPlaying ? std::pair{probe.clipsPlaying(), clips} : std::pair{clips, 0};
      if (here > most) {
        most = here;
        busiest = i + 1;
      }
    }
  }
  auto app = std::make_unique<App>();
  app->run(script, 0, busiest);
  const int clips = app->clipsOnStage();
  const int playing = app->clipsPlaying();
  // The moment with the most playing clips is brought back every second, so
  // that the steps measured are those of its animations.
  const std::int64_t period = byPlaying ? 24 : 0;
  double stepMs = 0;
  if (period == 0) {
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) app->runtime().stepFrame();
    stepMs = msSince(t0);
  } else {
    std::int64_t done = 0;
    for (auto _ : state) {
      if (done > 0 && done % period == 0) {
        state.PauseTiming();
        app.reset();
        app = std::make_unique<App>();
        app->run(script, 0, busiest);
        state.ResumeTiming();
      }
      const auto t0 = std::chrono::steady_clock::now();
      app->runtime().stepFrame();
      stepMs += msSince(t0);
      ++done;
    }
  }
  const double stepNs = stepMs * 1e6 / static_cast<double>(state.iterations());
  state.counters["clips"] = clips;
  state.counters["playing"] = playing;
  state.counters["budget_pct"] = stepNs / (1e9 / 60.0) * 100.0;
  reportRatio(state, stepNs, plainStepNs(static_cast<std::size_t>(clips), state.iterations()));
  state.SetLabel("after line " + std::to_string(busiest) + ": " + script[busiest - 1]);
}

void ScriptedWin(benchmark::State& state, int level) {
  const auto& script = winScript(level);
  double simMs = 0, wallMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto app = std::make_unique<App>();
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    app->run(script, 0, script.size());
    wallMs += msSince(t0);
    simMs += static_cast<double>(app->runtime().now());
    state.PauseTiming();
    const bool won = levelEnded(app->main(), level);
    app.reset();
    state.ResumeTiming();
    if (!won) {
      state.SkipWithError("the script did not win the level");
      return;
    }
  }
  state.counters["sim_s"] = simMs / 1000.0 / static_cast<double>(state.iterations());
  state.counters["x_realtime"] = simMs / wallMs;
  reportRatio(state, simMs / wallMs, 1.0);
}

void StartUpProcess(benchmark::State& state) {
  const std::string exe = gameExecutable();
  if (exe.empty()) {
    state.SkipWithError("tobrin-lodge not built next to tl_bench");
    return;
  }
  const fs::path empty = scratchFile("empty.script");
  std::ofstream(empty).flush();
  const std::string dataDir = scratchFile("startup-data").string();
  double gameMs = 0, trueMs = 0;
  for (auto _ : state) {
    const ChildRun g = runChild({exe, "--data-dir", dataDir, "--script", empty.string()});
    const ChildRun t = runChild({"/bin/true"});
    if (g.status != 0) {
      state.SkipWithError("tobrin-lodge failed");
      return;
    }
    gameMs += g.wallMs;
    trueMs += t.wallMs;
    state.SetIterationTime(g.wallMs / 1000.0);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ms"] = gameMs / n;
  reportRatio(state, gameMs / n, trueMs / n);
}

// `pack`: the library from the build's pack, as the game loads it (the asset
// files read and their key checked); otherwise parsed from the JSON files.
void StartUpInProcess(benchmark::State& state, bool pack) {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(TL_ASSETS_DIR))
    if (e.path().extension() == ".json") files.push_back(e.path());
  double gameMs = 0, readMs = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    {
      std::string refused;
      const auto lib = pack ? platform::loadWithPack(TL_ASSETS_DIR, TL_ASSETS_PACK, refused)
                            : platform::AssetLibrary::loadDirectory(TL_ASSETS_DIR);
      if (!refused.empty()) {
        state.SkipWithError(refused.c_str());
        return;
      }
      platform::RuntimeOptions opts;
      opts.dataDir = scratchFile("startup-in-process");
      platform::Runtime rt(lib, opts);
      const auto main = game::MainClass::create(rt, {});
      benchmark::DoNotOptimize(main->GAME_MC->currentLabel());
      gameMs += msSince(t0);
    }
    // The files are read twice and the second read is timed: the baseline
    // is reading them at its fastest, whatever the load before left behind
    // (a heap given back to the system, say).
    std::size_t bytes = 0;
    for (int warm = 0; warm < 2; ++warm) {
      t0 = std::chrono::steady_clock::now();
      for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        bytes += s.str().size();
      }
    }
    benchmark::DoNotOptimize(bytes);
    readMs += msSince(t0);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ms"] = gameMs / n;
  reportRatio(state, gameMs / n, readMs / n);
}

// Writes `bytes` to `file` as a crash-safe store write does: a temp file,
// synced, renamed over the file, then the folder synced.
bool handWrite(const fs::path& file, const std::string& bytes) {
  const std::string temp = file.string() + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ok = ::fsync(fd) == 0 && ok;
  ::close(fd);
  ok = ok && ::rename(temp.c_str(), file.c_str()) == 0;
  const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  ok = ::fsync(dir) == 0 && ok;
  ::close(dir);
  return ok;
}

void SaveFun(benchmark::State& state) {
  const int level = levelsWithWins().front();
  const auto& script = winScript(level);
  App app;
  app.run(script, 0, script.size() / 2);  // halfway: items held, flags set
  game::LevelRuntime* lv = liveLevel(app);
  if (!lv || !lv->LEVEL_SO) {
    state.SkipWithError("no live level halfway through the script");
    return;
  }
  lv->SAVE_FUN();
  std::ifstream in(lv->LEVEL_SO->file(), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const fs::path hand = lv->LEVEL_SO->file().parent_path() / "by_hand.json";
  double saveMs = 0, handMs = 0;
  bool odd = false;
  for (auto _ : state) {
    // Alternate which write goes first, so neither always meets a warm disk.
    odd = !odd;
    double s = 0, h = 0;
    for (int k = 0; k < 2; ++k) {
      const auto t0 = std::chrono::steady_clock::now();
      if ((k == 0) == odd) {
        lv->SAVE_FUN();
        s = msSince(t0);
      } else {
        if (!handWrite(hand, bytes)) state.SkipWithError("hand-written save failed");
        h = msSince(t0);
      }
    }
    saveMs += s;
    handMs += h;
    state.SetIterationTime(s / 1000.0);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["bytes"] = static_cast<double>(bytes.size());
  reportRatio(state, saveMs / n, handMs / n);
}

void PeakMemoryWin(benchmark::State& state, int level) {
  const std::string exe = gameExecutable();
  if (exe.empty()) {
    state.SkipWithError("tobrin-lodge not built next to tl_bench");
    return;
  }
  std::string win;
  for (const auto& line : winScript(level)) win += line + "\n";
  long peak = 0, startUp = 0;
  for (auto _ : state) {
    const std::string dataDir = scratchFile("peak-" + std::to_string(level)).string();
    fs::remove_all(dataDir);
    const ChildRun w = runDriverMeasured(exe, {"--data-dir", dataDir}, win);
    fs::remove_all(dataDir);
    const ChildRun s = runDriverMeasured(exe, {"--data-dir", dataDir}, "");
    if (w.status != 0 || s.status != 0 || w.maxRssKiB == 0 || s.maxRssKiB == 0) {
      state.SkipWithError("tobrin-lodge failed or its memory could not be read");
      return;
    }
    peak = std::max(peak, w.maxRssKiB);
    startUp = std::max(startUp, s.maxRssKiB);
    state.SetIterationTime(w.wallMs / 1000.0);
  }
  state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
  reportRatio(state, static_cast<double>(peak) / 1024.0, static_cast<double>(startUp) / 1024.0);
}

const bool registered = [] {
  for (int n : levelsWithWins()) {
    const std::string level = std::to_string(n);
    benchmark::RegisterBenchmark(("BusiestScreenStep/" + level).c_str(), BusiestScreenStep, n,
                                 false)
        ->Iterations(5000)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("MostPlayingStep/" + level).c_str(), BusiestScreenStep, n, true)
        ->Iterations(5000)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("ScriptedWin/" + level).c_str(), ScriptedWin, n)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("PeakMemoryWin/" + level).c_str(), PeakMemoryWin, n)
        ->Iterations(3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("StartUp/process", StartUpProcess)
      ->Iterations(20)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("StartUp/in_process", StartUpInProcess, true)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("StartUp/in_process_json", StartUpInProcess, false)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("SaveFun", SaveFun)
      ->Iterations(200)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
}  // namespace bench
