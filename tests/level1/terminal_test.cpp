// The terminal screen of level 1 as a player sees it: the scene line, keys
// that stay put, the line after every input, and a whole win by keys alone.
#include <regex>
#include <string>

#include "tests/level1/level1_fixture.h"

namespace game::testing {
namespace {

using driver::Driver;

class Level1Terminal : public Level1Play {
 protected:
  void SetUp() override {
    Level1Play::SetUp();
    term_ = std::make_unique<driver::Driver>(rt(), driver::gameHooks(m().shared_from_this()));
  }
  void TearDown() override {
    term_.reset();
    Level1Play::TearDown();
  }
  // The screen after settling, as a redraw shows it.
  std::string screen() { return term_->type(""); }
  std::string type(const std::string& line) { return term_->type(line); }

  std::unique_ptr<driver::Driver> term_;
};

// Words the player must never see: instance names, paths, labels, steps.
void expectNoInternalNames(const std::string& s) {
  static const std::regex internal(
      R"(\blevel\.\w|Clip\d|\bm\d+_1\b|\bmd\d|obj\d|hitMc|clickmc|_btn|Btn\b|PAN_MC|\ba[1-5]\b|step a|\bL[1-4]\b|trace:|ignored)");
  std::smatch found;
  EXPECT_FALSE(std::regex_search(s, found, internal)) << "\"" << found.str() << "\" in\n" << s;
}

// The key shown for `what` on screen `s` ("a desk [3]" -> "3"), or "".
std::string keyOf(const std::string& s, const std::string& what) {
  const auto at = s.find(what + " [");
  if (at == std::string::npos) return "";
  const auto from = at + what.size() + 2;
  return s.substr(from, s.find(']', from) - from);
}

// The line saying what an input did ("* Taken: a crowbar." -> "Taken: a crowbar."), or "".
std::string said(const std::string& out) {
  const auto at = out.find("* ");
  return at == std::string::npos ? std::string() : out.substr(at + 2, out.find('\n', at) - at - 2);
}

// The places of a table: what to tap to get there (a fixed key, or the text
// of a listed thing), then what the scene line and the screen must say.
TEST_F(Level1Terminal, EachPlaceShowsASceneLineFixedKeysAndNoInternalNames) {
  struct Case {
    const char* place;
    std::vector<std::string> typed;  // from where the previous case left; "=TEXT": its key
    std::string sceneLine;           // the screen's first line starts with it
    std::vector<std::string> shows;  // parts of the screen
  } cases[] = {
      {"level choice", {}, "Choose a level.", {"level 1 [1]", "level 2 (locked) [2]"}},
      {"a scene",
       {"=level 1", "=Play"},
       "The entrance hall (level 1, scene 1 of 5).",
       {"Here: a wall cabinet with a small iron keyhole [1]", "a small iron key [", "go right [r]",
        "You carry nothing.", "home [h]", "sound menu [m]", "hint (opens the walkthrough) [w]",
        "scroll the inventory up [iu]"}},
      {"a zoom view with a lock",
       {"=a green strongbox with a number lock"},
       "The entrance hall (level 1, scene 1 of 5). You look closer at the green strongbox",
       {"back [b]", "look closer [1]"}},
      {"its number wheels",
       {"=look closer"},
       "The entrance hall (level 1, scene 1 of 5). You look closer at the green strongbox: four "
       "number wheels",
       {"a number wheel showing"}},
      {"a pop-up",
       {"b", "m"},
       "The entrance hall",
       {"Sound settings: music, now on [1], sound effects, now on [2], Close [3]"}},
  };
  // From the start: past the loader, the play page and the instructions.
  cmds({"wait 3000", "tap play_btn", "step 1", "tap next_btns", "step 1"});
  std::string s = screen();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place);
    for (const auto& t : c.typed) {
      const std::string key = t[0] == '=' ? keyOf(s, t.substr(1)) : t;
      ASSERT_FALSE(key.empty()) << t << " in\n" << s;
      type(key);
      s = screen();
    }
    EXPECT_EQ(s.rfind(c.sceneLine, 0), 0u) << s;
    for (const auto& part : c.shows)
      EXPECT_NE(s.find(part), std::string::npos) << part << " in\n" << s;
    expectNoInternalNames(s);
  }
}

// The numbers stay with their things while the player stays in one place,
// also when a thing goes (the loose item taken), and after a look closer.
TEST_F(Level1Terminal, NumbersStayWithTheirThingsInAPlace) {
  runTo("playing");
  const std::string before = screen();
  const std::string desk = keyOf(before, "a desk with a silver keyhole");
  const std::string loose = keyOf(before, "a small iron key");
  ASSERT_FALSE(desk.empty()) << before;
  ASSERT_FALSE(loose.empty()) << before;
  const std::string after = type(loose);
  EXPECT_EQ(said(after), "Taken: a small iron key.") << after;
  EXPECT_EQ(keyOf(after, "a desk with a silver keyhole"), desk) << after;
  EXPECT_NE(after.find("a small iron key [i23]"), std::string::npos) << after;
  type(desk);
  EXPECT_EQ(keyOf(type("b"), "a desk with a silver keyhole"), desk);
}

// The line after an input: a wrong item, a right item, a solved lock and an
// input that changes nothing.
TEST_F(Level1Terminal, TheLineAfterAnInputSaysWhatItDid) {
  runTo("playing");
  std::string s = screen();
  type(keyOf(s, "a small iron key"));
  s = type(keyOf(s, "a desk with a silver keyhole"));
  EXPECT_EQ(said(s), "You look closer at a desk with a silver keyhole.");
  EXPECT_EQ(said(type("i23")), "Picked: a small iron key (now tap where it should go).");
  EXPECT_EQ(said(type(keyOf(s, "a lock with a silver keyhole"))),
            "The small iron key does not fit here.");
  s = type("b");
  EXPECT_EQ(said(s), "You step back.");
  s = type(keyOf(s, "a wall cabinet with a small iron keyhole"));
  if (s.find("(picked) [i23]") == std::string::npos) type("i23");
  const std::string used = said(type(keyOf(s, "a lock with a small iron keyhole")));
  EXPECT_EQ(used.rfind("Used: a small iron key", 0), 0u) << used;
  // The inventory scroll with nothing to scroll.
  EXPECT_EQ(said(type("iu")), "Nothing happens.");
  EXPECT_EQ(said(type("q7")), "");
}

// A digit lock solved by its last wheel turn says so.
TEST_F(Level1Terminal, ASolvedLockSaysSo) {
  // Up to the last turn of lock 1.5's wheels.
  std::vector<std::string> lines;
  bool seen = false;
  for (const auto& line : script()) {
    if (line == "#@ lock-1.5-open") seen = true;
    if (!seen) lines.push_back(line);
  }
  ASSERT_TRUE(seen);
  std::size_t last = lines.size();
  while (last > 0 && lines[last - 1].rfind("tap level.Clip1.m5.m5_1.c", 0) != 0) --last;
  ASSERT_GT(last, 0u);
  for (std::size_t i = 0; i + 1 < last; ++i)
    if (lines[i][0] != '#') cmd(lines[i]);
  cmd("step 2");
  Driver debug(rt(), driver::gameHooks(m().shared_from_this()),
               driver::DriverOptions{.debug = true});
  const std::string s = debug.type("");
  const std::string wheel = lines[last - 1].substr(std::string("tap ").size());
  const auto at = s.find(" = " + wheel + "\n");
  ASSERT_NE(at, std::string::npos) << wheel << " in\n" << s;
  const std::string key = s.substr(s.rfind("[debug] ", at) + 8, at - s.rfind("[debug] ", at) - 8);
  const std::string out = said(debug.type(key));
  EXPECT_EQ(out.rfind("Solved: ", 0), 0u) << out;
}

// Level 1 won at the terminal by keys alone: each tap of the winning script
// becomes the key the screen shows for that clip (read from the --debug
// lines); the waits are left out, as the terminal lets the game settle.
TEST_F(Level1Terminal, WinsLevel1ByKeysAlone) {
  Driver debug(rt(), driver::gameHooks(m().shared_from_this()),
               driver::DriverOptions{.debug = true});
  std::string s = debug.type("");
  int keys = 0;
  for (const auto& line : script()) {
    const bool tap = line.rfind("tap ", 0) == 0, press = line.rfind("press ", 0) == 0;
    if (line.rfind("wait 3000", 0) == 0) s = debug.type("");  // the loader: the player waits
    if (!tap && !press) continue;
    const std::string path = line.substr(line.find(' ') + 1);
    // The listed clip at that path, or the listed clip the tap lands on.
    std::string key;
    for (std::size_t at = s.find("[debug] "); at != std::string::npos;
         at = s.find("[debug] ", at + 1)) {
      const auto eq = s.find(" = ", at);
      const auto end = s.find('\n', at);
      if (eq == std::string::npos || eq > end) continue;
      std::string listed = s.substr(eq + 3, end - eq - 3);
      if (const auto p = listed.find(" (press)"); p != std::string::npos) listed.resize(p);
      if (listed == path || path.rfind(listed + ".", 0) == 0 || listed.rfind(path + ".", 0) == 0)
        key = s.substr(at + 8, eq - at - 8);
      if (listed == path) break;
    }
    ASSERT_FALSE(key.empty()) << line << " not on the screen:\n" << s;
    const std::string out = debug.type(key);
    ++keys;
    if (out.find("[debug] ") != std::string::npos) s = out;
    EXPECT_EQ(out.find("Nothing happens"), std::string::npos) << line << " (key " << key << "):\n"
                                                              << out;
  }
  // The script ends on the level choice, past the final page.
  EXPECT_TRUE(m().GAME_LEVEL1_END);
  EXPECT_NE(s.find("level 1 (escaped) [1]"), std::string::npos) << s;
  EXPECT_GT(keys, 100);
}

}  // namespace
}  // namespace game::testing
