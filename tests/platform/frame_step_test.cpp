// The frame step under changes to the tree: clips removed, replaced or
// released while a step holds them on its lists, and the count of clips that
// play or wait, which lets a step skip the walk of the tree. Run these under
// the sanitizers: a clip freed while the step still uses it shows there.
#include <gtest/gtest.h>

#include "tests/platform/fixture.h"

namespace platform::testing {
namespace {

// Tokens that tell whether clips have been destroyed, without holding on to
// the clips' memory (a weak pointer would keep it, and hide a use after the
// clip's end from the sanitizer).
using Released = std::vector<std::weak_ptr<const char>>;

Released watch(const World& w, std::initializer_list<const char*> paths) {
  Released out;
  for (const char* p : paths) {
    auto token = std::make_shared<const char>(0);
    out.push_back(token);
    w.main->find(p)->addListener(ClipEvent::Press, TapListener::fresh([token](const TapEvent&) {}));
  }
  return out;
}

bool allReleased(const Released& tokens) {
  return std::all_of(tokens.begin(), tokens.end(), [](const auto& t) { return t.expired(); });
}

struct TreeChangeCase {
  const char* what;
  // Sets the scene up and returns the clips that only the tree holds and that
  // the step takes out of it.
  std::function<Released(World&)> arrange;
  Log expected;
};

// Every clip removed here is held by nothing but the tree, so a step that
// used one after letting go of it would read freed memory.
TEST(FrameStep, ClipsRemovedDuringAStepAreSkippedAndReleasedAfterIt) {
  const std::vector<TreeChangeCase> cases = {
      {"a pending handler removes clips that wait later in the same phase",
       [](World& w) {
         w.main->gotoAndStop(2);
         for (const char* p : {"two", "nest", "nest.inner"})
           w.main->find(p)->setFrameHandler(1, w.note(p));
         w.main->setFrameHandler(2, [&w] {
           w.log.push_back("main");
           w.rt.mainTimeline()->gotoAndStop(4);
         });
         return watch(w, {"two", "nest", "nest.inner"});
       },
       {"main"}},
      {"a pending handler removes clips that play (listed by the same walk)",
       [](World& w) {
         w.main->gotoAndStop(2);
         for (const char* p : {"two", "nest", "nest.inner"}) {
           w.main->find(p)->play();
           w.main->find(p)->setFrameHandler(2, w.note(p));
         }
         w.main->setFrameHandler(2, [&w] {
           w.log.push_back("main");
           w.rt.mainTimeline()->gotoAndStop(4);
         });
         return watch(w, {"two", "nest", "nest.inner"});
       },
       {"main"}},
      {"a playing clip's handler removes clips that play after it",
       [](World& w) {
         w.main->gotoAndStop(3);
         ClipPtr always = w.main->child("always");
         always->play();
         always->setFrameHandler(2, [&w] {
           w.log.push_back("always");
           w.rt.mainTimeline()->gotoAndStop(4);
         });
         for (const char* p : {"nest", "nest.inner"}) {
           w.main->find(p)->play();
           w.main->find(p)->setFrameHandler(2, w.note(p));
         }
         return watch(w, {"nest", "nest.inner"});
       },
       {"always"}},
      {"a handler removes its own parent and goes on",
       [](World& w) {
         w.main->gotoAndStop(3);
         ClipPtr nest = w.main->child("nest");
         nest->play();
         nest->setFrameHandler(2, w.note("nest"));
         ClipPtr inner = nest->child("inner");
         inner->play();
         inner->setFrameHandler(2, [&w, raw = inner.get()] {
           w.rt.mainTimeline()->gotoAndStop(4);
           w.log.push_back(raw->name() + (raw->parent()->onStage() ? " parent on" : " parent off"));
         });
         return watch(w, {"nest", "nest.inner"});
       },
       {"nest", "inner parent off"}},
      {"a pending handler replaces the main timeline",
       [](World& w) {
         w.main->gotoAndStop(2);
         w.main->play();
         w.main->child("two")->setFrameHandler(1, w.note("two"));
         w.main->setFrameHandler(2, [&w] {
           w.log.push_back("main");
           w.rt.placeDocument({});
         });
         Released gone = watch(w, {"two", "nest", "nest.inner"});
         auto token = std::make_shared<const char>(0);
         gone.push_back(token);
         w.main->setFrameHandler(3, [token] {});
         return gone;
       },
       {"main"}},
  };
  for (const TreeChangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    const Released removed = c.arrange(w);
    w.main.reset();  // from here only the tree holds the clips (handlers ask the runtime)
    w.rt.stepFrame();
    EXPECT_EQ(w.log, c.expected);
    EXPECT_TRUE(allReleased(removed)) << "removed clips are let go once the step is done";
    ClipPtr main = w.rt.mainTimeline();
    EXPECT_TRUE(main->onStage());
    w.take();
    w.rt.stepFrames(2);  // later steps do not reach the removed clips either
    EXPECT_TRUE(w.log.empty());
  }
}

TEST(FrameStep, ANewMainTimelineMadeInAStepWaitsForTheNextStep) {
  World w;
  w.main->setFrameHandler(1, [&w] { w.rt.placeDocument({})->play(); });
  w.rt.stepFrame();
  ClipPtr fresh = w.rt.mainTimeline();
  EXPECT_NE(fresh, w.main);
  EXPECT_EQ(fresh->currentFrame(), 1);
  w.rt.stepFrame();
  EXPECT_EQ(fresh->currentFrame(), 2);
}

// Advancing the clock from inside a handler would run a step inside the step
// (and timers inside the handler): it is refused, like stepFrame().
TEST(FrameStep, AdvancingTheClockInsideAStepIsRefused) {
  World w;
  w.main->gotoAndStop(3);
  ClipPtr always = w.main->child("always");
  always->play();
  always->setFrameHandler(2, [&w, once = true]() mutable {
    if (!std::exchange(once, false)) return;
    w.main->gotoAndStop(4);  // takes nest and inner out while the step lists them
    w.rt.advance(1000);
    w.rt.stepFrame();
    w.log.push_back("t=" + std::to_string(w.rt.now()));
  });
  for (const char* p : {"nest", "nest.inner"}) w.main->find(p)->play();
  const Released removed = watch(w, {"nest", "nest.inner"});
  w.rt.setTimeout(150, w.note("timer"));
  w.rt.stepFrame();
  EXPECT_EQ(w.take(), Log{"t=100"});
  EXPECT_TRUE(allReleased(removed));
  EXPECT_EQ(w.rt.stepSerial(), 1u);
  EXPECT_EQ(w.rt.trace().lines(),
            (std::vector<std::string>{"advance called inside a frame step: ignored",
                                      "stepFrame called inside a frame step: ignored"}));
  w.rt.advance(100);
  EXPECT_EQ(w.take(), Log{"timer"});
}

struct CountCase {
  const char* what;
  std::function<void(World&)> act;  // leaves no clip playing or waiting
};

// The step skips its walk while no clip plays or waits; every way a clip stops
// playing or waiting, or goes away, must keep that count right, or a clip
// that plays would be skipped.
TEST(FrameStep, APlayingClipAdvancesWhateverHappenedToOtherClipsBefore) {
  const std::vector<CountCase> cases = {
      {"an off-stage clip played, then released",
       [](World& w) { w.rt.createClip("Anim")->play(); }},
      {"an off-stage clip given a pending entry, then released",
       [](World& w) { w.rt.createClip("Anim")->setFrameHandler(1, [] {}); }},
      {"an off-stage clip playing and waiting, then released",
       [](World& w) {
         ClipPtr c = w.rt.createClip("Anim");
         c->gotoAndPlay(2);
         c->setFrameHandler(2, [] {});
         c->gotoAndPlay(2);  // to the frame shown: changes nothing
       }},
      {"a clip removed while playing and waiting, moved after, then released",
       [](World& w) {
         w.main->gotoAndStop(2);
         ClipPtr two = w.main->child("two");
         two->play();
         two->setFrameHandler(1, [] {});
         w.main->gotoAndStop(1);  // drops its entry
         two->gotoAndPlay(3);     // a go-to on a removed clip
         two->setFrameHandler(3, [] {});
         two->stop();
       }},
      {"a playing clip that removes itself in its own handler",
       [](World& w) {
         w.main->gotoAndStop(2);
         ClipPtr two = w.main->child("two");
         two->play();
         two->setFrameHandler(2, [&w] { w.main->gotoAndStop(1); });
         w.rt.stepFrame();
       }},
      {"pending entries that ran, were dropped or were silenced",
       [](World& w) {
         ClipPtr always = w.main->child("always");
         always->setFrameHandler(1, [] {});
         always->setFrameHandler(1, {});
         auto owner = std::make_unique<Owner>();
         w.main->setFrameHandler(
             1, [] {}, owner->life());
         owner.reset();
         always->setFrameHandler(1, [] {});
         w.rt.stepFrame();
         always->setFrameHandler(1, [] {});
         always->clearFrameHandlers();
       }},
      {"play and stop repeated",
       [](World& w) {
         ClipPtr always = w.main->child("always");
         always->play();
         always->play();
         always->gotoAndPlay(1);
         always->stop();
         always->stop();
       }},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    c.act(w);
    w.main->gotoAndStop(1);
    w.main->play();
    w.rt.stepFrame();
    EXPECT_EQ(w.main->currentFrame(), 2);
  }
}

struct OrderCase {
  const char* what;
  std::function<void(World&)> arrange;  // then one step
  Log expected;                         // the handlers' notes, then "<path>@<frame>" of each
};

// Most playing clips move on without running game code or changing their
// children; the step moves those as it walks the tree, which must look the
// same as moving them in order after the pending phase: a handler that runs
// before a clip's turn (pending, or of a clip before it) sees it unmoved and
// may stop it, and one that runs after it sees it moved.
TEST(FrameStep, ClipsThatRunNoCodeMoveInTheirTurn) {
  const std::vector<OrderCase> cases = {
      {"a pending handler stops a clip that would move",
       [](World& w) {
         w.main->child("always")->play();
         w.main->setFrameHandler(1, [&w] {
           w.log.push_back("pending sees always@" +
                           std::to_string(w.main->child("always")->currentFrame()));
           w.main->child("always")->stop();
         });
       },
       {"pending sees always@1", "always@1"}},
      {"a clip's handler stops a later one and sees an earlier one moved",
       [](World& w) {
         w.main->gotoAndStop(2);
         ClipPtr always = w.main->child("always"), two = w.main->child("two");
         ClipPtr inner = w.main->find("nest.inner");
         for (const ClipPtr& c : {always, two, inner}) c->play();
         two->setFrameHandler(2, [&w, always, inner] {
           w.log.push_back("two sees always@" + std::to_string(always->currentFrame()) + " inner@" +
                           std::to_string(inner->currentFrame()));
           inner->stop();
         });
       },
       {"two sees always@2 inner@1", "always@2", "two@2", "nest.inner@1"}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    c.arrange(w);
    w.rt.stepFrame();
    for (const char* p : {"always", "two", "nest.inner"})
      if (ClipPtr clip = w.main->find(p))
        w.log.push_back(std::string(p) + "@" + std::to_string(clip->currentFrame()));
    EXPECT_EQ(w.log, c.expected);
  }
}

// A clip kept past its runtime (one that plays and waits for its frame
// handler, so it counts in the runtime's tally of active clips) is cut off
// from the tree that has gone, keeps its own state, never runs the handler,
// and is released whole when let go: under the sanitizers a release that
// touched the runtime's memory would show as a use after free.
TEST(FrameStep, AClipMayOutliveItsRuntime) {
  ClipPtr kept;
  int runs = 0;
  auto token = std::make_shared<const char>(0);
  std::weak_ptr<const char> handlerHeld = token;
  {
    World w;
    kept = w.main->child("always");
    kept->play();
    kept->setFrameHandler(1, [&runs, token] { ++runs; });
    token.reset();
  }
  EXPECT_EQ(kept->parent(), nullptr) << "the tree it stood in has gone";
  EXPECT_TRUE(kept->isPlaying());
  EXPECT_EQ(kept->currentFrame(), 1);
  EXPECT_FALSE(handlerHeld.expired()) << "the kept clip still holds its handler";
  kept.reset();
  EXPECT_TRUE(handlerHeld.expired()) << "releasing the clip lets go of its handler";
  EXPECT_EQ(runs, 0) << "no frame step ran after the runtime ended";
}

}  // namespace
}  // namespace platform::testing
