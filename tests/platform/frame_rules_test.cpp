// The frame rules of the display runtime: which handlers run when, which
// children exist, labels, playing, and changes to the tree during a step.
#include <gtest/gtest.h>

#include "tests/platform/fixture.h"

namespace platform::testing {
namespace {

// Drives a clip tree through go-tos, attached frame handlers and frame steps, then compares the
// log of handler calls, or the state of the clips, with what the rules demand. Two routes lead to
// a handler: a go-to to another frame runs it inside the call, while attaching one to the frame
// shown leaves a pending entry for the next step. A step runs the pending entries first and then
// advances the playing clips. The table test works on a log shared by act and the handlers it
// attaches; the later tests look at labels, children, removal and clips outside the tree.
struct FrameCase {
  const char* rule;
  std::function<void(World&)> act;
  Log expected;
};

TEST(FrameRules, HandlersRunAsTheRulesSay) {
  const std::vector<FrameCase> cases = {
      {"a go-to runs the reached frame's handler inside the call",
       [](World& w) {
         w.wire(w.main);
         w.take();  // frame 1 is shown: that entry is pending, dropped by the move
         // The go-to logs main@3 before it returns. Frame 1's pending entry went with the move and
         // the clip is stopped, so the step after it adds nothing.
         w.main->gotoAndStop(3);
         w.log.push_back("returned");
         w.rt.stepFrame();
       },
       {"main@3", "returned"}},
      {"playing runs each reached frame's handler, then wraps to frame 1",
       [](World& w) {
         w.main->gotoAndPlay(2);
         // Wiring comes after the go-to, so frame 2's handler cannot run inside the call. Three
         // steps then give four entries: the first runs the pending main@2 and advances to main@3,
         // the second reaches main@4, and the third wraps to main@1.
         w.wire(w.main);  // frame 2 pending: runs in the first step, which then advances
         w.rt.stepFrames(3);
       },
       {"main@2", "main@3", "main@4", "main@1"}},
      {"a go-to to the frame shown runs nothing",
       [](World& w) {
         w.main->gotoAndStop(2);
         w.wire(w.main);
         // Wiring left a pending entry for frame 2, but no step is taken here, so a handler name
         // in the log could only come from one of these go-tos.
         w.main->gotoAndStop(2);
         w.main->gotoAndPlay(2);
         w.main->stop();
         w.log.push_back("after go-tos");
       },
       {"after go-tos"}},
      {"a handler attached to the frame shown runs once at the next step",
       [](World& w) {
         w.main->setFrameHandler(1, w.note("pending"));
         w.log.push_back("attached");
         // Three steps but one expected entry: the first step uses up the pending entry, and a
         // clip resting on its frame does not make another.
         w.rt.stepFrames(3);
       },
       {"attached", "pending"}},
      {"a pending handler does not run when the clip moves before the step",
       [](World& w) {
         w.main->setFrameHandler(1, w.note("a1"));
         // Leaving frame 1 drops its entry, and the return runs a1 inside the second go-to. An
         // entry that survived the round trip would log a1 again in the steps below.
         w.main->gotoAndStop(2);
         w.main->gotoAndStop(1);  // back on the frame, but the entry is gone
         w.rt.stepFrames(2);
       },
       {"a1"}},
      {"attaching twice before the step keeps one entry running the newest handler",
       [](World& w) {
         w.main->setFrameHandler(1, w.note("old"));
         w.main->setFrameHandler(1, w.note("new"));
         w.rt.stepFrames(2);
       },
       {"new"}},
      {"attaching to a frame replaces its handler",
       [](World& w) {
         // Frame 2 is not the frame shown, so neither call makes a pending entry; the go-to runs
         // whatever handler is stored last.
         w.main->setFrameHandler(2, w.note("first"));
         w.main->setFrameHandler(2, w.note("second"));
         w.main->gotoAndStop(2);
       },
       {"second"}},
      {"re-attaching to a resting frame runs its handler again at the next step",
       [](World& w) {
         w.main->gotoAndStop(2);
         w.main->setFrameHandler(2, w.note("refresh"));
         w.rt.stepFrame();
         w.main->setFrameHandler(2, w.note("refresh again"));
         // Two steps after the second attach show that the new entry is also used up by one run.
         w.rt.stepFrames(2);
       },
       {"refresh", "refresh again"}},
      {"an entry made during the pending phase waits for the next step",
       [](World& w) {
         ClipPtr always = w.main->child("always");
         always->setFrameHandler(1, w.note("always old"));
         // Both clips are already waiting when this step begins. Main runs first and re-attaches
         // to both, so always, which has not had its turn, loses its old handler and its new entry
         // is held back. The next step then runs them in tree order: "main again", "always".
         w.main->setFrameHandler(1, [&w, always] {
           w.log.push_back("main");
           always->setFrameHandler(1, w.note("always"));  // a later clip of this phase
           w.main->setFrameHandler(1, w.note("main again"));
         });
         w.rt.stepFrame();
         w.log.push_back("step");
         w.rt.stepFrame();
       },
       {"main", "step", "main again", "always"}},
      {"a handler's own go-to to another frame nests; its own frame re-runs it",
       [](World& w) {
         auto again = std::make_shared<bool>(true);
         w.main->setFrameHandler(2, w.note("a2"));
         w.main->setFrameHandler(4, [&w, again] {
           w.log.push_back("a4 start");
           // The flag is cleared before the go-tos, because the second one enters this handler
           // again and would otherwise recurse without end. It lives behind a shared pointer, so a
           // copy of the handler sees the same flag. The inner run logs its start and end before
           // the outer one logs "a4 end".
           if (std::exchange(*again, false)) {
             w.main->gotoAndStop(2);
             w.main->gotoAndStop(4);
           }
           w.log.push_back("a4 end");
         });
         w.main->gotoAndStop(4);
       },
       {"a4 start", "a2", "a4 start", "a4 end", "a4 end"}},
      {"a backward go-to runs the target's handler",
       [](World& w) {
         w.wire(w.main);
         w.take();
         w.main->gotoAndStop(3);
         w.main->gotoAndStop(2);
       },
       {"main@3", "main@2"}},
      {"next frame moves one frame and stops; on the last frame it runs nothing",
       [](World& w) {
         w.main->gotoAndPlay(3);
         w.wire(w.main);
         w.take();
         w.main->nextFrame();
         // The first call moves from 3 to 4, logs main@4 and drops frame 3's entry. The second has
         // no frame to move to and does not wrap. Since nextFrame also stops the clip, the two
         // steps add no main@1.
         w.main->nextFrame();
         w.rt.stepFrames(2);
       },
       {"main@4"}},
      {"the pending phase visits parents first, then children back to front",
       [](World& w) {
         w.main->gotoAndStop(2);
         // The handlers are attached in an order unlike the expected one, so the log shows that
         // position in the tree decides and not the order of attaching.
         for (const char* path : {"nest.inner", "two", "always", "nest"})
           w.main->find(path)->setFrameHandler(1, w.note(path));
         w.main->setFrameHandler(2, w.note("main"));
         w.rt.stepFrame();
       },
       {"main", "always", "two", "nest", "nest.inner"}},
      {"the advance phase visits parents first, children back to front",
       [](World& w) {
         w.main->gotoAndStop(2);
         for (const char* path : {"always", "two", "nest", "nest.inner"}) {
           w.main->find(path)->play();
           w.wire(w.main->find(path));
         }
         w.take();  // drops nothing: the pending entries run in the step
         // Raising always makes the child order two, nest, always, with inner visited right after
         // its parent nest. The walk happens twice in one step: all four pending @1 entries run
         // before any clip advances to @2.
         w.main->raiseToTop(w.main->child("always"));
         w.rt.stepFrame();
       },
       {"two@1", "nest@1", "inner@1", "always@1", "two@2", "nest@2", "inner@2", "always@2"}},
      {"a clip moved by a go-to in this step does not also advance in it",
       [](World& w) {
         w.main->play();
         // The pending phase moves main to 2 while it is playing. If the advance phase did not
         // pass over clips already moved in this step, the first log line would read frame 3.
         w.main->setFrameHandler(1, [&w] { w.main->gotoAndPlay(2); });
         w.rt.stepFrame();
         w.log.push_back("frame " + std::to_string(w.main->currentFrame()));
         w.rt.stepFrame();
         w.log.push_back("frame " + std::to_string(w.main->currentFrame()));
       },
       {"frame 2", "frame 3"}},
      {"a clip created in this step does not advance in it",
       [](World& w) {
         // The child two comes into being during the pending phase and is set playing at once by
         // frame 2's handler, so it is a playing clip before the advance phase starts. It still
         // waits until the next step to reach frame 2.
         w.main->setFrameHandler(2, [&w] { w.main->child("two")->play(); });
         w.main->setFrameHandler(1, [&w] { w.main->gotoAndStop(2); });
         w.rt.stepFrame();
         w.log.push_back("two on " + std::to_string(w.main->child("two")->currentFrame()));
         w.rt.stepFrame();
         w.log.push_back("two on " + std::to_string(w.main->child("two")->currentFrame()));
       },
       {"two on 1", "two on 2"}},
      {"the play state is set before the handler runs, so the handler's wins",
       [](World& w) {
         w.main->setFrameHandler(2, [&w] { w.main->stop(); });
         w.main->setFrameHandler(3, [&w] { w.main->play(); });
         // gotoAndPlay marks the clip as playing and then runs the handler, whose stop() is the
         // last word. Setting the state after the handler would undo it; the go-to to frame 3
         // checks the same with the roles swapped.
         w.main->gotoAndPlay(2);
         w.log.push_back(w.main->isPlaying() ? "playing" : "stopped");
         w.main->gotoAndStop(3);
         w.log.push_back(w.main->isPlaying() ? "playing" : "stopped");
       },
       {"stopped", "playing"}},
      {"a silenced handler (owner gone) does not run",
       [](World& w) {
         auto owner = std::make_unique<Owner>();
         w.main->setFrameHandler(2, w.note("a2"), owner->life());
         w.main->setFrameHandler(1, w.note("a1"), owner->life());
         // The owner ends while one handler is pending on frame 1 and another is stored for frame
         // 2, so both routes are tried: the step for the first and the go-to for the second.
         owner.reset();
         w.rt.stepFrame();
         w.main->gotoAndStop(2);
       },
       {}},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.rule);
    // A new World for each case keeps handlers, frames and log entries from reaching the next one.
    World w;
    c.act(w);
    EXPECT_EQ(w.log, c.expected);
  }
}

TEST(FrameRules, CurrentLabelIsTheLastLabelAtOrBeforeTheFrame) {
  struct Row {
    const char* symbol;
    int frame;
    const char* label;
  };
  // Frame 2 of Anim has no label starting on it and reports a1, since the next label begins at 3.
  // LateLabel has nothing at or before frame 1, which gives an empty string.
  const Row rows[] = {{"Anim", 1, "a1"},    {"Anim", 2, "a1"},     {"Anim", 3, "a3"},
                      {"LateLabel", 1, ""}, {"LateLabel", 2, "b"}, {"LateLabel", 3, "b"}};
  World w;
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.symbol) + " frame " + std::to_string(r.frame));
    ClipPtr c = w.rt.createClip(r.symbol);
    c->gotoAndStop(r.frame);
    EXPECT_EQ(c->currentLabel(), r.label);
  }
}

TEST(FrameRules, ChildrenExistOnlyOnTheirSpan) {
  World w;
  struct Row {
    int frame;
    std::vector<std::string> children;  // in child order
  };
  // One World is walked through the rows in order, so each row also tests the change from the row
  // before; the last one goes backward from 4 to 1. Here two lives on frame 2 alone, nest on 2 and
  // 3, and late on 3 and 4.
  const Row rows[] = {{1, {"always"}},
                      {2, {"always", "two", "nest"}},
                      {3, {"always", "nest", "late"}},
                      {4, {"always", "late"}},
                      {1, {"always"}}};
  for (const Row& r : rows) {
    SCOPED_TRACE("frame " + std::to_string(r.frame));
    w.main->gotoAndStop(r.frame);
    std::vector<std::string> names;
    for (const ClipPtr& c : w.main->children()) names.push_back(c->name());
    EXPECT_EQ(names, r.children);
  }
}

TEST(FrameRules, ChildrenOfTheNewFrameExistWhenItsHandlerRuns) {
  World w;
  bool seen = false;
  w.main->setFrameHandler(2, [&] {
    // This runs inside the go-to below, so the whole change of children, down to the grandchild
    // inner, must be finished before the handler is called.
    seen = w.main->child("two") && w.main->find("nest.inner") && !w.main->child("late");
  });
  w.main->gotoAndStop(2);
  EXPECT_TRUE(seen);
}

TEST(FrameRules, ComingBackToASpanGivesAFreshChildAtTheArtsPlace) {
  World w;
  w.main->gotoAndStop(2);
  ClipPtr old = w.main->child("two");
  // Each kind of state is changed on the old instance, so anything carried over to the new one
  // shows in the checks at the end.
  old->addListener(ClipEvent::Tap, TapListener::fresh([](const TapEvent&) {}));
  old->setFrameHandler(3, [] {});
  old->setProp("num", 7);
  old->setGlow({});
  old->setPosition({1, 2});
  old->setVisible(false);
  old->gotoAndPlay(3);

  w.main->gotoAndStop(3);
  EXPECT_EQ(w.main->child("two"), nullptr);
  EXPECT_FALSE(old->onStage());
  EXPECT_EQ(old->parent(), nullptr);
  EXPECT_EQ(old->currentFrame(), 3);  // a kept reference still works
  old->gotoAndStop(1);
  EXPECT_EQ(old->currentFrame(), 1);

  w.main->gotoAndStop(2);
  ClipPtr fresh = w.main->child("two");
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, old);
  EXPECT_EQ(fresh->currentFrame(), 1);
  EXPECT_FALSE(fresh->isPlaying());
  EXPECT_EQ(fresh->listenerCount(ClipEvent::Tap), 0);
  EXPECT_EQ(fresh->prop("num"), 0);
  EXPECT_TRUE(fresh->filters().empty());
  EXPECT_EQ(fresh->position(), (Point{100, 100}));
  EXPECT_TRUE(fresh->visible());
  EXPECT_EQ(w.main->childIndex(fresh), 1);  // its place by the art's depth order
}

TEST(FrameRules, AChildSpanningBothFramesIsKeptWithItsState) {
  World w;
  ClipPtr always = w.main->child("always");
  always->setPosition({5, 6});
  always->gotoAndStop(3);
  w.main->gotoAndStop(2);
  ClipPtr nest = w.main->child("nest");
  nest->setProp("fm", 2);
  w.main->gotoAndStop(3);
  w.main->gotoAndStop(2);  // a go-to to the frame shown recreates nothing either
  w.main->gotoAndStop(2);
  EXPECT_EQ(w.main->child("always"), always);
  EXPECT_EQ(always->position(), (Point{5, 6}));
  EXPECT_EQ(always->currentFrame(), 3);
  EXPECT_EQ(w.main->child("nest"), nest);
  EXPECT_EQ(nest->prop("fm"), 2);
}

TEST(FrameRules, ReinsertedChildTakesItsDepthPlaceAmongReorderedSiblings) {
  World w;
  w.main->gotoAndStop(3);                             // always, nest, late
  w.main->setChildIndex(w.main->child("always"), 2);  // nest, late, always
  // By the art's order two belongs between always and nest, but always now stands on top. The
  // place is found from nest, so two goes to index 0; putting it after always would make it last.
  w.main->gotoAndStop(2);  // late leaves, two comes back in front of nest
  std::vector<std::string> names;
  for (const ClipPtr& c : w.main->children()) names.push_back(c->name());
  EXPECT_EQ(names, (std::vector<std::string>{"two", "nest", "always"}));
}

TEST(FrameRules, FreshInstancesStartStoppedOnFrameOne) {
  World w;
  ClipPtr anim = w.rt.createClip("Anim", "x");
  EXPECT_EQ(anim->currentFrame(), 1);
  EXPECT_FALSE(anim->isPlaying());
  w.rt.stepFrames(3);
  EXPECT_EQ(w.main->currentFrame(), 1);
  EXPECT_EQ(w.main->child("always")->currentFrame(), 1);
}

TEST(FrameRules, ASingleFramePlayingClipStaysAndRunsNothing) {
  World w;
  ClipPtr still = w.rt.createClip("Still");
  int runs = 0;
  still->setFrameHandler(1, [&] { ++runs; });
  still->play();
  still->gotoAndPlay(1);
  EXPECT_EQ(runs, 0);
}

TEST(FrameRules, AHandlerMayRemoveItsOwnClip) {
  World w;
  w.main->gotoAndStop(2);
  std::weak_ptr<Clip> weak = w.main->child("two");
  ClipPtr two = w.main->child("two");
  two->play();
  std::string after;
  // The handler captures a raw pointer because a ClipPtr held by the clip's own handler would keep
  // the clip alive. After the go-to takes it out of the tree, the pointer stays usable only
  // because the step holds the clip until it is done.
  two->setFrameHandler(2, [&, raw = two.get()] {
    w.main->gotoAndStop(3);  // takes `two` out of the tree
    after = raw->name() + (raw->onStage() ? " on" : " off") + " frame " +
            std::to_string(raw->currentFrame());
  });
  two.reset();  // only the tree holds it now
  w.rt.stepFrame();
  EXPECT_EQ(after, "two off frame 2");
  EXPECT_TRUE(weak.expired());  // released once the step let go of it
}

TEST(FrameRules, AHandlerMayRemoveItsParentAndRemovedClipsGetNoSteps) {
  World w;
  w.main->gotoAndStop(3);
  ClipPtr nest = w.main->child("nest");
  ClipPtr inner = nest->child("inner");
  ClipPtr late = w.main->child("late");
  nest->play();
  inner->play();
  late->play();
  bool continued = false;
  inner->setFrameHandler(2, [&] {
    w.main->gotoAndStop(4);  // removes nest, the parent of this clip
    // Only the link between main and nest is cut. The removed branch stays whole, so inner still
    // finds nest as its parent while both are off stage.
    continued = !inner->onStage() && !nest->onStage() && inner->parent() == nest;
  });
  w.rt.stepFrame();  // nest moves to 2, inner to 2 (removing nest), late still advances
  EXPECT_TRUE(continued);
  EXPECT_EQ(late->currentFrame(), 2);
  w.rt.stepFrames(2);
  EXPECT_EQ(nest->currentFrame(), 2);
  EXPECT_EQ(inner->currentFrame(), 2);
  // Late has three frames: it reached 2 in the first step, and the two further steps take it to 3
  // and back to 1. Nest and inner stay on 2 although both are still playing.
  EXPECT_EQ(late->currentFrame(), 1);
}

TEST(FrameRules, LeavingTheTreeDropsPendingEntriesBelow) {
  World w;
  w.main->gotoAndStop(2);
  ClipPtr inner = w.main->find("nest.inner");
  bool ran = false;
  inner->setFrameHandler(1, [&] { ran = true; });
  ASSERT_TRUE(inner->hasPendingHandler());
  // Removing nest must clear entries in its whole subtree, since inner is not itself a child of
  // main. Its handler stays attached; only the entry goes.
  w.main->gotoAndStop(4);
  EXPECT_FALSE(inner->hasPendingHandler());
  w.rt.stepFrames(2);
  EXPECT_FALSE(ran);
}

TEST(FrameRules, AnOffTreeClipStillChangesFrameAndRunsItsHandler) {
  World w;
  ClipPtr anim = w.rt.createClip("Anim");
  int runs = 0;
  anim->setFrameHandler(3, [&] { ++runs; });
  anim->gotoAndPlay("a3");
  w.rt.stepFrames(2);  // but it gets no frame steps
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(anim->currentFrame(), 3);
}

TEST(FrameRules, UnknownLabelsAndFramesAreTracedAndIgnored) {
  World w;
  w.main->gotoAndPlay("nope");
  w.main->gotoAndStop(9);
  EXPECT_EQ(w.main->currentFrame(), 1);
  // A refused gotoAndPlay leaves the play state alone as well as the frame. Each refused call
  // traces one line, hence two.
  EXPECT_FALSE(w.main->isPlaying());
  EXPECT_EQ(w.rt.trace().lines().size(), 2u);
}

}  // namespace
}  // namespace platform::testing
