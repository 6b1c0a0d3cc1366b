// The web build starts no programs: the page opens addresses itself (it
// reads the browser service's list), and the driver under node has no opener.
#include "platform/opener.h"

namespace platform {

std::optional<std::string> startOpener(const std::string& program, const std::string&) {
  return program + " could not be started: this build starts no programs";
}

}  // namespace platform
