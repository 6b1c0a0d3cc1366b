// Reading a whole file, with one set of checks for every reader of the
// platform (asset files, store files, the settings file).
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace platform {

// No bound on the size of what readWholeFile() reads.
inline constexpr std::size_t kAnySize = std::numeric_limits<std::size_t>::max();

// The bytes of `file`, or nothing with the reason in `why`:
//   "cannot be read: <system message>"  (missing, no permission, a link loop, ...)
//   "a folder, not a file"
//   "a named pipe, not a file", "a socket, not a file", "a device, not a file"
//   "larger than <maxBytes> bytes"      (never read further than maxBytes + 1 bytes)
// Only a regular file is read (a link is followed): anything else is refused
// unopened, so that reading never waits on a pipe or a device. The size is
// checked before anything is read, so an oversized file costs no memory.
std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::size_t maxBytes,
                                         std::string& why);

// For tests: `hook` runs inside readWholeFile() between its look at the name
// and its open, so that a test can put something else at the name in between
// (what was opened must then be refused). An empty hook (the default) runs
// nothing.
void setReadWholeFileHookForTests(std::function<void(const std::filesystem::path&)> hook);

}  // namespace platform
