// Level 1's item uses, every target of the level as a table: with no item or
// the wrong item selected a tap does nothing and the target stays armed; with
// its item selected the tap sets the step's flag, takes the item out of the
// panel (the two-use item 14 only hides its slot) and plays the view from its
// play label, which locks input until the view rests on its end label.
#include "tests/level1/level1_fixture.h"

namespace game::testing {
namespace {

struct UseCase {
  int s, k;
  bool detail;  // the target stands in a detail view
  int item, flag;
  std::string rest, play, end;
  bool closesItself;  // 1.1 and the exit door close their view 300 ms after the end label
};

// In the level's order of play, since an item given here counts as taken and
// so completes the hotspot that yields it; 1.1 first, as it unlocks 1.2; the
// exit door last, since it ends the level.
const std::vector<UseCase> kUses = {
    {1, 1, false, 23, 1, "a1", "a2", "a3", true},   {1, 4, false, 11, 5, "a1", "a2", "a3", false},
    {4, 1, false, 21, 22, "a1", "a2", "a3", false}, {2, 1, false, 13, 12, "a1", "a2", "a3", false},
    {4, 4, true, 5, 25, "a2", "a3", "a4", false},   {3, 5, false, 16, 19, "a1", "a2", "a3", false},
    {1, 3, false, 12, 4, "a1", "a2", "a3", false},  {2, 3, false, 2, 14, "a1", "a2", "a3", false},
    {2, 4, false, 7, 15, "a1", "a2", "a3", false},  {4, 5, false, 4, 26, "a1", "a2", "a3", false},
    {3, 4, false, 18, 18, "a1", "a2", "a3", false}, {4, 2, true, 20, 23, "a2", "a3", "a4", false},
    {3, 1, false, 14, 16, "a1", "a2", "a3", false}, {1, 2, false, 9, 2, "a1", "a2", "a3", false},
    {1, 2, false, 14, 3, "a3", "a4", "a5", false},  {5, 1, false, 1, 27, "a1", "a2", "a3", false},
    {5, 5, false, 19, 31, "a1", "a2", "a3", false}, {2, 2, false, 22, 13, "a1", "a2", "a3", false},
    {5, 4, false, 6, 30, "a1", "a2", "a3", false},  {1, 6, true, 15, 7, "a2", "a3", "a4", true},
};

constexpr int kWrongItem = 24;  // an item that no target takes

using ItemUseTest = Level1Play;

TEST_F(ItemUseTest, EachTargetTakesOnlyItsOwnItem) {
  runTo("playing");
  for (const UseCase& c : kUses) {
    SCOPED_TRACE("hotspot " + std::to_string(c.s) + "." + std::to_string(c.k) + ", item " +
                 std::to_string(c.item));
    give({kWrongItem, c.item});
    goScene(c.s);
    openView(c.s, c.k, c.detail);
    ClipPtr content = view(c.s, c.k);
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->currentLabel(), c.rest);
    const std::string target = viewPath(c.s, c.k) + ".hitMc";

    cmd("tap " + target);
    cmds({"press " + slotPath(kWrongItem), "tap " + target, "step 2"});
    EXPECT_FALSE(lv().flag(c.flag)) << "no item or the wrong item does nothing";
    EXPECT_EQ(content->currentLabel(), c.rest);
    EXPECT_TRUE(lv().held(kWrongItem));
    EXPECT_TRUE(inputOn());

    cmds({"press " + slotPath(c.item), "tap " + target});
    EXPECT_TRUE(lv().flag(c.flag)) << "the tap sets the step's flag";
    EXPECT_EQ(content->currentLabel(), c.play);
    EXPECT_FALSE(inputOn());
    if (c.item == 14) {
      EXPECT_TRUE(lv().held(14));
      EXPECT_FALSE(lv().slot(14)->visible());
    } else {
      EXPECT_FALSE(lv().held(c.item));
    }

    cmds({"wait 400", "step 2"});
    if (c.closesItself) {
      EXPECT_EQ(lv().GME_TOPCOUNT, 0) << "the view closed by itself";
      continue;
    }
    EXPECT_EQ(content->currentLabel(), c.end);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(lv().DOWN_CLIP, nullptr);
    down();
  }
  EXPECT_TRUE(lv().flag(10)) << "the door has opened";
}

}  // namespace
}  // namespace game::testing
