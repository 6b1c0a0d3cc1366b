// Trace lines are valid UTF-8 whatever text from outside they quote.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/services.h"

namespace platform {
namespace {

TEST(ValidUtf8, KeepsWellFormedTextAndSpellsOutEveryOtherByte) {
  const struct {
    const char* what;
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
    EXPECT_NO_THROW(nlohmann::json(out).dump()) << "a JSON string as it stands";
  }
}

TEST(TraceTest, EveryLineIsValidUtf8) {
  Trace t;
  t.line("store x: /tmp/\xff/Tobrin_Lodge_01.json is damaged");
  ASSERT_EQ(t.lines().size(), 1u);
  EXPECT_EQ(t.lines()[0], "store x: /tmp/\\xff/Tobrin_Lodge_01.json is damaged");
}

}  // namespace
}  // namespace platform
