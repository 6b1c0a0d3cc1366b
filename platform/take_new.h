// The services' logs hand out what was added since the last call.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace platform {

// The entries of `all` past `taken`; `taken` moves to the end.
template <typename T>
std::vector<T> takeFrom(const std::vector<T>& all, std::size_t& taken) {
  std::vector<T> out(all.begin() + static_cast<std::ptrdiff_t>(std::min(taken, all.size())),
                     all.end());
  taken = all.size();
  return out;
}

}  // namespace platform
