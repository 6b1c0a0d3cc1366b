// The data that makes one level differ from another as far as the level
// runtime is concerned: item and flag counts, hotspots per scene with their
// completion conditions and preset done marks, loose items, the in-window
// tables and the glow. One definition per level serves both the construction
// of a level object and every reset of its state.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/clip.h"

namespace game {

// A hotspot is done when every listed flag is 1 and every listed item is taken.
struct Completion {
  std::vector<int> flags;
  std::vector<int> items;
};

// The rule of an in-window view for giving up its owner item: kind 0 with
// value n is met when item n is taken; kind 1 (value 0) is never met.
struct InWindowRule {
  std::vector<int> kinds;
  std::vector<int> values;
};

struct HotspotRef {
  int scene = 0;
  int hotspot = 0;
};

struct LevelData {
  int level = 1;                  // 1..4: store name, end flag, level slot
  int items = 25;                 // GAME_Total
  int flags = 35;                 // entries of HIT_ARR (flags 1..flags)
  std::array<int, 6> hotspots{};  // [s] = number of hotspots of scene s; [0] unused
  // [s][k] = the completion condition of hotspot k of scene s; [s][0] unused.
  std::array<std::vector<Completion>, 6> completion;
  std::vector<HotspotRef> locked;              // done marks that start at 1
  std::array<std::vector<int>, 6> looseItems;  // [s] = loose items of scene s
  std::vector<int> inWindowOwners;             // one-based: [j] = item owning view j; [0] = 0
  std::vector<InWindowRule> inWindowRules;     // one-based, [0] empty
  std::optional<platform::GlowFilter> glow;    // none in level 1
  bool armedTarget = true;                     // levels 2..4 arm item-use targets (HIT_ID ...)
  bool autoCloseEntersAtOnce = false;  // level 1: the auto-close re-enters the scene at once

  int inWindowViews() const { return static_cast<int>(inWindowOwners.size()) - 1; }
  std::string storeName() const;  // "Tobrin_Lodge_0<level>"
};

// The tables of levels 1..4. Throws std::out_of_range for any other number.
const LevelData& levelData(int level);

// Arrow rows, in the order Left, Right, Up, Down. The five scenes stand in a
// row in every level.
using ArrowRow = std::array<int, 4>;
using ArrowNavRow = std::array<std::string, 4>;  // "" = leads nowhere
// One-based by scene ([0] is an empty row).
std::vector<ArrowRow> arrowShownTable();
std::vector<ArrowNavRow> arrowNavTable();

inline constexpr int kCountdownStart = 480;
inline constexpr int kScorePerTick = 7;
inline constexpr int kTickMs = 1000;
inline constexpr int kAutoCloseMs = 300;

}  // namespace game
