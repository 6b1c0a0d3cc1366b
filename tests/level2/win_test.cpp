// Level 2 won from the level choice to the final page, with the chain's
// milestones checked on the way.
#include "tests/level2/level2_fixture.h"

namespace game::testing {
namespace {

// Plays the script in one continuous run, pausing at named markers to compare flags and items with
// what the chain should have produced by then. Each stop builds on the state the last one left, so
// the markers must stay in script order. An equal list from setAmong means every number asked for
// is set.
TEST_F(Level2Play, WonByScriptFromLevelChoiceToFinalPage) {
  runTo("playing");
  // Fatal, because the checks below read the level and cannot run without one.
  ASSERT_NE(lvp(), nullptr);
  EXPECT_EQ(lv().GAME_LEVEL->currentLabel(), "a1");

  runTo("swap-1.7");
  EXPECT_EQ(setAmong({5, 17, 10}), (std::vector<int>{5, 17, 10}));
  EXPECT_TRUE(lv().held(5));
  EXPECT_TRUE(lv().held(9));

  runTo("item6-held");
  EXPECT_EQ(setAmong({50, 52, 1, 2, 24, 38, 12, 4}),
            (std::vector<int>{50, 52, 1, 2, 24, 38, 12, 4}));
  EXPECT_FALSE(lv().held(9)) << "the clue item of 2.5 leaves when the panel is solved";
  EXPECT_TRUE(lv().taken(23));
  EXPECT_TRUE(lv().taken(24));
  EXPECT_TRUE(lv().held(6));

  runTo("order-3.5");
  // Flag 9 is asked for but absent from the expected list, so the comparison also fails if it gets
  // set.
  EXPECT_EQ(setAmong({7, 8, 9, 41, 11, 48, 49, 21}), (std::vector<int>{7, 8, 41, 11, 48, 49, 21}))
      << "item 6 used at 1.6 first: 5.5 removes it (guard 41), 1.6's guard 9 stays 0";
  EXPECT_FALSE(lv().held(6));
  EXPECT_FALSE(lv().held(5));
  EXPECT_TRUE(lv().taken(13));

  runTo("swap-4.6");
  EXPECT_EQ(setAmong({15, 16, 33, 34, 35, 36, 37, 25, 14, 26, 27}),
            (std::vector<int>{15, 16, 33, 34, 35, 36, 37, 25, 14, 26, 27}));
  for (int n : {16, 20, 21}) EXPECT_TRUE(lv().held(n)) << n;

  runTo("swap-2.3");
  EXPECT_EQ(
      setAmong({22, 53, 23, 40, 6, 46, 28, 29, 30, 31, 32, 39, 19, 20, 42, 18, 3, 51, 13}),
      (std::vector<int>{22, 53, 23, 40, 6, 46, 28, 29, 30, 31, 32, 39, 19, 20, 42, 18, 3, 51, 13}));
  EXPECT_FALSE(lv().held(21)) << "taking item 22 in its view removes the container item";
  EXPECT_FALSE(lv().held(3));
  EXPECT_TRUE(lv().held(11));

  runTo("door-lock");
  EXPECT_TRUE(lv().flag(47));
  EXPECT_TRUE(lv().flag(43));
  // Item 11 was still held at "swap-2.3", so it must leave between that marker and this one.
  EXPECT_FALSE(lv().held(11));

  runTo("door-open");
  EXPECT_TRUE(lv().flag(44));
  EXPECT_TRUE(lv().flag(45));
  EXPECT_TRUE(m().LevelCompletbg);
  for (const char* arrow : {"LeftBtn", "RightBtn", "DownBtn"})
    EXPECT_FALSE(lv().levelChild(arrow)->visible()) << arrow;

  runTo("final");
  EXPECT_EQ(lv().GAME_LEVEL->currentLabel(), "FinalPage");
  EXPECT_TRUE(m().GAME_LEVEL2_END);
  EXPECT_TRUE(inputOn());
}

}  // namespace
}  // namespace game::testing
