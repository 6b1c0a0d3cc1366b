#include "levels/level2/level2.h"

#include "levels/common/view_steps.h"

namespace game {

Level2::Level2(platform::ClipPtr levelClip)
    : LevelRuntime(std::move(levelClip), game::levelData(2)) {}

// Item 6 serves 1.6 (flag 7, guard 9) and 5.5 (flag 8, guard 41): whichever
// target finishes second removes it; the first gives the slot back unselected.
void Level2::twoUseEnd(int guard) {
  endTwoUse(*this, Item{6}, Flag{7}, Flag{8}, Flag{guard});
  if (!held(6)) return;
  if (ClipPtr s = slot(6)) s->gotoAndStop(1);  // back in the panel, unselected
}

}  // namespace game
