// One frame step over a tree of N playing clips, next to a plain loop that
// does the same frame arithmetic over N plain structs (also measured inside
// BM_FrameStep, whose "ratio" counter is step time / plain loop time).
//
// The tree: a stopped root holding N / 10 branches; each branch plays and
// holds 9 playing leaves, so N clips advance one frame per step (no handlers,
// children kept across frames).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_game.h"
#include "platform/runtime.h"

namespace {

std::string treeLibrary(int clips) {
  std::string leaves;
  for (int i = 0; i < 9; ++i)
    leaves += std::string(i ? "," : "") + R"({"name": "leaf)" + std::to_string(i) +
              R"(", "symbol": "Leaf", "x": )" + std::to_string(i * 10) + "}";
  std::string branches;
  for (int i = 0; i < clips / 10; ++i)
    branches += std::string(i ? "," : "") + R"({"name": "b)" + std::to_string(i) +
                R"(", "symbol": "Branch"})";
  return R"({"stage": {"width": 1280, "height": 720, "fps": 24}, "document": "Root",
    "symbols": {
      "Leaf": {"frames": 24, "box": [0, 0, 10, 10]},
      "Branch": {"frames": 24, "children": [)" +
         leaves + R"(]},
      "Root": {"children": [)" +
         branches + R"(]}}})";
}

void BM_FrameStep(benchmark::State& state) {
  const int clips = static_cast<int>(state.range(0));
  const platform::AssetLibrary lib = platform::AssetLibrary::loadText(treeLibrary(clips));
  platform::RuntimeOptions options;
  options.dataDir = std::filesystem::temp_directory_path() / "tl-bench";
  platform::Runtime rt(lib, options);
  const platform::ClipPtr root = rt.placeDocument({});
  int playing = 0;
  rt.forEachOnStage([&](const platform::ClipPtr& c, int depth) {
    if (depth == 0) return;
    c->play();
    ++playing;
  });
  if (playing != clips) state.SkipWithError("wrong tree size");
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) rt.stepFrame();
  const double stepNs = bench::msSince(t0) * 1e6 / static_cast<double>(state.iterations());
  benchmark::DoNotOptimize(root->child("b0")->currentFrame());
  state.SetItemsProcessed(state.iterations() * clips);
  bench::reportRatio(state, stepNs,
                     bench::plainStepNs(static_cast<std::size_t>(clips), state.iterations()));
}

void BM_PlainLoop(benchmark::State& state) {
  std::vector<bench::PlainClip> clips(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) bench::plainStep(clips);
  benchmark::DoNotOptimize(clips.data());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_FrameStep)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_PlainLoop)->Arg(10)->Arg(100)->Arg(1000);
