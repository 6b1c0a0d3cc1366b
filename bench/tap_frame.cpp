// The program's work in the frame after a tap, on the screen of level n's
// winning script with the most clips on stage:
//   TapFrame/settle/<n>   what the narrator reads on each frame while a tap
//                         waits for its line (the listed things and the facts)
//   TapFrame/settle-drawn/<n>  the same, read as the page's frame reads it:
//                         from the stage the frame has drawn for its layout
//   TapFrame/screen/<n>   the frame's screen matched against the one shown
//                         (drawn, its clips read, compared: the same screen)
//   TapFrame/back/<n>     a screen come back to from the kept ones (the shown
//                         and a kept one taken in turn)
#include <optional>

#include "app/driver/game_hooks.h"
#include "bench/bench_game.h"
#include "platform/render.h"
#include "platform/repaint.h"

namespace bench {
namespace {

std::size_t busiestLine(const std::vector<std::string>& script) {
  App probe;
  std::size_t busiest = 0;
  int most = -1;
  for (std::size_t i = 0; i < script.size(); ++i) {
    probe.run(script, i, i + 1);
    if (const int clips = probe.clipsOnStage(); clips > most) {
      most = clips;
      busiest = i + 1;
    }
  }
  return busiest;
}

void Settle(benchmark::State& state, int level, bool drawnByFrame) {
  const auto& script = winScript(level);
  App app;
  app.run(script, 0, busiestLine(script));
  driver::Probe probe(app.runtime(), driver::gameHooks(app.main().shared_from_this()));
  const auto drawn = platform::render::drawStage(app.runtime());
  std::optional<driver::Probe::StageDrawn> shared;
  if (drawnByFrame) shared.emplace(probe, drawn);
  std::size_t facts = 0;
  for (auto _ : state) {
    const auto f = probe.facts(probe.listed());
    facts = f.size();
    benchmark::DoNotOptimize(f.data());
  }
  state.counters["facts"] = static_cast<double>(facts);
}

void Screen(benchmark::State& state, int level, bool back) {
  const auto& script = winScript(level);
  App app;
  app.run(script, 0, busiestLine(script));
  const auto& stage = app.runtime().library().stage();
  const platform::layout::View view{1280, 720};
  platform::layout::Screens screens;
  const auto drawn = platform::render::drawStage(app.runtime());
  // another screen: the same one with its last command gone
  auto other = drawn;
  if (back && !other.empty()) other.pop_back();
  screens.next(drawn, stage.width, stage.height, view);
  bool which = false;
  for (auto _ : state) {
    if (back) which = !which;
    const auto next = screens.next(which ? other : drawn, stage.width, stage.height, view);
    benchmark::DoNotOptimize(next.made);
  }
  state.counters["commands"] = static_cast<double>(drawn.size());
}

const bool registered = [] {
  for (const int n : levelsWithWins()) {
    const std::string level = std::to_string(n);
    benchmark::RegisterBenchmark(("TapFrame/settle/" + level).c_str(), Settle, n, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("TapFrame/settle-drawn/" + level).c_str(), Settle, n, true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("TapFrame/screen/" + level).c_str(), Screen, n, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("TapFrame/back/" + level).c_str(), Screen, n, true)
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
}  // namespace bench
