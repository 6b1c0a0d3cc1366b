// The in-scene target m8 of scene 2 with its unlock of 2.7, and the locked
// hotspot 5.7 with its unlock by 5.6.
#include "tests/level4/level4_fixture.h"

namespace game::testing {
namespace {

using TargetTest = Level4Play;

TEST_F(TargetTest, TargetTakesOnlyItem21AndThenUnlocks27WithoutLeavingTheScene) {
  runTo("playing");
  give({21});
  give({4});
  walkToScene(2);
  ASSERT_EQ(lv().Z_8_CLIP2->currentLabel(), "a1");

  EXPECT_TRUE(ignored(tryCmd("tap level.Clip2.m7"))) << "2.7 is locked";
  EXPECT_EQ(lv().GME_TOPCOUNT, 0);

  struct Miss {
    const char* what;
    int selected;  // 0: none
  };
  for (const Miss& miss : {Miss{"no item selected", 0}, Miss{"another item selected", 4}}) {
    SCOPED_TRACE(miss.what);
    if (miss.selected > 0) select(miss.selected);
    cmd("tap level.Clip2.m8.hitMc");
    cmd("wait 300");
    EXPECT_FALSE(lv().flag(19));
    EXPECT_TRUE(lv().held(21));
    EXPECT_EQ(lv().Z_8_CLIP2->currentLabel(), "a1");
    if (miss.selected > 0) select(miss.selected);  // deselect
  }

  lv().HIT_ID = 7;  // the target leaves the armed target alone
  select(21);
  cmd("tap level.Clip2.m8.hitMc");
  EXPECT_TRUE(lv().flag(19));
  EXPECT_FALSE(lv().held(21));
  EXPECT_EQ(lv().HIT_ID, 7);
  EXPECT_FALSE(inputOn()) << "the target locks input while it plays";
  cmd("wait 300");
  EXPECT_EQ(lv().Z_8_CLIP2->currentLabel(), "a3");
  EXPECT_TRUE(inputOn());
  EXPECT_TRUE(lv().flag(20));
  EXPECT_EQ(lv().COMPLETE_ARR2[7], 0);
  EXPECT_TRUE(lv().levelChild("Clip2.m8.obj12_0")->visible());

  // Taps after the use do nothing; 2.7 opens on the next tap.
  EXPECT_TRUE(ignored(tryCmd("tap level.Clip2.m8.hitMc")));
  openHotspot(2, 7);
  EXPECT_EQ(lv().GME_TOPCOUNT, 7);
  take(2, 7, 12);
  down();
  EXPECT_FALSE(lv().levelChild("Clip2.m8.obj12_0")->visible()) << "its display copy goes";
  EXPECT_EQ(lv().COMPLETE_ARR2[7], 1) << "2.7 is done once item 12 is taken";

  // Every later entry rests the target on "a3" and releases input there; the
  // unlock does not run again.
  walkToScene(3);
  lv().lock();
  lv().GAME_LEVEL->gotoAndStop("a2");
  EXPECT_FALSE(inputOn());
  cmd("step 2");
  EXPECT_EQ(lv().Z_8_CLIP2->currentLabel(), "a3");
  EXPECT_TRUE(inputOn());
  EXPECT_FALSE(lv().levelChild("Clip2.m8.obj12_0")->visible());
  EXPECT_EQ(lv().COMPLETE_ARR2[7], 1);
}

TEST_F(TargetTest, Hotspot57OpensOnlyAfter56HasShownWithFlags39And40) {
  runTo("playing");
  walkToScene(5);
  EXPECT_TRUE(ignored(tryCmd("tap level.Clip5.m7"))) << "5.7 is locked";

  setFlag(39);
  walkToScene(4);
  walkToScene(5);
  EXPECT_EQ(lv().COMPLETE_ARR5[7], 1) << "flag 40 is missing";
  EXPECT_FALSE(lv().flag(46));

  // 5.6 after the use of item 26 rests on "a5" with nothing to tap; closing
  // it unlocks 5.7 at once.
  setFlag(40);
  openHotspot(5, 6);
  EXPECT_EQ(view(5, 6)->currentLabel(), "a5");
  EXPECT_EQ(lv().COMPLETE_ARR5[7], 1);
  down();
  EXPECT_TRUE(lv().flag(46));
  EXPECT_EQ(lv().COMPLETE_ARR5[7], 0);
  EXPECT_EQ(lv().levelChild("Clip5.m7.m7_2")->currentLabel(), "a1");

  // Its click step sets flag 42; input stays free while the auto-close waits.
  openHotspot(5, 7);
  cmd("tap " + viewPath(5, 7) + ".clickmc");
  cmd("wait 200");
  EXPECT_TRUE(lv().flag(42));
  EXPECT_EQ(view(5, 7)->currentLabel(), "a3");
  EXPECT_TRUE(inputOn());
  EXPECT_FALSE(lv().flag(43));
  cmd("wait 300");
  EXPECT_TRUE(lv().flag(43));
  cmd("step 2");
  EXPECT_EQ(lv().GME_TOPCOUNT, 0);
  EXPECT_EQ(lv().COMPLETE_ARR5[7], 1) << "done with flag 42";
  EXPECT_TRUE(lv().levelChild("LeftBtn")->visible());
  EXPECT_FALSE(lv().levelChild("RightBtn")->visible());
  EXPECT_EQ(lv().levelChild("Clip5.m7.m7_2")->currentLabel(), "a2");
  EXPECT_TRUE(ignored(tryCmd("tap level.Clip5.m7")));

  // 5.6 now plays its last step by itself and offers item 29.
  openHotspot(5, 6);
  cmd("wait 400");
  EXPECT_TRUE(lv().flag(41));
  EXPECT_EQ(view(5, 6)->currentLabel(), "a7");
  take(5, 6, 29);
  down();
  EXPECT_EQ(lv().levelChild("Clip5.m7.m7_2")->currentLabel(), "a3");
  EXPECT_EQ(lv().levelChild("Clip5.m6.m6_2")->currentLabel(), "a3");
}

}  // namespace
}  // namespace game::testing
