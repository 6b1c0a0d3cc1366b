// The walkthrough of each level (walkthrough/level<N>.txt): its steps in the
// order a player does them, each with the taps it stands for, in the form
// its readers expect and in the game's own words. Its scenes bear the names
// the screen gives them; every text it quotes is a text of that level's
// art; a step that gives an answer comes after the step that shows its clue
// and says which step that is; a wait the player must keep is said with
// how long.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/driver/walkthrough.h"
#include "platform/assets.h"

namespace game::testing {
namespace {

driver::Walkthrough walkthroughOf(int level) {
  std::ifstream in(std::string(TL_SOURCE_DIR) + "/walkthrough/level" + std::to_string(level) +
                   ".txt");
  return driver::parseWalkthrough(in);
}

// The texts of level `level`'s art: its clues and writing.
std::set<std::string> textsOfLevel(const platform::AssetLibrary& lib, int level) {
  const std::string prefix = "L" + std::to_string(level) + "_";
  std::set<std::string> texts;
  for (const auto& [name, s] : lib.symbols())
    if (name.rfind(prefix, 0) == 0 && s.text && !s.text->empty()) texts.insert(*s.text);
  return texts;
}

// The names the screen gives the scenes of a level, capitalised as a line
// starts ("The entrance hall").
std::map<int, std::string> sceneNames(const platform::AssetLibrary& lib, int level) {
  std::map<int, std::string> names;
  for (const auto& p : lib.require("MainGameMc" + std::to_string(level)).children)
    for (int k = 1; k <= 5; ++k)
      if (p.name == "Clip" + std::to_string(k)) {
        std::string name = lib.require(p.symbol).caption;
        if (!name.empty()) name[0] = static_cast<char>(std::toupper(name[0]));
        names[k] = name;
      }
  return names;
}

TEST(Walkthrough, StepsInPlayOrderInTheGamesWords) {
  const auto lib = platform::AssetLibrary::loadDirectory(TL_ASSETS_DIR);
  const std::regex scene(R"(Scene (\d): (.+))");
  const std::regex quoted("\"([^\"]+)\"");
  const std::regex seconds(R"(wait[a-z]* (\d+(?:\.\d+)?) s\b)");
  for (int level = 1; level <= 4; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const driver::Walkthrough w = walkthroughOf(level);
    EXPECT_TRUE(w.errors.empty()) << w.errors.front();
    EXPECT_EQ(w.title.rfind("Level " + std::to_string(level) + ": ", 0), 0u) << w.title;
    ASSERT_GT(w.steps.size(), 5u);
    const auto names = sceneNames(lib, level);
    const auto texts = textsOfLevel(lib, level);
    std::map<std::string, int> clueStep;
    for (const auto& step : w.steps) {
      SCOPED_TRACE("step " + std::to_string(step.number) + " (line " + std::to_string(step.line) +
                   "): " + step.text);
      std::smatch m;
      ASSERT_TRUE(std::regex_match(step.section, m, scene)) << "under no scene: " << step.section;
      EXPECT_EQ(m[2].str(), names.at(std::stoi(m[1]))) << "the scene's name on the screen";
      EXPECT_FALSE(step.commands.empty()) << "a step with no taps";
      for (auto q = std::sregex_iterator(step.text.begin(), step.text.end(), quoted);
           q != std::sregex_iterator(); ++q)
        EXPECT_TRUE(texts.count((*q)[1].str())) << "\"" << (*q)[1] << "\" is no text of the level";
      for (const auto& answer : step.answers) {
        const auto clue = clueStep.find(answer);
        if (clue == clueStep.end()) {
          ADD_FAILURE() << "the answer of " << answer << " before its clue";
          continue;
        }
        EXPECT_NE(step.text.find("step " + std::to_string(clue->second) + ")"), std::string::npos)
            << "does not say that its clue is in step " << clue->second;
      }
      for (const auto& clue : step.clues) clueStep.emplace(clue, step.number);
      for (const auto pause : step.pauses) {
        const bool said = std::regex_search(step.text, m, seconds) &&
                          std::stod(m[1]) * 1000 >= static_cast<double>(pause);
        EXPECT_TRUE(said) << "a wait of " << pause << " ms not said (\"waiting N s\")";
      }
    }
    // The players' text: every step, none of the taps.
    std::istringstream text(w.playersText);
    int steps = 0;
    for (std::string line; std::getline(text, line);) {
      EXPECT_NE(line.rfind('>', 0), 0u) << line;
      if (line.size() > 2 && std::isdigit(static_cast<unsigned char>(line[0]))) ++steps;
    }
    EXPECT_EQ(steps, static_cast<int>(w.steps.size()));
  }
}

// A line that fits no form is named with its line number.
TEST(Walkthrough, ABrokenLineIsNamed) {
  std::istringstream in(
      "Level 9: x\n> tap a\n## Scene 1: The hall\n1. Go.\n> hop 3\n3. Skip.\n> pause x\n");
  const driver::Walkthrough w = driver::parseWalkthrough(in);
  ASSERT_EQ(w.errors.size(), 4u);
  EXPECT_EQ(w.errors[0], "line 2: a command before the first step: > tap a");
  EXPECT_EQ(w.errors[1], "line 5: no command of a step: > hop 3");
  EXPECT_EQ(w.errors[2], "line 6: step 2 expected: 3. Skip.");
  EXPECT_EQ(w.errors[3], "line 7: no command of a step: > pause x");
  EXPECT_EQ(w.playersText, "Level 9: x\n## Scene 1: The hall\n1. Go.\n3. Skip.\n");
}

// A file saved with Windows line ends reads as the same walkthrough; a
// step number said twice, and numbers too long for a step or a pause, are
// named as broken lines (never thrown); the title is the first free line.
TEST(Walkthrough, LineEndsRepeatedStepsAndLongNumbersAreRead) {
  std::istringstream in(
      "Level 9: x\r\nA line under the title.\r\n## Scene 1: The hall\r\n1. Go.\r\n> tap a\r\n"
      "1. Again.\r\n123456789012. Far.\r\n> pause 12345678901234567890\r\n");
  const driver::Walkthrough w = driver::parseWalkthrough(in);
  EXPECT_EQ(w.title, "Level 9: x");
  ASSERT_EQ(w.steps.size(), 2u);
  EXPECT_EQ(w.steps[0].text, "Go.");
  EXPECT_EQ(w.steps[0].section, "Scene 1: The hall");
  EXPECT_EQ(w.steps[0].commands, std::vector<std::string>{"tap a"});
  ASSERT_EQ(w.errors.size(), 2u);
  EXPECT_EQ(w.errors[0], "line 6: step 2 expected: 1. Again.");
  EXPECT_EQ(w.errors[1], "line 8: no command of a step: > pause 12345678901234567890");
  EXPECT_EQ(w.playersText.find('\r'), std::string::npos);
}

}  // namespace
}  // namespace game::testing
