// Every code of level 2 can be read in the art: the view that gives a clue
// holds a text "clue" on the label where it rests, naming the puzzle and
// giving the answer of its table.
#include <string>
#include <vector>

#include "tests/level2/level2_fixture.h"

namespace game::testing {
namespace {

std::string numbers(const std::vector<int>& table, std::size_t from = 1,
                    std::size_t to = std::string::npos) {
  std::string out;
  for (std::size_t i = from; i < table.size() && i < to; ++i)
    out += (out.empty() ? "" : " ") + std::to_string(table[i]);
  return out;
}

// A two-state goal as the elements that must show face 2.
std::string faceTwo(const std::string& what, const std::vector<int>& goal) {
  std::string out = what;
  for (std::size_t i = 1; i < goal.size(); ++i)
    if (goal[i] == 2) out += " " + std::to_string(i);
  return out;
}

// The text of the child "clue" of `symbol` that stands on the frame of `label`.
std::string clueAt(const platform::AssetLibrary& lib, const std::string& symbol,
                   const std::string& label) {
  const platform::Symbol& s = lib.require(symbol);
  int frame = 0;
  for (const auto& [name, f] : s.labels)
    if (name == label) frame = f;
  for (const platform::Placement& p : s.children) {
    if (p.name != "clue" || frame < p.from || frame > p.to) continue;
    const platform::Symbol& text = lib.require(p.symbol);
    return text.text.value_or("");
  }
  return "(no clue on " + label + ")";
}

TEST_F(Level2Play, EveryCodeStandsInAClueOfTheArt) {
  runTo("playing");
  const Level2& l = lv();
  struct Clue {
    const char* puzzle;
    const char* symbol;
    const char* label;
    std::string text;
  };
  const std::vector<Clue> clues = {
      {"1.5 lock (gate from 5.4)", "L2_S5_m4_content", "a3", numbers(l.Z_5_CLIP1_FIN_ARR)},
      {"1.7 swap (gate from 3.2)", "L2_S3_m2_content", "a1", numbers(l.Z7_FIN_ARR_SWP)},
      {"2.1 lock (gate from 5.5)", "L2_S5_m5_content", "a3", numbers(l.Z_1_CLIP2_FIN_ARR)},
      {"2.2 panel (gate from 5.2)", "L2_S5_m2_content", "a3",
       faceTwo("switches", l.Z_2_CLIP2_FIN_ARR)},
      {"2.3 swap (item 3's view)", "L2_InWin5", "a3",
       numbers(l.Z3_FIN_ARR_SWP, 1, 4) + " / " + numbers(l.Z3_FIN_ARR_SWP, 4)},
      {"2.4 order (gate from 4.4)", "L2_S4_m4_content", "a3", numbers(l.Z4_ORDER_ARR)},
      {"2.5 panel (item 9's view)", "L2_InWin4", "a3", faceTwo("cells", l.Z_5_CLIP2_FIN_ARR)},
      {"3.3 order (gate from 5.6)", "L2_S5_m6_content", "a3",
       std::to_string(l.Z3_ORDER_ARR.size() - 1) + " times"},
      {"3.5 order (item 5's view)", "L2_InWin3", "a5", numbers(l.Z5_ORDER_ARR)},
      {"4.3 lock (gate from 1.1)", "L2_S1_m1_content", "a5", numbers(l.Z_3_CLIP4_FIN_ARR)},
      {"4.6 swap (its own picture)", "L2_S4_m6_content", "a4", numbers(l.Z6_FIN_ARR_SWP)},
      {"5.1 lock (gate from 4.5)", "L2_S4_m5_content", "a10", numbers(l.Z_1_CLIP5_FIN_ARR)},
      {"5.7 door (item 11's view)", "L2_InWin2", "a3", numbers(l.Z7_ORDER_ARR)},
  };
  for (const Clue& c : clues)
    EXPECT_EQ(clueAnswer(clueAt(gameLibrary(), c.symbol, c.label)), c.text) << c.puzzle;
}

}  // namespace
}  // namespace game::testing
