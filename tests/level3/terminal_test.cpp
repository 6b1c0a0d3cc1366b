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
  // A press-count puzzle counts the presses; the 32-cell panel reads as a
  // grid of lit and dark cells by rows.
  for (const char* line :
       {"* You press button 1: 5 presses so far.\n", "button 1, pressed in, 5 presses so far [1]",
        "The cells, row by row from the top, each row left to right:\n",
        "    row 4: dark dark dark lit dark dark dark dark\n", "cell 28 (row 4, column 4), lit ["})
    EXPECT_NE(play.transcript.find(line), std::string::npos) << line;
}

}  // namespace
}  // namespace game::testing
