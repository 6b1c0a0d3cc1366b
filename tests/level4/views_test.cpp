// What a player reads and reaches in level 4: the clues that the views and
// the in-window views show once their step is done, each the answer of the
// puzzle it gates, and the inventory panel, whose every position the scroll
// arrows bring into its window.
#include <utility>

#include "tests/level4/level4_fixture.h"

namespace game::testing {
namespace {

using ViewTest = Level4Play;

// The top and bottom of a clip's hit area on the stage.
std::pair<double, double> stageSpan(const platform::ClipPtr& c) {
  const auto b = c->hitBounds();
  if (!b) return {0, -1};
  return {c->localToStage({b->x, b->y}).y, c->localToStage({b->x, b->y + b->h}).y};
}

// The entries of a one-based table after its placeholder, spaced.
std::string spaced(const std::vector<int>& oneBased) {
  std::string s;
  for (std::size_t i = 1; i < oneBased.size(); ++i)
    s += (i > 1 ? " " : "") + std::to_string(oneBased[i]);
  return s;
}

TEST_F(ViewTest, CluesShowTheAnswersOfThePuzzlesTheyGate) {
  runTo("playing");
  const Level4& l = lv();
  struct SceneClue {
    int scene, hotspot, gate;  // the view's step sets the gate of the puzzle
    std::string clue;
  };
  const std::vector<SceneClue> views = {
      {1, 4, 7, spaced(l.Z1_ORDER_ARR)},       {1, 5, 8, spaced(l.Z_1_CLIP3_FIN_ARR)},
      {2, 3, 13, spaced(l.Z_4_CLIP4_FIN_ARR)}, {3, 6, 27, spaced(l.Z_4_CLIP2_FIN_ARR)},
      {4, 7, 33, spaced(l.Z_6_CLIP4_FIN_ARR)},
  };
  for (const SceneClue& c : views) {
    SCOPED_TRACE("hotspot " + std::to_string(c.scene) + "." + std::to_string(c.hotspot));
    openHotspot(c.scene, c.hotspot);
    EXPECT_EQ(view(c.scene, c.hotspot)->child("clue"), nullptr) << "no clue before the step";
    down();
    setFlag(c.gate);
    openHotspot(c.scene, c.hotspot);
    ClipPtr clue = view(c.scene, c.hotspot)->child("clue");
    ASSERT_NE(clue, nullptr);
    EXPECT_TRUE(clue->visible());
    EXPECT_EQ(clueAnswer(clue->text()), c.clue);
    down();
  }

  struct WindowClue {
    int view, item;
    int flag;  // the view's item use, done (0: the view sets its flag when shown)
    std::string clue;
  };
  const std::vector<WindowClue> windows = {
      {1, 30, 47, spaced(l.Z_4_CLIP3_FIN_ARR)},
      {2, 11, 0, spaced(l.Z_5_CLIP4_FIN_ARR)},
      {3, 18, 0, spaced(l.Z8_ORDER_ARR)},
      {5, 15, 51, spaced(l.Z_5_CLIP2_FIN_ARR)},
  };
  for (const WindowClue& w : windows) {
    SCOPED_TRACE("in-window view " + std::to_string(w.view));
    give({w.item});
    if (w.flag > 0) setFlag(w.flag);
    cmds({"press " + slotPath(w.item), "step 2"});
    ClipPtr clue = lv().levelChild("InWind.in_" + std::to_string(w.view) + ".clue");
    ASSERT_NE(clue, nullptr);
    EXPECT_TRUE(clue->visible());
    EXPECT_EQ(clueAnswer(clue->text()), w.clue);
    cmds({"tap level.CloseBtn", "step 2"});
  }
}

// 35 items held: each one, whatever its position, comes whole into the
// panel's window after some Up steps and takes a press there.
TEST_F(ViewTest, EveryInventoryPositionCanBeScrolledIntoViewAndPressed) {
  runTo("playing");
  for (int n = 1; n <= 35; ++n) give({n});
  ASSERT_EQ(lv().GAME_Arr.size(), 35u);
  for (std::size_t i = 0; i < lv().GAME_Arr.size(); ++i) {
    const int n = lv().GAME_Arr[i];
    SCOPED_TRACE("position " + std::to_string(i) + ", item " + std::to_string(n));
    auto inWindow = [&] {  // seen whole
      const auto seen = platform::visibleStageBounds(*slotOf(n));
      const auto [y0, y1] = stageSpan(slotOf(n));
      return seen && seen->y == y0 && seen->y + seen->h == y1;
    };
    for (int step = 0; step < 9 && !inWindow(); ++step) {
      const std::string out = tryCmd("press " + slotPath(n));
      EXPECT_TRUE(ignored(out) && out.find("outside its parents' clip areas") != std::string::npos)
          << out;
      cmds({"tap level.PAN_MC.Up_Arr", "wait 400"});
    }
    ASSERT_TRUE(inWindow());
    const std::string out = tryCmd("press " + slotPath(n));
    EXPECT_FALSE(ignored(out)) << out;
    if (lv().levelChild("InWind")->currentLabel() != "empty") {
      cmds({"tap level.CloseBtn", "step 2"});  // the item owns an in-window view
    } else {
      EXPECT_TRUE(lv().selected(n));
      select(n);
    }
  }
}

}  // namespace
}  // namespace game::testing
