// The renderer's figure, next to a baseline measured in the same run:
//   DrawBusiest/<n>  drawStage + toJson on the screen of level n's winning
//                    script that gives the most draw commands; the baseline
//                    is one frame step on that same screen, timed in turn
//                    with each drawing. "frame_us" is step plus drawing, the
//                    work of one animation frame of the web page before the
//                    canvas paints; "budget_pct" its share of a 60 Hz frame.
#include "bench/bench_game.h"
#include "platform/render.h"

namespace bench {
namespace {

void DrawBusiest(benchmark::State& state, int level) {
  const auto& script = winScript(level);
  std::size_t busiest = 0, most = 0;
  {
    App probe;
    for (std::size_t i = 0; i < script.size(); ++i) {
      probe.run(script, i, i + 1);
      const std::size_t n = platform::render::drawStage(probe.runtime()).size();
      if (n > most) {
        most = n;
        busiest = i + 1;
      }
    }
  }
  App app;
  app.run(script, 0, busiest);
  double drawMs = 0, stepMs = 0;
  std::size_t commands = 0, bytes = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    app.runtime().stepFrame();
    stepMs += msSince(t0);
    t0 = std::chrono::steady_clock::now();
    const auto list = platform::render::drawStage(app.runtime());
    const std::string json = platform::render::toJson(list);
    drawMs += msSince(t0);
    commands = list.size();
    bytes = json.size();
    benchmark::DoNotOptimize(json.data());
  }
  const double n = static_cast<double>(state.iterations());
  const double drawNs = drawMs * 1e6 / n, stepNs = stepMs * 1e6 / n;
  state.counters["commands"] = static_cast<double>(commands);
  state.counters["json_bytes"] = static_cast<double>(bytes);
  state.counters["frame_us"] = (drawNs + stepNs) / 1000.0;
  state.counters["budget_pct"] = (drawNs + stepNs) / (1e9 / 60.0) * 100.0;
  reportRatio(state, drawNs, stepNs);
  state.SetLabel("after line " + std::to_string(busiest) + ": " + script[busiest - 1]);
}

const bool registered = [] {
  for (int n : levelsWithWins())
    benchmark::RegisterBenchmark(("DrawBusiest/" + std::to_string(n)).c_str(), DrawBusiest, n)
        ->Iterations(5000)
        ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
}  // namespace bench
