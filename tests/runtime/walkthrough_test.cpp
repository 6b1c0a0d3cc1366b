// The walkthrough of each level (walkthrough/level<N>.txt, shown by the
// terminal and made into the site's pages) in the form its readers expect,
// and in the game's own words: its scenes bear the names the screen gives
// them, and every text it quotes is a text of that level's art.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/assets.h"

namespace game::testing {
namespace {

std::vector<std::string> linesOf(const std::string& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The texts of level `level`'s art: its clues and writing.
std::set<std::string> textsOfLevel(const platform::AssetLibrary& lib, int level) {
  const std::string prefix = "L" + std::to_string(level) + "_";
  std::set<std::string> texts;
  for (const auto& [name, s] : lib.symbols())
    if (name.rfind(prefix, 0) == 0 && s.text && !s.text->empty()) texts.insert(*s.text);
  return texts;
}

TEST(Walkthrough, EachLevelByScenesInStepsInTheGamesWords) {
  const auto lib = platform::AssetLibrary::loadDirectory(TL_ASSETS_DIR);
  const std::regex scene(R"(## Scene (\d): (.+))");
  const std::regex step(R"((\d+)\. \S.*)");
  const std::regex quoted("\"([^\"]+)\"");
  for (int level = 1; level <= 4; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const auto lines =
        linesOf(std::string(TL_SOURCE_DIR) + "/walkthrough/level" + std::to_string(level) + ".txt");
    ASSERT_GE(lines.size(), 3u) << "no walkthrough";
    EXPECT_EQ(lines[0].rfind("Level " + std::to_string(level) + ": ", 0), 0u) << lines[0];
    const platform::Symbol& levelClip = lib.require("MainGameMc" + std::to_string(level));
    const std::set<std::string> texts = textsOfLevel(lib, level);
    int scenes = 0;
    int steps = 0;  // in the scene
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + line);
      std::smatch m;
      if (std::regex_match(line, m, scene)) {
        EXPECT_TRUE(scenes == 0 || steps > 0) << "a scene without steps before this one";
        EXPECT_EQ(std::stoi(m[1]), ++scenes);
        std::string name;
        for (const auto& p : levelClip.children)
          if (p.name == "Clip" + std::to_string(scenes)) name = lib.require(p.symbol).caption;
        // The screen starts its line with the name, capitalised.
        if (!name.empty()) name[0] = static_cast<char>(std::toupper(name[0]));
        EXPECT_EQ(m[2].str(), name) << "the scene's name on the screen";
        steps = 0;
      } else if (std::regex_match(line, m, step)) {
        EXPECT_GT(scenes, 0) << "a step before the first scene";
        EXPECT_EQ(std::stoi(m[1]), ++steps);
        for (auto q = std::sregex_iterator(line.begin(), line.end(), quoted);
             q != std::sregex_iterator(); ++q)
          EXPECT_TRUE(texts.count((*q)[1].str()))
              << "\"" << (*q)[1] << "\" is no text of the level";
      } else {
        EXPECT_TRUE(line.empty()) << "neither a scene, a step nor a blank line";
      }
    }
    EXPECT_EQ(scenes, 5);
    EXPECT_GT(steps, 0);
  }
}

}  // namespace
}  // namespace game::testing
