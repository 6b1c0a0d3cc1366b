// The one font the game's text is measured and drawn with: Atkinson
// Hyperlegible (SIL Open Font License 1.1), shipped with the page
// (app/web/font/). Its glyph advances come from the same font files the page
// loads (platform/font_table.inc, written by app/web/font/metrics.mjs and
// checked against the files by a test), so a line measured here is as wide
// as the page draws it: the page draws with kerning and ligatures off.
#pragma once

#include <string_view>

namespace platform::font {

// The family name the page gives the shipped font (app/web/main.js).
inline constexpr const char* kFamily = "Atkinson Hyperlegible";

enum class Weight { Regular, Bold };  // 400 and 700

// The width of `utf8` set at size 1 (ems): the sum of its characters'
// advances. A character the font lacks counts as the font's missing-glyph
// advance; bytes that are not UTF-8 count as one such character each.
double width(std::string_view utf8, Weight weight);

// The font's ascender and descender (hhea), in ems; descent() is positive.
double ascent(Weight weight);
double descent(Weight weight);

// Whether the font has a glyph for code point `c`.
bool has(char32_t c, Weight weight);

}  // namespace platform::font
