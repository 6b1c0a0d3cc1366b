/*
 * Maps a level number to a newly made level object, which takes over the clip it is given; the
 * main instance passed alongside goes unused.
 */
#include "app/game/factory.h"

#include "levels/level1/level1.h"
#include "levels/level2/level2.h"
#include "levels/level3/level3.h"
#include "levels/level4/level4.h"

namespace game {

LevelFactory levelFactory() {
  // The return type is spelled out because the branches yield different pointer types.
  return [](int n, MainClass&, platform::ClipPtr clip) -> std::shared_ptr<LevelApi> {
    switch (n) {
      case 1:
        return std::make_shared<Level1>(std::move(clip));
      case 2:
        return std::make_shared<Level2>(std::move(clip));
      case 3:
        return std::make_shared<Level3>(std::move(clip));
      case 4:
        return std::make_shared<Level4>(std::move(clip));
      default:
        return nullptr;
    }
  };
}

}  // namespace game
