// The four levels' own tables as a new level object holds them, and the
// completion conditions that need more than one entry.
#include "tests/runtime/level_test_fixture.h"

namespace game::test {
namespace {

// Expected sizes and contents for one level. Items and flags are numbered from 1, so the tables
// checked against these counts are one entry longer, with index 0 as filler.
struct LevelRow {
  int level;
  std::size_t items, flags;
  // Hotspot count per scene, indexed by scene number 1 to 5; entry 0 is a placeholder.
  std::array<std::size_t, 6> hotspots;
  // Hotspots whose completion mark is already 1 when the level starts.
  std::vector<HotspotRef> locked;
  std::vector<int> owners;
  std::optional<unsigned> glow;
};

const LevelRow kLevels[] = {
    {1, 25, 35, {0, 6, 4, 5, 5, 5}, {{1, 2}}, {0, 3, 8, 10}, std::nullopt},
    {2, 25, 53, {0, 7, 5, 5, 6, 7}, {}, {0, 21, 11, 5, 9, 3}, 0x00FF00},
    {3, 25, 40, {0, 7, 8, 6, 7, 7}, {}, {0, 10}, 0xFF0000},
    {4, 35, 52, {0, 8, 7, 6, 7, 7}, {{2, 7}, {5, 7}}, {0, 30, 11, 18, 12, 15}, 0xFF0000},
};

TEST_F(LevelTest, EachLevelStartsFromItsOwnTables) {
  for (const LevelRow& row : kLevels) {
    SCOPED_TRACE("level " + std::to_string(row.level));
    data = levelData(row.level);
    boot();
    enterLevel(row.level);
    TestLevel& lv = *level();
    EXPECT_EQ(lv.LEVEL_SO->name(), "Tobrin_Lodge_0" + std::to_string(row.level));
    EXPECT_EQ(lv.GAME_Total, static_cast<int>(row.items));
    EXPECT_EQ(lv.OBJECTTAKE_ARR.size(), row.items + 1);
    EXPECT_EQ(lv.HIT_ARR.size(), row.flags + 1);
    for (int s = 1; s <= 5; ++s) {
      // For level 1, scene 1 this gives seven zeros for six hotspots; the locked {1, 2} then sets
      // index 2, so 0,0,1,0,0,0,0 is expected.
      std::vector<int> marks(row.hotspots[static_cast<std::size_t>(s)] + 1, 0);
      for (const HotspotRef& h : row.locked)
        if (h.scene == s) marks[static_cast<std::size_t>(h.hotspot)] = 1;
      EXPECT_EQ(lv.completeArr(s), marks) << "scene " << s;
    }
    EXPECT_EQ(lv.GME_IN_WIN_ARR, row.owners);
    // Must stop the test on a mismatch, because the checks below dereference the level's optional.
    ASSERT_EQ(lv.glow.has_value(), row.glow.has_value());
    if (row.glow) {
      EXPECT_EQ(lv.glow->color, *row.glow);
      EXPECT_EQ(lv.glow->alpha, 2);
      EXPECT_EQ(lv.glow->blurX, 5);
      EXPECT_EQ(lv.glow->strength, 2);
      EXPECT_FALSE(lv.glow->inner);
    }
  }
}

// Completion checks on the live tables: (level, scene, hotspot, what is set, done?).
struct CheckCase {
  int level, scene, hotspot;
  std::vector<int> flags, items;
  bool done;
};

// The first two rows show the pattern: items 20 and 16 leave level 2's hotspot 4.6 unmarked, and
// adding 21 completes it.
const CheckCase kChecks[] =
    {
        {2, 4, 6, {}, {20, 16}, false},
        {2, 4, 6, {}, {21, 16, 20}, true},
        {4, 4, 2, {}, {19}, false},
        {4, 4, 2, {}, {20, 19}, true},
        {4, 2, 4, {14}, {}, true},  // the exit door and hotspot 3.6 share flag 14
        {4, 3, 6, {14}, {}, true},
        {4, 2, 7, {}, {12}, true},  // a locked hotspot keeps its mark whatever holds
        {4, 5, 7, {}, {}, true},
        {1, 1, 2, {}, {}, true},
        {1, 1, 6, {7}, {}, true},
        {3, 1, 3, {2}, {}, false},
};

TEST_F(LevelTest, CompletionChecksNeedEveryEntryAndNeverClearAMark) {
  for (const CheckCase& c : kChecks) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " hotspot " + std::to_string(c.scene) + "." +
                 std::to_string(c.hotspot));
    data = levelData(c.level);
    boot();
    enterLevel(c.level);
    TestLevel& lv = *level();
    for (int f : c.flags) lv.setFlag(f);
    // Writes the taken mark straight into the table, with no pick-up, since only the table entry
    // matters here.
    for (int n : c.items) lv.OBJECTTAKE_ARR[static_cast<std::size_t>(n)][1] = 1;
    lv.ZOOM_CHECK_FUN(c.scene, c.hotspot);
    // For a locked hotspot the mark was 1 before the call, so expecting 1 proves that an unmet
    // condition does not reset it.
    EXPECT_EQ(lv.completeArr(c.scene)[static_cast<std::size_t>(c.hotspot)], c.done ? 1 : 0);
  }
}

}  // namespace
}  // namespace game::test
