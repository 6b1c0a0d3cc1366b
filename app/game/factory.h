// The factory of the four levels, handed to the main instance.
#pragma once

#include "shell/level_api.h"

namespace game {

// Creates Level1..Level4 on their level clips; null for any other number.
LevelFactory levelFactory();

}  // namespace game
