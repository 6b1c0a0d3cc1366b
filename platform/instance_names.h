// Reading numbers out of instance names of the asset library: the art names
// numbered things "<prefix><N><end>" (slot "md12", picture "obj12_0").
#pragma once

#include <string_view>

namespace platform {

// The number N of `name` when it reads "<prefix>N<end>" (N of one to four
// digits): "md12" -> 12 for prefix "md"; 0 when the name has another form.
inline int numberIn(std::string_view name, std::string_view prefix, std::string_view end = "") {
  if (name.size() <= prefix.size() + end.size() || !name.starts_with(prefix) ||
      !name.ends_with(end))
    return 0;
  const std::string_view digits =
      name.substr(prefix.size(), name.size() - prefix.size() - end.size());
  if (digits.size() > 4) return 0;
  int n = 0;
  for (const char ch : digits) {
    if (ch < '0' || ch > '9') return 0;
    n = n * 10 + (ch - '0');
  }
  return n;
}

}  // namespace platform
