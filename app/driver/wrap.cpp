#include "app/driver/wrap.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace driver {

namespace {

// The code points of `s`, each as its bytes.
std::vector<std::string_view> characters(std::string_view s) {
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

// The second column of a line starts this near its start, or it is none;
// and it leaves this much room on each line, or the line hangs by four.
constexpr std::size_t kColumnWithin = 32;
constexpr std::size_t kLeastRoom = 16;

// A line that is one JSON value (what `layout` and `dump` print) is data to
// copy: a break inside it would put a newline into a string.
bool isJson(std::string_view line) {
  const auto first = line.find_first_not_of(' ');
  return first != std::string_view::npos && (line[first] == '{' || line[first] == '[') &&
         nlohmann::json::accept(line);
}

void wrapLine(std::string_view line, std::size_t width, std::string& out) {
  const auto chars = characters(line);
  if (chars.size() <= width || isJson(line)) {
    out.append(line);
    return;
  }
  std::size_t lead = 0;
  while (lead < chars.size() && chars[lead] == " ") ++lead;
  // A line of two columns (a key, two spaces or more, what it does) hangs
  // under its second column; another line by its own indent plus four.
  std::size_t column = 0;
  for (std::size_t i = lead + 1; i + 1 < chars.size() && i < kColumnWithin; ++i)
    if (chars[i] == " " && chars[i + 1] == " " && chars[i - 1] != " ") {
      column = i;
      while (column < chars.size() && chars[column] == " ") ++column;
      break;
    }
  const std::size_t hang = column && column + kLeastRoom <= width ? column
                           : lead + 4 < width                     ? lead + 4
                                                                  : 0;
  std::size_t start = 0;   // the first character of the piece
  std::size_t indent = 0;  // the spaces it starts with
  while (true) {
    const std::size_t room = width - indent;
    if (chars.size() - start <= room) {
      out.append(indent, ' ');
      for (std::size_t i = start; i < chars.size(); ++i) out.append(chars[i]);
      return;
    }
    // The last space at which the piece fits (the space itself may stand
    // just past the room); none: the word is cut.
    std::size_t cut = start + room;
    std::size_t space = cut;
    while (space > start && chars[space] != " ") --space;
    const bool atSpace = space > start && chars[space] == " ";
    if (atSpace) cut = space;
    std::size_t end = cut;
    while (end > start && chars[end - 1] == " ") --end;
    out.append(indent, ' ');
    for (std::size_t i = start; i < end; ++i) out.append(chars[i]);
    out += '\n';
    start = cut;
    while (start < chars.size() && chars[start] == " ") ++start;
    if (start == chars.size()) return;
    indent = hang;
  }
}

}  // namespace

std::string wrapLines(std::string_view text, int width) {
  if (width <= 0) return std::string(text);
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  std::size_t begin = 0;
  for (std::size_t nl; (nl = text.find('\n', begin)) != std::string_view::npos; begin = nl + 1) {
    wrapLine(text.substr(begin, nl - begin), static_cast<std::size_t>(width), out);
    out += '\n';
  }
  out.append(text.substr(begin));
  return out;
}

}  // namespace driver
