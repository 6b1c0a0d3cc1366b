// A thing's name follows its look: at points of each level's walkthrough
// the terminal's screen (its headings and lists) names things as they look
// now, never by a look they had before or will have later, and what a tap
// did out of sight is said where the player is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/driver/driver.h"
#include "app/driver/game_hooks.h"
#include "app/driver/walkthrough.h"
#include "app/game/factory.h"
#include "tests/support/game_fixture.h"

namespace game::testing {
namespace {

struct Case {
  const char* what;
  int level;
  const char* step;   // the start of the step's text
  const char* until;  // its commands up to the first holding this (all: "")
  const char* shows;
  const char* notShown;
  const char* then = "";  // commands after those, split by ";"
};

class NamesFollowLooks : public ::testing::Test {
 protected:
  void TearDown() override {
    term_.reset();
    main_.reset();
    rt_.reset();
    std::filesystem::remove_all(dir_);
  }
  // Level `level` from a fresh game to the point `c` names; the last command
  // is typed at the terminal, and what it printed is returned.
  std::string playTo(const Case& c) {
    dir_ = uniqueTestDir("tl_names");
    std::filesystem::remove_all(dir_);
    platform::RuntimeOptions o;
    o.dataDir = dir_;
    rt_ = std::make_unique<platform::Runtime>(gameLibrary(), o);
    main_ = MainClass::create(*rt_, levelFactory());
    term_ = std::make_unique<driver::Driver>(*rt_, driver::gameHooks(main_));
    std::ifstream in(std::string(TL_SOURCE_DIR) + "/walkthrough/level" + std::to_string(c.level) +
                     ".txt");
    const driver::Walkthrough w = driver::parseWalkthrough(in);
    std::vector<std::string> lines;
    for (const std::string& line : winScript(c.level)) {
      if (line == "#@ playing") break;
      if (!line.empty() && line[0] != '#') lines.push_back(line);
    }
    bool found = false;
    for (const auto& step : w.steps) {
      const bool here = step.text.rfind(c.step, 0) == 0;
      for (const auto& line : step.commands) {
        lines.push_back(line);
        if (here && *c.until && line.find(c.until) != std::string::npos) break;
      }
      if ((found = here)) break;
    }
    EXPECT_TRUE(found) << "no step \"" << c.step << "\"";
    for (std::string then = c.then; !then.empty();) {
      const auto semi = then.find(';');
      lines.push_back(then.substr(0, semi));
      then = semi == std::string::npos ? "" : then.substr(semi + 1);
    }
    const std::string last = lines.back();
    lines.pop_back();
    for (const auto& line : lines) term_->command(line);
    term_->type("");
    const std::string said = term_->type(last);
    return said + term_->type("");
  }

  std::filesystem::path dir_;
  std::unique_ptr<platform::Runtime> rt_;
  std::shared_ptr<MainClass> main_;
  std::unique_ptr<driver::Driver> term_;
};

TEST_F(NamesFollowLooks, InHeadingsListsAndLines) {
  const Case cases[] = {
      {"a close-up's target after its first use: the boat", 4, "Look closer at the rowing boat",
       ".hitMc", "Here: the rowing boat, its oar in place", "no oar"},
      {"the pipe joint tightened", 4, "Tighten the loose pipe joint", ".hitMc",
       "Here: a pipe joint with no washer", "a loose pipe joint"},
      {"the pipe joint in the room", 4, "Tighten the loose pipe joint", "",
       "the pipe joint, tightened", "a loose pipe joint"},
      {"the trophy case, cut", 4, "Cut the glass of the trophy case", ".hitMc",
       "the trophy case, its glass cut", "a glass trophy case"},
      {"the gramophone, cranked", 2, "Look closer at the gramophone", ".hitMc",
       "Here: a gramophone missing its needle", "missing its crank"},
      {"the piano, its first key in", 2, "Look closer at the piano", ".hitMc",
       "a gap for a black piano key", "a gap for a white piano key"},
      {"the drum kit, looked at once", 2, "Look closer at the drum kit", "m1_1.clickmc",
       "the drum kit, its drum in reach", "panel fallen open", "tap level.DownBtn"},
      {"an opened note is no longer locked", 4, "Tap the locked tin box", "InWind.in_5.hitMc",
       "You read the tin box", "the locked tin box."},
      {"an opened note is named open in the inventory", 4, "Tap the locked tin box", "",
       "an open tin box [i", "a locked tin box ["},
      {"a note read stays open as the player walks, over the room", 1,
       "Open the desk with the silver key", "wait 400",
       "The kitchen (level 1, scene 2 of 5). You read the small notebook, over the room: "
       "put it away [c] to see the room.",
       "", "r"},
      {"the drawer in the library pulled out", 2, "Open the display cabinet", "m1_1.clickmc",
       "you hear something open in the music room", ""},
      {"the boiler switched on", 4, "Look closer at the boiler switch", "m7_1.clickmc",
       "you hear a panel swing open in the pipe joint", "a loose pipe joint"},
      {"a lock to look closer at", 1, "Look closer at the wine cabinet", "tap level.Clip5.m3",
       "Here: the lock of the wine cabinet [", "look closer ["},
      {"an area named in its close-up's words, no instruction", 2, "Look closer at the drum kit",
       "m1_1.hitMc", "Here: the drum [", "beat it"},
      {"the boiler switch", 4, "Look closer at the boiler switch", "tap level.Clip5.m7",
       "Close-up: the boiler switch, off.\n  Here: the boiler switch [", "turn the boiler on"},
      {"a heading gives no answer away", 1, "Look closer at the panel of six switches",
       "m3_1.clickmc", "Close-up: a row of six switches.", "flip them up"},
      {"a close-up that closes by itself", 4, "Look closer at the boiler switch", "m7_1.clickmc",
       "* The close-up closes by itself.", "* You step back."},
      {"the door of level 1", 1, "Look closer at the front door", ".hitMc", "the front door opens",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string out = playTo(c);
    EXPECT_NE(out.find(c.shows), std::string::npos) << c.shows << " in\n" << out;
    if (*c.notShown) {
      EXPECT_EQ(out.find(c.notShown), std::string::npos) << c.notShown << " in\n" << out;
    }
    TearDown();
  }
}

// One inventory order: the screen's line and the inventory word list what is
// carried alike, in the order the game keeps them, out-of-reach items in
// their places.
TEST_F(NamesFollowLooks, OneInventoryOrder) {
  const Case c{"", 4, "Tighten the loose pipe joint", "md7", "", ""};
  const std::string out = playTo(c);
  const auto carried = [](const std::string& text) {
    const auto at = text.rfind("You carry: ");
    return at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
  };
  const std::string listed = carried(out);
  ASSERT_NE(listed.find("to reach it"), std::string::npos) << "nothing out of reach:\n" << out;
  EXPECT_EQ(carried(term_->type("i")), listed);
  // The order the game keeps them in.
  std::size_t at = 0;
  const auto dump = term_->dump();
  for (const auto& n : dump["level"]["GAME_Arr"]) {
    std::string why;
    const auto slot = term_->resolve("level.PAN_MC.CONT_MC.md" + std::to_string(n.get<int>()), why);
    ASSERT_NE(slot, nullptr) << why;
    const auto found = listed.find(slot->caption(), at);
    EXPECT_NE(found, std::string::npos) << slot->caption() << " in order in " << listed;
    at = found == std::string::npos ? at : found;
  }
}

}  // namespace
}  // namespace game::testing
