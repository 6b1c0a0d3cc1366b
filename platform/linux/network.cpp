// The device's network interfaces, read from Linux's /sys/class/net.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/files.h"
#include "platform/services.h"

namespace platform {

namespace fs = std::filesystem;

std::vector<NetInterface> LinuxNetwork::interfaces() const {
  std::vector<NetInterface> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/sys/class/net", ec)) {
    const std::string name = entry.path().filename().string();
    if (name == "lo") continue;
    // A sysfs attribute: a regular file of at most a page.
    std::string why;
    const auto state = readWholeFile(entry.path() / "operstate", 4096, why);
    out.push_back({name, state && state->starts_with("up")});
  }
  std::sort(out.begin(), out.end(),
            [](const NetInterface& a, const NetInterface& b) { return a.name < b.name; });
  return out;
}

}  // namespace platform
