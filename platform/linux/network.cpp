// The device's network interfaces, read from Linux's /sys/class/net.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/services.h"

namespace platform {

namespace fs = std::filesystem;

std::vector<NetInterface> LinuxNetwork::interfaces() const {
  std::vector<NetInterface> out;
  // With `ec` passed, a directory that cannot be opened gives an empty list, not an exception.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/sys/class/net", ec)) {
    const std::string name = entry.path().filename().string();
    if (name == "lo") continue;
    std::ifstream in(entry.path() / "operstate");
    // Stays empty when operstate cannot be read, so the interface is still listed, but as
    // inactive.
    std::string state;
    in >> state;
    out.push_back({name, state == "up"});
  }
  // Directory order is unspecified; names compare character by character, so "eth10" comes before
  // "eth2".
  std::sort(out.begin(), out.end(),
            [](const NetInterface& a, const NetInterface& b) { return a.name < b.name; });
  return out;
}

}  // namespace platform
