// Level 2 at the terminal: a whole win by keys alone, every line after a
// key saying what it did.
#include "tests/level2/level2_fixture.h"
#include "tests/support/terminal_play.h"

namespace game::testing {
namespace {

TEST_F(Level2Play, WinsByKeysAlone) {
  driver::Driver debug(rt(), driver::gameHooks(m().shared_from_this()),
                       driver::DriverOptions{.debug = true});
  const TerminalPlay play = playByKeys(debug, script(), 2);
  EXPECT_TRUE(m().GAME_LEVEL2_END);
  EXPECT_NE(play.last.find("Level 2 escaped!"), std::string::npos) << play.last;
}

}  // namespace
}  // namespace game::testing
