// Small asset libraries and a world around them for the platform tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime.h"

namespace platform::testing {

// Frame-rule library. fps 10: frame step k falls at k * 100 ms.
inline constexpr const char* kTimelines = R"({
  "stage": { "width": 800, "height": 600, "fps": 10 },
  "document": "Main",
  "symbols": {
    "Main": {
      "frames": 4,
      "labels": [["a1", 1], ["a2", 2], ["a3", 3], ["a4", 4]],
      "children": [
        { "name": "always", "symbol": "Anim", "x": 10, "y": 10 },
        { "name": "two", "symbol": "Anim", "from": 2, "to": 2, "x": 100, "y": 100 },
        { "name": "nest", "symbol": "Nest", "from": 2, "to": 3, "x": 200 },
        { "name": "late", "symbol": "Anim", "from": 3, "to": 4, "x": 300, "visible": false }
      ]
    },
    "Anim": { "frames": 3, "labels": [["a1", 1], ["a3", 3]], "box": [0, 0, 50, 50] },
    "Nest": { "frames": 2, "children": [{ "name": "inner", "symbol": "Anim", "x": 5, "y": 5 }] },
    "LateLabel": { "frames": 3, "labels": [["b", 2]] },
    "Still": { "frames": 1, "box": [0, 0, 10, 10] }
  }
})";

// Hit-test library: a board with a floor, a scene of two hotspots whose
// second frame is a zoom view covering the stage, an arrow above the scene,
// an idle clip that is empty on frame 1 and a dialog parked out of view.
inline constexpr const char* kBoard = R"({
  "stage": { "width": 800, "height": 600, "fps": 10 },
  "document": "Board",
  "symbols": {
    "Board": {
      "children": [
        { "name": "floor", "symbol": { "box": [0, 0, 800, 600] } },
        { "name": "scene", "symbol": "Scene" },
        { "name": "arrow", "symbol": "Small", "x": 700, "y": 500 },
        { "name": "idle", "symbol": "Idle" },
        { "name": "dialog", "symbol": "Dialog", "y": -800 }
      ]
    },
    "Scene": {
      "children": [
        { "name": "m1", "symbol": "Hotspot", "x": 100, "y": 100 },
        { "name": "m2", "symbol": "Hotspot", "x": 300, "y": 100 }
      ]
    },
    "Hotspot": {
      "frames": 2,
      "labels": [["a1", 1], ["a2", 2]],
      "box": [0, 0, 100, 100],
      "children": [
        { "name": "state", "symbol": "Small", "from": 1, "to": 1, "x": 10, "y": 10 },
        { "name": "view", "symbol": { "box": [0, 0, 800, 600] }, "from": 2, "to": 2,
          "x": -100, "y": -100 }
      ]
    },
    "Small": { "box": [0, 0, 40, 40] },
    "Idle": {
      "frames": 2,
      "children": [{ "name": "cover", "symbol": { "box": [0, 0, 800, 600] }, "from": 2, "to": 2 }]
    },
    "Dialog": {
      "box": [0, 0, 800, 600],
      "children": [{ "name": "yes", "symbol": "Small", "x": 380, "y": 280 }]
    }
  }
})";

inline std::string uniqueDataDir() {
  static int n = 0;
  return ::testing::TempDir() + "/tl-platform-" + std::to_string(::getpid()) + "-" +
         std::to_string(++n);
}

// A runtime with the library's document placed, and a log for handlers.
struct World {
  explicit World(const char* json = kTimelines)
      : lib(AssetLibrary::loadText(json, "test.json")), rt(lib, options()) {
    main = rt.placeDocument({});
  }
  static RuntimeOptions options() {
    RuntimeOptions o;
    o.dataDir = uniqueDataDir();
    return o;
  }
  // Attaches to every frame of `clip` a handler that logs "<name>@<frame>".
  void wire(const ClipPtr& clip) {
    Clip* raw = clip.get();  // a raw pointer: the handler lives in the clip
    for (int f = 1; f <= clip->totalFrames(); ++f)
      clip->setFrameHandler(
          f, [this, raw, f] { log.push_back(raw->name() + "@" + std::to_string(f)); });
  }
  std::function<void()> note(std::string line) {
    return [this, line] { log.push_back(line); };
  }
  std::vector<std::string> take() { return std::exchange(log, {}); }

  AssetLibrary lib;
  Runtime rt;
  ClipPtr main;
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

}  // namespace platform::testing
