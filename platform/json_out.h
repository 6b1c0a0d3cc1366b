// Writing JSON by hand, fast, for the renderer's and the layout's lists
// (made for every drawn frame).
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform::json_out {

// A number with at most two decimals (finer than any device pixel of a
// stage unit); not a number and the infinities as 0.
inline void appendNumber(std::string& out, double v) {
  if (!std::isfinite(v)) v = 0;
  std::int64_t hundredths = std::llround(v * 100);
  if (hundredths < 0) {
    out += '-';
    hundredths = -hundredths;
  }
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, hundredths / 100);
  out.append(buf, end);
  if (const int frac = static_cast<int>(hundredths % 100); frac != 0) {
    out += '.';
    out += static_cast<char>('0' + frac / 10);
    if (frac % 10 != 0) out += static_cast<char>('0' + frac % 10);
  }
}

inline void appendString(std::string& out, const std::string& s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char ch : s) {
    const auto u = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (u < 0x20) {
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += ch;
    }
  }
  out += '"';
}

// A number to `digits` significant digits (six: a scale; at most 17, all a
// double holds), as printf's %g gives it. JSON has no NaN or infinity: a
// number that is not finite is written as 0.
inline void appendPrecise(std::string& out, double v, int digits = 6) {
  if (!std::isfinite(v)) v = 0;
  digits = std::clamp(digits, 1, 17);
  char buf[40];  // "-d.dddddddddddddddde-308" at most
  const int n = std::snprintf(buf, sizeof buf, "%.*g", digits, v);
  out.append(buf, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof buf) - 1)));
}

// ,"name":"#rrggbb"
inline void appendColour(std::string& out, const char* name, unsigned colour) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += ",\"";
  out += name;
  out += "\":\"#";
  for (int shift = 20; shift >= 0; shift -= 4) out += kHex[(colour >> shift) & 15];
  out += '"';
}

}  // namespace platform::json_out
