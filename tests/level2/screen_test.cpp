// The interactive screen of a swap puzzle: each piece says what it shows and
// whether it is picked, and the view's line lays the pictures out.
#include <string>

#include "tests/level2/level2_fixture.h"

namespace game::testing {
namespace {

TEST_F(Level2Play, SwapPiecesShowTheirPicturesAndThePick) {
  runTo("swap-1.7-open");
  cmd("tap level.Clip1.m7.m7_1.m1");
  std::string s = drv().screen();
  EXPECT_NE(s.find("The pieces, row by row (* picked): 1* 2 3 4.\n"), std::string::npos) << s;
  EXPECT_NE(s.find("piece 1 showing 1 (picked)"), std::string::npos) << s;
  EXPECT_NE(s.find("piece 2 showing 2"), std::string::npos) << s;
  // The pictures are not repeated as texts the view reads.
  EXPECT_EQ(s.find("It reads"), std::string::npos) << s;

  cmds({"tap level.Clip1.m7.m7_1.m2", "wait 500"});
  s = drv().screen();
  EXPECT_NE(s.find("The pieces, row by row (* picked): 2 1 3 4.\n"), std::string::npos) << s;
  EXPECT_NE(s.find("piece 1 showing 2"), std::string::npos) << s;
}

}  // namespace
}  // namespace game::testing
