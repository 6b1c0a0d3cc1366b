// Shared pieces of the game benchmarks: the real game in one process, the
// levels' winning scripts, and a child process measured from outside.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/driver/driver.h"
#include "platform/assets.h"
#include "platform/runtime.h"
#include "shell/main_class.h"

namespace bench {

const platform::AssetLibrary& gameLibrary();

// The levels' winning scripts (tests/level<n>/win.script), without comments;
// empty for a level that has none yet.
const std::vector<std::string>& winScript(int level);
std::vector<int> levelsWithWins();

// The game as the tobrin-lodge executable runs it, on a fresh data directory.
class App {
 public:
  App();
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;
  platform::Runtime& runtime() { return *runtime_; }
  driver::Driver& driver() { return *driver_; }
  game::MainClass& main() { return *main_; }
  // Runs lines [from, to) of `script`.
  void run(const std::vector<std::string>& script, std::size_t from, std::size_t to);
  int clipsOnStage() const;
  int clipsPlaying() const;

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<platform::Runtime> runtime_;
  std::shared_ptr<game::MainClass> main_;
  std::unique_ptr<driver::Driver> driver_;
};

// A file in a fresh scratch folder of this process.
std::filesystem::path scratchFile(const std::string& name);

// The tobrin-lodge executable next to this benchmark (empty when missing).
std::string gameExecutable();

struct ChildRun {
  double wallMs = 0;
  long maxRssKiB = 0;
  int status = -1;
};
// Runs `argv` as a child process with its output thrown away and measures it
// (maxRssKiB left 0: a spawned child inherits the spawner's high-water mark).
ChildRun runChild(const std::vector<std::string>& argv);
// Runs the driver executable `exe` with `args`, feeding `script` and then a
// "dump" on its standard input. Once the dump is printed, while the process
// waits for more input, reads its peak resident memory (VmHWM, of its own
// address space) into maxRssKiB; then closes the input and waits for it.
ChildRun runDriverMeasured(const std::string& exe, const std::vector<std::string>& args,
                           const std::string& script);

inline double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The baseline of a frame step: a plain loop doing the frame arithmetic of
// playing clips over plain structs.
struct PlainClip {
  int frame = 1;
  int frames = 24;
  bool playing = true;
};
inline void plainStep(std::vector<PlainClip>& clips) {
  for (PlainClip& c : clips)
    if (c.playing) c.frame = c.frame < c.frames ? c.frame + 1 : 1;
  benchmark::ClobberMemory();
}
// Mean ns of one plainStep over `n` clips, timed over `iterations` runs.
double plainStepNs(std::size_t n, std::int64_t iterations);

// Reports `value` next to `baseline` (same unit) and their ratio.
inline void reportRatio(benchmark::State& state, double value, double baseline) {
  state.counters["baseline"] = baseline;
  state.counters["ratio"] = baseline > 0 ? value / baseline : 0;
}

}  // namespace bench
