// What a backend paints again between two screens (platform/repaint.h): a
// countdown's tick a few small parts, a screen change the whole, nothing for
// the same screen.
#include "platform/repaint.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "levels/level1/level1.h"
#include "platform/clip.h"
#include "platform/json_out.h"
#include "platform/render.h"
#include "tests/support/game_fixture.h"

namespace game::testing {
namespace {

using platform::Rect;
using platform::layout::View;
namespace layout = platform::layout;

class Repaint : public LevelPlay<Level1> {
 protected:
  Repaint() : LevelPlay(1, gameLibrary()) {}
  layout::Screen screen() {
    const auto& st = gameLibrary().stage();
    return layout::layOut(platform::render::drawStage(rt()), st.width, st.height, {844, 390});
  }
  // `parts` paint again every box where `next` differs from the picture of
  // `shown`, as it was and as it is, and each part is for such a box.
  static void expectPaintsWhatDiffers(const layout::Screen& shown, const layout::Screen& next,
                                      const std::vector<Rect>& parts) {
    const auto inside = [](const Rect& in, const Rect& out) {
      return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w &&
             in.y + in.h <= out.y + out.h;
    };
    const layout::Change c = layout::changed(shown.boxes, next.boxes);
    std::vector<bool> used(parts.size());
    const auto painted = [&](const layout::Box& box) {
      bool in = false;
      for (std::size_t p = 0; p < parts.size(); ++p)
        if (inside(layout::reach(box), parts[p])) in = used[p] = true;
      return in;
    };
    // boxes that stand in the same place in both and are equal differ not
    const auto same = [&](std::size_t i) {
      return c.drop == c.take && shown.boxes[i] == next.boxes[i];
    };
    for (std::size_t i = c.at; i < c.at + c.drop; ++i)
      EXPECT_TRUE(same(i) || painted(shown.boxes[i])) << "box " << i << " as it was not painted";
    for (std::size_t i = c.at; i < c.at + c.take; ++i)
      EXPECT_TRUE(same(i) || painted(next.boxes[i])) << "box " << i << " as it is not painted";
    for (std::size_t p = 0; p < used.size(); ++p)
      EXPECT_TRUE(used[p]) << "part " << p << " for no box";
  }
  // Two kinds of clip of other captions (null when the library has none).
  static std::array<const platform::Symbol*, 2> twoKinds() {
    std::array<const platform::Symbol*, 2> kinds{};
    for (const auto& [name, symbol] : gameLibrary().symbols()) {
      if (symbol.caption.empty()) continue;
      if (!kinds[0])
        kinds[0] = &symbol;
      else if (symbol.caption != kinds[0]->caption)
        kinds[1] = &symbol;
      if (kinds[1]) break;
    }
    return kinds;
  }
  static double share(const std::vector<Rect>& parts) {
    double area = 0;
    for (const Rect& p : parts) area += p.w * p.h;
    return area / (1280.0 * 720.0);
  }
};

TEST_F(Repaint, ATickPaintsItsCountersAndAScreenChangeTheWhole) {
  cmds({"wait 3000", "tap play_btn", "step 1", "tap next_btns", "step 1", "tap L1", "step 2",
        "tap level.play_btn", "step 2", "wait 1500"});
  const layout::Screen before = screen();
  const auto same = layout::repaint(before, screen());
  ASSERT_TRUE(same);
  EXPECT_TRUE(same->empty());

  cmd("wait 1000");  // the countdown and the score tick
  const layout::Screen ticked = screen();
  const auto tick = layout::repaint(before, ticked);
  ASSERT_TRUE(tick) << "a tick paints the whole screen";
  EXPECT_FALSE(tick->empty());
  EXPECT_LE(tick->size(), 4u);
  EXPECT_LT(share(*tick), 0.05);

  cmds({"tap level.RightBtn", "step 2"});
  EXPECT_FALSE(layout::repaint(ticked, screen())) << "a new scene painted in parts";
  layout::Screen wider = ticked;
  wider.view = {1280, 720};
  EXPECT_FALSE(layout::repaint(ticked, wider));
}

// A tick's layout is the last one with the counters' new lines, as laid out
// afresh; a new scene is laid out afresh.
TEST_F(Repaint, ATicksLayoutIsTheLastOneWithTheCountersNewLines) {
  cmds({"wait 3000", "tap play_btn", "step 1", "tap next_btns", "step 1", "tap L1", "step 2",
        "tap level.play_btn", "step 2", "wait 1500"});
  const auto before = platform::render::drawStage(rt());
  const layout::Screen shown = screen();
  cmd("wait 1000");
  const auto after = platform::render::drawStage(rt());
  ASSERT_NE(before, after);
  const auto kept = layout::retexted(shown, before, after);
  ASSERT_TRUE(kept) << "a tick laid out afresh";
  EXPECT_EQ(kept->boxes, screen().boxes);

  cmds({"tap level.RightBtn", "step 2"});
  EXPECT_FALSE(layout::retexted(shown, before, platform::render::drawStage(rt())));
}

// A scene left and come back to, its countdown and score ticked meanwhile,
// is taken from the screens shown before as laid out afresh; not for
// another view, nor twice (it is shown again), nor a scene never left.
TEST_F(Repaint, AScreenComeBackToIsTheOneLeftWithItsCountersNewLines) {
  cmds({"wait 3000", "tap play_btn", "step 1", "tap next_btns", "step 1", "tap L1", "step 2",
        "tap level.play_btn", "step 2", "wait 1500"});
  layout::Recent recent;
  const View phone{844, 390};
  const auto left = [&] {
    const auto drawn = platform::render::drawStage(rt());
    recent.left(drawn, layout::Recent::clipsOf(drawn), screen());
  };
  left();
  cmds({"tap level.RightBtn", "step 2"});
  const auto clipsOf = [&] { return layout::Recent::clipsOf(platform::render::drawStage(rt())); };
  EXPECT_FALSE(recent.take(platform::render::drawStage(rt()), clipsOf(), phone))
      << "a scene never left";
  left();
  cmds({"wait 1000", "tap level.LeftBtn", "step 2"});
  const auto hall = platform::render::drawStage(rt());
  const auto clips = clipsOf();
  EXPECT_FALSE(recent.take(hall, clips, {1280, 720})) << "another view";
  const auto again = recent.take(hall, clips, phone);
  ASSERT_TRUE(again) << "the hall laid out afresh";
  const layout::Screen fresh = screen();
  EXPECT_EQ(again->screen.boxes, fresh.boxes);
  EXPECT_EQ(again->screen.layers, fresh.layers);
  EXPECT_EQ(again->screen.labelled, fresh.labelled);
  EXPECT_FALSE(recent.take(hall, clips, phone)) << "taken twice";
}

// A scene come back to is told as the one whose picture the backend keeps,
// with exactly the boxes that differ from it to paint again (the countdown's
// and the score's lines, ticked since the picture was made); a scene whose
// picture is not kept, or was made of an older screen, is painted whole.
TEST_F(Repaint, AScreenComeBackToIsPaintedOverItsKeptPicture) {
  cmds({"wait 3000", "tap play_btn", "step 1", "tap next_btns", "step 1", "tap L1", "step 2",
        "tap level.play_btn", "step 2", "wait 1500"});
  using Made = layout::Screens::Made;
  const auto& st = gameLibrary().stage();
  const View phone{844, 390};
  layout::Screens screens;
  const auto next = [&] {
    return screens.next(platform::render::drawStage(rt()), st.width, st.height, phone);
  };
  EXPECT_EQ(next().made, Made::Afresh);
  EXPECT_EQ(next().made, Made::Same);
  screens.pictured(screens.number());
  const layout::Screen pictured = *screens.shown();
  cmd("wait 1000");  // ticks after the picture
  EXPECT_EQ(next().made, Made::Retexted);

  cmds({"tap level.RightBtn", "step 2"});
  layout::Screens::Next n = next();
  EXPECT_EQ(n.made, Made::Afresh);
  EXPECT_FALSE(n.repaint);

  cmds({"tap level.LeftBtn", "step 2"});
  n = next();
  ASSERT_EQ(n.made, Made::Again);
  ASSERT_TRUE(n.over) << "the hall's kept picture not named";
  ASSERT_TRUE(n.repaint);
  const layout::Screen fresh = screen();
  EXPECT_EQ(screens.shown()->boxes, fresh.boxes);
  // every box that differs from the picture's, and only those, in a part:
  // the countdown's and the score's lines
  ASSERT_EQ(pictured.boxes.size(), fresh.boxes.size());
  EXPECT_FALSE(pictured.boxes == fresh.boxes) << "no tick since the picture";
  expectPaintsWhatDiffers(pictured, fresh, *n.repaint);
  for (std::size_t i = 0; i < fresh.boxes.size(); ++i) {
    if (!(pictured.boxes[i] == fresh.boxes[i])) {
      EXPECT_EQ(fresh.boxes[i].paint, layout::Paint::Text) << i;
    }
  }
  EXPECT_LT(share(*n.repaint), 0.05);
  EXPECT_NE(layout::repaintJson(n.repaint, n.over).find("\"over\":" + std::to_string(*n.over)),
            std::string::npos);
  // the layout the backend keeps with that picture (a come-back's layout is
  // sent as a patch of it)
  ASSERT_NE(screens.picture(), nullptr);
  EXPECT_EQ(screens.picture()->boxes, pictured.boxes);

  // a picture of the kitchen before its tick is not the kitchen shown
  cmds({"tap level.RightBtn", "step 2"});
  EXPECT_EQ(next().made, Made::Again);
  const std::uint64_t kitchen = screens.number();
  cmd("wait 1000");
  EXPECT_EQ(next().made, Made::Retexted);
  screens.pictured(kitchen);
  cmds({"tap level.LeftBtn", "step 2"});
  EXPECT_TRUE(next().over);
  cmds({"tap level.RightBtn", "step 2"});
  n = next();
  EXPECT_EQ(n.made, Made::Again);
  EXPECT_FALSE(n.over);
  EXPECT_FALSE(n.repaint);
}

// The hall left while its counters tick in the kitchen: its picture brought
// up to them (ahead()) serves the come-back only once the backend has
// painted it, and then with only what changed since; the record never holds
// what the picture does not.
TEST_F(Repaint, AScreenAwayIsBroughtUpToItsCountersOnlyWhenPainted) {
  using Made = layout::Screens::Made;
  const auto& st = gameLibrary().stage();
  struct Case {
    const char* name;
    bool painted;      // the backend tells aheadPainted()
    bool frameFirst;   // a frame comes between ahead() and aheadPainted()
    bool tickAfter;    // the counters tick again before the come-back
    bool otherNumber;  // aheadPainted() names another picture
  };
  const Case cases[] = {
      {"painted", true, false, false, false},
      {"not painted", false, false, false, false},
      {"painted, then a tick", true, false, true, false},
      {"a frame before it was told", true, true, false, false},
      {"another picture told", true, false, false, true},
  };
  cmds({"wait 3000", "tap play_btn", "step 1", "tap next_btns", "step 1", "tap L1", "step 2",
        "tap level.play_btn", "step 2", "wait 1500"});
  // each case from the hall, with a backend new to it
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    layout::Screens screens;
    const auto next = [&] {
      return screens.next(platform::render::drawStage(rt()), st.width, st.height, {844, 390});
    };
    EXPECT_EQ(next().made, Made::Afresh);
    const std::uint64_t hall = screens.number();
    screens.pictured(hall);
    const layout::Screen hallPictured = *screens.shown();
    EXPECT_EQ(screens.ahead(hall), nullptr) << "the hall is on show";
    cmds({"tap level.RightBtn", "step 2"});
    EXPECT_EQ(next().made, Made::Afresh);
    screens.pictured(screens.number());
    cmd("wait 1000");
    EXPECT_EQ(next().made, Made::Retexted);
    screens.pictured(screens.number());
    EXPECT_EQ(screens.ahead(hall + 7), nullptr) << "no such picture";
    const layout::Recent::Ahead* ahead = screens.ahead(hall);
    ASSERT_NE(ahead, nullptr) << "the hall not brought up to the kitchen's counters";
    EXPECT_EQ(ahead->was.boxes, hallPictured.boxes);
    expectPaintsWhatDiffers(ahead->was, ahead->screen, ahead->repaint);
    EXPECT_LT(share(ahead->repaint), 0.05);
    const layout::Screen painted = ahead->screen;
    if (c.frameFirst) {
      EXPECT_EQ(next().made, Made::Same);
    }
    const bool kept = c.painted && !c.frameFirst && !c.otherNumber;
    if (c.painted) {
      EXPECT_EQ(screens.aheadPainted(c.otherNumber ? hall + 1 : hall), kept);
    }
    if (kept) {
      EXPECT_EQ(screens.ahead(hall), nullptr) << "painted: nothing more to paint";
    }
    if (c.tickAfter) {
      cmd("wait 1000");
      EXPECT_EQ(next().made, Made::Retexted);
    }

    cmds({"tap level.LeftBtn", "step 2"});
    const layout::Screens::Next n = next();
    ASSERT_EQ(n.made, Made::Again);
    ASSERT_TRUE(n.over);
    EXPECT_EQ(*n.over, hall);
    ASSERT_TRUE(n.repaint);
    const layout::Screen fresh = screen();
    EXPECT_EQ(screens.shown()->boxes, fresh.boxes);
    const layout::Screen& picture = kept ? painted : hallPictured;
    ASSERT_NE(screens.picture(), nullptr);
    EXPECT_EQ(screens.picture()->boxes, picture.boxes);
    expectPaintsWhatDiffers(picture, fresh, *n.repaint);
    EXPECT_EQ(n.repaint->empty(), kept && !c.tickAfter);
  }
}

// A field of the screen away takes the text of the one field of the screen
// shown drawn as it is but for its text (its clip may be another): none
// when the shown one stands elsewhere, says another thing, or two disagree.
TEST_F(Repaint, AScreenAwayTakesTheTextsOfItsFieldsAloneOnTheScreenShown) {
  const auto kinds = twoKinds();
  ASSERT_TRUE(kinds[1]);
  const auto& st = gameLibrary().stage();
  platform::Clip a(rt(), *kinds[0], "a", {}, true, ""), b(rt(), *kinds[1], "b", {}, true, "");
  using platform::render::DrawCommand;
  const Rect timeAt{40, 20, 200, 40}, scoreAt{1000, 20, 200, 40};
  const auto field = [](const platform::Clip& clip, Rect at, const char* caption,
                        const char* text) {
    DrawCommand c;
    c.op = platform::render::Op::Text;
    c.rect = at;
    c.caption = caption;
    c.text = text;
    c.clip = &clip;
    return c;
  };
  const auto screenOf = [&](const platform::Clip& clip, std::vector<DrawCommand> fields) {
    DrawCommand backdrop;
    backdrop.clip = &clip;
    backdrop.rect = {0, 0, double(st.width), double(st.height)};
    fields.insert(fields.begin(), backdrop);
    return fields;
  };
  const auto away =
      screenOf(a, {field(a, timeAt, "time left", "5:00"), field(a, scoreAt, "score", "10")});
  const layout::Screen awayScreen = layout::layOut(away, st.width, st.height, {844, 390});
  struct Case {
    const char* what;
    std::vector<DrawCommand> shown;
    const char* time;  // the away screen's texts ahead; null: nothing to paint
    const char* score;
  };
  const Case cases[] = {
      {"both ticked",
       {field(b, timeAt, "time left", "4:59"), field(b, scoreAt, "score", "11")},
       "4:59",
       "11"},
      {"one absent", {field(b, scoreAt, "score", "11")}, "5:00", "11"},
      {"elsewhere", {field(b, {40, 80, 200, 40}, "time left", "4:59")}, nullptr, nullptr},
      {"another thing there", {field(b, timeAt, "code", "4:59")}, nullptr, nullptr},
      {"two that disagree",
       {field(b, timeAt, "time left", "4:59"), field(b, timeAt, "time left", "4:58")},
       nullptr,
       nullptr},
      {"the same texts",
       {field(b, timeAt, "time left", "5:00"), field(b, scoreAt, "score", "10")},
       nullptr,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    layout::Recent recent;
    recent.left(away, layout::Recent::clipsOf(away), awayScreen,
                layout::Recent::Picture{7, awayScreen});
    const auto shown = screenOf(b, c.shown);
    EXPECT_FALSE(recent.ahead(8, shown)) << "no such picture";
    const auto ahead = recent.ahead(7, shown);
    ASSERT_EQ(ahead.has_value(), c.time != nullptr);
    if (!ahead) continue;
    EXPECT_EQ(ahead->drawn[1].text, c.time);
    EXPECT_EQ(ahead->drawn[2].text, c.score);
    EXPECT_EQ(ahead->drawn[1].clip, &a) << "the screen away keeps its own clips";
    EXPECT_EQ(ahead->screen.boxes,
              layout::layOut(ahead->drawn, st.width, st.height, {844, 390}).boxes);
    expectPaintsWhatDiffers(awayScreen, ahead->screen, ahead->repaint);
    // painted: the screen away is kept as it, and so is its picture
    recent.painted(*ahead);
    EXPECT_FALSE(recent.ahead(7, shown)) << "nothing more to paint";
    auto back = ahead->drawn;
    for (auto& d : back) d.clip = &a;
    const auto taken = recent.take(back, layout::Recent::clipsOf(back), {844, 390});
    ASSERT_TRUE(taken && taken->picture);
    EXPECT_EQ(taken->picture->screen.boxes, ahead->screen.boxes);
    EXPECT_EQ(taken->screen.boxes, ahead->screen.boxes);
  }
}

// Motion on a screen (the same clips, a box moved) is not a screen left:
// however long b moves, a, left before it, is still kept, and both are come
// back to over their kept pictures, b with its box as pictured and as it is
// now painted again.
TEST_F(Repaint, MotionOnAScreenKeepsTheScreenLeftBeforeItAndItsPicture) {
  const auto kinds = twoKinds();
  ASSERT_TRUE(kinds[1]);
  const auto& st = gameLibrary().stage();
  platform::Clip a(rt(), *kinds[0], "a", {}, true, ""), b(rt(), *kinds[1], "b", {}, true, "");
  // each screen a backdrop in its clip; b's with a small thing on it
  const auto in = [&](const platform::Clip& clip, std::vector<Rect> rects) {
    std::vector<platform::render::DrawCommand> drawn(rects.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
      drawn[i].clip = &clip;
      drawn[i].rect = rects[i];
    }
    return drawn;
  };
  const Rect stage{0, 0, double(st.width), double(st.height)};
  const auto inA = in(a, {stage}), inB = in(b, {stage, {100, 100, 50, 50}});
  auto movedB = inB;
  using Made = layout::Screens::Made;
  layout::Screens screens;
  const auto show = [&](const std::vector<platform::render::DrawCommand>& drawn) {
    return screens.next(drawn, st.width, st.height, {844, 390});
  };
  struct Pictured {
    std::uint64_t number;
    layout::Screen screen;
  };
  const auto picture = [&](const std::vector<platform::render::DrawCommand>& drawn) {
    EXPECT_EQ(show(drawn).made, Made::Afresh);
    screens.pictured(screens.number());
    return Pictured{screens.number(), *screens.shown()};
  };
  const Pictured pictureA = picture(inA), pictureB = picture(inB);
  for (std::size_t i = 0; i <= 2 * layout::Recent::kKept; ++i) {
    movedB[1].rect.x += 10;
    EXPECT_EQ(show(movedB).made, Made::Afresh) << i;
  }
  const struct {
    const std::vector<platform::render::DrawCommand>* drawn;
    const Pictured* kept;
  } back[] = {{&inA, &pictureA}, {&movedB, &pictureB}};
  for (const auto& to : back) {
    const layout::Screens::Next n = show(*to.drawn);
    EXPECT_EQ(n.made, Made::Again) << to.kept->number;
    ASSERT_EQ(n.over, to.kept->number);
    ASSERT_TRUE(n.repaint);
    expectPaintsWhatDiffers(to.kept->screen, *screens.shown(), *n.repaint);
  }
  EXPECT_FALSE(screens.shown()->boxes == pictureB.screen.boxes) << "b did not move";
}

// Clips are compared by caption and place in the tree, never by address: a
// clip of another caption made where a freed one stood is another screen; one
// of the same caption made elsewhere is the same screen.
TEST_F(Repaint, ClipsAreComparedByCaptionAndPlaceNeverByAddress) {
  const auto kinds = twoKinds();
  ASSERT_TRUE(kinds[1]);
  alignas(platform::Clip) unsigned char at[2][sizeof(platform::Clip)];
  platform::render::DrawCommand c;
  c.rect = {100, 100, 200, 200};
  c.caption = "a thing";
  const auto& st = gameLibrary().stage();
  layout::Screens screens;
  using Made = layout::Screens::Made;
  const struct {
    const platform::Symbol* kind;
    unsigned char* where;
    Made made;
  } cases[] = {
      {kinds[0], at[0], Made::Afresh},
      {kinds[1], at[0], Made::Afresh},  // another caption where the freed one stood
      {kinds[1], at[1], Made::Same},    // the same caption elsewhere
  };
  for (const auto& k : cases) {
    auto* clip = new (k.where) platform::Clip(rt(), *k.kind, "thing", {}, true, "");
    c.clip = clip;
    EXPECT_EQ(screens.next({c}, st.width, st.height, {844, 390}).made, k.made) << k.kind->caption;
    EXPECT_EQ(screens.next({c}, st.width, st.height, {844, 390}).made, Made::Same);
    // the screen's commands as drawn now, of the clip that stands now (the
    // page's narrator reads them)
    EXPECT_EQ(screens.drawn().front().clip, clip) << k.kind->caption;
    clip->~Clip();
  }
}

TEST(RepaintRecent, KeepsTheLastFewScreensLeft) {
  layout::Recent recent;
  const auto commands = [](std::size_t n) {
    platform::render::DrawCommand c;
    c.caption = "screen " + std::to_string(n);
    return std::vector<platform::render::DrawCommand>{c};
  };
  for (std::size_t n = 0; n <= layout::Recent::kKept; ++n) {
    layout::Screen s;
    s.view = {844, 390};
    s.stageW = static_cast<double>(n);
    recent.left(commands(n), layout::Recent::clipsOf(commands(n)), s);
  }
  const auto none = layout::Recent::clipsOf(commands(0));
  EXPECT_FALSE(recent.take(commands(0), none, {844, 390})) << "the oldest is forgotten";
  for (std::size_t n = 1; n <= layout::Recent::kKept; ++n) {
    const auto s = recent.take(commands(n), none, {844, 390});
    ASSERT_TRUE(s) << n;
    EXPECT_EQ(s->screen.stageW, static_cast<double>(n));
  }
}

TEST(RepaintParts, EachChangedBoxAsItWasAndAsItIsByItsReach) {
  layout::Screen a;
  a.stageW = 1280, a.stageH = 720;
  layout::Box text;
  text.paint = layout::Paint::Text;
  text.rect = {100, 100, 40, 20};
  layout::Box glow;
  glow.paint = layout::Paint::Glow;
  glow.rect = {500, 300, 50, 50};
  glow.blur = 12;
  a.boxes = {text, glow};
  layout::Screen b = a;
  b.boxes[0].rect.x = 104;  // overlaps where it was: one part
  b.boxes[1].alpha = 0.5;
  const auto parts = layout::repaint(a, b);
  ASSERT_TRUE(parts);
  ASSERT_EQ(parts->size(), 2u);
  const double r = layout::kPaintReach;
  EXPECT_EQ((*parts)[0], (Rect{100 - r, 100 - r, 44 + 2 * r, 20 + 2 * r}));
  EXPECT_EQ((*parts)[1], (Rect{500 - r - 12, 300 - r - 12, 50 + 2 * (r + 12), 50 + 2 * (r + 12)}));

  // Two counters that tick with a frame between them that stays: a part for
  // each counter, none for the frame (not one joined part over all three).
  layout::Screen counters = a;
  layout::Box frame;
  frame.paint = layout::Paint::Shape;
  frame.rect = {300, 90, 120, 50};
  layout::Box second = text;
  second.rect = {340, 100, 40, 20};
  counters.boxes = {text, frame, second};
  layout::Screen ticked = counters;
  ticked.boxes[0].text = "477";
  ticked.boxes[2].text = "21";
  const auto both = layout::repaint(counters, ticked);
  ASSERT_TRUE(both);
  ASSERT_EQ(both->size(), 2u);
  EXPECT_EQ((*both)[0], (Rect{100 - r, 100 - r, 40 + 2 * r, 20 + 2 * r}));
  EXPECT_EQ((*both)[1], (Rect{340 - r, 100 - r, 40 + 2 * r, 20 + 2 * r}));

  layout::Screen grown = a;
  grown.boxes.push_back(text);  // a box added at the end
  const auto added = layout::repaint(a, grown);
  ASSERT_TRUE(added);
  EXPECT_EQ(added->size(), 1u);

  layout::Screen room = a;
  room.boxes.insert(room.boxes.begin(), layout::Box{});
  room.boxes.front().paint = layout::Paint::Room;
  EXPECT_FALSE(layout::repaint(a, room));
  layout::Screen big = a;
  big.boxes[1].rect = {0, 0, 1280, 400};
  EXPECT_FALSE(layout::repaint(a, big));
  // A clip that begins or ends elsewhere changes what every box after it
  // shows: the whole screen is painted again.
  for (const auto paint : {layout::Paint::Clip, layout::Paint::Unclip}) {
    layout::Screen clipped = a;
    clipped.boxes.insert(clipped.boxes.begin() + 1, layout::Box{});
    clipped.boxes[1].paint = paint;
    EXPECT_FALSE(layout::repaint(a, clipped)) << static_cast<int>(paint);
  }
  // So does a view opened or closed over the same boxes.
  layout::Screen covered = a;
  covered.layers.push_back({1, "dialog", "Leave?", {0, 0, 1280, 720}});
  EXPECT_FALSE(layout::repaint(a, covered));
}

// What the page reads of a frame's repaint: every edge to ten significant
// digits, the picture painted over when there is one.
TEST(RepaintJson, NamesEachPartAndThePictureUnder) {
  using Parts = std::optional<std::vector<Rect>>;
  const struct {
    Parts parts;
    std::optional<std::uint64_t> over;
    const char* json;
  } cases[] = {
      {std::nullopt, std::nullopt, "null"},
      {std::vector<Rect>{}, std::nullopt, R"({"reach":16,"parts":[]})"},
      {std::vector<Rect>{}, 0, R"({"reach":16,"parts":[],"over":0})"},
      {Parts{{{12.345678901, -4.25, 1280, 0.1}}}, std::nullopt,
       R"({"reach":16,"parts":[[12.3456789,-4.25,1280,0.1]]})"},
      {Parts{{{0, 0, 1, 1}, {2, 3, 4, 5}}}, 18446744073709551615u,
       R"({"reach":16,"parts":[[0,0,1,1],[2,3,4,5]],"over":18446744073709551615})"},
  };
  for (const auto& c : cases) EXPECT_EQ(layout::repaintJson(c.parts, c.over), c.json);
}

// The number writer under it: JSON's numbers only, and never more digits than
// a double holds, whatever count it is asked for.
TEST(RepaintJson, NumbersAreJsonAtAnyDigitCount) {
  const struct {
    double v;
    int digits;
    const char* text;
  } cases[] = {
      {-1.2345678901234567e-300, 40, "-1.2345678901234568e-300"},
      {0.1, 0, "0.1"},
      {std::nan(""), 10, "0"},
      {-HUGE_VAL, 6, "0"},
  };
  for (const auto& c : cases) {
    std::string out;
    platform::json_out::appendPrecise(out, c.v, c.digits);
    EXPECT_EQ(out, c.text) << c.v << " to " << c.digits;
  }
}

// The change between two lists, as a page applies it to the list it has:
// the kept boxes before and after, the changed ones between.
TEST(RepaintChange, SplicedIntoTheShownListGivesTheNextOne) {
  const auto boxes = [](std::vector<double> xs) {
    std::vector<layout::Box> out;
    for (double x : xs) {
      out.emplace_back();
      out.back().rect = {x, 0, 10, 10};
    }
    return out;
  };
  struct Case {
    std::vector<double> shown, next;
    layout::Change change;
  } cases[] = {
      {{1, 2, 3}, {1, 2, 3}, {3, 0, 0}},
      {{1, 2, 3}, {1, 9, 3}, {1, 1, 1}},
      {{1, 2, 3}, {1, 2, 3, 4}, {3, 0, 1}},
      {{1, 2, 3}, {2, 3}, {0, 1, 0}},
      {{1, 2, 3}, {7, 8}, {0, 3, 2}},
      {{}, {1}, {0, 0, 1}},
      {{1, 1}, {1}, {1, 1, 0}},  // the kept ones never overlap
      {{1, 2, 1}, {1, 1}, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    const auto a = boxes(c.shown), b = boxes(c.next);
    const layout::Change got = layout::changed(a, b);
    EXPECT_EQ(got.at, c.change.at);
    EXPECT_EQ(got.drop, c.change.drop);
    EXPECT_EQ(got.take, c.change.take);
    std::vector<layout::Box> spliced(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(got.at));
    spliced.insert(spliced.end(), b.begin() + static_cast<std::ptrdiff_t>(got.at),
                   b.begin() + static_cast<std::ptrdiff_t>(got.at + got.take));
    spliced.insert(spliced.end(), a.begin() + static_cast<std::ptrdiff_t>(got.at + got.drop),
                   a.end());
    EXPECT_EQ(spliced, b) << c.shown.size() << " boxes to " << c.next.size();
  }
}

}  // namespace
}  // namespace game::testing
