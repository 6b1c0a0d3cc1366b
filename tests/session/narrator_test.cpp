// The narrator in the whole game, told by both front ends: the terminal's
// line after a key, and the page's account in its frame's JSON (a finger
// through the session, frame by frame on the page's clock).
#include "app/session/narrator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/driver/driver.h"
#include "app/driver/game_hooks.h"
#include "app/driver/probe.h"
#include "app/game/factory.h"
#include "app/session/session.h"
#include "tests/session/whole_game.h"
#include "tests/support/game_fixture.h"
#include "tests/support/terminal_play.h"

namespace session {
namespace {

using game::testing::gameLibrary;
using game::testing::uniqueTestDir;
using nlohmann::ordered_json;

constexpr double kFrameMs = 1000.0 / 64;

// The whole game on a data directory of its own, set up by script lines.
struct App : testing::WholeGame {
  using WholeGame::WholeGame;
  // Level `level`'s winning script up to its first line `until` (a marker
  // "#@ ..." or a command; "" for its Play, and 300 ms on), then `more`.
  void setUp(int level, const std::string& until, const std::vector<std::string>& more) {
    bool reached = false;
    for (const std::string& line : game::testing::winScript(level)) {
      if (line == until || (until.empty() && line == "tap level.play_btn")) {
        if (until.empty()) {
          cmd(line);
          cmd("wait 300");
        }
        reached = true;
        break;
      }
      if (!line.empty() && line[0] != '#') cmd(line);
    }
    ASSERT_TRUE(reached) << "no marker " << until;
    for (const auto& line : more) cmd(line);
  }
};

// The terminal: the line "* ..." after the key listed for `path`.
struct Terminal {
  explicit Terminal(App& app)
      : app(app),
        term(*app.rt, driver::gameHooks(app.main), driver::DriverOptions{.debug = true}) {}
  void look() { screen = term.type(""); }
  std::string tap(const std::string& path) {
    const std::string key = game::testing::debugKeyOf(screen, path);
    EXPECT_FALSE(key.empty()) << path << " not listed in\n" << screen;
    const std::string out = term.type(key);
    const auto at = out.rfind("* ", 0) == 0 ? 0 : out.find("\n* ");
    if (at == std::string::npos) return "";
    const auto from = at == 0 ? 2 : at + 3;
    return out.substr(from, out.find('\n', from) - from);
  }
  App& app;
  driver::Driver term;
  std::string screen;
};

// The page's side, as app/web/main.cpp builds it: the session's fingers, the
// probe's reader, and each frame's "said" (null until there is an account).
struct Page {
  explicit Page(App& app)
      : app(app),
        probe(*app.rt, driver::gameHooks(app.main)),
        narrator(*app.rt, probe.reader()),
        s(*app.rt) {
    s.tellTaps(narrator);
    s.frame(t);
  }
  // One frame: its "said".
  ordered_json frame() {
    s.frame(t += kFrameMs);
    const auto a = narrator.next();
    if (!a) return nullptr;
    return accountJson(*a, feedbackBand(*app.rt, {844, 390}));
  }
  // A finger down at `p` and lifted `holdMs` later (frames between); the
  // frames' first "said" from the finger down on (at most three seconds).
  ordered_json tapAt(platform::Point p, double holdMs = 80) {
    ordered_json said = nullptr;
    s.pointerDown(1, p);
    const double down = t;
    framesSaid.clear();
    for (double held = 0; held < holdMs; held += kFrameMs) keep(said, frame());
    s.pointerUp(1, p);
    const double until = t + 3000;
    while (said.is_null() && t < until) keep(said, frame());
    saidAfterMs = t - down;
    return said;
  }
  ordered_json tap(const std::string& path) {
    std::string why;
    const auto clip = probe.resolve(path, why);
    EXPECT_NE(clip, nullptr) << why;
    if (!clip) return nullptr;
    return tapAt(*app.rt->centreOf(clip));
  }
  void keep(ordered_json& said, ordered_json f) {
    framesSaid.push_back(!f.is_null());
    if (said.is_null()) said = std::move(f);
  }
  App& app;
  driver::Probe probe;
  Narrator narrator;
  Session s;
  double t = 0;
  std::vector<bool> framesSaid;  // per frame since the last finger down: whether it said
  double saidAfterMs = 0;        // from the finger down to the frame that said
};

// The stage boxes of the page's band and of the things a finger reaches.
bool overlapsAny(const ordered_json& band, const std::vector<platform::Rect>& boxes) {
  const platform::Rect b{band[0], band[1], band[2], band[3]};
  return std::any_of(boxes.begin(), boxes.end(),
                     [&](const platform::Rect& r) { return r.intersect(b).has_value(); });
}

// The narrator's cases, each told by the terminal (the line after the key
// listed for `path`) and by the page (a finger on its centre: the frame's
// "said"). `until`: the level's winning script is played up to this line (a
// marker "#@ ..." or a command; "" for the level's Play), then `more`;
// `prior` are taps made through the front end first (a control's presses
// count there); `meanwhile` runs after the terminal's look, just before the
// tap. `line`: the sentence (a trailing "..." for a start); `shown`: the page
// shows it (the screen does not show what the tap did).
TEST(Narrator, EveryKindIsToldAlikeByBothFrontEnds) {
  struct Case {
    const char* what;
    int level;
    std::string until;
    std::vector<std::string> more;
    std::string path;
    std::string kind;
    std::string line;
    bool shown = false;
    std::string why = "";
    std::vector<std::string> prior = {};
    std::string meanwhile = "";
  };
  const std::string lock = "level.Clip1.m3.m3_1.hitMc";
  const Case cases[] = {
      {"nothing, on a screen with buttons low on both sides",
       1,
       "tap next_btns",
       {},
       "rateBtn",
       "nothing",
       "...",
       true},
      {"took", 1, "", {}, "level.Clip1.obj23_0", "took", "Taken: a small iron key."},
      {"took a note: how it is read is said, not named",
       1,
       "tap level.Clip1.m4.m4_1.obj3_0",
       {},
       "level.Clip1.m4.m4_1.obj3_0",
       "took",
       "Taken: a small notebook (a note: tap it in your inventory to read it)."},
      {"looked closer",
       1,
       "",
       {},
       "level.Clip1.m3",
       "looked closer",
       "You look closer at a drawer with a small brass keyhole."},
      {"went back",
       1,
       "",
       {"tap level.Clip1.m3", "step 2"},
       "level.DownBtn",
       "went back",
       "You step back."},
      {"went", 1, "", {}, "level.RightBtn", "went", "You go to ..."},
      {"went with a note open: it stays open, and the page says so",
       1,
       "tap level.CloseBtn",
       {},
       "level.RightBtn",
       "went",
       "You go to the kitchen (level 1, scene 2 of 5); the note stays open: "
       "close it to see the room.",
       true},
      {"turned",
       1,
       "",
       {"tap level.Clip1.m5", "step 2", "tap level.Clip1.m5.m5_1.clickmc", "step 2"},
       "level.Clip1.m5.m5_1.c1",
       "turned",
       "Now: number wheel 1 showing 2."},
      {"picked",
       1,
       "",
       {"tap level.Clip1.obj23_0", "wait 800"},
       "level.PAN_MC.CONT_MC.md23",
       "picked",
       "Picked: a small iron key (now tap where it should go)."},
      {"opened: a question",
       1,
       "",
       {},
       "level.HOME_BTN",
       "opened",
       "Leave this level for the level choice?"},
      {"a question's answer",
       1,
       "",
       {"tap level.HOME_BTN", "step 2"},
       "level.HomeMc.hmeNoBtn",
       "answered",
       "You answer No."},
      {"refused: nothing picked",
       1,
       "",
       {"tap level.Clip1.m3", "step 2"},
       lock,
       "refused",
       "Nothing happens: pick an item you carry first, then tap here.",
       true,
       "nothing picked"},
      {"refused: the wrong item",
       1,
       "",
       {"tap level.Clip1.obj23_0", "wait 800", "tap level.Clip1.m3", "step 2",
        "press level.PAN_MC.CONT_MC.md23"},
       lock,
       "refused",
       "The small iron key does not fit here.",
       true,
       "wrong item"},
      {"input held: the fly-in of an item taken",
       1,
       "",
       {},
       "level.RightBtn",
       "held",
       "A moment: the game is busy.",
       true,
       "input held",
       {},
       "tap level.Clip1.obj23_0"},
      {"counted: the second press",
       3,
       "#@ set-press",
       {"tap level.LeftBtn", "step 2", "tap level.LeftBtn", "step 2", "tap level.LeftBtn", "step 2",
        "tap level.LeftBtn", "step 2", "tap level.Clip1.m2", "step 2"},
       "level.Clip1.m2.m2_1.c1",
       "counted",
       "You press button 1: 2 presses so far.",
       true,
       "",
       {"level.Clip1.m2.m2_1.c1"}},
      {"used, the close-up closing: what changed in the room (the cabinet still there, open)",
       1,
       "",
       {"tap level.Clip1.obj23_0", "wait 800"},
       "level.Clip1.m1.m1_1.hitMc",
       "used",
       "Used: a small iron key; the close-up closes; now: the wall cabinet, open and empty.",
       false,
       "",
       {"level.Clip1.m1"},
       "press level.PAN_MC.CONT_MC.md23"},
      {"counted: a lone control, named without a number",
       2,
       "#@ order-3.5",
       {"tap level.Clip3.m3", "step 2", "tap level.Clip3.m3.m3_1.clickmc", "step 2"},
       "level.Clip3.m3.m3_1.c1",
       "counted",
       "You press the bell: 1 press so far.",
       true},
      {"a question's answer that unlocks a level: the level's new look is said",
       2,
       "tap L2",
       {},
       "level_ad.levelYes",
       "answered",
       "You answer Yes; now: level 2.",
       false,
       "",
       {"L2"}},
      {"a lock set right before its clue is seen: it does nothing, and says so",
       1,
       "",
       {"tap level.Clip1.m5",
        "step 2",
        "tap level.Clip1.m5.m5_1.clickmc",
        "step 2",
        "tap level.Clip1.m5.m5_1.c1",
        "tap level.Clip1.m5.m5_1.c1",
        "tap level.Clip1.m5.m5_1.c1",
        "tap level.Clip1.m5.m5_1.c1",
        "tap level.Clip1.m5.m5_1.c1",
        "tap level.Clip1.m5.m5_1.c1",
        "tap level.Clip1.m5.m5_1.c1",
        "tap level.Clip1.m5.m5_1.c2",
        "tap level.Clip1.m5.m5_1.c2",
        "tap level.Clip1.m5.m5_1.c2",
        "tap level.Clip1.m5.m5_1.c2",
        "tap level.Clip1.m5.m5_1.c2",
        "tap level.Clip1.m5.m5_1.c2",
        "tap level.Clip1.m5.m5_1.c2",
        "tap level.Clip1.m5.m5_1.c2",
        "tap level.Clip1.m5.m5_1.c2",
        "tap level.Clip1.m5.m5_1.c4",
        "tap level.Clip1.m5.m5_1.c4",
        "tap level.Clip1.m5.m5_1.c4",
        "step 2"},
       "level.Clip1.m5.m5_1.c4",
       "turned",
       "Now: number wheel 4 showing 5; nothing happens yet: this puzzle waits for its clue to be "
       "found.",
       true},
      {"looked closer with an item picked, where its target then lies",
       2,
       "tap level.Clip4.m6",
       {"tap level.Clip4.m6", "step 2", "press level.PAN_MC.CONT_MC.md12"},
       "level.Clip4.m6.m6_1.clickmc",
       "looked closer",
       "You look closer: a music case with a round keyhole; still picked: a round-headed key (tap "
       "again where it should go).",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    App native("tl_narrator_native"), web("tl_narrator_web");
    native.setUp(c.level, c.until, c.more);
    web.setUp(c.level, c.until, c.more);
    Terminal term(native);
    Page page(web);
    for (const auto& p : c.prior) {
      term.look();
      term.tap(p);
      page.tap(p);
      native.cmd("wait 400");
      for (int i = 0; i < 26; ++i) page.frame();
    }
    term.look();
    if (!c.meanwhile.empty()) {
      native.cmd(c.meanwhile);
      web.cmd(c.meanwhile);
    }
    const std::string line = term.tap(c.path);
    const ordered_json said = page.tap(c.path);
    ASSERT_FALSE(said.is_null()) << "the page said nothing";
    if (c.line.ends_with("..."))
      EXPECT_EQ(line.rfind(c.line.substr(0, c.line.size() - 3), 0), 0u) << line;
    else
      EXPECT_EQ(line, c.line);
    EXPECT_EQ(said["line"], line) << said;
    EXPECT_EQ(said["kind"], c.kind) << said;
    EXPECT_EQ(said["why"], c.why) << said;
    EXPECT_EQ(!said["inSight"].get<bool>(), c.shown) << said;
    if (c.shown) {
      EXPECT_FALSE(overlapsAny(said["band"], page.probe.reachable())) << said;
    }
    // Said once the game has settled (a held tap at once, the finger still down).
    if (c.kind == "held")
      EXPECT_TRUE(page.framesSaid.front()) << "not said at once";
    else
      EXPECT_GE(page.saidAfterMs, kSettleMs);
  }
}

// A tap on the full-screen ad's body (the end-of-level ad) is no tap on the
// game: it says so at once and the game under it stays as it was; a tap on
// its close button closes it and says nothing of the game.
TEST(Narrator, ATapOnTheAdIsNoTapOnTheGame) {
  App web("tl_narrator_ad");
  web.setUp(1, "#@ door-used", {});
  Page page(web);
  for (int i = 0; i < 640 && !web.rt->ads().fullScreenOnShow(); ++i) page.frame();
  ASSERT_NE(web.rt->ads().fullScreenOnShow(), nullptr);
  const auto before = web.drv->dump()["level"];
  const ordered_json said = page.tapAt({640, 360});
  ASSERT_FALSE(said.is_null());
  EXPECT_EQ(said["input"], "ad");
  EXPECT_EQ(said["kind"], "refused");
  EXPECT_EQ(said["why"], "ad");
  EXPECT_TRUE(page.framesSaid.back() || page.framesSaid.front());
  EXPECT_EQ(web.drv->dump()["level"]["label"], before["label"]);
  const platform::Rect close = page.s.adCloseBox();
  const ordered_json closed = page.tapAt({close.x + close.w / 2, close.y + close.h / 2});
  EXPECT_EQ(web.rt->ads().fullScreenOnShow(), nullptr);
  EXPECT_TRUE(closed.is_null() || closed["input"] != "ad") << closed;
}

// A line belongs to the screen it was said on: the door's opening, said as
// the level ends, is taken back once the final page is up; and the close-up
// closing on the key's use is no step back.
TEST(Narrator, TheLineShownIsTakenBackWhenTheLevelEnds) {
  App web("tl_narrator_end");
  web.setUp(1, "tap level.Clip1.m6.m6_1.hitMc", {"wait 300"});
  Page page(web);
  const ordered_json said = page.tap("level.Clip1.m6.m6_1.hitMc");
  ASSERT_FALSE(said.is_null());
  EXPECT_EQ(said["line"],
            "Used: the large front-door key; the close-up closes; the front door opens.");
  EXPECT_FALSE(said["inSight"].get<bool>());
  ordered_json cleared = nullptr;
  double at = page.t;
  for (int i = 0; i < 64 * 2 && cleared.is_null(); ++i) cleared = page.frame();
  ASSERT_FALSE(cleared.is_null()) << "the line stays on " << web.drv->dump()["level"]["label"];
  EXPECT_TRUE(cleared["clears"].get<bool>()) << cleared;
  EXPECT_LT(page.t - at, kShownMs);
  EXPECT_NE(web.drv->dump()["level"]["label"], "play");
}

// Two taps in quick succession: the first is told when the second comes
// (no account overtaken in silence), the second once the game settles.
TEST(Narrator, ATapOvertakenByTheNextIsStillTold) {
  App web("tl_narrator_two");
  web.setUp(1, "", {"tap level.Clip1.m3", "step 2"});
  Page page(web);
  std::string why;
  const auto centre = [&](const std::string& path) {
    return *web.rt->centreOf(page.probe.resolve(path, why));
  };
  page.s.pointerDown(1, centre("level.Clip1.m3.m3_1.hitMc"));
  page.s.pointerUp(1, centre("level.Clip1.m3.m3_1.hitMc"));
  page.frame();
  const ordered_json second = page.tap("level.DownBtn");
  ASSERT_FALSE(second.is_null());
  EXPECT_EQ(second["kind"], "refused") << second;
  // (the refusal's line, said in the close-up, is taken back as it goes)
  ordered_json next = nullptr;
  for (int i = 0; i < 100 && (next.is_null() || next["effects"].empty()); ++i) next = page.frame();
  ASSERT_FALSE(next.is_null());
  EXPECT_EQ(next["line"], "You step back.");
}

// The terminal: a key typed while the game holds input after the one
// before (an item taken, flying in) is said at once, and the take is still
// told once the game has settled.
TEST(Narrator, AKeyWhileHeldIsSaidAndTheKeyBeforeIsStillTold) {
  App native("tl_narrator_held");
  native.setUp(1, "", {});
  Terminal term(native);
  term.look();
  const std::string take = game::testing::debugKeyOf(term.screen, "level.Clip1.obj23_0");
  const std::string right = game::testing::debugKeyOf(term.screen, "level.RightBtn");
  ASSERT_FALSE(take.empty() || right.empty()) << term.screen;
  EXPECT_EQ(term.term.enter(take), "");
  native.rt->advance(50);
  EXPECT_EQ(term.term.enter(right), "* A moment: the game is busy.\n> ");
  const std::string after = term.term.type("");
  EXPECT_NE(after.find("* Taken: a small iron key.\n"), std::string::npos) << after;
}

// The page: a tap while the game holds input after the tap before (an item
// taken, flying in) is said at once, and the take is still told once the
// game has settled, as the take it is.
TEST(Narrator, ATapWhileHeldIsSaidAndTheTapBeforeIsStillTold) {
  App web("tl_narrator_page_held");
  web.setUp(1, "", {});
  Page page(web);
  std::string why;
  const auto centre = [&](const std::string& path) {
    return *web.rt->centreOf(page.probe.resolve(path, why));
  };
  page.s.pointerDown(1, centre("level.Clip1.obj23_0"));
  page.s.pointerUp(1, centre("level.Clip1.obj23_0"));
  page.frame();
  const ordered_json held = page.tapAt(centre("level.RightBtn"));
  ASSERT_FALSE(held.is_null());
  EXPECT_EQ(held["kind"], "held") << held;
  ordered_json next = nullptr;
  for (int i = 0; i < 200 && next.is_null(); ++i) next = page.frame();
  ASSERT_FALSE(next.is_null());
  EXPECT_EQ(next["line"], "Taken: a small iron key.") << next;
}

// The porch door's keypad, its code tapped in quick succession: the line of
// a press never stands once the keypad is gone (over the door unlocked, over
// the level's end), and the last press, the one that opens the lock, says
// so. The page's line is followed as it shows it: a line until its time on
// show ends or an account clears it.
TEST(Narrator, TheKeypadsLastPressSaysWhatItDidAndNoPressOutlivesTheKeypad) {
  App web("tl_narrator_keypad");
  web.setUp(2, "tap level.Clip5.m7.m7_1.c7", {});
  Page page(web);
  const auto place = page.probe.reader().place;
  std::string shown;  // the line on show, "" for none
  double hideAt = 0;
  std::vector<std::string> lines;
  const auto follow = [&](const ordered_json& said) {
    if (page.t >= hideAt) shown.clear();
    if (said.is_null() || said.contains("moved")) return;
    if (said["clears"].get<bool>()) shown.clear();
    if (!said["inSight"].get<bool>() && !said["line"].get<std::string>().empty()) {
      shown = said["line"];
      hideAt = page.t + said["showMs"].get<double>();
      lines.push_back(shown);
    }
  };
  for (const char* button : {"c7", "c6", "c4", "c9", "c3"}) {
    std::string why;
    const auto clip = page.probe.resolve(std::string("level.Clip5.m7.m7_1.") + button, why);
    ASSERT_NE(clip, nullptr) << why;
    const platform::Point p = *web.rt->centreOf(clip);
    page.s.pointerDown(1, p);
    follow(page.frame());
    page.s.pointerUp(1, p);
    follow(page.frame());
  }
  bool gone = false;
  for (int i = 0; i < 64 * 3; ++i) {
    follow(page.frame());
    gone = gone || place().find("|zoom") == std::string::npos;
    if (gone) {
      EXPECT_EQ(shown.find("press"), std::string::npos)
          << "at " << page.t << " ms on " << place() << ": " << shown;
    }
  }
  EXPECT_TRUE(gone);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find(
               "The close-up closes; the porch door opens; gone from your inventory: an "
               "unfolded torn page.") != std::string::npos;
  })) << ::testing::PrintToString(lines);

  // The terminal, key by key: each press counted, the last one's doing told.
  App native("tl_narrator_keypad_term");
  native.setUp(2, "tap level.Clip5.m7.m7_1.c7", {});
  Terminal term(native);
  term.look();
  std::vector<std::string> said;
  for (const char* button : {"c7", "c6", "c4", "c9", "c3"}) {
    said.push_back(term.tap(std::string("level.Clip5.m7.m7_1.") + button));
    term.look();
  }
  EXPECT_EQ(said[3], "You press button 9 (row 2, column 4): 1 press so far.");
  EXPECT_EQ(said[4],
            "The close-up closes; the porch door opens; gone from your inventory: an unfolded torn "
            "page.");
}

}  // namespace
}  // namespace session
