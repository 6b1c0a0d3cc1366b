// Trace lines are valid UTF-8 whatever text from outside they quote.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/services.h"

namespace platform {
namespace {

// Each byte outside a well-formed sequence is spelled out by itself. In "\xe2\x82z" the first byte
// announces three, the second fits and z does not, so two bytes are spelled out and z is kept.
TEST(ValidUtf8, KeepsWellFormedTextAndSpellsOutEveryOtherByte) {
  const struct {
    const char* what;
    // std::string with an explicit length is needed for the NUL case; a plain literal would end at
    // the NUL.
    std::string in, out;
  } cases[] = {
      {"ASCII, control characters included", "a/b c\t\x01", "a/b c\t\x01"},
      {"two, three and four bytes", "\xc3\xa9 \xe2\x82\xac \xf0\x9d\x84\x9e",
       "\xc3\xa9 \xe2\x82\xac \xf0\x9d\x84\x9e"},
      {"the last code point", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
      {"a stray byte", "/data-\xff/x", "/data-\\xff/x"},
      {"a lone continuation byte", "\x80", "\\x80"},
      {"a cut sequence, then ASCII", "\xe2\x82z", "\\xe2\\x82z"},
      {"a cut sequence at the end", "ok\xf0\x9d\x84", "ok\\xf0\\x9d\\x84"},
      {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
      {"an overlong three-byte form", "\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
      {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"a NUL byte stays", std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string out = validUtf8(c.in);
    EXPECT_EQ(out, c.out);
    // dump() throws on invalid UTF-8, which gives a second judgement independent of the expected
    // text.
    EXPECT_NO_THROW(nlohmann::json(out).dump()) << "a JSON string as it stands";
  }
}

// Text echoed back to the player: no byte that is not UTF-8, no control
// character, and a long text cut with its whole length named.
TEST(ShownText, SpellsOutControlsAndCutsLongText) {
  // The suffix comes on top of the bound, and its number is the length of the whole input. With a
  // bound of 5, "abcd" plus a three-byte character is 7 bytes; the cut would fall inside that
  // character, so it goes back to 4. In "ab" plus such a character the cut falls exactly at its
  // end, so it stays.
  const struct {
    const char* what;
    std::string in;
    std::size_t max;
    std::string out;
  } cases[] = {
      {"plain text", "tap level.box", 20, "tap level.box"},
      {"NUL, escape, tab and DEL", std::string("a\0\x1b[2J\t\x7f", 8), 20,
       "a\\x00\\x1b[2J\\x09\\x7f"},
      {"a byte that is not UTF-8", "x\xffy", 20, "x\\xffy"},
      {"exactly the bound", "abcde", 5, "abcde"},
      {"one byte over", "abcdef", 5, "abcde... (6 bytes)"},
      {"a cut inside a character keeps none of it", "abcd\xe2\x82\xac", 5, "abcd... (7 bytes)"},
      {"a cut after a character", "ab\xe2\x82\xac!", 5, "ab\xe2\x82\xac... (6 bytes)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(shownText(c.in, c.max), c.out);
  }
}

TEST(TraceTest, EveryLineIsValidUtf8) {
  Trace t;
  // The bad byte stands in for a path from outside. line() converts the text itself, so callers
  // may pass it raw.
  t.line("store x: /tmp/\xff/Tobrin_Lodge_01.json is damaged");
  ASSERT_EQ(t.lines().size(), 1u);
  EXPECT_EQ(t.lines()[0], "store x: /tmp/\\xff/Tobrin_Lodge_01.json is damaged");
}

}  // namespace
}  // namespace platform
