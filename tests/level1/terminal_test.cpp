// The terminal screen of level 1 as a player sees it: the scene line, keys
// that stay put, the line after every input, and a whole win by keys alone.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "tests/level1/level1_fixture.h"
#include "tests/support/terminal_play.h"

namespace game::testing {
namespace {

using driver::Driver;

class Level1Terminal : public Level1Play {
 protected:
  void SetUp() override {
    Level1Play::SetUp();
    term_ = std::make_unique<driver::Driver>(
        rt(), driver::gameHooks(m().shared_from_this()),
        driver::DriverOptions{.walkthroughDir = TL_SOURCE_DIR "/tests/support/walkthrough"});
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

// The rate buttons, as listed: the game takes no rating.
const std::string kRate = "Rate the game (a click only: this version takes no rating)";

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
       "The entrance hall (level 1, scene 1 of 5). Close-up: the green strongbox",
       {"back [b]", "the lock of the green strongbox [1]"}},
      {"its number wheels",
       {"=the lock of the green strongbox"},
       "The entrance hall (level 1, scene 1 of 5). Close-up: the green strongbox: four "
       "number wheels",
       {"number wheel 1 showing 1 [1]", "The number wheels, left to right: 1, 1, 1, 1."}},
      {"a pop-up, closed by back",
       {"b", "m"},
       "The entrance hall",
       {"Sound settings: music, now on [1], sound effects, now on [2], Rate the game (a click "
        "only: this version takes no rating) [3] and "
        "Close [b]."}},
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
  EXPECT_NE(after.find("a small iron key [i1]"), std::string::npos) << after;
  type(desk);
  EXPECT_EQ(keyOf(type("b"), "a desk with a silver keyhole"), desk);
}

// Numbers and item keys stay across quit and Continue in a new run (kept in
// the keys file), and the player's words work beside the keys.
TEST_F(Level1Terminal, KeysStayAcrossQuitAndContinue) {
  const auto keysDir = uniqueTestDir("tl_terminal_keys");
  std::filesystem::create_directories(keysDir);
  const driver::DriverOptions options{.keysFile = (keysDir / "keys.json").string()};
  const auto run = [&] {
    return std::make_unique<Driver>(rt(), driver::gameHooks(m().shared_from_this()), options);
  };
  const auto go = [](Driver& d, std::string& s, const std::string& what) {
    const std::string key = keyOf(s, what);
    ASSERT_FALSE(key.empty()) << what << " in\n" << s;
    d.type(key);
    s = d.type("");
  };
  term_ = run();
  cmds({"wait 3000", "tap play_btn", "step 1", "tap next_btns", "step 1", "tap L1", "step 2"});
  std::string s = screen();
  go(*term_, s, "Play");
  go(*term_, s, "a small iron key");
  const std::string scene = s.substr(s.find("  Here: "), s.find('\n', s.find("  Here: ")));
  EXPECT_NE(s.find("a small iron key [i1]"), std::string::npos) << s;
  EXPECT_EQ(said(term_->type("go right")).rfind("You go to the kitchen", 0), 0u);
  EXPECT_EQ(said(term_->type("go left")).rfind("You go to the entrance hall", 0), 0u);
  s = term_->type("look");
  go(*term_, s, "home");
  go(*term_, s, "Yes");
  go(*term_, s, "level 1");
  const std::string page = s.substr(0, s.find('\n', s.find("  Here: ")));
  EXPECT_NE(page.find("Continue [2]"), std::string::npos) << page;  // kept for it, between
  go(*term_, s, "Continue");
  EXPECT_EQ(term_->type("inventory"), "You carry: a small iron key [i1].\n> ");
  EXPECT_EQ(term_->enter("quit"),
            "The level is saved: choose it again and tap Continue to go on from here.\n");
  term_.reset();
  saveAndQuit();

  start();
  term_ = run();
  cmds({"wait 3000", "tap play_btn", "step 1", "tap next_btns", "step 1", "tap L1", "step 2"});
  s = screen();
  EXPECT_EQ(s.substr(0, s.find('\n', s.find("  Here: "))), page);
  go(*term_, s, "Continue");
  EXPECT_EQ(s.substr(s.find("  Here: "), s.find('\n', s.find("  Here: "))), scene);
  EXPECT_NE(s.find("a small iron key [i1]"), std::string::npos) << s;
  term_.reset();
  std::filesystem::remove_all(keysDir);
}

// An unreadable keys file is said once and the numbers start afresh.
TEST_F(Level1Terminal, AnUnreadableKeysFileIsSaidAndSetAside) {
  const auto keysDir = uniqueTestDir("tl_terminal_keys");
  std::filesystem::create_directories(keysDir);
  const auto file = keysDir / "keys.json";
  std::ofstream(file) << "{\"places\": 7}";
  term_ = std::make_unique<Driver>(rt(), driver::gameHooks(m().shared_from_this()),
                                   driver::DriverOptions{.keysFile = file.string()});
  const std::string s = screen();
  EXPECT_NE(s.find("could not be read, so the numbers start afresh"), std::string::npos) << s;
  EXPECT_EQ(screen().find("could not be read"), std::string::npos);
  term_.reset();
  std::filesystem::remove_all(keysDir);
}

// help speaks the player's words first, the script language after.
TEST_F(Level1Terminal, HelpSpeaksThePlayersWordsFirst) {
  const std::string h = type("help");
  EXPECT_EQ(h.rfind("Type a key or a word and Enter:", 0), 0u) << h;
  EXPECT_LT(h.find("go left"), h.find("script language")) << h;
  EXPECT_LT(h.find("quit"), h.find("script language")) << h;
}

// The line after an input says what it did, and only that: a table of
// inputs played in turn from the level's start page. `typed` is a key or
// "=TEXT" (the key listed for TEXT); `line` the line after it ("" for none;
// a trailing "..." for a start), `shows` a part the screen must show then.
TEST_F(Level1Terminal, TheLineAfterAnInputSaysWhatItDid) {
  struct Case {
    const char* what;
    std::string typed;
    std::string line;
    std::string shows = "";
  } cases[] = {
      {"rate the game only clicks", "=" + kRate, "A click, and nothing else happens."},
      {"a new screen speaks for itself", "=Play", ""},
      {"taken", "=a small iron key", "Taken: a small iron key."},
      {"a close-up", "=a green strongbox with a number lock",
       "You look closer at a green strongbox with a number lock."},
      {"its detail", "=the lock of the green strongbox",
       "You look closer: the green strongbox: four number wheels..."},
      {"a wheel turned", "=number wheel 1 showing 1", "Now: number wheel 1 showing 2."},
      {"out of the detail, still in the close-up", "b", "Back to the green strongbox..."},
      // Down and back are one button: its other letter presses it too.
      {"out of the close-up", "d", "You step back."},
      {"picked", "i1", "Picked: a small iron key (now tap where it should go)."},
      {"put back", "i1", "Put back: a small iron key."},
      {"the inventory scrolled", "iu",
       "No item of the inventory in reach: scroll the inventory down to reach its one item.",
       "You carry: a small iron key (scroll the inventory down [id] to reach it)."},
      {"and back", "id", "The inventory scrolls to item 1 of 1."},
      {"a lock", "=a desk with a silver keyhole",
       "You look closer at a desk with a silver keyhole."},
      {"a lock tapped with nothing picked", "=a lock with a silver keyhole",
       "Nothing happens: pick an item you carry first, then tap here."},
      {"picked again", "i1", "Picked: a small iron key (now tap where it should go)."},
      {"the wrong item", "=a lock with a silver keyhole", "The small iron key does not fit here."},
      {"back out", "b", "You step back."},
      {"the sound menu over a held item", "m", "Opened: Sound settings.",
       "You carry: a small iron key (picked) (out of reach behind what is open)."},
      {"music off", "=music, now on", "Music off."},
      {"the menu closed by back", "b", "Closed: Sound settings."},
      {"the hint shows the walkthrough and opens an address", "w", "The game opens http...",
       "## Scene 1: The entrance hall\n1. Take the small iron key from the floor.\n2. Open"},
      {"home asks", "h", "Leave this level for the level choice?"},
      {"leaving the level uses nothing", "=Yes", ""},
      {"the level choice", "=level 1", ""},
      {"Continue takes nothing", "=Continue", "", "You carry: a small iron key"},
      // Drawn and named on the page, though no tap does anything with it yet.
      {"what no key reaches is in sight all the same", "look", "",
       "Also in sight: a wooden chest tied shut with a thick rope.\n"},
      {"used", "=a wall cabinet with a small iron keyhole",
       "You look closer at a wall cabinet with a small iron keyhole."},
      {"picked for use", "i1", "Picked: a small iron key (now tap where it should go)."},
      // The close-up closes: what changed in the room is said.
      // The chest was in sight all along: not new here.
      {"used", "=a lock with a small iron keyhole",
       "Used: a small iron key; the close-up closes; now: the wall cabinet, open and empty.",
       "Also in sight: the wall cabinet, open and empty.\n"},
  };
  cmds({"wait 3000", "tap play_btn", "step 1", "tap next_btns", "step 1", "tap L1", "step 2"});
  std::string s = screen();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string key = c.typed[0] == '=' ? keyOf(s, c.typed.substr(1)) : c.typed;
    ASSERT_FALSE(key.empty()) << c.typed << " in\n" << s;
    const std::string out = type(key);
    const std::string line = said(out);
    if (c.line.size() > 3 && c.line.ends_with("..."))
      EXPECT_EQ(line.rfind(c.line.substr(0, c.line.size() - 3), 0), 0u) << out;
    else
      EXPECT_EQ(line, c.line) << out;
    s = screen();
    EXPECT_NE((out + s).find(c.shows), std::string::npos) << c.shows << " in\n" << out << s;
  }
}

// A key typed while the game holds the input (an item flying in) taps
// nothing and says so; once the game is ready the same key works.
TEST_F(Level1Terminal, AKeyTypedWhileTheGameIsBusyTapsNothing) {
  runTo("playing");
  const std::string desk = keyOf(screen(), "a desk with a silver keyhole");
  ASSERT_FALSE(desk.empty());
  cmds({"tap level.Clip1.obj23_0"});  // taken: it flies to the inventory
  const std::string busy = type(desk);
  EXPECT_NE(busy.find("A moment: the game is busy."), std::string::npos) << busy;
  EXPECT_EQ(screen().find("Close-up"), std::string::npos) << "the busy key was tapped";
  EXPECT_EQ(said(type(desk)), "You look closer at a desk with a silver keyhole.");
}

// The row of six switches lists all six with their states, as the page
// shows them, not only the one that takes its turn now; one out of turn
// does nothing.
TEST_F(Level1Terminal, TheSwitchRowListsAllItsSwitches) {
  runTo("playing");
  cmds({"tap level.RightBtn", "step 2", "tap level.RightBtn", "step 2", "tap level.Clip3.m3",
        "step 2", "tap level.Clip3.m3.m3_1.clickmc", "step 1"});
  std::string s = screen();
  for (int i = 1; i <= 6; ++i)
    EXPECT_FALSE(keyOf(s, "switch " + std::to_string(i) + ", down").empty()) << i << " in\n" << s;
  EXPECT_EQ(said(type(keyOf(s, "switch 3, down"))), "Nothing happens.");
  s = type(keyOf(s, "switch 1, down"));
  EXPECT_EQ(said(s), "Now: switch 1, up.");
  EXPECT_NE(s.find("The switches, left to right: up, down, down, down, down, down."),
            std::string::npos)
      << s;
  for (int i = 2; i <= 6; ++i)
    EXPECT_FALSE(keyOf(s, "switch " + std::to_string(i) + ", down").empty()) << i << " in\n" << s;
}

// Several keys on one line tap in turn, each once the game is ready for it;
// "i" shows what is carried.
TEST_F(Level1Terminal, SeveralKeysOnOneLineTapInTurn) {
  cmds({"wait 3000", "tap play_btn", "step 1", "tap next_btns", "step 1", "tap L1", "step 2"});
  std::string s = screen();
  for (const char* what : {"Play", "a small iron key", "a green strongbox with a number lock"}) {
    const std::string key = keyOf(s, what);
    ASSERT_FALSE(key.empty()) << what << " in\n" << s;
    s = type(key);
  }
  // Into the detail, then wheel 1 three times, on one line.
  const std::string look = keyOf(s, "the lock of the green strongbox");
  ASSERT_FALSE(look.empty()) << s;
  s = type(look + " 1 1 1");
  EXPECT_NE(s.find("Now: number wheel 1 showing 4."), std::string::npos) << s;
  EXPECT_NE(s.find("number wheel 1 showing 4 [1]"), std::string::npos) << s;
  // A later key that changes the screen: the rest of the line is dropped,
  // and said so (its keys were for the screen it was typed on).
  s = type("1 b 1");
  EXPECT_NE(s.find("(The screen changed: the rest of the line, 1, was not typed.)"),
            std::string::npos)
      << s;
  EXPECT_EQ(s.find("> > "), std::string::npos) << s;
  // Each key of the line shows once after its prompt, and no empty prompt
  // stands between them.
  EXPECT_EQ(("\n" + s).find("\n> \n"), std::string::npos) << s;
  s = type(look);
  // A refused key of a line: one prompt after it.
  s = type("1 9 1");
  EXPECT_NE(s.find("There is no key 9 here"), std::string::npos) << s;
  EXPECT_EQ(s.find("> > "), std::string::npos) << s;
  EXPECT_EQ(type("i"), "You carry: a small iron key [i1].\n> ");
  // A line that is not all keys is read as a command.
  EXPECT_NE(type("1 jump").find("There is no key or command 1"), std::string::npos);
}

// In a narrow terminal the words are fitted to its width, but the JSON that
// `layout` and `dump` print stays one line that parses as it is (a start
// page: nothing on it changes with time).
TEST_F(Level1Terminal, JsonStaysOneLineInANarrowTerminal) {
  cmds({"wait 3000", "tap play_btn", "step 1", "tap next_btns", "step 1", "tap L1", "step 2"});
  const std::string unwrapped = type("layout 844 390");
  const std::string typed = "layout 844 390\ndump\n";
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  ::close(fds[1]);
  std::ostringstream out;
  term_->interactive(fds[0], out, [] { return 40; });
  ::close(fds[0]);
  std::istringstream lines(out.str());
  std::vector<nlohmann::json> printed;
  for (std::string line; std::getline(lines, line);)
    if (const auto at = line.find('{'); at != std::string::npos && line.find('"') == at + 1)
      printed.push_back(nlohmann::json::parse(line.substr(at), nullptr, false));
  ASSERT_EQ(printed.size(), 2u) << out.str();
  EXPECT_EQ(printed[0], nlohmann::json::parse(unwrapped.substr(0, unwrapped.find('\n'))));
  EXPECT_TRUE(printed[1].contains("screen")) << out.str();
}

// The back key's exit flow: the full-page ad it shows is said as it comes,
// then the question; Yes closes the game, and the terminal says what was
// kept, as quit does.
TEST_F(Level1Terminal, TheExitFlowSaysEachStepAndWhatWasKept) {
  cmds({"wait 3000", "tap play_btn", "step 1", "tap next_btns", "step 1", "tap L1", "step 2"});
  type(keyOf(screen(), "Play"));
  const std::string back = type("key back");
  EXPECT_EQ(
      back.rfind("* An advertisement (stand-in interstitial) covers the game until it ends.\n", 0),
      0u)
      << back;
  EXPECT_LT(back.find("covers the game"), back.find("* Exit the game?\n")) << back;
  const std::string yes = keyOf(back, "Yes") + "\n";
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], yes.data(), yes.size()), static_cast<ssize_t>(yes.size()));
  ::close(fds[1]);
  std::ostringstream out;
  term_->interactive(fds[0], out);
  ::close(fds[0]);
  EXPECT_TRUE(term_->quit());
  EXPECT_TRUE(
      out.str().ends_with("The game has closed. The level is saved: choose it again and "
                          "tap Continue to go on from here.\n"))
      << out.str();
}

// The numbers of a start page stand still: Play, Continue and Rate keep
// theirs whether Continue is offered or not and whatever scene was saved.
TEST_F(Level1Terminal, AStartPageKeepsItsNumbers) {
  cmds({"wait 3000", "tap play_btn", "step 1", "tap next_btns", "step 1", "tap L1", "step 2"});
  std::string s = screen();
  EXPECT_EQ(keyOf(s, "Play"), "1") << s;
  EXPECT_EQ(keyOf(s, "Continue"), "") << s;
  EXPECT_EQ(keyOf(s, kRate), "3") << s;
  // Headed by the level's name, and the greyed Continue listed as the page
  // shows it, taking no tap.
  EXPECT_EQ(s.rfind("Level 1: the old house, start page.\n", 0), 0u) << s;
  EXPECT_NE(s.find("Here: Play [1], Continue (no saved game yet), not available [2] and " + kRate +
                   " [3]."),
            std::string::npos)
      << s;
  EXPECT_EQ(type("2"), "* Nothing happens.\n> ");
  const auto leaveAndReturn = [&](const std::string& go) {
    type(go);
    type("r");
    type("h");
    s = type(keyOf(screen(), "Yes"));
    s = type(keyOf(screen(), "level 1"));
    EXPECT_EQ(keyOf(s, "Play"), "1") << s;
    EXPECT_EQ(keyOf(s, "Continue"), "2") << s;
    EXPECT_EQ(keyOf(s, kRate), "3") << s;
  };
  leaveAndReturn("1");  // saved in scene 2
  leaveAndReturn("2");  // Continue: saved in scene 3
}

// An address handed to the opener program is said to be open only once the
// opener reports it so; an opener that fails says where the page is found.
TEST_F(Level1Terminal, ALinkIsSaidOpenOnlyWhenTheOpenerSaysSo) {
  const auto dir = uniqueTestDir("tl_terminal_opener");
  std::filesystem::create_directories(dir);
  cmds({"wait 3000", "tap play_btn", "step 1", "tap next_btns", "step 1", "tap L1", "step 2",
        "tap level.play_btn", "step 2"});
  for (const auto& [status, said] : std::vector<std::pair<int, std::string>>{
           {3,
            "* No web browser opened http://127.0.0.1:8080/walkthrough/level1.html "
            "(" +
                (dir / "opener3").string() +
                " ended with status 3). To read the page, "
                "serve the site with ./play --web and open that address yourself.\n"},
           {0, "* Opened in your web browser: http://127.0.0.1:8080/walkthrough/level1.html\n"}}) {
    const auto opener = dir / ("opener" + std::to_string(status));
    std::ofstream(opener) << "#!/bin/sh\nexit " << status << "\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    rt().browser().setOpener(opener.string());
    screen();
    std::string out = type("w");
    const auto asked = out.find("* The game opens http://127.0.0.1:8080/walkthrough/level1.html");
    EXPECT_NE(asked, std::string::npos) << out;
    const auto opened = out.find("Opened in your web browser");
    EXPECT_TRUE(opened == std::string::npos || opened > asked) << "said before it was:\n" << out;
    for (int i = 0; i < 500 && out.find(said) == std::string::npos; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      out += term_->poll();
    }
    EXPECT_NE(out.find(said), std::string::npos) << out;
  }
  std::filesystem::remove_all(dir);
}

// A digit lock opened by its last wheel turn says how it looks now.
TEST_F(Level1Terminal, ASolvedLockSaysHowItLooksNow) {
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
  // The wheel as the tap left it, and the note the game took back after.
  EXPECT_NE(out.find("Now: number wheel 4 showing 5, and that does it: the green strongbox, open; "
                     "gone from your inventory: a folded note."),
            std::string::npos)
      << out;
}

// Level 1 won at the terminal by keys alone.
TEST_F(Level1Terminal, WinsLevel1ByKeysAlone) {
  Driver debug(rt(), driver::gameHooks(m().shared_from_this()),
               driver::DriverOptions{.debug = true});
  const TerminalPlay play = playByKeys(debug, script(), 1);
  // The script ends on the level choice, past the final page.
  EXPECT_TRUE(m().GAME_LEVEL1_END);
  EXPECT_NE(play.last.find("level 1 (escaped) [1]"), std::string::npos) << play.last;
  EXPECT_GT(play.keys, 100);
  // The switch row says each switch's state, and each flip says the switch flipped.
  for (const char* line : {"The switches, left to right: up, up, down, down, down, down.\n",
                           "* Now: switch 2, up.\n", "Here: switch 1, up [", "switch 3, down ["})
    EXPECT_NE(play.transcript.find(line), std::string::npos) << line;
}

}  // namespace
}  // namespace game::testing
