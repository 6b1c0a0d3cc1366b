// The page's session in the whole game, against the driver's script: the app
// hidden and shown again ends as the script's `app away`, a wait as long as
// the time hidden, and `app back` do.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/driver/driver.h"
#include "app/driver/game_hooks.h"
#include "app/game/factory.h"
#include "app/session/session.h"
#include "tests/session/whole_game.h"
#include "tests/support/game_fixture.h"

namespace session {
namespace {

using game::testing::gameLibrary;
using game::testing::uniqueTestDir;

// The page's frames: 64 a second, a time with a fraction (the carry works)
// that sums without rounding, so that the times below are exact.
constexpr double kFrameMs = 1000.0 / 64;

// The whole game on a data directory of its own, with the driver.
struct App : testing::WholeGame {
  using WholeGame::WholeGame;
  void wait(std::int64_t ms) { cmd("wait " + std::to_string(ms)); }
  // The script's away, a wait, and back.
  void awayFor(std::int64_t ms) {
    cmd("app away");
    wait(ms);
    cmd("app back");
  }
  // Level 1's winning script up to its marker "#@ until".
  void playTo(const std::string& until) {
    for (const std::string& line : game::testing::winScript(1)) {
      if (line == "#@ " + until) return;
      if (!line.empty() && line[0] != '#') cmd(line);
    }
    FAIL() << "no marker " << until;
  }
};

// The page's side: frames at 64 a second on real time, from real time 0.
struct Page {
  explicit Page(App& app) : app(app), s(*app.rt) { s.frame(t); }
  // Frames until real time `until`.
  void framesTo(double until) {
    while (t + kFrameMs <= until) s.frame(t += kFrameMs);
  }
  // Frames until `reached` holds (at most ten seconds).
  void framesUntil(const std::function<bool()>& reached) {
    const double limit = t + 10000;
    while (!reached() && t < limit) s.frame(t += kFrameMs);
    ASSERT_TRUE(reached());
  }
  // Hidden a few milliseconds after the last frame and shown `ms` later;
  // returns the clock as the app went away.
  std::int64_t hideFor(double ms) {
    s.hide(t += 3);
    const std::int64_t away = app.rt->now();
    s.show(t += ms);
    return away;
  }
  App& app;
  Session s;
  double t = 0;
};

// Once the native app has caught up with the page's clock, both stand the
// same: the dump (the game's state, the time, the sounds started), the
// display tree and every sound started or stopped.
void expectSame(App& page, App& native) {
  native.wait(page.rt->now() - native.rt->now());
  EXPECT_EQ(page.drv->dump().dump(1), native.drv->dump().dump(1));
  EXPECT_EQ(page.drv->tree(), native.drv->tree());
  const auto& a = page.rt->sound().log();
  const auto& b = native.rt->sound().log();
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].t, b[i].t) << "sound " << i;
    EXPECT_EQ(a[i].name, b[i].name) << "sound " << i;
  }
}

// The page's app and the script's, both at the same marker of level 1's
// winning script.
struct SessionAgainstDriver : ::testing::Test {
  // Plays both to the marker; returns the clock there.
  std::int64_t bothTo(const std::string& marker) {
    web.playTo(marker);
    native.playTo(marker);
    return web.rt->now();
  }
  App web{"tl_session_web"}, native{"tl_session_native"};
};

// The back key in level 1, the page hidden 600 ms later (before the exit
// dialog's 700 ms step) and shown again 2 s after that: the dialog is up and
// the level runs behind it, as after the script's away, wait and back.
TEST_F(SessionAgainstDriver, HiddenWhileTheExitDialogIsDueEndsAsAwayWaitBack) {
  const std::int64_t start = bothTo("playing");
  Page page(web);
  page.framesTo(1000);
  const std::int64_t key = web.rt->now();
  web.rt->keyDown(platform::Key::Back);
  page.framesTo(1600);
  const std::int64_t away = page.hideFor(2000);
  ASSERT_LT(away - key, 700) << "hidden before the dialog's step";
  page.framesTo(page.t + 3000);

  native.wait(key - start);
  native.cmd("key back");
  native.wait(away - key);
  native.awayFor(2000);
  expectSame(web, native);
  // As the exit flow has it: the dialog up, the level's timers and music
  // going on behind it.
  EXPECT_EQ(web.rt->mainTimeline()->find("ext_level")->y(), 0);
  EXPECT_FALSE(web.main->GAME_DEACTIVE);
  EXPECT_FALSE(web.rt->sound().playing().empty());
}

// Hidden for 2 s just after the end-of-level ad (the interstitial at the
// end of the level's break) appeared: the break ends while the app is away,
// and on the return the final page shows with the score of the hide, as
// after the script's away, wait and back.
TEST_F(SessionAgainstDriver, HiddenAsTheEndOfLevelAdShowsEndsAsAwayWaitBack) {
  const std::int64_t start = bothTo("door-used");
  Page page(web);
  page.framesUntil([&] { return web.rt->ads().fullScreenOnShow() != nullptr; });
  page.framesTo(page.t + 50);
  const auto level = driver::gameHooks(web.main).level;  // takes none of the dump's news
  const auto score = level()["Score"];
  const std::int64_t away = page.hideFor(2000);
  EXPECT_EQ(level()["label"], "FinalPage");
  page.framesTo(page.t + 3000);
  EXPECT_EQ(level()["Score"], score);

  native.wait(away - start);
  native.awayFor(2000);
  expectSame(web, native);
}

}  // namespace
}  // namespace session
