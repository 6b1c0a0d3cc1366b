// Starting the system's opener program for an address (the browser service's
// part that needs processes), and asking how it ended.
#pragma once

#include <optional>
#include <string>

namespace platform {

// Runs `program` with `url` as its one argument, never through a shell, and
// leaves it running; `pid` is its process. Returns why it could not be
// started, or nothing once it runs.
std::optional<std::string> startOpener(const std::string& program, const std::string& url,
                                       int& pid);

// How the opener `pid` ended: nothing while it runs; "" when it ended with
// status 0 (it reports the address opened); else how it ended ("ended with
// status 3"). An ended opener is reaped here, so ask until it answers.
std::optional<std::string> openerOutcome(int pid);

}  // namespace platform
