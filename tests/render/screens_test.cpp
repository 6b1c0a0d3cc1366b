// The draw commands of real screens of the game: the level choice and a scene
// of level 1 with a zoom view open and the inventory fuller than its window.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "levels/level1/level1.h"
#include "platform/render.h"
#include "tests/render/render_support.h"
#include "tests/support/game_fixture.h"

namespace game::testing {
namespace {

using platform::Point;
using platform::Rect;
using platform::render::DrawCommand;
using platform::render::drawStage;
using platform::render::Op;
using platform::render::testing::commandOf;
using platform::render::testing::commandsBelow;
using platform::render::testing::paintedAt;

bool sameRect(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

class RenderPlay : public LevelPlay<Level1> {
 protected:
  RenderPlay() : LevelPlay(1, gameLibrary()) {}

  ClipPtr at(const std::string& path) {
    std::string why;
    ClipPtr c = drv().resolve(path, why);
    EXPECT_NE(c, nullptr) << why;
    return c;
  }

  void toLevelChoice() {
    cmds({"wait 3000", "tap play_btn", "step 1", "tap next_btns", "step 1"});
    ASSERT_EQ(rt().mainTimeline()->currentLabel(), "a4");
  }

  // What a backend paints on top at each point of a grid over the stage is
  // the clip the hit test reaches there, or lies below it (a clip that keeps
  // taps from its children takes theirs), or is the room its plain picture
  // stands in (shared art under a scene or view drawn as a room).
  void expectHitTestAgrees(const std::vector<DrawCommand>& list) {
    const auto& st = gameLibrary().stage();
    int compared = 0;
    for (double y = 3; y < st.height; y += 14) {
      for (double x = 3; x < st.width; x += 14) {
        const ClipPtr hit = rt().hitTest({x, y});
        if (!hit) continue;
        ++compared;
        const platform::Clip* painted = paintedAt(list, {x, y});
        const bool roomOfHit = painted && painted->symbol().room && hit->parent().get() == painted;
        ASSERT_TRUE(painted && (platform::render::testing::inside(painted, *hit) || roomOfHit))
            << "at " << x << "," << y << " the hit test reaches " << drv().pathOf(hit)
            << " but the top picture is " << (painted ? painted->name() : "nothing");
      }
    }
    EXPECT_GT(compared, 0);
  }

  // Each Shape or Text carries its clip's caption; a picture without one
  // may carry its parent's.
  static void expectCaptions(const std::vector<DrawCommand>& list) {
    for (const DrawCommand& c : list) {
      if (c.op != Op::Shape && c.op != Op::Text) continue;
      const std::string own = c.clip->caption();
      if (!own.empty() || c.caption.empty()) {
        EXPECT_EQ(c.caption, own) << c.clip->name();
      } else {
        ASSERT_NE(c.clip->parent(), nullptr);
        EXPECT_EQ(c.caption, c.clip->parent()->caption()) << c.clip->name();
      }
    }
  }
};

TEST_F(RenderPlay, LevelChoiceShowsTheFourLevelsOverTheBackdropAndNoParkedDialog) {
  toLevelChoice();
  const auto list = drawStage(rt());
  expectCaptions(list);

  const ClipPtr main = rt().mainTimeline();
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.front().clip, main.get()) << "the main timeline's picture lies behind all";
  EXPECT_EQ(list.front().op, Op::Room) << "the front screens are drawn as a room";
  EXPECT_FALSE(list.front().icon.empty()) << "with a picture of their own";

  std::size_t previous = 0;
  std::set<std::string> buildings;
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE("level button " + std::to_string(n));
    const ClipPtr button = at("L" + std::to_string(n));
    const auto own = commandsBelow(list, *button);
    ASSERT_FALSE(own.empty());
    // The button's picture, then what lies on it (its padlock), in one run,
    // over the button before it.
    EXPECT_EQ(list[own.front()].clip, button.get());
    EXPECT_EQ(list[own.front()].op, Op::Shape);
    EXPECT_EQ(own.back() - own.front() + 1, own.size());
    EXPECT_GT(own.front(), previous);
    previous = own.back();
    EXPECT_FALSE(list[own.front()].caption.empty());
    buildings.insert(list[own.front()].icon);
    const Rect box = *button->symbol().box;
    EXPECT_TRUE(
        sameRect(list[own.front()].rect, {button->x() + box.x, button->y() + box.y, box.w, box.h}));
    for (const ClipPtr& part : button->children()) {
      const auto cmd = commandOf(list, *part, Op::Shape);
      ASSERT_TRUE(cmd);
      EXPECT_EQ(cmd->rect.x, button->x() + part->x() + part->symbol().box->x);
      EXPECT_EQ(cmd->rect.y, button->y() + part->y() + part->symbol().box->y);
    }
  }

  EXPECT_EQ(buildings.size(), 4u) << "each level shows its own building";
  EXPECT_FALSE(buildings.count(""));

  // The unlock and exit dialogs wait above the stage: nothing of them is drawn.
  for (const char* parked : {"level_ad", "ext_level"}) {
    const ClipPtr dialog = at(parked);
    ASSERT_LT(dialog->y() + 720, 1) << parked << " is expected above the stage";
    EXPECT_TRUE(commandsBelow(list, *dialog).empty()) << parked;
  }
  expectHitTestAgrees(list);

  // A hidden clip gives nothing, with all below it; the rest stays as it was.
  const ClipPtr third = at("L3");
  const std::size_t thirdCount = commandsBelow(list, *third).size();
  third->setVisible(false);
  const auto hidden = drawStage(rt());
  EXPECT_TRUE(commandsBelow(hidden, *third).empty());
  EXPECT_EQ(hidden.size(), list.size() - thirdCount);
  expectHitTestAgrees(hidden);
}

class ZoomViewScreen : public RenderPlay {
 protected:
  // Level 1, scene 1, with seven items held (23 newest and selected, so the
  // strip holds more than its window shows) and the view of hotspot 1.1 open.
  void SetUp() override {
    RenderPlay::SetUp();
    runTo("playing");
    give({1, 2, 4, 5, 6, 7});
    cmds({"tap level.Clip1.obj23_0", "wait 800", "tap level.Clip1.m1", "step 2"});
    select(23);
    ASSERT_EQ(lv().GME_TOPCOUNT, 1);
    ASSERT_TRUE(lv().selected(23));
    ASSERT_EQ(lv().GAME_Arr.size(), 7u);
  }

  // The PushClip of the panel's window and the index of its PopClip.
  std::pair<std::size_t, std::size_t> panelWindow(const std::vector<DrawCommand>& list) {
    const ClipPtr panel = at("level.PAN_MC");
    std::size_t push = list.size(), pop = list.size();
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].op != Op::PushClip || list[i].clip != panel.get()) continue;
      push = i;
      int depth = 0;
      for (pop = i; pop < list.size(); ++pop) {
        if (list[pop].op == Op::PushClip) ++depth;
        if (list[pop].op == Op::PopClip && --depth == 0) break;
      }
      break;
    }
    EXPECT_LT(pop, list.size()) << "no window pushed for the panel";
    return {push, pop};
  }

  // Every held item's slot is drawn, inside the panel's window, exactly when
  // something of it is seen there (where the hit test can reach it); it is
  // numbered with its item and lit while selected.
  void expectSlotsAsSeen(const std::vector<DrawCommand>& list, int& seen, int& unseen) {
    const auto [push, pop] = panelWindow(list);
    if (push >= list.size()) return;
    const ClipPtr panel = at("level.PAN_MC");
    const Point origin = panel->localToStage({0, 0});
    const Rect area = *panel->clipArea();
    EXPECT_TRUE(sameRect(list[push].rect, {origin.x + area.x, origin.y + area.y, area.w, area.h}));
    for (const int n : lv().GAME_Arr) {
      SCOPED_TRACE("item " + std::to_string(n));
      const ClipPtr slot = lv().slot(n);
      const auto cmd = commandOf(list, *slot, Op::Shape);
      const bool visible = platform::visibleStageBounds(*slot).has_value();
      EXPECT_EQ(cmd.has_value(), visible);
      (visible ? seen : unseen)++;
      if (!cmd) continue;
      const auto index = static_cast<std::size_t>(
          std::find_if(list.begin(), list.end(),
                       [&](const DrawCommand& c) { return c.clip == slot.get(); }) -
          list.begin());
      EXPECT_GT(index, push);
      EXPECT_LT(index, pop);
      EXPECT_EQ(cmd->number, std::to_string(n));
      EXPECT_EQ(cmd->on, n == 23);
      EXPECT_FALSE(cmd->caption.empty());
      EXPECT_FALSE(cmd->icon.empty());
    }
  }
};

TEST_F(ZoomViewScreen, TheViewLiesOverTheSceneAndUnderThePanelWithItsCaptions) {
  const auto list = drawStage(rt());
  expectCaptions(list);
  const ClipPtr scene = at("level.Clip1");
  const ClipPtr hotspot = at("level.Clip1.m1");
  const ClipPtr content = at("level.Clip1.m1.m1_1");

  const auto viewCmds = commandsBelow(list, *content);
  ASSERT_FALSE(viewCmds.empty());
  // The view is drawn first as a room of its own, other than the scene's.
  EXPECT_EQ(list[viewCmds.front()].op, Op::Room);
  EXPECT_EQ(list[viewCmds.front()].caption, content->caption());
  const auto sceneRoom = commandOf(list, *scene, Op::Room);
  ASSERT_TRUE(sceneRoom);
  EXPECT_NE(sceneRoom->pattern + std::to_string(sceneRoom->wall),
            list[viewCmds.front()].pattern + std::to_string(list[viewCmds.front()].wall));
  EXPECT_EQ(viewCmds.back() - viewCmds.front() + 1, viewCmds.size());
  // Over the scene's backdrop and its other hotspots...
  for (const ClipPtr& other : scene->children()) {
    if (other == hotspot) continue;
    for (const std::size_t i : commandsBelow(list, *other))
      EXPECT_LT(i, viewCmds.front()) << other->name();
  }
  // ...and under the panel, the buttons and the texts of the level.
  EXPECT_LT(viewCmds.back(), panelWindow(list).first);
  for (const char* top : {"level.DownBtn", "level.TimeTxt", "level.Scoretxt"})
    EXPECT_LT(viewCmds.back(), commandsBelow(list, *at(top)).front()) << top;

  // The view's target says what it takes.
  const auto target = commandOf(list, *at("level.Clip1.m1.m1_1.hitMc"), Op::Shape);
  ASSERT_TRUE(target);
  EXPECT_FALSE(target->caption.empty());
  EXPECT_FALSE(target->icon.empty());

  // The texts of the level as text.
  for (const char* field : {"level.TimeTxt", "level.Scoretxt"}) {
    const ClipPtr clip = at(field);
    const auto text = commandOf(list, *clip, Op::Text);
    ASSERT_TRUE(text) << field;
    EXPECT_EQ(text->text, clip->text());
    EXPECT_FALSE(commandOf(list, *clip, Op::Shape)) << field << " is text, not a shape";
  }

  // Nothing of hidden clips (the item taken, the arrows of the first scene)
  // nor of clips beyond the stage's edge (the pointer of the called item,
  // slots parked out of view, the exit dialog).
  for (const char* gone : {"level.Clip1.obj23_0", "level.LeftBtn", "level.CloseBtn"}) {
    ASSERT_FALSE(at(gone)->visible()) << gone;
    EXPECT_TRUE(commandsBelow(list, *at(gone)).empty()) << gone;
  }
  for (const char* away : {"level.called", "level.PAN_MC.CONT_MC.md3", "ext_level"}) {
    ASSERT_TRUE(at(away)->visible()) << away;
    EXPECT_TRUE(commandsBelow(list, *at(away)).empty()) << away;
  }
  expectHitTestAgrees(list);
}

TEST_F(ZoomViewScreen, TheInventoryShowsOnlyItsWindowAsTheStripScrolls) {
  int seen = 0, unseen = 0;
  expectSlotsAsSeen(drawStage(rt()), seen, unseen);
  EXPECT_GT(seen, 0);
  EXPECT_GT(unseen, 0) << "the window is expected to hide some of seven items";
  expectHitTestAgrees(drawStage(rt()));

  // Mid-scroll (input locked) slots lie across the window's edge: drawn
  // whole, cut by the backend with the window; then at rest one step on.
  cmds({"tap level.PAN_MC.Up_Arr", "step 3"});
  ASSERT_GT(rt().activeTweens(), 0);
  seen = unseen = 0;
  expectSlotsAsSeen(drawStage(rt()), seen, unseen);
  cmd("wait 400");
  ASSERT_EQ(rt().activeTweens(), 0);
  seen = unseen = 0;
  expectSlotsAsSeen(drawStage(rt()), seen, unseen);
  EXPECT_GT(unseen, 0);
  expectHitTestAgrees(drawStage(rt()));
}

}  // namespace
}  // namespace game::testing
