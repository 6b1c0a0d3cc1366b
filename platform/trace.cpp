// The debug trace and the UTF-8 check of what goes into it.
#include <algorithm>
#include <string>
#include <string_view>

#include "platform/services.h"
#include "platform/take_new.h"

namespace platform {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `t`, or 0.
std::size_t sequenceLength(std::string_view t) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(t[i]); };
  const unsigned char b = byte(0);
  if (b < 0x80) return 1;
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xbf;  // the range of the second byte
  if (b >= 0xc2 && b <= 0xdf) {
    n = 2;
  } else if (b >= 0xe0 && b <= 0xef) {
    n = 3;
    if (b == 0xe0) lo = 0xa0;  // no overlong forms
    if (b == 0xed) hi = 0x9f;  // no surrogates
  } else if (b >= 0xf0 && b <= 0xf4) {
    n = 4;
    if (b == 0xf0) lo = 0x90;  // no overlong forms
    if (b == 0xf4) hi = 0x8f;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (t.size() < n || byte(1) < lo || byte(1) > hi) return 0;
  for (std::size_t i = 2; i < n; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
  return n;
}

// Appends `text` to `out`, each byte outside a well-formed sequence (and,
// with `controls`, each control character) spelled "\xNN".
void appendClean(std::string_view text, bool controls, std::string& out) {
  while (!text.empty()) {
    const std::size_t n = sequenceLength(text);
    const auto b = static_cast<unsigned char>(text[0]);
    if (n == 0 || (controls && (b < 0x20 || b == 0x7f))) {
      static const char hex[] = "0123456789abcdef";
      out += {'\\', 'x', hex[b >> 4], hex[b & 15]};
      text.remove_prefix(1);
    } else {
      out.append(text.substr(0, n));
      text.remove_prefix(n);
    }
  }
}

}  // namespace

std::string validUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  appendClean(text, false, out);
  return out;
}

std::string shownText(std::string_view text, std::size_t maxBytes) {
  std::size_t keep = std::min(text.size(), maxBytes);
  // A cut inside a character keeps none of it.
  if (keep < text.size())
    for (int back = 0; back < 3 && keep > 0 && (text[keep] & 0xc0) == 0x80; ++back) --keep;
  std::string out;
  out.reserve(keep);
  appendClean(text.substr(0, keep), true, out);
  if (keep < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

std::vector<std::string> Trace::takeNew() {
  return takeFrom(lines_, taken_);
}

}  // namespace platform
