// What the shell calls on a live level object. The level runtime implements
// it; the shell's tests use a double.
#pragma once

#include <functional>
#include <memory>

#include "platform/clip.h"

namespace game {

class MainClass;

class LevelApi {
 public:
  virtual ~LevelApi() = default;
  virtual int levelNumber() const = 0;
  virtual void SAVE_FUN() = 0;        // write the progress record and flush it
  virtual void REMOVE_LIST() = 0;     // end the level's play; safe to repeat
  virtual void FINAL_PAGE_FUN() = 0;  // show the final page; safe to repeat
  virtual void soundFun() = 0;        // restart the level music (if switched on)
};

// Creates the level object of level `n` (1..4) on its level clip.
using LevelFactory =
    std::function<std::shared_ptr<LevelApi>(int n, MainClass& main, platform::ClipPtr levelClip)>;

}  // namespace game
