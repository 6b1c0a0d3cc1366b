// The shipped font's widths as the layout measures text (platform/font.h):
// sums of the table's advances, UTF-8 read whole, characters the font lacks
// counted as its missing glyph; and every character of the game's texts in
// the font.
#include "platform/font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using platform::font::Weight;

TEST(FontWidths, SumTheAdvancesOfTheTable) {
  struct Case {
    const char* text;
    Weight weight;
    double ems;
  };
  // advances in thousandths of an em, from font_table.inc
  const Case cases[] = {
      {"", Weight::Regular, 0},
      {"A", Weight::Regular, 0.626},
      {"A", Weight::Bold, 0.690},
      {"AV", Weight::Regular, 0.626 + 0.589},  // no kerning: the page draws without it
      {"1 0", Weight::Regular, 0.402 + 0.280 + 0.648},
      {"\u2026", Weight::Regular, 0.696},  // three bytes, one character
      {"\u2026", Weight::Bold, 0.803},
      {"\xe2\x80", Weight::Regular, 2 * 0.527},      // a cut sequence: each byte a missing glyph
      {"\xf0\x9f\x98\x80", Weight::Regular, 0.527},  // a character the font lacks
  };
  for (const Case& c : cases)
    EXPECT_NEAR(platform::font::width(c.text, c.weight), c.ems, 1e-9) << c.text;
  EXPECT_NEAR(platform::font::ascent(Weight::Regular), 0.95, 1e-9);
  EXPECT_NEAR(platform::font::descent(Weight::Regular), 0.29, 1e-9);
}

// Every character of the asset library's texts and captions is one the font
// has, in both weights: a missing one would be measured as the missing glyph
// here and drawn in another font by the page.
TEST(FontWidths, TheFontHasEveryCharacterOfTheAssets) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(TL_ASSETS_DIR)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    for (std::size_t i = 0; i < s.size();) {
      const auto b = static_cast<unsigned char>(s[i]);
      const std::size_t n = b < 0x80 ? 1 : b < 0xe0 ? 2 : b < 0xf0 ? 3 : 4;
      char32_t c = n == 1 ? b : b & (0x3f >> (n - 1));
      for (std::size_t k = 1; k < n && i + k < s.size(); ++k)
        c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
      i += n;
      if (c < 0x20) continue;
      EXPECT_TRUE(platform::font::has(c, Weight::Regular) && platform::font::has(c, Weight::Bold))
          << entry.path() << ": U+" << std::hex << static_cast<unsigned>(c);
    }
  }
}

}  // namespace
