/*
 * Builds the fixed tables of the four levels and hands them out by reference. Each level has a
 * builder that fills a LevelData through small helpers for conditions and in-window rules, then
 * counts its hotspots from the finished conditions. The level runtime copies the tables it changes
 * during play into its own fields, so the data here stays as built and can serve every reset.
 * Scenes, hotspots and in-window views are numbered from 1, with a filler entry at index 0.
 */
#include "runtime/level_data.h"

#include <stdexcept>

namespace game {

namespace {

// Makes a condition on flags alone. Its empty item list asks for nothing, so f({1}) is met once
// flag 1 is set.
Completion f(std::initializer_list<int> flags) {
  return {flags, {}};
}
Completion it(std::initializer_list<int> items) {
  return {{}, items};
}

// Prepends the empty hotspot 0 to a scene's conditions.
std::vector<Completion> row(std::initializer_list<Completion> hotspots) {
  // The filler shifts the list by one, so that hotspot k stands at index k.
  std::vector<Completion> r{Completion{}};
  r.insert(r.end(), hotspots);
  return r;
}

// Kind 1 has no item to wait for, so its value is just a filler that keeps both lists the same
// length.
InWindowRule never() {
  return {{1}, {0}};
}
InWindowRule whenTaken(int item) {
  return {{0}, {item}};
}

platform::GlowFilter glowOf(unsigned color) {
  platform::GlowFilter g;
  g.color = color;
  g.alpha = 2;
  g.blurX = 5;
  g.blurY = 5;
  g.strength = 2;
  g.quality = 1;
  g.inner = false;
  g.knockout = false;
  return g;
}

// Must run after the conditions are filled in. The filler entry is not counted: six conditions in
// scene 1 of level 1 make seven entries and give 6.
void countHotspots(LevelData& d) {
  for (int s = 1; s <= 5; ++s) d.hotspots[s] = static_cast<int>(d.completion[s].size()) - 1;
}

LevelData makeLevel1() {
  LevelData d;
  d.level = 1;
  d.items = 25;
  d.flags = 35;
  d.completion[1] = row({f({1}), it({1}), it({2}), it({3}), it({4}), f({7})});
  d.completion[2] = row({it({5}), it({6}), it({7}), it({8})});
  d.completion[3] = row({it({9}), it({10}), it({11}), f({28}), it({12})});
  d.completion[4] = row({it({13}), it({14}), it({15}), it({16}), it({18})});
  d.completion[5] = row({it({19}), it({20}), it({21}), f({17}), it({22})});
  // Scene 1, hotspot 2 starts with its done mark at 1, whatever its own condition says.
  d.locked = {{1, 2}};
  d.looseItems[1] = {23};
  d.inWindowOwners = {0, 3, 8, 10};
  d.inWindowRules = {InWindowRule{}, never(), never(), never()};
  d.armedTarget = false;
  d.autoCloseEntersAtOnce = true;
  countHotspots(d);
  return d;
}

LevelData makeLevel2() {
  LevelData d;
  d.level = 2;
  d.items = 25;
  d.flags = 53;
  d.completion[1] = row({f({24}), it({3}), it({6}), it({5}), it({7}), it({8}), it({9})});
  d.completion[2] = row({it({10}), it({4}), it({11}), it({12}), it({1})});
  d.completion[3] = row({f({36}), f({10}), it({2}), it({15}), it({13})});
  // Hotspot 6 needs items 20, 16 and 21 together; two of them leave it unfinished.
  d.completion[4] = row({it({17}), it({25}), it({18}), f({14}), f({37}), it({20, 16, 21})});
  d.completion[5] = row({it({19}), f({12}), it({14}), f({6}), f({11}), f({18}), f({43})});
  d.looseItems[4] = {23};
  d.looseItems[5] = {24};
  d.inWindowOwners = {0, 21, 11, 5, 9, 3};
  // Rules run parallel to the owners: view 1 belongs to item 21 and gives it up once item 22 is
  // taken.
  d.inWindowRules = {InWindowRule{}, whenTaken(22), never(), never(), never(), never()};
  d.glow = glowOf(0x00FF00);
  countHotspots(d);
  return d;
}

LevelData makeLevel3() {
  LevelData d;
  d.level = 3;
  d.items = 25;
  d.flags = 40;
  d.completion[1] = row({f({30}), it({1}), f({3}), f({34}), it({2}), it({3}), f({27})});
  d.completion[2] = row({f({6}), it({4}), it({5}), f({23}), it({6}), it({7}), f({18}), it({8})});
  d.completion[3] = row({it({9}), it({10}), it({11}), it({12}), it({13}), it({14})});
  d.completion[4] = row({f({24}), it({16}), f({39}), f({12}), it({17}), it({18}), it({19})});
  d.completion[5] = row({f({2}), it({20}), it({21}), it({22}), f({15}), it({23}), it({24})});
  d.looseItems[3] = {15};
  d.inWindowOwners = {0, 10};
  d.inWindowRules = {InWindowRule{}, never()};
  d.glow = glowOf(0xFF0000);
  countHotspots(d);
  return d;
}

LevelData makeLevel4() {
  LevelData d;
  d.level = 4;
  d.items = 35;
  d.flags = 52;
  d.completion[1] = row({it({1}), it({2}), it({3}), f({12}), f({21}), it({4}), it({6}), it({7})});
  d.completion[2] = row({it({8}), it({9}), f({30}), f({14}), it({10}), it({11}), it({12})});
  // Flag 14 also stands in hotspot 4 of scene 2, so setting it once meets both conditions.
  d.completion[3] = row({it({13}), it({14}), it({15}), it({16}), it({17}), f({14})});
  d.completion[4] = row({it({18}), it({19, 20}), it({32}), it({21}), it({22}), it({23}), f({32})});
  d.completion[5] = row({it({24}), it({25}), it({26}), it({27}), it({28}), it({29}), f({42})});
  d.locked = {{2, 7}, {5, 7}};
  d.looseItems[4] = {30};
  d.inWindowOwners = {0, 30, 11, 18, 12, 15};
  d.inWindowRules = {InWindowRule{}, never(), never(), never(), whenTaken(31), never()};
  d.glow = glowOf(0xFF0000);
  countHotspots(d);
  return d;
}

}  // namespace

// The constructor opens the level's store under this name, so a changed name would no longer find
// progress saved before.
std::string LevelData::storeName() const {
  return "Tobrin_Lodge_0" + std::to_string(level);
}

const LevelData& levelData(int level) {
  // All four levels are built on the first call and live until the program ends, which lets a
  // LevelRuntime keep a plain reference to its data.
  static const std::array<LevelData, 4> levels = {makeLevel1(), makeLevel2(), makeLevel3(),
                                                  makeLevel4()};
  if (level < 1 || level > 4) throw std::out_of_range("no level " + std::to_string(level));
  return levels[static_cast<std::size_t>(level - 1)];
}

std::vector<ArrowRow> arrowShownTable() {
  return {{0, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}, {1, 1, 0, 0}, {1, 1, 0, 0}, {1, 0, 0, 0}};
}

// Each label must match a 1 in the same place of arrowShownTable and one of the scene labels wired
// by Level_process. From scene 3, Left leads to a2 and Right to a4.
std::vector<ArrowNavRow> arrowNavTable() {
  return {{"", "", "", ""},     {"", "a2", "", ""},   {"a1", "a3", "", ""},
          {"a2", "a4", "", ""}, {"a3", "a5", "", ""}, {"a4", "", "", ""}};
}

}  // namespace game
