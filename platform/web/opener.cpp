// The web build starts no programs: the page opens addresses itself (it
// reads the browser service's list), and the driver under node has no opener.
#include "platform/opener.h"

namespace platform {

std::optional<std::string> startOpener(const std::string& program, const std::string&, int& pid) {
  pid = -1;
  return program + " could not be started: this build starts no programs";
}

std::optional<std::string> openerOutcome(int) {
  return "was never started";
}

}  // namespace platform
