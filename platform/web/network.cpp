// The web build has no interface list of its own: the page reports whether
// it is online, and the game reads that through the scripted provider.
#include "platform/services.h"

namespace platform {

std::vector<NetInterface> LinuxNetwork::interfaces() const {
  return {};
}

}  // namespace platform
