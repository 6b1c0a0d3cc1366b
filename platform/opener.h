// Starting the system's opener program for an address (the browser service's
// part that needs processes).
#pragma once

#include <optional>
#include <string>

namespace platform {

// Runs `program` with `url` as its one argument, never through a shell, and
// leaves it running on its own. Returns why it could not be started, or
// nothing once it runs.
std::optional<std::string> startOpener(const std::string& program, const std::string& url);

}  // namespace platform
