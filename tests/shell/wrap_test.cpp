// The terminal's lines broken between words at its width.
#include "app/driver/wrap.h"

#include <gtest/gtest.h>

namespace {

// Runs one table of inputs through driver::wrapLines, each row giving a text, a width and the
// exact output expected. The rows cover where a line may break, how far the rest is indented, and
// which text passes through unbroken. They share no state, so a new case is just another row.
TEST(TerminalWrap, BreaksBetweenWordsAtTheWidth) {
  const struct {
    const char* what;
    const char* text;
    // Counted in characters without the newline: "the arrows lead" is 15 long and fits 15. Zero
    // turns wrapping off. At 5, a hang of four leaves one character per continued line; at 4 it
    // would leave none, so the hang is dropped.
    int width;
    // The hang counts towards the width: at 9, "three" behind four spaces just fits. The space at
    // a break is dropped.
    const char* wrapped;
  } cases[] = {
      {"no terminal: unchanged", "the arrows lead to the next room\n", 0,
       "the arrows lead to the next room\n"},
      {"a line that fits", "the arrows lead\n", 15, "the arrows lead\n"},
      {"broken at the last space that fits, the rest hung by four", "the arrows lead on\n", 12,
       "the arrows\n    lead on\n"},
      {"a space just past the width is a break", "the arrows lead\n", 10, "the arrows\n    lead\n"},
      {"an indented line keeps its indent, plus four",
       "  Here: a desk with a silver keyhole [3].\n", 25,
       "  Here: a desk with a\n      silver keyhole [3].\n"},
      {"a word longer than the room is cut", "walkthrough\n", 5,
       "walkt\n    h\n    r\n    o\n    u\n    g\n    h\n"},
      {"characters, not bytes", "é é é é\n", 3, "é é\né é\n"},
      {"the prompt after the last line is left alone", "one two three\n> ", 9,
       "one two\n    three\n> "},
      {"each line on its own", "aaa bbb ccc\nddd eee fff\n", 8,
       "aaa bbb\n    ccc\nddd eee\n    fff\n"},
      {"no room to hang: pieces start at the margin", "aaa bbb\n", 4, "aaa\nbbb\n"},
      {"two columns: the rest hangs under the second",
       "  1 1 2     several keys on one line: each taps in turn\n", 37,
       "  1 1 2     several keys on one line:\n            each taps in turn\n"},
      {"a command of several words and its text",
       "tap PATH | tap X Y   a tap at the centre of it\n", 40,
       "tap PATH | tap X Y   a tap at the centre\n                     of it\n"},
      {"a second column too far in to leave room: hung by four", "  aaaa  bbb ccc ddd eee\n", 12,
       "  aaaa  bbb\n      ccc\n      ddd\n      eee\n"},
      // What `layout` and `dump` print is copied and parsed: a break would put
      // a newline into a string.
      {"a line of JSON is left whole",
       "{\"lines\":[\"A moment…\"],\"trace\":[\"interstitial loaded and ready to display\"]}\n", 20,
       "{\"lines\":[\"A moment…\"],\"trace\":[\"interstitial loaded and ready to display\"]}\n"},
      {"a line that only starts as JSON does is prose", "[a note] read it again\n", 12,
       "[a note]\n    read it\n    again\n"},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every failing row, told
  // apart by its description.
  for (const auto& c : cases) EXPECT_EQ(driver::wrapLines(c.text, c.width), c.wrapped) << c.what;
}

}  // namespace
