// The front ends' session on made-up real times: the clock's carry and stall
// cap, hidden time, the rules of fingers and of the full-screen ad, and the
// services' news.
#include "app/session/session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/platform/fixture.h"

namespace session {
namespace {

using platform::AppEvent;
using platform::AppEventInfo;
using platform::ClipEvent;
using platform::Listener;
using platform::Point;
using platform::TapEvent;

// A stage of 800 x 600 with one button under its top-right corner (where the
// ad's close button lies) and one on the left.
constexpr const char* kStage = R"({
  "stage": { "width": 800, "height": 600, "fps": 25 },
  "document": "Main",
  "sounds": ["bgSound"],
  "symbols": {
    "Main": {
      "children": [
        { "name": "left", "symbol": "Button", "x": 0, "y": 0 },
        { "name": "corner", "symbol": "Button", "x": 600, "y": 0 }
      ]
    },
    "Button": { "box": [0, 0, 200, 200] }
  }
})";

constexpr Point kLeft{100, 100};
constexpr Point kCorner{740, 60};  // inside the ad's close button too

struct SessionTest : ::testing::Test, platform::testing::World {
  SessionTest() : World(kStage), s(rt) {
    for (const char* name : {"left", "corner"})
      for (const ClipEvent e : {ClipEvent::Press, ClipEvent::Tap})
        main->find(name)->addListener(
            e, Listener<TapEvent>::fresh([this, name, e](const TapEvent&) {
              log.push_back(std::string(e == ClipEvent::Press ? "press " : "tap ") + name);
            }));
    rt.addAppListener(AppEvent::Deactivate,
                      Listener<AppEventInfo>::fresh([this](const AppEventInfo&) {
                        log.push_back("away@" + std::to_string(rt.now()));
                      }));
    rt.addAppListener(AppEvent::Activate,
                      Listener<AppEventInfo>::fresh([this](const AppEventInfo&) {
                        log.push_back("back@" + std::to_string(rt.now()));
                      }));
  }

  // A full-screen ad on show from now, for the stand-in's showMs.
  std::shared_ptr<platform::FullScreenAd> showAd() {
    auto ad = rt.ads().createInterstitial();
    ad->load();
    rt.advance(rt.ads().loadDelayMs());
    ad->show();
    EXPECT_TRUE(ad->onShow());
    return ad;
  }

  Session s;
};

using Log = std::vector<std::string>;

// Real time in frames: what reaches the clock.
TEST_F(SessionTest, FramesFeedRealTimeWithItsCarryAndAtMostAQuarterSecondEach) {
  struct Case {
    const char* what;
    std::vector<double> frames;  // real times of the frames
    std::int64_t clock;          // where the clock stands after them
  };
  std::vector<double> sixty;  // ten seconds at 60 frames a second
  for (int i = 0; i <= 600; ++i) sixty.push_back(1000.0 + i * 1000.0 / 60);
  std::vector<double> fast;  // three seconds in frames shorter than a millisecond
  for (int i = 0; i <= 4000; ++i) fast.push_back(i * 0.75);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"the first frame feeds nothing", {5000}, 0},
      {"ten seconds at 60 fps", sixty, 10000},
      {"frames shorter than a millisecond add up", fast, 3000},
      {"a stalled frame feeds a quarter second", {0, 16, 5016, 5032}, 16 + 250 + 16},
      {"a gap just under the cap is fed whole", {0, 249.5, 250}, 250},
      {"a time earlier than one seen feeds nothing", {0, 100, 50, 150}, 150},
      {"times that are no number feed nothing", {0, nan, 40, inf, 80, -inf, 120}, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::testing::World w(kStage);
    Session session(w.rt);
    for (double t : c.frames) session.frame(t);
    EXPECT_EQ(w.rt.now(), c.clock);
  }
}

TEST_F(SessionTest, HiddenTimeReachesTheGameBetweenAwayAndBack) {
  s.frame(0);
  s.frame(100);
  s.hide(130.5);  // the time since the last frame first
  EXPECT_TRUE(s.hidden());
  EXPECT_EQ(take(), (Log{"away@130"}));
  // A second hide (pagehide after a hide) neither sends the app away again
  // nor moves the start of the hidden time; frames while hidden feed nothing.
  s.hide(900);
  s.frame(1000);
  EXPECT_EQ(rt.now(), 130);
  EXPECT_EQ(take(), Log{});
  s.show(2131);
  EXPECT_FALSE(s.hidden());
  EXPECT_EQ(rt.now(), 2131);  // 2000.5 hidden, and the carry's half
  EXPECT_EQ(take(), (Log{"back@2131"}));
  // A second show does nothing; a frame stamped before the show feeds nothing.
  s.show(2200);
  s.frame(2120);
  EXPECT_EQ(rt.now(), 2131);
  s.frame(2147.5);
  EXPECT_EQ(rt.now(), 2147);
  EXPECT_EQ(take(), Log{});
}

TEST_F(SessionTest, HiddenTimeIsFedUpToADay) {
  s.frame(0);
  s.hide(0);
  s.show(3.0 * kMaxCatchUpMs);
  EXPECT_EQ(rt.now(), kMaxCatchUpMs);
  // Hidden from the start, before any frame: the time away still counts.
  platform::testing::World w(kStage);
  Session started(w.rt);
  started.hide(500);
  started.show(2500);
  EXPECT_EQ(w.rt.now(), 2000);
}

TEST_F(SessionTest, AHideOrShowAtATimeThatIsNoNumberStillSendsTheAppAwayAndBack) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  s.frame(0);
  s.frame(100);
  s.hide(nan);
  s.show(3000);
  s.hide(3100);
  s.show(nan);
  s.frame(3200);
  // A hide at no time counts the time hidden from the last frame; a show at
  // no time feeds none of it.
  EXPECT_EQ(take(), (Log{"away@100", "back@3000", "away@3100", "back@3100"}));
  EXPECT_EQ(rt.now(), 3200);
}

TEST_F(SessionTest, AfterTheAppQuitTimeAndTheAppEventsStop) {
  s.frame(0);
  rt.quit();
  s.frame(100);
  s.hide(200);
  s.show(400);
  EXPECT_EQ(rt.now(), 0);
  EXPECT_EQ(take(), Log{});
}

TEST_F(SessionTest, OneFingerAtATimeAndOnlyItsLiftTaps) {
  struct Step {
    enum { Down, Up, Cancel } kind;
    int id;
    Point p;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    Log log;
  };
  const Case cases[] = {
      {"a tap", {{Step::Down, 1, kLeft}, {Step::Up, 1, kLeft}}, {"press left", "tap left"}},
      {"a lift off the pressed clip",
       {{Step::Down, 1, kLeft}, {Step::Up, 1, kCorner}},
       {"press left"}},
      {"a second finger is ignored, and its lift taps nothing",
       {{Step::Down, 1, kLeft},
        {Step::Down, 2, kCorner},
        {Step::Up, 2, kLeft},
        {Step::Up, 2, kCorner},
        {Step::Up, 1, kLeft}},
       {"press left", "tap left"}},
      {"the first finger's lift taps where it lifts",
       {{Step::Down, 7, kLeft}, {Step::Down, 8, kCorner}, {Step::Up, 7, kCorner}},
       {"press left"}},
      {"a cancelled press taps nothing, and frees the next finger",
       {{Step::Down, 1, kLeft},
        {Step::Cancel, 2, kLeft},
        {Step::Cancel, 1, kLeft},
        {Step::Up, 1, kLeft},
        {Step::Down, 2, kCorner},
        {Step::Up, 2, kCorner}},
       {"press left", "press corner", "tap corner"}},
      {"a lift with no press", {{Step::Up, 1, kLeft}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    Session session(rt);
    for (const Step& st : c.steps) {
      if (st.kind == Step::Down) session.pointerDown(st.id, st.p);
      if (st.kind == Step::Up) session.pointerUp(st.id, st.p);
      if (st.kind == Step::Cancel) session.pointerCancel(st.id);
    }
    EXPECT_EQ(log, c.log);
  }
}

TEST_F(SessionTest, TheFullScreenAdTakesEveryTapAndOnlyItsCloseButtonClosesIt) {
  const platform::Rect box = s.adCloseBox();
  EXPECT_TRUE(box.contains(kCorner));
  EXPECT_EQ(box.x + box.w, 800 - 24);

  // A press made before the ad appeared (here between frames, as a tap's
  // handler shows one): its lift taps nothing under the ad, nor does it close
  // the ad.
  s.frame(0);
  s.pointerDown(1, kCorner);
  auto ad = showAd();
  s.pointerUp(1, kCorner);
  EXPECT_TRUE(ad->onShow());
  EXPECT_EQ(take(), (Log{"press corner"}));

  // Presses on the ad reach nothing of the game; a lift beside the close
  // button leaves the ad up, one on it closes the ad.
  s.pointerDown(2, kLeft);
  s.pointerUp(2, kLeft);
  s.pointerDown(3, kCorner);
  s.pointerUp(4, kCorner);
  EXPECT_TRUE(ad->onShow());
  s.pointerUp(3, kCorner);
  EXPECT_FALSE(ad->onShow());
  EXPECT_EQ(take(), Log{});

  // A press on the ad whose lift comes after the ad ended taps nothing.
  ad = showAd();
  s.pointerDown(5, kLeft);
  rt.advance(rt.ads().showMs());
  EXPECT_FALSE(ad->onShow());
  s.pointerUp(5, kLeft);
  EXPECT_EQ(take(), Log{});
  // The ad appears and ends again while a finger on the game is down: the
  // press is spent.
  s.pointerDown(6, kLeft);
  ad = showAd();
  for (double t = 16; ad->onShow() && t < 10000; t += 16) s.frame(t);
  EXPECT_FALSE(ad->onShow());
  s.pointerUp(6, kLeft);
  EXPECT_EQ(take(), (Log{"press left"}));
}

TEST_F(SessionTest, EventsAreTakenOnceEachAndOnlyWebAddressesAreOpened) {
  rt.sound().play("bgSound", 5);
  rt.sound().stopAll();
  rt.browser().open("https://example.org/a");
  rt.browser().open("file:///etc/passwd");
  rt.trace().line("one");
  const Events e = s.takeEvents();
  ASSERT_EQ(e.sounds.size(), 2u);
  EXPECT_EQ(e.sounds[0].name, "bgSound");
  EXPECT_EQ(e.sounds[0].loops, 5);
  EXPECT_EQ(e.sounds[1].name, "");
  EXPECT_EQ(e.opened, (std::vector<std::string>{"https://example.org/a"}));
  EXPECT_EQ(e.trace.back(), "one");
  const Events again = s.takeEvents();
  EXPECT_TRUE(again.sounds.empty());
  EXPECT_TRUE(again.opened.empty());
  EXPECT_TRUE(again.trace.empty());
}

}  // namespace
}  // namespace session
