// Level 3 at the terminal: a whole win by keys alone, every line after a
// key saying what it did.
#include "tests/level3/level3_fixture.h"
#include "tests/support/terminal_play.h"

namespace game::testing {
namespace {

TEST_F(Level3Play, WinsByKeysAlone) {
  driver::Driver debug(rt(), driver::gameHooks(m().shared_from_this()),
                       driver::DriverOptions{.debug = true});
  const TerminalPlay play = playByKeys(debug, script(), 3);
  EXPECT_TRUE(m().GAME_LEVEL3_END);
  EXPECT_NE(play.last.find("Level 3 escaped!"), std::string::npos) << play.last;
}

}  // namespace
}  // namespace game::testing
