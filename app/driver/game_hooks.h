// The game's side of the driver: the main instance's flags, the live level
// and the status lines of the terminal screen.
#pragma once

#include <memory>

#include "app/driver/driver_types.h"
#include "shell/main_class.h"

namespace driver {

// Hooks that read the main instance (held weakly: a dropped instance gives
// "main" null and no live level).
DocumentHooks gameHooks(std::weak_ptr<game::MainClass> main);

// The dump's "level" part of a live level object: its number, its clip's
// current label and its state fields in the shapes of the progress record
// (one-based lists with "" at index 0; taken flags as ["", flag] pairs).
nlohmann::ordered_json levelJson(const game::LevelApi& level);

}  // namespace driver
