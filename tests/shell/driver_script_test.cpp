// The driver's script language over a small document, and one script over
// the shell.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/driver/driver.h"
#include "app/driver/game_hooks.h"
#include "app/driver/program.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "shell_fixture.h"
#include "tests/support/special_files.h"

namespace driver {
namespace {

using nlohmann::ordered_json;
using platform::ClipEvent;
using platform::ClipPtr;
using platform::TapEvent;
using platform::TapListener;

// A main timeline with a button, a panel with a slot, a cover over a hidden
// corner, and a level clip stand-in.
constexpr const char* kDoc = R"({
  "stage": { "width": 800, "height": 600, "fps": 10 },
  "document": "Doc",
  "sounds": ["Button"],
  "symbols": {
    "Doc": {
      "frames": 2, "labels": [["a1", 1], ["a2", 2]],
      "children": [
        { "name": "btn", "symbol": "Box", "x": 10, "y": 10 },
        { "name": "panel", "symbol": "Panel", "x": 200, "y": 0 },
        { "name": "under", "symbol": "Box", "x": 600, "y": 400 },
        { "name": "cover", "symbol": { "box": [0, 0, 200, 200] }, "x": 600, "y": 400 },
        { "name": "Game", "symbol": "Panel", "x": 0, "y": 300, "from": 2, "to": 2 }
      ]
    },
    "Box": { "box": [0, 0, 40, 40] },
    "Panel": { "children": [{ "name": "slot", "symbol": "Box", "x": 5, "y": 5 }] }
  }
})";

// Runs a driver over kDoc without the shell: a real runtime and document, with small hooks in
// place of the game's. Tests either send one line through command() or a whole script through
// run().
class DriverTest : public ::testing::Test {
 protected:
  DriverTest()
      : lib_(platform::AssetLibrary::loadText(kDoc)),
        rt_(lib_, platform::RuntimeOptions{game::testing::uniqueTestDir("tl-driver")}) {
    // The document has to be placed before the main timeline is fetched, since the hooks and
    // listeners below all start from that clip.
    rt_.placeDocument(std::weak_ptr<void>());
    main_ = rt_.mainTimeline();
    DocumentHooks hooks;
    hooks.main = [] { return ordered_json{{"flag", true}}; };
    // Game is placed in frame 2 alone, so at a1 this gives a null value, which the dump shows as a
    // null level, and at a2 it gives an object.
    hooks.level = [this] {
      const ClipPtr g = main_->child("Game");
      return g ? ordered_json{{"number", 1}} : ordered_json();
    };
    // The root for paths that start with "level". It is looked up at each call, so the paths
    // follow the timeline as Game comes and goes.
    hooks.levelClip = [this] { return main_->child("Game"); };
    drv_ = std::make_unique<Driver>(rt_, std::move(hooks));
  }

  // Finds the clip through the driver's own resolve, so a test names clips just as a script does.
  // The fatal assertion leaves this helper only: a test with a wrong path goes on without its
  // listener.
  void onTap(const std::string& path, std::function<void()> fn, ClipEvent ev = ClipEvent::Tap) {
    std::string why;
    ClipPtr c = drv_->resolve(path, why);
    ASSERT_TRUE(c) << why;
    c->addListener(ev, TapListener::fresh([fn = std::move(fn)](const TapEvent&) { fn(); }));
  }
  // Takes the stream loop that a script file takes, so comments, blank lines and stopping at a
  // quit are covered too, which a direct command() call does not show.
  std::string run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    drv_->run(in, out);
    return out.str();
  }
  ordered_json lastDump(const std::string& out) {
    const auto at = out.rfind("\n{");
    return ordered_json::parse(out.substr(at == std::string::npos ? 0 : at + 1));
  }

  // The order of these members matters. The runtime is built from the library and the driver from
  // the runtime, and destruction runs in reverse, so the driver goes before the runtime it refers
  // to.
  platform::AssetLibrary lib_;
  platform::Runtime rt_;
  ClipPtr main_;
  std::unique_ptr<Driver> drv_;
};

TEST_F(DriverTest, TapsReachListenersByGeometryOrSayWhyNot) {
  int btn = 0, slotPress = 0, under = 0;
  onTap("btn", [&] { ++btn; });
  onTap(
      "panel.slot", [&] { ++slotPress; }, ClipEvent::Press);
  onTap("under", [&] { ++under; });
  // The cases run in order on one driver and their listeners' counts add up, so adding or removing
  // a tap changes the totals checked after the loop.
  const struct {
    const char* line;
    const char* output;  // a prefix of what it prints
  } cases[] = {
      {"tap btn", ""},
      {"tap 20 20", ""},
      {"press panel.slot", ""},
      {"tap panel.slot", ""},  // a tap is a press and a release: the press listener runs
      {"tap under", "ignored: tap under at (620, 420) lands on cover"},
      {"tap nothing.here", "ignored: no clip nothing on the main timeline"},
      {"tap panel.none", "ignored: no clip none in panel"},
      {"tap panel", ""},  // the centre of the panel's hit area is its slot
      {"tap 5000 5", "ignored: tap at (5000, 5) reaches no clip"},
      {"tap level.slot", "ignored: no live level"},
      {"tap a..b", "ignored: bad path"},
      {"tap 1 x", "ignored: bad coordinates"},
      {"tap", "ignored: usage: tap PATH | tap X Y"},
  };
  // An empty expectation means that nothing may be printed. It needs its own branch because an
  // empty prefix would match any output.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string out = drv_->command(c.line);
    if (*c.output) {
      EXPECT_EQ(out.rfind(c.output, 0), 0u) << out;
      // The first line break must be the last character, so the refusal is one complete line.
      EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line";
    } else {
      EXPECT_EQ(out, "");
    }
  }
  // The button spans 10 to 50 both ways, so "tap btn" and "tap 20 20" both hit it.
  EXPECT_EQ(btn, 2);
  // Three presses: "press panel.slot", "tap panel.slot" and "tap panel". The slot is the panel's
  // only content, at 205 to 245 across and 5 to 45 down on the stage, so the centre of both is
  // (225, 25).
  EXPECT_EQ(slotPress, 3);
  // The centre of under is (620, 420), inside the cover, which starts at (600, 400), is 200 wide
  // and high, and comes later in the child list. The tap goes to the cover.
  EXPECT_EQ(under, 0);
}

// A level clip kept after the main timeline left its frame is off the stage:
// no finger can touch it, so a tap at its path reaches nothing in its place.
TEST_F(DriverTest, ClipsOffTheStageCannotBeTapped) {
  main_->gotoAndStop("a2");
  // Game exists in frame 2, so the clip must be fetched here; the handle outlives the jump back to
  // a1.
  const ClipPtr kept = main_->child("Game");
  int taps = 0;
  // Listens on the whole main timeline, to notice a tap that lands on whatever now stands where
  // the slot was.
  main_->addListener(ClipEvent::Tap, TapListener::fresh([&](const TapEvent&) { ++taps; }));
  main_->gotoAndStop("a1");
  // The slot covered 5 to 45 across and 305 to 345 down, with its centre at (25, 325). The button
  // now covers 10 to 50 and 310 to 350, so a tap sent by the slot's old position would hit it.
  main_->child("btn")->setPosition({10, 310});  // where the slot showed on the stage
  // A separate driver is needed because the fixture's hook looks Game up on the timeline and would
  // find no level at a1, whereas this one keeps offering the removed clip.
  DocumentHooks hooks;
  hooks.levelClip = [kept] { return kept; };
  Driver drv(rt_, std::move(hooks));
  EXPECT_EQ(drv.command("tap level.slot"), "ignored: level.slot is not on the stage\n");
  EXPECT_EQ(drv.command("tap level"), "ignored: level is not on the stage\n");
  EXPECT_EQ(taps, 0);
}

TEST_F(DriverTest, InputLockIsReported) {
  onTap("btn", [] {});
  // The listener on the button stays in place, so the refusal must come from the lock and not from
  // a clip that nobody listens to.
  main_->setChildrenTapEnabled(false);
  EXPECT_EQ(drv_->command("tap btn"), "ignored: tap btn: input is locked\n");
}

TEST_F(DriverTest, LevelPathsFollowTheLiveLevelClip) {
  int hits = 0;
  main_->gotoAndStop("a2");
  onTap("level.slot", [&] { ++hits; });
  EXPECT_EQ(drv_->command("tap level.slot"), "");
  EXPECT_EQ(drv_->command("tap Game.slot"), "");
  // Both paths lead to the same clip, so the one listener, added through the level path, counts
  // both taps.
  EXPECT_EQ(hits, 2);
  EXPECT_EQ(drv_->tree("level"), drv_->tree("Game"));
}

TEST_F(DriverTest, DumpReportsStateAndWhatHappenedSinceTheLastDump) {
  const std::string out =
      run("# a comment\n"
          "\n"
          "wait 250\n"
          "step 2\n");
  // The comment, the blank line, the wait and the steps all succeed silently: a script prints
  // something only when there is something to report.
  EXPECT_EQ(out, "");
  rt_.trace().line("hello");
  rt_.sound().play("Button");
  rt_.browser().open("https://x.example/");
  const ordered_json d = drv_->dump();
  EXPECT_EQ(d["t"], 400);  // 250 ms, then frame steps at 300 and 400 ms
  EXPECT_EQ(d["screen"], "a1");
  EXPECT_EQ(d["input"], true);
  EXPECT_EQ(d["quit"], false);
  EXPECT_EQ(d["trace"], ordered_json::array({"hello"}));
  EXPECT_EQ(d["opened"], ordered_json::array({"https://x.example/"}));
  EXPECT_EQ(d["sounds"], ordered_json::array({"Button"}));
  EXPECT_EQ(d["main"]["flag"], true);
  EXPECT_TRUE(d["level"].is_null());
  // The keys are compared as a list because ordered_json keeps insertion order. This pins the
  // order in which the dump writes them, so moving a key in the dump fails here.
  std::vector<std::string> keys;
  for (const auto& [k, v] : d.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"t", "screen", "input", "quit", "trace", "opened",
                                            "sounds", "main", "level"}));
  // No time passes between the two dumps, so the lists must be empty because the first dump used
  // them up, not because they were cut by age.
  const ordered_json again = drv_->dump();
  EXPECT_TRUE(again["trace"].empty());
  EXPECT_TRUE(again["opened"].empty());
  EXPECT_TRUE(again["sounds"].empty());
}

TEST_F(DriverTest, OpenedAddressesArePrintedAsTheyHappen) {
  onTap("btn", [&] { rt_.browser().open("https://x.example/privacy"); });
  // The address is part of the tap's own output; no dump is needed to see it. A dump still lists
  // it under "opened".
  EXPECT_EQ(drv_->command("tap btn"), "opened: https://x.example/privacy\n");
}

TEST_F(DriverTest, ServiceCommandsAndTheirMistakes) {
  int changes = 0;
  rt_.network().addChangeListener(
      platform::Network::ChangeListener::fresh([&](const int&) { ++changes; }));
  // The cases share one driver and leave their state behind for the checks after the loop. The
  // step bound follows from the frame rate: a day of 86400000 ms at 100 ms a frame is 864000
  // steps. The largest signed 64-bit number is tried as well, since turning it into a time must
  // not overflow.
  const struct {
    const char* line;
    std::string output;
  } cases[] = {
      {"net down", ""},
      {"net up", ""},
      {"net sideways", "ignored: usage: net down|up\n"},
      {"ads nofill", ""},
      {"ads maybe", "ignored: usage: ads none|fill|nofill\n"},
      {"key menu", ""},
      {"key enter", "ignored: usage: key back|menu|search\n"},
      {"app away", ""},
      {"app back", ""},
      {"app gone", "ignored: usage: app away|back\n"},
      {"wait -1", "ignored: usage: wait MS (a whole number, 0 or more)\n"},
      {"wait 1.5", "ignored: usage: wait MS (a whole number, 0 or more)\n"},
      {"step x", "ignored: usage: step N (a whole number, 0 or more)\n"},
      // One wait or step covers at most a day of virtual time.
      {"wait 86400000", ""},
      {"wait 86400001", "ignored: wait 86400001 is more than a day (86400000 ms)\n"},
      {"wait 9223372036854775807",
       "ignored: wait 9223372036854775807 is more than a day (86400000 ms)\n"},
      {"step 864000", ""},  // at 10 frames a second
      {"step 864001", "ignored: step 864001 is more than a day of frame steps (864000)\n"},
      {"step 9223372036854775807",
       "ignored: step 9223372036854775807 is more than a day of frame steps (864000)\n"},
      {"dump now", "ignored: usage: dump\n"},
      {"tree a b", "ignored: usage: tree [PATH]\n"},
      {"tree nothing", "ignored: no clip nothing on the main timeline (nothing)\n"},
      {"dance", "ignored: unknown command dance\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(drv_->command(c.line), c.output) << c.line;
  // One change each for "net down" and "net up"; the rejected "net sideways" must not reach the
  // listeners.
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(rt_.network().interfaces()[0].active == false);
  // Still the mode set by "ads nofill", so the rejected "ads maybe" after it changed nothing.
  EXPECT_EQ(rt_.ads().mode(), platform::AdsMode::NoFill);
}

// What a line quotes back is printed as trace lines are, and cut when long.
TEST_F(DriverTest, IgnoredLinesQuoteTheLineCleanAndCut) {
  const std::string longPath(5000, 'p');
  const struct {
    const char* what;
    std::string line;
    std::string output;
  } cases[] = {
      {"a byte that is not UTF-8, NUL and an escape", std::string("tap a\xff\0\x1b[2J", 11),
       "ignored: no clip a\\xff\\x00\\x1b[2J on the main timeline (a\\xff\\x00\\x1b[2J)\n"},
      {"a command name", std::string("d\0nce", 5), "ignored: unknown command d\\x00nce\n"},
      // The cut mark counts the bytes of what is quoted, not of the message.
      {"a long path", "tree " + longPath,
       "ignored: no clip " + longPath.substr(0, 500) + "... (5000 bytes) on the main timeline (" +
           longPath.substr(0, 500) + "... (5000 bytes))\n"},
      {"a long command name", std::string(65536, 'c'),
       "ignored: unknown command " + std::string(500, 'c') + "... (65536 bytes)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(drv_->command(c.line), c.output);
  }
}

TEST_F(DriverTest, QuitStopsTheScript) {
  int later = 0;
  onTap("btn", [&] { ++later; });
  const std::string out = run("wait 100\nkey back\ntap btn\ndump\n");
  // The word quit is the whole output: the dump after it would have printed a line, and the tap
  // between them would have raised the count.
  EXPECT_EQ(out, "quit\n");
  EXPECT_EQ(later, 0);
  // After the quit a direct command is quietly ignored too, without an "ignored" line.
  EXPECT_EQ(drv_->command("tap btn"), "");
}

TEST_F(DriverTest, TreeShowsEveryClipWithLabelFrameVisibilityAndPosition) {
  // Hidden clips stay in the tree and are marked as hidden, so the tree can show why a clip does
  // not react.
  main_->child("cover")->setVisible(false);
  const std::string t = drv_->tree();
  // The root line has no indent and its children have two spaces, with two more for each level
  // below. A clip without frame labels shows a dash.
  EXPECT_EQ(t.substr(0, t.find('\n')), main_->name() + " label=a1 frame=1/2 visible x=0 y=0");
  EXPECT_NE(t.find("\n  panel label=- frame=1/1 visible x=200 y=0\n    slot label=- frame=1/1 "
                   "visible x=5 y=5\n"),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("\n  cover label=- frame=1/1 hidden x=600 y=400\n"), std::string::npos);
  // With a path, the named clip becomes the root, so its line loses the indent it has in the full
  // tree.
  EXPECT_EQ(drv_->tree("panel"),
            "panel label=- frame=1/1 visible x=200 y=0\n  slot label=- frame=1/1 visible x=5 "
            "y=5\n");
}

TEST_F(DriverTest, TappablesListWhatAFingerCanReach) {
  onTap("btn", [] {});
  onTap("under", [] {});  // covered
  onTap(
      "panel.slot", [] {}, ClipEvent::Press);
  const auto list = drv_->tappables();
  // Three clips have listeners, but under lies beneath the cover, so a finger can reach two.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].path, "btn");
  EXPECT_EQ(list[1].path, "panel.slot");
  // The slot listens for a press and not for a tap; the flag is what puts "(press)" behind its
  // path in the debug lines.
  EXPECT_TRUE(list[1].pressOnly);
  // The terminal lists them under their numbers; --debug adds their paths.
  Driver debug(rt_, {}, DriverOptions{.debug = true});
  const std::string s = debug.screen();
  EXPECT_NE(s.find("Here: something [1] and something [2].\n"), std::string::npos) << s;
  EXPECT_NE(s.find("  [debug] 1 = btn\n  [debug] 2 = panel.slot (press)\n"), std::string::npos)
      << s;
  EXPECT_EQ(drv_->screen().find("panel.slot"), std::string::npos) << "paths only with --debug";
}

// A typed number taps the clip shown with it: numbers stay with their clips
// while the screen stays, and clips below the level clip show the level path.
TEST_F(DriverTest, ScreenNumbersStayWithTheirClipsWithinAScreen) {
  onTap("btn", [] {});
  onTap("panel.slot", [] {});
  DocumentHooks hooks;
  hooks.levelClip = [this] { return main_->child("Game"); };
  Driver drv(rt_, std::move(hooks), DriverOptions{.debug = true});
  EXPECT_NE(drv.screen().find("  [debug] 1 = btn\n  [debug] 2 = panel.slot\n"), std::string::npos);
  // With the button hidden, the slot must keep number 2. Numbering the visible clips afresh would
  // give it 1, and a player typing a number read earlier would tap the wrong clip.
  main_->child("btn")->setVisible(false);
  std::string s = drv.screen();
  EXPECT_EQ(s.find("1 = "), std::string::npos) << s;
  EXPECT_NE(s.find("  [debug] 2 = panel.slot\n"), std::string::npos) << s;
  main_->child("btn")->setVisible(true);
  EXPECT_NE(drv.screen().find("  [debug] 1 = btn\n  [debug] 2 = panel.slot\n"), std::string::npos);

  main_->gotoAndStop("a2");
  // The slot inside Game joins as number 3. It is listed as level.slot and not Game.slot because
  // the levelClip hook names Game as the level's root.
  onTap("level.slot", [] {});
  s = drv.screen();
  EXPECT_NE(s.find("  [debug] 1 = btn\n  [debug] 2 = panel.slot\n  [debug] 3 = level.slot\n"),
            std::string::npos)
      << s;
}

// The README's list of the script language names each command of the table
// in each of its forms, and nothing else; `help` lists the same.
TEST(DriverCommands, TheReadmeAndHelpListTheCommandTable) {
  // The README is looked for beside the assets folder, in its parent, so the test depends on that
  // layout of the source tree.
  std::ifstream file(std::filesystem::path(TL_ASSETS_DIR).parent_path() / "README.md");
  ASSERT_TRUE(file.is_open());
  std::set<std::string> listed;
  bool inSection = false;
  for (std::string line; std::getline(file, line);) {
    // A heading of any depth sets the flag again, so the section ends at the next heading and
    // lists elsewhere in the README are not read.
    if (line.rfind("#", 0) == 0) inSection = line == "### Script language";
    if (!inSection || line.rfind("- `", 0) != 0) continue;
    // The head of an entry: its code spans up to the colon ("- `tap PATH`, `tap X Y`: ...").
    const std::string head = line.substr(2, line.find("`:") - 1);
    // Takes the back-quotes in pairs and stores the text between them: "`tap PATH`, `tap X Y`"
    // yields "tap PATH" and "tap X Y". A back-quote without its partner would break the pairing.
    for (std::size_t open = head.find('`'); open != std::string::npos;) {
      const std::size_t close = head.find('`', open + 1);
      listed.insert(head.substr(open + 1, close - open - 1));
      open = head.find('`', close + 1);
    }
  }
  std::set<std::string> table;
  const std::string help = Driver::commandHelp();
  for (const auto& c : Driver::commands()) {
    // An empty form stands for the bare command name, which must then be listed without a trailing
    // space.
    for (const auto& form : c.forms) table.insert(c.name + (form.empty() ? "" : " " + form));
    // The two spaces on either side keep a usage from matching as a part of a longer one in the
    // help text.
    EXPECT_NE(help.find("  " + usageOf({c.name, c.forms, "", ""}) + "  "), std::string::npos)
        << c.name << " in\n"
        << help;
  }
  // Comparing whole sets catches both a command missing from the README and an entry there that
  // the table no longer has.
  EXPECT_EQ(listed, table);
}

// One script through the shell with level doubles: the app starts before the
// first command and the dump carries the main instance's flags.
class DriverShellTest : public game::testing::ShellTest {};

TEST_F(DriverShellTest, ScriptRunsAgainstTheShell) {
  start();
  Driver drv(rt(), gameHooks(mainPtr()));
  std::istringstream in("dump\nwait 5000\ndump\ntree mainloadmc\n");
  std::ostringstream out;
  drv.run(in, out);
  std::istringstream lines(out.str());
  std::string first, second;
  std::getline(lines, first);
  std::getline(lines, second);
  const ordered_json d0 = ordered_json::parse(first), d1 = ordered_json::parse(second);
  // Starting the app does not move the virtual clock, so the first dump still reads 0.
  EXPECT_EQ(d0["t"], 0);
  EXPECT_EQ(d0["screen"], "a1");
  ASSERT_TRUE(d0["main"].is_object());
  EXPECT_TRUE(d0["main"].contains("GAME_STARTED"));
  EXPECT_TRUE(d0["level"].is_null());
  EXPECT_EQ(d1["t"], 5000);
  // Compared with the live timeline and not with a fixed label, so the test does not depend on how
  // far the loader gets in 5 seconds.
  EXPECT_EQ(d1["screen"], m().GAME_MC->currentLabel());
  EXPECT_NE(d0["trace"], d1["trace"]);
}

// The program as the command line starts it: its options, its exit status and
// its messages, with the game's art and no level objects.
class ProgramTest : public ::testing::Test {
 protected:
  // The folder's path comes from the member's initializer, which runs before this body although
  // the member is declared last.
  ProgramTest() { std::filesystem::create_directories(dir_); }
  ~ProgramTest() override { std::filesystem::remove_all(dir_); }

  struct Result {
    int status;
    std::string out, err;
  };
  // Runs the whole program in-process with string streams, so a test can check the status and both
  // outputs. The level factory returns null, so no level can be played here.
  Result runWith(std::vector<std::string> args, const std::string& stdinText = "") {
    std::istringstream in(stdinText);
    std::ostringstream out, err;
    // Goes in front of the test's own arguments, so a case that passes its own --data-dir has it
    // later on the line, and the cases below expect that later one to count.
    args.insert(args.begin(), {"--data-dir", (dir_ / "data").string()});
    const int status =
        runProgram(args, TL_ASSETS_DIR,
                   [](int, game::MainClass&, ClipPtr) { return std::shared_ptr<game::LevelApi>(); },
                   {in, false, -1, out, err});
    return {status, out.str(), err.str()};
  }
  // Makes the parent folders as well, so names such as "dup/main.json" work. The stream is a
  // temporary that closes at the end of its statement, so the text is on disk before the path is
  // used.
  std::string write(const std::string& name, const std::string& text) {
    const auto p = dir_ / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
    return p.string();
  }

  std::filesystem::path dir_ = game::testing::uniqueTestDir("tl-program");
};

TEST_F(ProgramTest, UnusableArgumentsExitWithStatus2AndSayWhy) {
  const std::string script = write("ok.script", "dump\n");
  const std::string file = write("plain.txt", "x");
  const std::string badSettings = write("settings.json", R"({"adUnitId": 3})");
  const std::string dupLabel = write("dup/main.json", R"({"document": "Doc", "symbols": {
      "Doc": {"frames": 2, "labels": [["a1", 1], ["a1", 2]]}}})");
  const std::string pipe = (dir_ / "pipe").string();
  ASSERT_TRUE(game::testing::makeSpecial(game::testing::Special::NamedPipe, pipe));
  const std::string loop = (dir_ / "loop").string();
  std::filesystem::create_symlink(loop, loop);
  // Spaces are white space to JSON: the file would read as {} but for its size.
  const std::string hugeSettings =
      write("huge.json", "{" + std::string(platform::Settings::kMaxFileBytes, ' ') + "}");
  const std::string noDocument =
      write("nodoc/box.json", R"({"symbols": {"Box": {"box": [0, 0, 1, 1]}}})");
  const struct {
    std::vector<std::string> args;
    std::string message;  // a part of what goes to the error stream
  } cases[] = {
      {{"--bogus"}, "unknown argument --bogus"},
      {{"extra"}, "unknown argument extra"},
      {{"--script"}, "--script needs a value"},
      {{"--ads", "maybe"}, "--ads takes none, fill or nofill, not maybe"},
      {{"--net=sideways"}, "--net takes up or down, not sideways"},
      {{"--seed", "1"}, "unknown argument --seed"},
      {{"--data-dir", ""}, "--data-dir needs a directory"},
      {{"--data-dir", file}, "--data-dir " + file + " is not a directory"},
      {{"--script", (dir_ / "none.script").string()}, "cannot read script"},
      {{"--script", dir_.string()}, "cannot read script " + dir_.string()},
      {{"--settings", (dir_ / "none.json").string()}, "cannot be read"},
      {{"--settings", badSettings}, "\"adUnitId\" must be a string"},
      {{"--data-dir", pipe}, "--data-dir " + pipe + " is not a directory"},
      {{"--data-dir", loop}, "--data-dir " + loop + " cannot be used: Too many levels of symbolic"},
      {{"--data-dir", file + "/data"},
       "the data folder " + file + "/data cannot be made: Not a directory"},
      {{"--settings", "/dev/zero"}, "settings /dev/zero: a device, not a file"},
      {{"--settings", hugeSettings}, "settings " + hugeSettings + ": larger than 65536 bytes"},
      {{"--script", "/dev/zero"}, "cannot read script /dev/zero: a device, not a file"},
      {{"--script", "/proc/self/mem"}, "cannot read script /proc/self/mem: cannot be read: "},
      {{"--assets", (dir_ / "none").string()}, "unusable assets:"},
      {{"--assets", (dir_ / "dup").string()}, dupLabel + ": symbol 'Doc': duplicate label 'a1'"},
      {{"--assets", (dir_ / "nodoc").string()}, "unusable assets: " + (dir_ / "nodoc").string()},
  };
  for (const auto& c : cases) {
    auto args = c.args;
    if (c.args[0] != "--script") args.insert(args.end(), {"--script", script});
    const Result r = runWith(args);
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "") << "nothing ran";
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST_F(ProgramTest, ScriptsComeFromAFileOrFromStandardInput) {
  const std::string script = write("s.script", "dump\nwait 100\ndump\n");
  // The text on standard input would quit the app at once, so reading it by mistake would change
  // the output checked below.
  const Result fromFile = runWith({"--script", script, "--ads", "none", "--net", "down"},
                                  "key back\n");  // standard input is not read
  EXPECT_EQ(fromFile.status, 0);
  EXPECT_EQ(fromFile.err, "");
  std::istringstream lines(fromFile.out);
  std::string first, second, more;
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_FALSE(std::getline(lines, more));
  const ordered_json d0 = ordered_json::parse(first), d1 = ordered_json::parse(second);
  EXPECT_EQ(d0["t"], 0);
  EXPECT_EQ(d0["screen"], "a1");  // the app started before the first command
  EXPECT_TRUE(d0["main"].is_object());
  EXPECT_EQ(d1["t"], 100);
  // The line can fall before or after the first dump, and a dump holds just what is new since the
  // last one, so both traces are searched.
  EXPECT_NE((d0["trace"].dump() + d1["trace"].dump()).find("Ads not supported"), std::string::npos)
      << "--ads none reaches the app";

  const Result fromStdin = runWith({"--ads", "none", "--net", "down"}, "dump\nwait 100\ndump\n");
  EXPECT_EQ(fromStdin.status, 0);
  // Equal to the byte, trace and times included, since the clock is virtual and the same commands
  // give the same run.
  EXPECT_EQ(fromStdin.out, fromFile.out);
}

// A script's lines are bounded: the lines before a longer one run, then the
// program stops with status 2 and names the line.
TEST_F(ProgramTest, AScriptLineLongerThanTheBoundStopsTheRun) {
  // The hash counts towards the length, so this line is exactly at the bound and must pass. As a
  // comment it prints nothing.
  const std::string atBound = "#" + std::string(kMaxScriptLineBytes - 1, 'x');
  const Result ok = runWith({}, "dump\n" + atBound + "\ndump\n");
  EXPECT_EQ(ok.status, 0);
  EXPECT_EQ(ok.err, "");
  const std::string script =
      write("long.script", "dump\n" + atBound + "\n#" + std::string(kMaxScriptLineBytes, 'x'));
  const Result r = runWith({"--script", script});
  EXPECT_EQ(r.status, 2);
  // The first line break is the last character, so exactly one dump was printed.
  EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "the first dump, and nothing after";
  EXPECT_EQ(r.err, "tobrin-lodge: script " + script + ": line 3 is longer than " +
                       std::to_string(kMaxScriptLineBytes) + " bytes\n");
}

// A byte-order mark before a script's or a settings file's first line is no
// part of it.
TEST_F(ProgramTest, AByteOrderMarkIsSkipped) {
  // The three bytes that encode the mark in UTF-8.
  const std::string bom = "\xef\xbb\xbf";
  const std::string lines = "wait 100\ndump\n";
  const Result plain = runWith({}, lines);
  const Result marked = runWith({}, bom + lines);
  EXPECT_EQ(marked.status, 0);
  EXPECT_EQ(marked.out, plain.out);
  // A mark left in place would become part of the first word, and "wait" would be refused as an
  // unknown command.
  EXPECT_EQ(marked.out.find("ignored"), std::string::npos) << marked.out;
  const std::string settings = write("bom.json", bom + R"({"privacyLink": "https://x.example"})");
  const Result withSettings = runWith({"--settings", settings}, lines);
  EXPECT_EQ(withSettings.status, 0) << withSettings.err;
}

// A line ends in "\n", "\r\n" or a lone "\r" alike.
TEST_F(ProgramTest, LinesEndInANewlineACarriageReturnOrBoth) {
  const Result plain = runWith({}, "wait 100\ndump\ntap nowhere\n");
  ASSERT_EQ(plain.status, 0);
  for (const std::string end : {"\r\n", "\r"}) {
    SCOPED_TRACE(end == "\r" ? "CR" : "CR LF");
    const Result r = runWith({}, "wait 100" + end + "dump" + end + "tap nowhere" + end);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, plain.out);
    const Result fromFile = runWith({"--script", write("ends.script", "wait 100" + end + "dump")});
    EXPECT_EQ(fromFile.out, plain.out.substr(0, plain.out.find('\n') + 1));
  }
}

// A data folder whose files' paths would pass the system's limit is refused
// at start, as one that cannot be made: every save in it would fail.
TEST_F(ProgramTest, ADataFolderWhosePathsAreTooLongIsRefused) {
  const std::size_t length = platform::longestPath() - 20;
  std::filesystem::path deep = dir_;
  while (deep.string().size() + 1 + 200 < length) deep /= std::string(200, 'd');
  deep /= std::string(length - deep.string().size() - 1, 'e');
  ASSERT_EQ(deep.string().size(), length);
  const Result r = runWith({"--data-dir", deep.string()}, "dump\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("the data folder " + deep.string() + " has too long a path"),
            std::string::npos)
      << r.err;
}

// The terminal plays on when the data folder cannot be made, and says at
// start that progress will not be saved.
TEST_F(ProgramTest, TheTerminalSaysWhenProgressCannotBeSaved) {
  // A folder cannot be made below a plain file. With a script the same path ends the program with
  // status 2; at the terminal it must be no more than a warning.
  const std::string file = write("plain.txt", "x");
  // The terminal run is given a real descriptor to read from. With the pipe's writing end closed,
  // the reading end reports end of input at once, so the run ends instead of waiting for a player.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[1]);  // the player types nothing
  std::istringstream in;
  std::ostringstream out, err;
  const int status =
      runProgram({"--data-dir", file + "/data"}, TL_ASSETS_DIR,
                 [](int, game::MainClass&, ClipPtr) { return std::shared_ptr<game::LevelApi>(); },
                 {in, true, fds[0], out, err});
  ::close(fds[0]);
  EXPECT_EQ(status, 0);
  // The search is held to position 0: the warning must be the first thing printed, ahead of the
  // first screen.
  EXPECT_EQ(out.str().rfind("Progress will not be saved: the data folder " + file +
                                "/data cannot be made: Not a directory.\n",
                            0),
            0u)
      << out.str();
}

TEST_F(ProgramTest, AppQuittingEndsTheRunWithStatus0) {
  // The back key before the loader has started quits the game.
  const Result r = runWith({}, "key back\ndump\ntap nothing\n");
  EXPECT_EQ(r.status, 0);
  // The commands after the quit would each have printed something, a dump and an "ignored" line,
  // so the single word shows that neither ran.
  EXPECT_EQ(r.out, "quit\n");
}

}  // namespace
}  // namespace driver
