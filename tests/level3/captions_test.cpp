// The words of level 3 follow the state: a hotspot whose look has changed is
// listed with the words of its new look, which its close-up shares.
#include "tests/level3/level3_fixture.h"

namespace game::testing {
namespace {

class Level3Words : public Level3Play {
 protected:
  std::string screen() {
    driver::Driver term(rt(), driver::gameHooks(m().shared_from_this()));
    return term.type("");
  }
};

TEST_F(Level3Words, TheDugOutPlantPotIsListedAsDugOut) {
  playLevel();
  runTo("plant-pot-dug");
  ASSERT_EQ(lv().CFRAME, 2);
  const std::string after = screen();
  EXPECT_NE(after.find("the plant pot, dug out: a tag with numbers ["), std::string::npos)
      << after;
  EXPECT_EQ(after.find("full of earth"), std::string::npos) << after;
}

}  // namespace
}  // namespace game::testing
