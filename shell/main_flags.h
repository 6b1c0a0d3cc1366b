// What the driver shows of the main instance: its flags as one JSON object,
// under their own names, and status lines for the interactive screen.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "shell/main_class.h"

namespace game {

nlohmann::ordered_json mainFlagsJson(const MainClass& main);

// The open dialogs, the level locks on the level choice and a running
// end-of-level break, one line each.
std::vector<std::string> mainStatusLines(const MainClass& main);

}  // namespace game
