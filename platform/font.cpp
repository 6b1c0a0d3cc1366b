// The shipped font's advances (see font.h).
#include "platform/font.h"

#include <algorithm>
#include <array>

namespace platform::font {

namespace {

struct Advance {
  char32_t code;
  int width;
};

struct Metrics {
  int unitsPerEm, ascender, descender, missing;
  const Advance* begin;
  const Advance* end;
};

#define TL_FONT_WEIGHT(name, upem, asc, desc, missing, ...) \
  constexpr Advance k##name[] = {__VA_ARGS__};              \
  constexpr Metrics k##name##Metrics{                       \
      upem, asc, desc, missing, std::begin(k##name), std::end(k##name)};
#include "platform/font_table.inc"
#undef TL_FONT_WEIGHT

const Metrics& metrics(Weight w) {
  return w == Weight::Bold ? kBoldMetrics : kRegularMetrics;
}

// The advance of `c` in font units, or -1 when the font lacks it.
int advanceOf(const Metrics& m, char32_t c) {
  const Advance* a =
      std::lower_bound(m.begin, m.end, c, [](const Advance& x, char32_t v) { return x.code < v; });
  return a != m.end && a->code == c ? a->width : -1;
}

// The next code point of `s` from `i` (moved past it); U+FFFD for a byte
// that does not start a whole UTF-8 sequence.
char32_t next(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  const int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (n < 0 || i + n >= s.size() + (n == 0 ? 1 : 0)) {
    ++i;
    return n == 0 ? b : 0xfffd;
  }
  char32_t c = n == 0 ? b : b & (0x3f >> n);
  for (int k = 1; k <= n; ++k) {
    const auto t = static_cast<unsigned char>(s[i + k]);
    if ((t >> 6) != 2) {
      ++i;
      return 0xfffd;
    }
    c = (c << 6) | (t & 0x3f);
  }
  i += n + 1;
  return c;
}

}  // namespace

double width(std::string_view utf8, Weight weight) {
  const Metrics& m = metrics(weight);
  long units = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const int a = advanceOf(m, next(utf8, i));
    units += a < 0 ? m.missing : a;
  }
  return static_cast<double>(units) / m.unitsPerEm;
}

double ascent(Weight weight) {
  const Metrics& m = metrics(weight);
  return static_cast<double>(m.ascender) / m.unitsPerEm;
}

double descent(Weight weight) {
  const Metrics& m = metrics(weight);
  return -static_cast<double>(m.descender) / m.unitsPerEm;
}

bool has(char32_t c, Weight weight) {
  return advanceOf(metrics(weight), c) >= 0;
}

}  // namespace platform::font
