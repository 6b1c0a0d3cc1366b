// Lines fitted to a terminal's width, broken between words.
#pragma once

#include <string>
#include <string_view>

namespace driver {

// `text` with every whole line (ended by '\n') longer than `width`
// characters broken at the last space that lets it fit; each piece after the
// first starts with the line's own indent and four more spaces (a word longer
// than the room left is cut where the room ends). Characters are UTF-8 code
// points. A line that is one JSON object or array is left whole. Text after the last '\n' (a
// prompt) is left as it is, and so is all of it when `width` is 0 or less (no terminal).
std::string wrapLines(std::string_view text, int width);

}  // namespace driver
