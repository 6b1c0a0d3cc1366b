// The virtual clock: timer order, intervals, owners, frame steps and tweens.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "tests/platform/fixture.h"

namespace platform::testing {
namespace {

// Drives the Runtime's virtual clock and checks the order in which timers, frame steps and tween
// completions run. Time moves only when a test calls advance or stepFrame, so each result is exact
// and nothing waits for real time. Callbacks write to the World's log, and the tests compare that
// log with the expected sequence. The tween tests add the positions of clips, which change at
// frame steps.
TEST(Clock, TimersRunInDeadlineThenStartOrder) {
  World w;
  struct Row {
    std::int64_t ms;
    const char* tag;
  };
  // Out of deadline order on purpose, with three rows at 300 ms that can only be told apart by
  // when they were started.
  const Row rows[] = {{300, "glow"}, {100, "early"}, {300, "success"}, {0, "now"}, {300, "third"}};
  for (const Row& r : rows)
    w.rt.setTimeout(
        r.ms, [&w, r] { w.log.push_back(std::string(r.tag) + "@" + std::to_string(w.rt.now())); });
  w.rt.advance(299);
  // The row with no delay has waited for advance instead of running inside setTimeout. During a
  // callback now() is the timer's own deadline, not the 299 that advance is heading for.
  EXPECT_EQ(w.take(), (Log{"now@0", "early@100"}));
  w.rt.advance(1);
  EXPECT_EQ(w.take(), (Log{"glow@300", "success@300", "third@300"}));
  EXPECT_EQ(w.rt.activeTimers(), 0);
}

TEST(Clock, TimerStartedInACallbackAtTheSameInstantRunsAfterTheOthers) {
  World w;
  w.rt.setTimeout(100, [&] {
    w.log.push_back("a");
    // Due at 100 ms like b but started after it, so it runs last, still within the same advance
    // call.
    w.rt.setTimeout(0, w.note("from a"));
  });
  w.rt.setTimeout(100, w.note("b"));
  w.rt.advance(100);
  EXPECT_EQ(w.log, (Log{"a", "b", "from a"}));
}

TEST(Clock, IntervalsTickInStartOrderAndRestartAFullPeriodLater) {
  World w;
  std::vector<std::int64_t> countdown;
  TimerId tInt = 0;
  int count = 0;
  std::function<void()> tick = [&] {
    countdown.push_back(w.rt.now());
    // The second tick comes at 2000 ms, so the new interval ticks at 3000 and 4000. It gets a
    // later place in the start order than "score", which ran after it would have reversed the last
    // two pairs.
    if (++count == 2) {  // restart inside its own callback
      w.rt.clearTimer(tInt);
      tInt = w.rt.setInterval(1000, tick);
    }
  };
  const TimerId gid = w.rt.setInterval(1000, w.note("score"));
  tInt = w.rt.setInterval(1000, [&] {
    w.log.push_back("count");
    tick();
  });
  w.rt.setTimeout(2500, [&] { w.log.push_back("half"); });
  w.rt.advance(4000);
  EXPECT_EQ(countdown, (std::vector<std::int64_t>{1000, 2000, 3000, 4000}));
  EXPECT_EQ(w.log, (Log{"score", "count", "score", "count", "half", "score", "score"}))
      << "the restarted interval runs `tick` alone and after `score`";
  w.rt.clearTimer(gid);
  w.rt.clearTimer(gid);     // harmless when repeated
  w.rt.clearTimer(123456);  // or unknown
  EXPECT_FALSE(w.rt.timerActive(gid));
  EXPECT_TRUE(w.rt.timerActive(tInt));
}

TEST(Clock, ATimerCancelledAtItsOwnInstantDoesNotRun) {
  World w;
  TimerId later = 0, interval = 0;
  w.rt.setTimeout(100, [&] {
    w.log.push_back("first");
    // Both timers are already due when this callback runs, so the clock must check again before
    // each one instead of running a list fixed beforehand.
    w.rt.clearTimer(later);     // due at this instant, started after this one
    w.rt.clearTimer(interval);  // its first tick due now too
  });
  later = w.rt.setTimeout(100, w.note("cancelled delay"));
  interval = w.rt.setInterval(100, w.note("cancelled interval"));
  w.rt.setTimeout(100, w.note("last"));
  w.rt.advance(500);
  EXPECT_EQ(w.log, (Log{"first", "last"}));
  EXPECT_EQ(w.rt.activeTimers(), 0);
}

TEST(Clock, AnIntervalClearedInItsOwnCallbackTicksNoMore) {
  World w;
  TimerId id = 0;
  // `id` is captured by reference because it gets its value only after the lambda is made; the
  // first tick comes at 100 ms, when it is set.
  id = w.rt.setInterval(100, [&] {
    w.log.push_back("tick@" + std::to_string(w.rt.now()));
    w.rt.clearTimer(id);
  });
  w.rt.advance(1000);
  EXPECT_EQ(w.log, Log{"tick@100"});
  EXPECT_FALSE(w.rt.timerActive(id));
  EXPECT_EQ(w.rt.activeTimers(), 0);
}

// A deadline past the clock's range waits for ever instead of wrapping round.
TEST(Clock, HugeDelaysWaitInsteadOfOverflowing) {
  World w;
  // From a clock at 0 neither delay would overflow. At 10 ms the first deadline lies 10 past the
  // maximum and the second 5 past it.
  w.rt.advance(10);
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  const TimerId once = w.rt.setTimeout(kMax, w.note("huge delay"));
  const TimerId every = w.rt.setInterval(kMax - 5, w.note("huge interval"));
  w.rt.setTimeout(100, w.note("normal"));
  w.rt.advance(1000);
  EXPECT_EQ(w.log, Log{"normal"});
  EXPECT_TRUE(w.rt.timerActive(once));
  EXPECT_TRUE(w.rt.timerActive(every));
}

TEST(Clock, TimersBeforeTheFrameStepOfTheSameInstant) {
  World w;  // fps 10: the first step falls at 100 ms
  w.main->setFrameHandler(1, w.note("frame step"));
  w.rt.setTimeout(100, w.note("timer"));
  w.rt.setTimeout(101, w.note("later timer"));
  // Covers the step at 100 ms and both timers: the one due at that instant goes before the step,
  // the one due 1 ms later after it.
  w.rt.advance(150);
  EXPECT_EQ(w.log, (Log{"timer", "frame step", "later timer"}));
}

TEST(Clock, FrameStepsFallAtTheFrameRate) {
  // The 9 characters replaced are exactly `"fps": 10`; if the fixture's text changes, find returns
  // npos and replace throws.
  const std::string lib24 =
      std::string(kTimelines)
          .replace(std::string(kTimelines).find("\"fps\": 10"), 9, "\"fps\": 24");
  World w(lib24.c_str());
  std::vector<std::int64_t> times;
  for (int i = 0; i < 3; ++i) {
    w.rt.stepFrame();
    times.push_back(w.rt.now());
  }
  // Step k falls at k * 1000 / 24 rounded down: 41.67, 83.33 and 125. Adding up a rounded 41 would
  // drift to 123 by the third step.
  EXPECT_EQ(times, (std::vector<std::int64_t>{41, 83, 125}));
  w.rt.advance(1000 - 125);
  // The 24th step falls exactly at 1000 ms and counts as reached.
  EXPECT_EQ(w.rt.stepSerial(), 24u);
}

TEST(Clock, StepFrameRunsTheTimersDueBeforeIt) {
  World w;
  w.rt.setTimeout(50, w.note("timer"));
  w.rt.setTimeout(150, w.note("too late"));
  w.main->setFrameHandler(1, w.note("step"));
  w.rt.stepFrame();
  EXPECT_EQ(w.log, (Log{"timer", "step"}));
  // stepFrame stops at the step itself, so the timer at 150 ms is still waiting.
  EXPECT_EQ(w.rt.now(), 100);
}

TEST(Clock, ADroppedOwnersTimersGoQuiet) {
  World w;
  auto owner = std::make_unique<Owner>();
  w.rt.setTimeout(100, w.note("delay"), owner->life());
  const TimerId interval = w.rt.setInterval(50, w.note("tick"), owner->life());
  w.rt.setTimeout(100, w.note("unowned"));
  w.rt.advance(60);
  // The interval has ticked once, at 50 ms. From here both owned timers stay silent, while the
  // unowned one still runs at 100 ms.
  owner.reset();
  w.rt.advance(200);
  EXPECT_EQ(w.log, (Log{"tick", "unowned"}));
  EXPECT_FALSE(w.rt.timerActive(interval));
}

TEST(Clock, NothingRunsAfterQuit) {
  World w;
  w.rt.setTimeout(100, [&] {
    w.log.push_back("quit");
    // Stops the rest of this instant too: the second timer due at 100 ms and the frame step that
    // would follow it.
    w.rt.quit();
  });
  w.rt.setTimeout(100, w.note("same instant"));
  w.main->setFrameHandler(1, w.note("frame"));
  w.rt.advance(1000);
  EXPECT_EQ(w.log, Log{"quit"});
}

TEST(Tweens, EndExactlyOnTheTarget) {
  World w;
  ClipPtr strip = w.main->child("always");
  strip->setY(0);
  int done = 0;
  // Eight scroll steps of -340, each started from where the last one ended.
  for (int i = 0; i < 8; ++i) {
    // Each target is worked out from the current y, so the smallest miss at the end of one tween
    // would add up over eight; 8 * -340 must give exactly -2720.
    w.rt.tweenTo(strip, std::nullopt, strip->y() - 340, 0.3, Ease::Default, [&] { ++done; });
    w.rt.advance(300);
  }
  EXPECT_EQ(strip->y(), -2720);
  EXPECT_EQ(done, 8);
  EXPECT_EQ(w.rt.activeTweens(), 0);
}

TEST(Tweens, PositionFollowsTheEaseAtFrameSteps) {
  struct Row {
    Ease ease;
    double atHalf;  // of 0 -> 100 halfway through
  };
  // Halfway, SineIn has covered 1 - cos(pi / 4), about 29 of 100, and Default already 75: the
  // first starts slowly, the second fast.
  const Row rows[] = {{Ease::SineIn, 100 * (1 - std::cos(std::numbers::pi / 4))},
                      {Ease::Default, 75}};
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.ease));
    World w;
    ClipPtr called = w.main->child("always");
    called->setPosition({0, 0});
    w.rt.tweenTo(called, 100, 50, 0.4, r.ease);
    w.rt.advance(150);  // one frame step, at 100 ms
    EXPECT_LT(called->x(), r.atHalf);
    w.rt.advance(50);  // the step at 200 ms: halfway
    EXPECT_NEAR(called->x(), r.atHalf, 1e-9);
    EXPECT_NEAR(called->y(), r.atHalf / 2, 1e-9);
    w.rt.advance(200);
    EXPECT_EQ(called->position(), (Point{100, 50}));
  }
}

TEST(Tweens, CompletionsRunWithTheTimersInStartOrder) {
  World w;
  ClipPtr a = w.main->child("always");
  w.rt.setTimeout(200, w.note("timer before"));
  // Ends at 200 ms like the two timers and was started between them, so its completion runs
  // between them.
  w.rt.tweenTo(a, std::nullopt, 0, 0.2, Ease::Default, w.note("strip"));
  // The test keeps no pointer to this clip and never places it, yet the completion still runs at
  // 500 ms.
  w.rt.tweenTo(w.rt.createClip("Anim"), 45, 95, 0.5, Ease::SineIn, w.note("flight"));
  w.rt.setTimeout(200, w.note("timer after"));
  w.rt.advance(500);
  EXPECT_EQ(w.log, (Log{"timer before", "strip", "timer after", "flight"}));
}

TEST(Tweens, ANewerTweenOfTheSamePropertyReplacesTheOlder) {
  World w;
  ClipPtr c = w.main->child("always");
  c->setPosition({0, 0});
  w.rt.tweenTo(c, 100, -340, 0.3, Ease::Default, w.note("first"));
  w.rt.advance(100);
  // Takes over y only. The older tween goes on with x and reaches 100, but its completion is never
  // logged.
  w.rt.tweenTo(c, std::nullopt, 0, 0.3, Ease::Default, w.note("second"));
  EXPECT_EQ(w.rt.activeTweens(), 2);  // the first still moves x
  w.rt.advance(500);
  EXPECT_EQ(w.log, Log{"second"});
  EXPECT_EQ(c->position(), (Point{100, 0}));
  w.rt.tweenTo(c, 5, std::nullopt, 0.3, Ease::Default, w.note("third"));
  w.rt.tweenTo(c, 7, std::nullopt, 0.3, Ease::Default, w.note("fourth"));
  // Both tweens move x alone, so nothing is left of the older one and it is dropped at once.
  EXPECT_EQ(w.rt.activeTweens(), 1);
  w.rt.advance(300);
  EXPECT_EQ(w.log, (Log{"second", "fourth"}));
  EXPECT_EQ(c->x(), 7);
}

TEST(Tweens, ASilencedCompletionStillLeavesTheClipOnTarget) {
  World w;
  // The child "two" exists on frame 2 only, so the playhead must be there before the lookup.
  w.main->gotoAndStop(2);
  ClipPtr gone = w.main->child("two");
  auto owner = std::make_unique<Owner>();
  w.rt.tweenTo(gone, 45, 95, 0.5, Ease::SineIn, w.note("done"), owner->life());
  owner.reset();
  w.main->gotoAndStop(3);  // the clip leaves the tree; its tween goes on, harmless
  w.rt.advance(600);
  EXPECT_TRUE(w.log.empty());
  // The owner silences the completion, not the movement: the clip still ends on its target.
  EXPECT_EQ(gone->position(), (Point{45, 95}));
}

}  // namespace
}  // namespace platform::testing
