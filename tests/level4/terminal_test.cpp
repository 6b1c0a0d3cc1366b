// Level 4 at the terminal: a whole win by keys alone, every line after a
// key saying what it did.
#include "tests/level4/level4_fixture.h"
#include "tests/support/terminal_play.h"

namespace game::testing {
namespace {

TEST_F(Level4Play, WinsByKeysAlone) {
  driver::Driver debug(rt(), driver::gameHooks(m().shared_from_this()),
                       driver::DriverOptions{.debug = true});
  const TerminalPlay play = playByKeys(debug, script(), 4);
  EXPECT_TRUE(m().GAME_LEVEL4_END);
  EXPECT_NE(play.last.find("Level 4 escaped!"), std::string::npos) << play.last;
}

}  // namespace
}  // namespace game::testing
