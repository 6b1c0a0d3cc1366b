// The driver's script language over a small document, and one script over
// the shell.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/driver/driver.h"
#include "app/driver/game_hooks.h"
#include "shell_fixture.h"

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

class DriverTest : public ::testing::Test {
 protected:
  DriverTest()
      : lib_(platform::AssetLibrary::loadText(kDoc)),
        rt_(lib_, platform::RuntimeOptions{game::testing::uniqueTestDir("tl-driver")}) {
    rt_.placeDocument(std::weak_ptr<void>());
    main_ = rt_.mainTimeline();
    DocumentHooks hooks;
    hooks.main = [] { return ordered_json{{"flag", true}}; };
    hooks.level = [this] {
      const ClipPtr g = main_->child("Game");
      return g ? ordered_json{{"number", 1}} : ordered_json();
    };
    hooks.levelClip = [this] { return main_->child("Game"); };
    drv_ = std::make_unique<Driver>(rt_, std::move(hooks));
  }

  void onTap(const std::string& path, std::function<void()> fn, ClipEvent ev = ClipEvent::Tap) {
    std::string why;
    ClipPtr c = drv_->resolve(path, why);
    ASSERT_TRUE(c) << why;
    c->addListener(ev, TapListener::fresh([fn = std::move(fn)](const TapEvent&) { fn(); }));
  }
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string out = drv_->command(c.line);
    if (*c.output) {
      EXPECT_EQ(out.rfind(c.output, 0), 0u) << out;
      EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line";
    } else {
      EXPECT_EQ(out, "");
    }
  }
  EXPECT_EQ(btn, 2);
  EXPECT_EQ(slotPress, 3);
  EXPECT_EQ(under, 0);
}

TEST_F(DriverTest, InputLockIsReported) {
  onTap("btn", [] {});
  main_->setChildrenTapEnabled(false);
  EXPECT_EQ(drv_->command("tap btn"), "ignored: tap btn: input is locked\n");
}

TEST_F(DriverTest, LevelPathsFollowTheLiveLevelClip) {
  int hits = 0;
  main_->gotoAndStop("a2");
  onTap("level.slot", [&] { ++hits; });
  EXPECT_EQ(drv_->command("tap level.slot"), "");
  EXPECT_EQ(drv_->command("tap Game.slot"), "");
  EXPECT_EQ(hits, 2);
  EXPECT_EQ(drv_->tree("level"), drv_->tree("Game"));
}

TEST_F(DriverTest, DumpReportsStateAndWhatHappenedSinceTheLastDump) {
  const std::string out =
      run("# a comment\n"
          "\n"
          "wait 250\n"
          "step 2\n");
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
  std::vector<std::string> keys;
  for (const auto& [k, v] : d.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"t", "screen", "input", "quit", "trace", "opened",
                                            "sounds", "main", "level"}));
  const ordered_json again = drv_->dump();
  EXPECT_TRUE(again["trace"].empty());
  EXPECT_TRUE(again["opened"].empty());
  EXPECT_TRUE(again["sounds"].empty());
}

TEST_F(DriverTest, OpenedAddressesArePrintedAsTheyHappen) {
  onTap("btn", [&] { rt_.browser().open("https://x.example/privacy"); });
  EXPECT_EQ(drv_->command("tap btn"), "opened: https://x.example/privacy\n");
}

TEST_F(DriverTest, ServiceCommandsAndTheirMistakes) {
  int changes = 0;
  rt_.network().addChangeListener(
      platform::Network::ChangeListener::fresh([&](const int&) { ++changes; }));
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
      {"dump now", "ignored: usage: dump\n"},
      {"tree a b", "ignored: usage: tree [PATH]\n"},
      {"tree nothing", "ignored: no clip nothing on the main timeline (nothing)\n"},
      {"dance", "ignored: unknown command dance\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(drv_->command(c.line), c.output) << c.line;
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(rt_.network().interfaces()[0].active == false);
  EXPECT_EQ(rt_.ads().mode(), platform::AdsMode::NoFill);
}

TEST_F(DriverTest, QuitStopsTheScript) {
  int later = 0;
  onTap("btn", [&] { ++later; });
  const std::string out = run("wait 100\nkey back\ntap btn\ndump\n");
  EXPECT_EQ(out, "quit\n");
  EXPECT_EQ(later, 0);
  EXPECT_EQ(drv_->command("tap btn"), "");
}

TEST_F(DriverTest, TreeShowsEveryClipWithLabelFrameVisibilityAndPosition) {
  main_->child("cover")->setVisible(false);
  const std::string t = drv_->tree();
  EXPECT_EQ(t.substr(0, t.find('\n')), main_->name() + " label=a1 frame=1/2 visible x=0 y=0");
  EXPECT_NE(t.find("\n  panel label=- frame=1/1 visible x=200 y=0\n    slot label=- frame=1/1 "
                   "visible x=5 y=5\n"),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("\n  cover label=- frame=1/1 hidden x=600 y=400\n"), std::string::npos);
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
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].path, "btn");
  EXPECT_EQ(list[1].path, "panel.slot");
  EXPECT_TRUE(list[1].pressOnly);
  const std::string s = drv_->screen();
  EXPECT_NE(s.find("1) btn"), std::string::npos) << s;
  EXPECT_NE(s.find("2) panel.slot  (press)"), std::string::npos) << s;
}

// A typed number taps the clip shown with it: numbers stay with their clips
// while the screen stays, and clips below the level clip show the level path.
TEST_F(DriverTest, ScreenNumbersStayWithTheirClipsWithinAScreen) {
  onTap("btn", [] {});
  onTap("panel.slot", [] {});
  EXPECT_NE(drv_->screen().find("  1) btn\n  2) panel.slot\n"), std::string::npos);
  main_->child("btn")->setVisible(false);
  std::string s = drv_->screen();
  EXPECT_EQ(s.find("1)"), std::string::npos) << s;
  EXPECT_NE(s.find("  2) panel.slot\n"), std::string::npos) << s;
  main_->child("btn")->setVisible(true);
  EXPECT_NE(drv_->screen().find("  1) btn\n  2) panel.slot\n"), std::string::npos);

  main_->gotoAndStop("a2");
  onTap("level.slot", [] {});
  s = drv_->screen();
  EXPECT_NE(s.find("  1) btn\n  2) panel.slot\n  3) level.slot\n"), std::string::npos) << s;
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
  EXPECT_EQ(d0["t"], 0);
  EXPECT_EQ(d0["screen"], "a1");
  ASSERT_TRUE(d0["main"].is_object());
  EXPECT_TRUE(d0["main"].contains("GAME_STARTED"));
  EXPECT_TRUE(d0["level"].is_null());
  EXPECT_EQ(d1["t"], 5000);
  EXPECT_EQ(d1["screen"], m().GAME_MC->currentLabel());
  EXPECT_NE(d0["trace"], d1["trace"]);
}

}  // namespace
}  // namespace driver
