// Listener identity, hit testing, the tap gates, bubbling, keys and app events.
#include <gtest/gtest.h>

#include <optional>

#include "tests/platform/fixture.h"

namespace platform::testing {
namespace {

// The path from the main timeline of the clip a finger at `p` reaches, "" for nothing.
std::string hitPath(const World& w, Point p) {
  // The runtime answers with the clip that is hit and ignores listeners, so an empty path means
  // that no clip would be the target of a touch there.
  ClipPtr c = w.rt.hitTest(p);
  if (!c) return "";
  std::string path = c->name();
  // Ancestors are put in front one by one, and the walk ends at main, whose name is left out. The
  // result has the form that main->find() takes, such as "scene.m1.state".
  for (ClipPtr a = c->parent(); a && a != w.main; a = a->parent()) path = a->name() + "." + path;
  // For main itself the loop starts above main and gathers names that are of no use, so a fixed
  // marker is returned in their place.
  return c == w.main ? "<main>" : path;
}

// A World built from the board layout, with lookups by path. The tests here rely on scene and its
// hotspots m1 and m2, the floor beneath them, and idle, arrow and dialog as further children of
// main.
struct Board : World {
  Board() : World(kBoard) {}
  ClipPtr at(const std::string& path) const { return main->find(path); }
  std::string hit(Point p) const { return hitPath(*this, p); }
};

TEST(HitTest, FindsTheTopmostClipAfterTheGates) {
  struct Case {
    const char* what;
    std::function<void(Board&)> set;
    Point point;
    const char* expected;
  };
  // Scene.m1 covers 100 to 200 both ways and its child state 110 to 150, so this point lies in
  // both and shows which gate picks the target.
  const Point onState{115, 115};  // m1.state, inside m1
  const Point onM2{350, 150};
  const Case cases[] = {
      {"the deepest clip under the point", [](Board&) {}, onState, "scene.m1.state"},
      {"a clip's own box beside its children", [](Board&) {}, {190, 190}, "scene.m1"},
      {"nothing drawn there but the floor", [](Board&) {}, {600, 50}, "floor"},
      {"an invisible child neither takes nor covers",
       [](Board& b) { b.at("scene.m1.state")->setVisible(false); }, onState, "scene.m1"},
      {"an invisible ancestor hides the whole subtree",
       [](Board& b) { b.at("scene")->setVisible(false); }, onState, "floor"},
      {"a clip that takes no taps covers what lies beneath",
       [](Board& b) { b.at("scene.m1.state")->setTapEnabled(false); }, onState, ""},
      {"children-tap off makes the ancestor the target",
       [](Board& b) { b.at("scene.m1")->setChildrenTapEnabled(false); }, onState, "scene.m1"},
      {"children-tap off on an ancestor that takes no taps reaches nothing",
       [](Board& b) {
         // With only the first call the scene itself would be the target. Turning off its own taps
         // as well leaves no target, and the result is empty instead of floor, because the scene
         // still covers what lies beneath.
         b.at("scene")->setChildrenTapEnabled(false);
         b.at("scene")->setTapEnabled(false);
       },
       onState, ""},
      {"the highest gate wins",
       [](Board& b) {
         // Both ancestors of state redirect taps to themselves. The scene is nearer the root, so
         // it takes the tap and the gate on m1 has no say.
         b.at("scene")->setChildrenTapEnabled(false);
         b.at("scene.m1")->setChildrenTapEnabled(false);
       },
       onState, "scene"},
      {"a dialog parked at y = -800 covers nothing", [](Board&) {}, onM2, "scene.m2"},
      {"a dialog at (0, 0) covers the board",
       [](Board& b) {
         b.at("dialog")->setPosition({0, 0});
       },
       onM2, "dialog"},
      {"the dialog's button at (0, 0)",
       [](Board& b) {
         b.at("dialog")->setPosition({0, 0});
       },
       {390, 290},
       "dialog.yes"},
      {"an idle clip with nothing on its frame does not block", [](Board&) {}, onM2, "scene.m2"},
      {"the same clip on a frame with a picture blocks",
       [](Board& b) { b.at("idle")->gotoAndStop(2); }, onM2, "idle.cover"},
      {"an open zoom view covers the other hotspots of its scene",
       [](Board& b) {
         // Raising m1 above m2 matters because the view is a child of m1 and shares its place in
         // the order. Once raised, the view covers (350, 150), which is inside m2; the later case
         // without the raise still hits m2.
         b.at("scene")->raiseToTop(b.at("scene.m1"));
         b.at("scene.m1")->gotoAndStop("a2");
       },
       onM2, "scene.m1.view"},
      {"but not the clips above the scene",
       [](Board& b) {
         b.at("scene")->raiseToTop(b.at("scene.m1"));
         b.at("scene.m1")->gotoAndStop("a2");
       },
       {710, 510},
       "arrow"},
      {"without raising it, the later hotspot stays above the zoom view",
       [](Board& b) { b.at("scene.m1")->gotoAndStop("a2"); }, onM2, "scene.m2"},
      {"the input lock",
       [](Board& b) {
         // Both gates are needed to lock input: with children-tap off alone, main would become the
         // target of touches on its children.
         b.main->setTapEnabled(false);
         b.main->setChildrenTapEnabled(false);
       },
       onState, ""},
      {"points outside the stage", [](Board&) {}, {-1, 10}, ""},
      {"points past the stage's size", [](Board&) {}, {800, 10}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases move, hide and lock clips, so each starts from an untouched board.
    Board b;
    c.set(b);
    EXPECT_EQ(b.hit(c.point), c.expected);
  }
}

TEST(HitTest, HitAreaIsOwnBoxAndVisibleChildren) {
  Board b;
  auto area = b.at("scene")->hitBounds();  // m1 at 100, m2 at 300, each 100 wide
  ASSERT_TRUE(area);
  EXPECT_EQ(area->x, 100);
  // The union runs from m1's left edge at 100 to m2's right edge at 400, so the gap between them
  // counts towards the width of 300. Hiding m2 leaves m1's 100.
  EXPECT_EQ(area->w, 300);
  b.at("scene.m2")->setVisible(false);
  EXPECT_EQ(b.at("scene")->hitBounds()->w, 100);
  EXPECT_FALSE(b.at("idle")->hitBounds());  // nothing drawn on its frame
  // State covers 110 to 150 on the stage both ways, so its centre is 130. A clip with nothing
  // drawn has no bounds, and therefore no centre to tap.
  EXPECT_EQ(b.rt.centreOf(b.at("scene.m1.state")), (Point{130, 130}));
  EXPECT_FALSE(b.rt.centreOf(b.at("idle")));
}

// A hit box holds its left and top edges but not its right and bottom ones,
// so two boxes side by side never both take one point.
TEST(HitTest, ABoxEndsJustBeforeItsRightAndBottomEdges) {
  // The points stand on an edge or half a unit to one side of it: 199.5 is still in m1, while 200
  // already belongs to the floor.
  struct Case {
    const char* what;
    Point point;
    const char* expected;
  };
  // scene.m1 spans [100, 200) both ways; scene.m1.state [110, 150).
  const Case cases[] = {
      {"the top left corner", {100, 100}, "scene.m1"},
      {"just left of it", {99.5, 150}, "floor"},
      {"just above it", {150, 99.5}, "floor"},
      {"just inside the right edge", {199.5, 190}, "scene.m1"},
      {"on the right edge", {200, 190}, "floor"},
      {"just inside the bottom edge", {190, 199.5}, "scene.m1"},
      {"on the bottom edge", {190, 200}, "floor"},
      {"on the bottom right corner", {200, 200}, "floor"},
      {"on a child's right edge, inside its parent", {150, 130}, "scene.m1"},
      {"just inside it", {149.5, 130}, "scene.m1.state"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board b;
    EXPECT_EQ(b.hit(c.point), c.expected);
  }
}

// A panel at (100, 100) whose clip area [20, 20, 100, 60] (stage [120, 220) x
// [120, 180)) shows part of a strip: one tile wholly inside, one across the
// area's bottom right corner, one wholly below it; a backdrop lies beneath.
constexpr const char* kWindow = R"({
  "stage": { "width": 400, "height": 300, "fps": 10 },
  "document": "Main",
  "symbols": {
    "Main": {
      "children": [
        { "name": "under", "symbol": { "box": [0, 0, 400, 300] } },
        { "name": "panel", "symbol": "Panel", "x": 100, "y": 100 }
      ]
    },
    "Panel": {
      "box": [0, 0, 10, 10],
      "clip": [20, 20, 100, 60],
      "children": [{ "name": "strip", "symbol": "Strip" }]
    },
    "Strip": {
      "children": [
        { "name": "in", "symbol": "Tile", "x": 30, "y": 30 },
        { "name": "edge", "symbol": "Tile", "x": 100, "y": 60 },
        { "name": "out", "symbol": "Tile", "x": 30, "y": 90 }
      ]
    },
    "Tile": { "box": [0, 0, 40, 40] }
  }
})";

TEST(ClipArea, NothingOfTheChildrenOutsideItIsHit) {
  struct Case {
    const char* what;
    Point point;
    const char* expected;
  };
  // The tile edge starts at 100 + 100 = 200 across and 100 + 60 = 160 down and is 40 wide, so
  // uncut it would reach 240 and 200. The area leaves [200, 220) by [160, 180): (210, 170) hits
  // it, while (230, 170) and (210, 190) pass through to under.
  const Case cases[] = {
      {"a tile inside the area", {150, 150}, "panel.strip.in"},
      {"the seen part of a tile across the edge", {210, 170}, "panel.strip.edge"},
      {"its part past the right edge reaches beneath", {230, 170}, "under"},
      {"its part past the bottom edge reaches beneath", {210, 190}, "under"},
      {"a tile wholly outside reaches beneath", {150, 200}, "under"},
      {"the panel's own picture is not cut", {105, 105}, "panel"},
      {"just inside the area's right edge", {219.5, 170}, "panel.strip.edge"},
      {"on the area's right edge", {220, 170}, "under"},
      {"just inside the area's bottom edge", {210, 179.5}, "panel.strip.edge"},
      {"on the area's bottom edge", {210, 180}, "under"},
  };
  // One World serves all the cases because they only ask for hits and change nothing.
  World w(kWindow);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(hitPath(w, c.point), c.expected);
  }
}

TEST(ClipArea, BoundsAndCentresAreThoseOfWhatIsSeen) {
  World w(kWindow);
  auto at = [&](const std::string& path) { return w.main->find(path); };
  // An empty result compares as false instead of being read, so missing bounds fail the check
  // cleanly.
  auto same = [](std::optional<Rect> r, Rect e) {
    return r && r->x == e.x && r->y == e.y && r->w == e.w && r->h == e.h;
  };
  // The panel's area: its own box and what its clip area leaves of the strip.
  EXPECT_TRUE(same(at("panel")->hitBounds(), {0, 0, 120, 80}));
  // The strip has no box of its own. The tile in gives 130 to 170 both ways and the cut tile edge
  // gives 200 to 220 by 160 to 180, while out adds nothing. Together they span 130 to 220 and 130
  // to 180, which is 90 by 50.
  EXPECT_TRUE(same(visibleStageBounds(*at("panel.strip")), {130, 130, 90, 50}));
  EXPECT_TRUE(same(visibleStageBounds(*at("panel.strip.in")), {130, 130, 40, 40}));
  EXPECT_TRUE(same(visibleStageBounds(*at("panel.strip.edge")), {200, 160, 20, 20}));
  EXPECT_FALSE(visibleStageBounds(*at("panel.strip.out")));
  // The centre is that of the seen piece, 20 by 20 from (200, 160). The middle of the whole tile,
  // (220, 180), lies on the area's excluded edges, and a tap there would miss the tile.
  EXPECT_EQ(w.rt.centreOf(at("panel.strip.edge")), (Point{210, 170}));
  EXPECT_FALSE(w.rt.centreOf(at("panel.strip.out")));

  // Scrolling the strip brings the lower tile in and takes the upper one out.
  at("panel.strip")->setY(-60);
  // Moved up by 60, the tile in covers 70 to 110, above the area's top at 120, and out moves from
  // 190 to 130, which puts it wholly inside.
  EXPECT_FALSE(visibleStageBounds(*at("panel.strip.in")));
  EXPECT_TRUE(same(visibleStageBounds(*at("panel.strip.out")), {130, 130, 40, 40}));
  EXPECT_EQ(w.rt.hitTest({150, 150}), at("panel.strip.out"));
}

TEST(Taps, BubbleWithTargetAndCurrentTarget) {
  Board b;
  std::vector<std::string> seen;
  auto record = [&](const char* who) {
    // The name is captured by value because the listener outlives the call to record, whereas the
    // log is shared by reference.
    return TapListener::fresh([&, who](const TapEvent& e) {
      // The point is converted for the clip whose listener is running, so one tap at (115, 120)
      // reads 15,20 in m1, which stands at (100, 100), and 115,120 in the scene at the origin. The
      // target stays state throughout.
      const Point local = e.localIn(*e.currentTarget);
      seen.push_back(std::string(who) + " target=" + e.target->name() + " current=" +
                     e.currentTarget->name() + " at " + std::to_string(static_cast<int>(local.x)) +
                     "," + std::to_string(static_cast<int>(local.y)));
    });
  };
  b.at("scene.m1")->addListener(ClipEvent::Tap, record("m1"));
  b.at("scene")->addListener(ClipEvent::Tap, record("scene"));
  // The count returned is of listeners run along the whole path, here one on m1 and one on the
  // scene.
  EXPECT_EQ(b.rt.tap({115, 120}), 2);
  EXPECT_EQ(seen, (Log{"m1 target=state current=m1 at 15,20",
                       "scene target=state current=scene at 115,120"}));
}

TEST(Taps, PressAloneAndTapNeedsPressAndReleaseOnOneClip) {
  Board b;
  ClipPtr m1 = b.at("scene.m1");
  Log seen;
  m1->addListener(ClipEvent::Press,
                  TapListener::fresh([&](const TapEvent&) { seen.push_back("press"); }));
  m1->addListener(ClipEvent::Tap,
                  TapListener::fresh([&](const TapEvent&) { seen.push_back("tap"); }));
  EXPECT_EQ(b.rt.press({150, 150}), 1);
  // A tap is a press followed by a release at the same point, so both kinds of listener run and
  // the count is 2.
  EXPECT_EQ(b.rt.tap({150, 150}), 2);
  EXPECT_EQ(seen, (Log{"press", "press", "tap"}));

  // A press that moves the clip away: the release lands on the floor, which
  // was not pressed, so nothing gets a tap.
  b.at("floor")->addListener(
      ClipEvent::Tap, TapListener::fresh([&](const TapEvent&) { seen.push_back("floor tap"); }));
  // This second press listener moves m1 between the two halves of the tap. The count of 2 below
  // comes from the two press listeners, not from a press and a tap.
  m1->addListener(ClipEvent::Press, TapListener::fresh([&](const TapEvent&) {
                    m1->setPosition({500, 400});
                  }));
  seen.clear();
  EXPECT_EQ(b.rt.tap({150, 150}), 2);
  EXPECT_EQ(seen, Log{"press"});

  // A press that locks input: the release reaches nothing.
  b.main->setTapEnabled(false);
  b.main->setChildrenTapEnabled(false);
  // M1 now stands at (500, 400), so the point is inside it. Zero shows that with both gates off
  // not even its press listeners run.
  EXPECT_EQ(b.rt.tap({550, 450}), 0);
}

// A finger put down and lifted apart: the tap needs the lift on the pressed clip.
TEST(Taps, ReleaseCompletesTheTapOnlyOnThePressedClip) {
  Board b;
  Log seen;
  for (const char* path : {"scene.m1", "scene.m2"}) {
    b.at(path)->addListener(ClipEvent::Tap, TapListener::fresh([&, path](const TapEvent&) {
                              seen.push_back(std::string("tap ") + path);
                            }));
  }
  // m1's own picture (its child "state" covers 110..150 of it).
  const Point onM1{170, 170}, elsewhereOnM1{190, 120}, onState{115, 115}, onM2{350, 150};
  struct Case {
    const char* what;
    // Empty means that no press is made before the lift.
    std::optional<Point> down;
    Point up;
    Log expected;
  };
  const Case cases[] = {
      {"lifted where it went down", onM1, onM1, {"tap scene.m1"}},
      {"moved within the clip", onM1, elsewhereOnM1, {"tap scene.m1"}},
      {"moved onto another clip", onM1, onM2, {}},
      {"moved from a child onto its parent's own picture", onState, onM1, {}},
      {"moved off the stage", onM1, {-5, 150}, {}},
      {"a lift with no press before it", std::nullopt, onM1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seen.clear();
    // All cases share one board, so a lift must end the press even when it lands elsewhere. The
    // case without a press follows one lifted off the stage from m1; a press left over from it
    // would log a tap here.
    if (c.down) b.rt.press(*c.down);
    b.rt.release(c.up);
    EXPECT_EQ(seen, c.expected);
  }
  // One press, one release: a second lift finds nothing pressed.
  seen.clear();
  b.rt.press(onM1);
  b.rt.release(onM1);
  b.rt.release(onM1);
  EXPECT_EQ(seen, Log{"tap scene.m1"});
}

TEST(Taps, HiddenClipKeepsItsListenerButTakesNoTaps) {
  Board b;
  ClipPtr arrow = b.at("arrow");
  int taps = 0;
  arrow->addListener(ClipEvent::Tap, TapListener::fresh([&](const TapEvent&) { ++taps; }));
  arrow->setVisible(false);
  // The arrow's listener is passed over while it is hidden, and nothing else under the point
  // listens, so the count is 0. Showing it again brings the tap back without a new registration.
  EXPECT_EQ(b.rt.tap({710, 510}), 0);
  EXPECT_EQ(arrow->listenerCount(ClipEvent::Tap), 1);
  arrow->setVisible(true);
  EXPECT_EQ(b.rt.tap({710, 510}), 1);
  EXPECT_EQ(taps, 1);
}

TEST(Taps, ListenerRemovingItsClipStillBubblesAlongTheFixedPath) {
  Board b;
  Log seen;
  // The path from state up to the scene is settled before this listener runs. Moving m1 to another
  // frame takes state out of the tree, yet the scene is still reached and the event still holds
  // the removed clip as its target.
  b.at("scene.m1")->addListener(ClipEvent::Tap, TapListener::fresh([&](const TapEvent&) {
                                  seen.push_back("m1");
                                  b.at("scene.m1")
                                      ->gotoAndStop("a2");  // removes the tapped `state`
                                }));
  b.at("scene")->addListener(ClipEvent::Tap, TapListener::fresh([&](const TapEvent& e) {
                               seen.push_back("scene, target " + e.target->name() +
                                              (e.target->onStage() ? " on" : " off"));
                             }));
  EXPECT_EQ(b.rt.tap({115, 115}), 2);
  EXPECT_EQ(seen, (Log{"m1", "scene, target state off"}));
}

// An owner with nothing of its own: its address is half of a bound listener's identity, and its
// lifetime decides whether that listener still runs.
struct Handlers : Owner {};

TEST(Listeners, IdentityDecidesRegistrations) {
  Board b;
  ClipPtr arrow = b.at("arrow");
  Handlers one, two;
  int calls = 0;
  // Each call builds a new function object, so a repeated registration can be recognised only by
  // the pair of owner and handler name.
  auto bound = [&](const Owner& o) {
    return TapListener::bound(&o, "ARROW_FUN", [&](const TapEvent&) { ++calls; });
  };
  arrow->addListener(ClipEvent::Tap, bound(one));
  arrow->addListener(ClipEvent::Tap, bound(one));
  EXPECT_EQ(arrow->listenerCount(ClipEvent::Tap), 1) << "same owner and handler: one";
  arrow->addListener(ClipEvent::Tap, bound(two));
  EXPECT_EQ(arrow->listenerCount(ClipEvent::Tap), 2) << "another owner: a new one";
  arrow->addListener(ClipEvent::Press, bound(one));
  EXPECT_EQ(arrow->listenerCount(ClipEvent::Press), 1) << "per event";
  auto make = [&] { return TapListener::fresh([&](const TapEvent&) { ++calls; }); };
  arrow->addListener(ClipEvent::Tap, make());
  arrow->addListener(ClipEvent::Tap, make());
  EXPECT_EQ(arrow->listenerCount(ClipEvent::Tap), 4) << "made afresh: always new";
  // The id comes from a newly built listener, which works because equal owner and name give equal
  // ids. Only the Tap registration goes; the Press one with the same id stays and accounts for one
  // of the four calls below.
  arrow->removeListener(ClipEvent::Tap, bound(one).id);
  EXPECT_FALSE(arrow->hasListener(ClipEvent::Tap, bound(one).id));
  EXPECT_TRUE(arrow->hasListener(ClipEvent::Tap, bound(two).id));
  EXPECT_EQ(b.rt.tap({710, 510}), 4);  // press (one), tap (two and the two fresh ones)
  EXPECT_EQ(calls, 4);
}

TEST(Listeners, DispatchRunsASnapshot) {
  Board b;
  ClipPtr arrow = b.at("arrow");
  Log seen;
  const TapListener second = TapListener::fresh([&](const TapEvent&) { seen.push_back("second"); });
  // The listener is made without a function first, so that its id exists and can be captured by
  // the function that removes it.
  TapListener oneShot = TapListener::fresh({});
  oneShot.fn = [&, id = oneShot.id](const TapEvent&) {
    seen.push_back("one-shot");
    arrow->removeListener(ClipEvent::Tap, id);
  };
  arrow->addListener(ClipEvent::Tap, TapListener::fresh([&](const TapEvent&) {
                       seen.push_back("first");
                       arrow->removeListener(ClipEvent::Tap, second.id);
                       arrow->addListener(ClipEvent::Tap, TapListener::fresh([&](const TapEvent&) {
                                            seen.push_back("added");
                                          }));
                     }));
  arrow->addListener(ClipEvent::Tap, second);
  arrow->addListener(ClipEvent::Tap, oneShot);
  b.rt.tap({710, 510});
  // A removal during dispatch takes effect at once, so second is skipped although it was
  // registered when the tap began. An addition waits, so "added" is absent.
  EXPECT_EQ(seen, (Log{"first", "one-shot"}));
  seen.clear();
  b.rt.tap({710, 510});
  // The one-shot took itself off during the first tap. First adds one more listener during this
  // tap too, but only the one from the tap before runs.
  EXPECT_EQ(seen, (Log{"first", "added"}));
}

TEST(Listeners, ExpiredOwnersListenersDoNothing) {
  Board b;
  auto owner = std::make_unique<Handlers>();
  int calls = 0;
  b.at("arrow")->addListener(
      ClipEvent::Tap, TapListener::bound(owner.get(), "F", [&](const TapEvent&) { ++calls; }));
  owner.reset();
  // The listener is still registered when its owner ends; it is neither run nor counted.
  EXPECT_EQ(b.rt.tap({710, 510}), 0);
  EXPECT_EQ(calls, 0);
}

TEST(AppEvents, KeysAndLifecycle) {
  World w;
  Handlers shell;
  Log seen;
  // The name serves both as the handler's identity and as its log entry, so registering
  // handleActivate twice below leaves one listener and one entry.
  auto app = [&](AppEvent type, const char* name) {
    w.rt.addAppListener(
        type, Listener<AppEventInfo>::bound(
                  &shell, name, [&, name](const AppEventInfo&) { seen.push_back(name); }));
  };
  app(AppEvent::Activate, "handleActivate");
  app(AppEvent::Activate, "handleActivate");
  app(AppEvent::StageActivate, "onResume");
  app(AppEvent::Deactivate, "handleDeactivate");
  w.rt.setTimeout(10, [&] { seen.push_back("delay"); });
  w.rt.appAway();
  w.rt.advance(10);  // time goes on while the app is away
  w.rt.appBack();
  // On return the StageActivate listeners run before the Activate ones, although handleActivate
  // was registered first: the order of events decides. The timer set for 10 fired while the app
  // was away.
  EXPECT_EQ(seen, (Log{"handleDeactivate", "delay", "onResume", "handleActivate"}));
  // The id can be built by hand from owner and name, so the listener object need not be kept in
  // order to remove it.
  w.rt.removeAppListener(AppEvent::Activate, ListenerId{&shell, "handleActivate"});
  seen.clear();
  w.rt.appBack();
  EXPECT_EQ(seen, Log{"onResume"});

  // Captured by reference, so one registered listener serves all three key presses. keyDown
  // returns true when a listener prevented the default, and quitting is the default of the back
  // key alone.
  bool suppress = false;
  w.rt.addKeyListener(Listener<KeyEvent>::bound(&shell, "handleKeys", [&](const KeyEvent& e) {
    if (suppress) e.preventDefault();
  }));
  EXPECT_FALSE(w.rt.keyDown(Key::Menu));
  EXPECT_FALSE(w.rt.quitRequested()) << "only an unsuppressed back key quits";
  suppress = true;
  EXPECT_TRUE(w.rt.keyDown(Key::Back));
  EXPECT_FALSE(w.rt.quitRequested());
  suppress = false;
  EXPECT_FALSE(w.rt.keyDown(Key::Back));
  EXPECT_TRUE(w.rt.quitRequested());
}

TEST(AppEvents, PlacingTheDocumentFiresAddedToStage) {
  AssetLibrary lib = AssetLibrary::loadText(kTimelines);
  // The runtime is built directly because a World already has its main timeline when a test
  // receives it, and this listener must be in place before the document is.
  Runtime rt(lib, World::options());
  ClipPtr seenMain;
  rt.addAppListener(AppEvent::AddedToStage, Listener<AppEventInfo>::fresh([&](const AppEventInfo&) {
                      seenMain = rt.mainTimeline();
                    }));
  auto doc = std::make_shared<int>(4);
  ClipPtr main = rt.placeDocument(doc);
  // The listener asked the runtime for its main timeline from inside placeDocument, so the
  // timeline must be set before the event fires; otherwise seenMain would differ from the clip
  // returned.
  EXPECT_EQ(seenMain, main);
  EXPECT_EQ(main->parent(), rt.stage());
  EXPECT_TRUE(main->onStage());
  EXPECT_EQ(main->ownerObject(), doc);
}

}  // namespace
}  // namespace platform::testing
