// The renderer's rules on a small library: the state marks by kind, glow,
// clip areas at the stage's edge, and the JSON form.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/render.h"
#include "platform/runtime.h"
#include "tests/render/render_support.h"
#include "tests/support/temp_dir.h"

namespace platform::render {
namespace {

using testing::commandOf;
using testing::commandsBelow;

// The positions and boxes here return as plain numbers in the tests: plain at x 280, keypad at
// 300, 200, window at 100, 100 and edge at x 380 on a stage 400 wide. Moving or resizing one of
// those parts changes the rectangles expected below, and a new child in one of them changes the
// command counts.
constexpr const char* kParts = R"({
  "stage": { "width": 400, "height": 300, "fps": 10 },
  "document": "Main",
  "symbols": {
    "Main": {
      "children": [
        { "name": "wheel", "symbol": { "kind": "wheel", "frames": 9, "box": [0, 0, 40, 40] } },
        { "name": "faced", "x": 40, "symbol": { "kind": "wheel", "frames": 2, "box": [0, 0, 40, 40],
          "children": [
            { "name": "face1", "from": 1, "to": 1, "symbol": { "text": "1", "box": [0, 0, 40, 40] } },
            { "name": "face2", "from": 2, "to": 2, "symbol": { "text": "2", "box": [0, 0, 40, 40] } }
          ] } },
        { "name": "switch", "x": 80, "symbol": { "kind": "switch", "frames": 2, "box": [0, 0, 40, 40] } },
        { "name": "music", "x": 80, "y": 40, "symbol": { "kind": "switch", "frames": 2,
          "labels": [["on", 1], ["off", 2]], "box": [0, 0, 40, 40] } },
        { "name": "lamp", "x": 120, "symbol": { "kind": "lamp", "frames": 2, "box": [0, 0, 40, 40] } },
        { "name": "door", "x": 160, "symbol": { "kind": "door", "frames": 3,
          "labels": [["a1", 1], ["a2", 2]], "box": [0, 0, 40, 40] } },
        { "name": "md12", "x": 200, "symbol": { "kind": "item", "frames": 2, "box": [0, 0, 40, 40],
          "caption": "a brass key" } },
        { "name": "view", "x": 240, "symbol": { "kind": "view", "frames": 3,
          "labels": [["a1", 1], ["a2", 2], ["a3", 3]], "captions": [["a3", "the box, open"]],
          "caption": "a box", "box": [0, 0, 40, 40] } },
        { "name": "plain", "x": 280, "symbol": { "frames": 2, "box": [0, 0, 40, 40],
          "children": [{ "name": "tab", "x": 30, "y": 30, "symbol": { "box": [0, 0, 20, 20] } }] } },
        { "name": "window", "x": 100, "y": 100, "symbol": { "clip": [0, 0, 100, 50],
          "children": [
            { "name": "in", "symbol": { "box": [0, 0, 40, 40] } },
            { "name": "across", "y": 30, "symbol": { "box": [0, 0, 40, 40] } },
            { "name": "out", "y": 60, "symbol": { "box": [0, 0, 40, 40] } }
          ] } },
        { "name": "spot", "y": 100, "symbol": { "kind": "hotspot", "frames": 2,
          "labels": [["a1", 1], ["a2", 2]], "caption": "a cupboard",
          "captions": [["a2", "the cupboard, open"]],
          "children": [
            { "name": "look", "symbol": { "kind": "backdrop", "box": [0, 0, 40, 40] } },
            { "name": "knob", "x": 10, "symbol": { "kind": "button", "caption": "a knob",
              "box": [0, 0, 10, 10] } },
            { "name": "group", "symbol": {
              "children": [{ "name": "deep", "symbol": { "box": [0, 0, 5, 5] } }] } }
          ] } },
        { "name": "keypad", "x": 300, "y": 200, "symbol": { "kind": "view", "caption": "a keypad",
          "children": [
            { "name": "c1", "symbol": { "kind": "button", "caption": "a key", "box": [0, 0, 20, 20] } },
            { "name": "c2", "x": 30, "symbol": { "kind": "button", "caption": "a key",
              "box": [0, 0, 20, 20] } }
          ] } },
        { "name": "edge", "x": 380, "y": 200, "symbol": { "clip": [0, 0, 100, 50],
          "children": [{ "name": "piece", "symbol": { "box": [0, 0, 40, 40] } }] } },
        { "name": "beyond", "x": 500, "symbol": { "clip": [0, 0, 100, 50],
          "children": [{ "name": "piece", "x": -300, "symbol": { "box": [0, 0, 40, 40] } }] } }
      ]
    }
  }
})";

// Sets the data directory and leaves the other options at their defaults. The fixture's runtime
// and the ones that tests build for themselves are all given the same directory through this.
RuntimeOptions options(const std::filesystem::path& dir) {
  RuntimeOptions o;
  o.dataDir = dir;
  return o;
}

// GoogleTest makes a new fixture object for each test, so a frame or a glow set in one test does
// not reach the next. Tests that need another library load it themselves and use only dir_ from
// here.
class Parts : public ::testing::Test {
 protected:
  // The document is placed in the body, once the library, the directory and the runtime exist.
  // main_ is then the root from which part() looks up paths.
  Parts()
      : lib_(AssetLibrary::loadText(kParts, "parts.json")),
        dir_(game::testing::uniqueTestDir("tl_render")),
        rt_(lib_, options(dir_)) {
    main_ = rt_.placeDocument({});
  }
  // Removes the directory with everything in it, including whatever a test's own runtime put
  // there, since those runtimes share dir_.
  ~Parts() override { std::filesystem::remove_all(dir_); }

  // Looks a clip up by its path from the document's root. The check is an EXPECT because a fatal
  // ASSERT cannot be used in a function that returns a value, so a wrong path is reported by name
  // and null still goes back to the caller.
  ClipPtr part(const std::string& path) {
    ClipPtr c = main_->find(path);
    EXPECT_NE(c, nullptr) << path;
    return c;
  }

  // Members are initialized in the order of these declarations, whatever the constructor's list
  // says. rt_ is built from lib_ and dir_, so it has to stay below both.
  AssetLibrary lib_;
  std::filesystem::path dir_;
  Runtime rt_;
  ClipPtr main_;
};

// Each row puts a clip on a frame, draws the stage and reads the clip's Shape command. The state
// can show in three separate fields: a word or number in mark, the flag on, and a slot's number.
TEST_F(Parts, TheStateAFrameShowsIsMarkedByKind) {
  // An empty mark or number means that the command must carry none, so each row also checks what
  // is not shown.
  struct Case {
    const char* clip;
    int frame;
    const char* mark;
    bool on;
    const char* number;
  };
  // Some rows differ only in their data. A switch without labels is on at frame 2, while music has
  // the label "on" at frame 1 and so reads the other way round. The door's labels end at frame 2,
  // and frame 3 still counts as open. For md12 the number 12 stands nowhere in its symbol, only in
  // its name, and it stays the same on both frames.
  const Case cases[] = {
      {"wheel", 1, "1", false, ""},    {"wheel", 7, "7", false, ""},
      {"faced", 2, "", false, ""},  // its own text field shows the face
      {"switch", 1, "off", false, ""}, {"switch", 2, "on", true, ""},
      {"music", 1, "on", true, ""},  // its frames say which is on
      {"music", 2, "off", false, ""},  {"lamp", 1, "dark", false, ""},
      {"lamp", 2, "lit", true, ""},    {"door", 1, "shut", false, ""},
      {"door", 2, "open", true, ""},   {"door", 3, "open", true, ""},
      {"md12", 1, "", false, "12"},    {"md12", 2, "", true, "12"},  // the selected look of a slot
      {"view", 1, "", false, ""},  // its captions for the labels say it
      {"plain", 2, "", false, ""},
  };
  // The clips share one stage and are not put back after a row, so a row must set its own frame
  // and not rely on the one before it.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.clip) + " on frame " + std::to_string(c.frame));
    const ClipPtr clip = part(c.clip);
    clip->gotoAndStop(c.frame);
    // The stage is drawn after the frame is set, because a command list holds the state at the
    // time of drawing and does not follow later changes.
    const auto cmd = commandOf(drawStage(rt_), *clip, Op::Shape);
    // A missing command ends the whole test here, before the lines below read through an empty
    // result.
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->mark, c.mark);
    EXPECT_EQ(cmd->on, c.on);
    EXPECT_EQ(cmd->number, c.number);
    EXPECT_EQ(cmd->kind, clip->kind());
    EXPECT_EQ(cmd->caption, clip->caption());
  }
}

TEST_F(Parts, AViewWithoutCaptionsForItsLabelsShowsItsStep) {
  // The labels stand at frames 1, 2 and 4 of four, so frame 3 has none of its own. This separates
  // counting labels from counting frames.
  const auto lib = AssetLibrary::loadText(R"({
    "stage": { "width": 400, "height": 300, "fps": 10 }, "document": "View",
    "symbols": { "View": { "kind": "view", "frames": 4, "box": [0, 0, 400, 300],
      "labels": [["a1", 1], ["a2", 2], ["a3", 4]] } } })");
  // A second runtime on the fixture's directory. The view is the document itself here, so
  // placeDocument returns the clip under test directly.
  Runtime rt(lib, options(dir_));
  const ClipPtr view = rt.placeDocument({});
  // The step is that of the last label at or before the frame, out of the number of labels. Frame
  // 3 lies past a2 and before a3, so it reads step 2 of 3, and frame 4 reads step 3 of 3 although
  // there are four frames.
  for (const auto& [frame, mark] : std::vector<std::pair<int, std::string>>{
           {1, "step 1 of 3"}, {3, "step 2 of 3"}, {4, "step 3 of 3"}}) {
    view->gotoAndStop(frame);
    const auto cmd = commandOf(drawStage(rt), *view, Op::Shape);
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->mark, mark) << "frame " << frame;
  }
}

TEST_F(Parts, ACaptionWithoutAPictureIsLentToAPlainChildOrStandsAsALabel) {
  // spot has a caption but no box, so it has no picture of its own to carry the words. Its child
  // look has a box and no caption, and takes them over.
  const ClipPtr spot = part("spot");
  // Draws the stage again on each call, so the same expression gives the new caption after spot
  // changes its frame.
  const auto look = [&] { return commandOf(drawStage(rt_), *spot->child("look"), Op::Shape); };
  ASSERT_TRUE(look());
  // The kind is lent along with the caption: look is a backdrop in the library, yet its command
  // says hotspot.
  EXPECT_EQ(look()->kind, "hotspot");
  EXPECT_EQ(look()->caption, "a cupboard");
  spot->gotoAndStop(2);
  EXPECT_EQ(look()->caption, "the cupboard, open");
  // A picture with a caption of its own keeps it; the parent lends to its
  // own children only.
  const auto list = drawStage(rt_);
  EXPECT_EQ(commandOf(list, *spot->child("knob"), Op::Shape)->caption, "a knob");
  // deep is a grandchild of spot, below a group that has no caption itself. Nothing passes through
  // the group, so both fields stay empty.
  const auto deep = commandOf(list, *spot->find("group.deep"), Op::Shape);
  ASSERT_TRUE(deep);
  EXPECT_EQ(deep->caption, "");
  EXPECT_EQ(deep->kind, "");
  EXPECT_FALSE(commandOf(list, *spot, Op::Label)) << "its look shows its caption";

  // A group whose children all have captions of their own shows its caption
  // as a label over them, before them.
  const ClipPtr keypad = part("keypad");
  // commandsBelow gives indexes into list, in drawing order, for the clip and what lies under it.
  // Here they are the label and the two keys.
  const auto own = commandsBelow(list, *keypad);
  ASSERT_EQ(own.size(), 3u);
  const DrawCommand& label = list[own[0]];
  EXPECT_EQ(label.op, Op::Label);
  EXPECT_EQ(label.caption, "a keypad");
  EXPECT_EQ(label.kind, "view");
  // The label's rectangle is the union of the keys, moved to keypad's place. The keys cover 0 to
  // 20 and 30 to 50 across and 0 to 20 down, which gives a width of 50 and a height of 20 at 300,
  // 200.
  EXPECT_EQ(label.rect.x, 300);
  EXPECT_EQ(label.rect.y, 200);
  EXPECT_EQ(label.rect.w, 50);
  EXPECT_EQ(label.rect.h, 20);
  EXPECT_EQ(list[own[1]].clip, keypad->child("c1").get());
}

TEST_F(Parts, AGlowLiesJustBehindItsClipAroundAllOfIt) {
  const ClipPtr plain = part("plain");
  // The two blur values differ so that the test can tell which one is used. The command has a
  // single blur, and the larger value, 9, is expected in it.
  GlowFilter glowFilter;
  glowFilter.color = 0x33ccff;
  glowFilter.alpha = 0.5;
  glowFilter.blurX = 4;
  glowFilter.blurY = 9;
  plain->setGlow(glowFilter);
  const auto list = drawStage(rt_);
  const auto own = commandsBelow(list, *plain);
  // Three commands in a fixed order: the glow, the clip's own shape, then the child tab. A backend
  // that paints them in turn puts the glow under the picture.
  ASSERT_EQ(own.size(), 3u);
  const DrawCommand& glow = list[own[0]];
  EXPECT_EQ(glow.op, Op::Glow);
  EXPECT_EQ(list[own[1]].op, Op::Shape);
  EXPECT_EQ(list[own[2]].clip, plain->child("tab").get());
  // Its own box and its child's, united: 280..330 x 0..50.
  EXPECT_EQ(glow.rect.x, 280);
  EXPECT_EQ(glow.rect.y, 0);
  EXPECT_EQ(glow.rect.w, 50);
  EXPECT_EQ(glow.rect.h, 50);
  EXPECT_EQ(glow.color, 0x33ccffu);
  EXPECT_EQ(glow.alpha, 0.5);
  EXPECT_EQ(glow.blur, 9);
  // The glow is passed as a list of one command, so the parsed result is an array and the object
  // is its element 0.
  const auto json = nlohmann::json::parse(toJson({glow}));
  EXPECT_EQ(json[0]["color"], "#33ccff");

  // With the filters cleared the Glow command is gone altogether, not just drawn with no strength.
  plain->clearFilters();
  EXPECT_FALSE(commandOf(drawStage(rt_), *plain, Op::Glow));
}

TEST_F(Parts, AClipAreaIsPushedNarrowedToTheStageAndHidesWhatLiesOutside) {
  // One drawing serves all three windows below, since no clip is changed in this test.
  const auto list = drawStage(rt_);
  const ClipPtr window = part("window");
  const auto own = commandsBelow(list, *window);
  // push, "in", "across" (drawn whole, cut by the backend), pop; "out" gives nothing.
  ASSERT_EQ(own.size(), 4u);
  EXPECT_EQ(list[own[0]].op, Op::PushClip);
  EXPECT_EQ(list[own[0]].clip, window.get());
  EXPECT_EQ(list[own[0]].rect.y, 100);
  EXPECT_EQ(list[own[0]].rect.h, 50);
  EXPECT_EQ(list[own[1]].clip, window->child("in").get());
  EXPECT_EQ(list[own[2]].clip, window->child("across").get());
  // The command keeps the full height of 40 although only 20 of it lies inside the window. The cut
  // depends on the PushClip before it, so a push and its pop must stay around their contents.
  EXPECT_EQ(list[own[2]].rect.h, 40);
  EXPECT_EQ(list[own[3]].op, Op::PopClip);
  // The indexes follow each other without a gap, so no command of another clip stands between the
  // push and the pop.
  EXPECT_EQ(own[3], own[0] + 3);

  // At the stage's right edge only 20 units of the window are on stage.
  const auto edge = commandOf(list, *part("edge"), Op::PushClip);
  ASSERT_TRUE(edge);
  EXPECT_EQ(edge->rect.x, 380);
  EXPECT_EQ(edge->rect.w, 20);
  // A window wholly beyond the stage hides its child even where the child
  // itself would lie on the stage.
  EXPECT_TRUE(commandsBelow(list, *part("beyond")).empty());
}

TEST_F(Parts, TheJsonFormIsOneObjectPerCommandWithEmptyFieldsLeftOut) {
  // op is never set here or in bare, and both are expected to print as "shape", so Shape is the
  // default of a new command.
  DrawCommand shape;
  // Numbers are printed to at most two decimals: 1.5 and -2.25 come out whole, and 0.004 becomes
  // 0.
  shape.rect = {1.5, -2.25, 10, 0.004};
  shape.kind = "item";
  shape.caption = "a \"brass\" key\\\n";
  shape.mark = "open";
  shape.number = "12";
  shape.on = true;
  shape.icon = "old-key";
  DrawCommand label;
  label.op = Op::Label;
  label.rect = {0, 0, 5, 5};
  label.caption = "a keypad";
  label.icon = "input-numbers";
  label.place = "wall";
  label.size = "fixture";
  // Colours are numbers in the command and become a # with six hex digits in the JSON.
  label.tint = 0x2e7d32;
  label.lock = "game-icons:padlock";
  label.lockTint = 0xb5892d;
  label.ghost = true;
  DrawCommand text;
  text.op = Op::Text;
  text.rect = {420, 15, 120, 40};
  text.text = "480";
  DrawCommand bare;
  // These values lie just beside whole numbers. -0.004 must print as 0 and not as -0, and 0.996
  // rounds up to 1.
  bare.rect = {-0.004, 0.996, 1, 1};
  DrawCommand push;
  push.op = Op::PushClip;
  push.rect = {0, 90, 130, 345};
  DrawCommand pop;
  pop.op = Op::PopClip;
  struct Case {
    std::vector<DrawCommand> list;
    const char* json;
  };
  // The texts are compared character by character, so the order of the keys and the lack of spaces
  // count too. The flags on and ghost print as 1 and are left out when false. A clip has a
  // rectangle, while an unclip has nothing but its op.
  const Case cases[] = {
      {{}, "[]"},
      {{shape},
       R"([{"op":"shape","x":1.5,"y":-2.25,"w":10,"h":0,"kind":"item",)"
       R"("caption":"a \"brass\" key\\\u000a","icon":"old-key","mark":"open","number":"12","on":1}])"},
      {{label},
       R"([{"op":"label","x":0,"y":0,"w":5,"h":5,"caption":"a keypad","icon":"input-numbers",)"
       R"("place":"wall","size":"fixture","tint":"#2e7d32","lock":"game-icons:padlock",)"
       R"("lock_tint":"#b5892d","ghost":1}])"},
      {{bare}, R"([{"op":"shape","x":0,"y":1,"w":1,"h":1}])"},
      {{push, text, pop},
       R"([{"op":"clip","x":0,"y":90,"w":130,"h":345},)"
       R"({"op":"text","x":420,"y":15,"w":120,"h":40,"text":"480"},{"op":"unclip"}])"},
  };
  // The exact text shows that the form has not changed, and the second check shows that an
  // independent parser takes it as valid JSON.
  for (const Case& c : cases) {
    EXPECT_EQ(toJson(c.list), c.json);
    EXPECT_TRUE(nlohmann::json::accept(toJson(c.list)));
  }
  // A whole screen parses, one object per command.
  const auto list = drawStage(rt_);
  EXPECT_EQ(nlohmann::json::parse(toJson(list)).size(), list.size());
}

// The symbol Art is used in three places, under scene, spot and the clock's state, so one picture
// can be seen under different parents. The clip away starts at x 500 on a stage 400 wide.
constexpr const char* kRooms = R"({
  "stage": { "width": 400, "height": 300, "fps": 10 },
  "document": "Main",
  "symbols": {
    "Art": { "box": [0, 0, 400, 300], "kind": "backdrop" },
    "Main": { "children": [
      { "name": "scene", "symbol": { "caption": "the kitchen", "kind": "backdrop",
        "room": { "box": [0, 0, 400, 300], "wall": "#102030", "floor": "#405060", "trim": "#708090",
                  "pattern": "tiles", "light": "window", "floor_y": 200 },
        "children": [
          { "name": "art", "symbol": "Art" },
          { "name": "spot", "symbol": { "kind": "hotspot", "frames": 2,
            "labels": [["shut", 1], ["open", 2]], "caption": "a cupboard", "icon": "cupboard",
            "icons": [["open", "cupboard-open"]], "place": "floor", "size": "furniture",
            "tint": "#00ff00", "tints": [["open", "#0000ff"]],
            "locks": [["shut", "padlock", "#ff0000"]],
            "children": [{ "name": "look", "x": 20, "y": 20, "symbol": "Art" }] } },
          { "name": "clock", "symbol": { "kind": "hotspot", "caption": "a clock", "place": "wall",
            "size": "fixture", "children": [{ "name": "state", "symbol": { "caption": "a clock, stopped",
              "icon": "clock", "children": [{ "name": "look", "symbol": "Art" }] } },
              { "name": "face", "symbol": { "caption": "a clock face", "icon": "clock",
                "box": [0, 0, 10, 10] } }] } },
          { "name": "keypad", "symbol": { "caption": "a keypad", "icon": "keypad", "children": [
            { "name": "k1", "x": 300, "symbol": { "kind": "button", "caption": "a key", "icon": "key",
              "box": [0, 0, 20, 20] } },
            { "name": "k2", "x": 330, "symbol": { "kind": "button", "caption": "a key",
              "box": [0, 0, 20, 20] } } ] } } ] } },
      { "name": "table", "x": 100, "y": 50, "symbol": { "kind": "view", "frames": 2,
        "labels": [["a1", 1], ["a2", 2]], "caption": "a table", "box": [0, 0, 100, 100],
        "room": { "wall": "#ffffff", "pattern": "table" } } },
      { "name": "away", "x": 500, "symbol": { "caption": "the cellar",
        "room": { "box": [0, 0, 100, 100], "wall": "#000000" } } }
    ] }
  }
})";

// A scene drawn as a room: the Room command stands first for the clip's own
// picture and tells what the clip is; the shared art below it gives nothing.
// Icons come with the captions, lent ones too, and follow the label.
TEST_F(Parts, ARoomStandsForItsClipsPictureAndIconsComeWithTheirCaptions) {
  // These rooms need their own library, so the test builds its own runtime and leaves the
  // fixture's rt_ unused.
  const auto lib = AssetLibrary::loadText(kRooms, "rooms.json");
  Runtime rt(lib, options(dir_));
  const ClipPtr main = rt.placeDocument({});
  const ClipPtr scene = main->find("scene");
  auto list = drawStage(rt);
  const auto own = commandsBelow(list, *scene);
  ASSERT_FALSE(own.empty());
  // This reference points into list, which is assigned again further down. It may be read only
  // before that.
  const DrawCommand& room = list[own[0]];
  EXPECT_EQ(room.op, Op::Room);
  EXPECT_EQ(room.clip, scene.get());
  EXPECT_EQ(room.caption, "the kitchen");
  EXPECT_EQ(room.kind, "backdrop");
  EXPECT_EQ(room.rect.w, 400);
  EXPECT_EQ(room.wall, 0x102030u);
  EXPECT_EQ(room.floor, 0x405060u);
  EXPECT_EQ(room.trim, 0x708090u);
  EXPECT_EQ(room.pattern, "tiles");
  EXPECT_EQ(room.light, "window");
  EXPECT_EQ(room.floorY, 200);
  // art has a box and would give a Shape elsewhere; the same symbol does so below spot. Under a
  // parent with a room it is left out, or it would cover the room.
  EXPECT_FALSE(commandOf(list, *scene->child("art"), Op::Shape)) << "the room is the picture";
  // The Room command already carries the caption, so no label is drawn for it as well.
  EXPECT_FALSE(commandOf(list, *scene, Op::Label));

  const ClipPtr spot = scene->find("spot");
  const auto look = [&] { return commandOf(drawStage(rt), *spot->child("look"), Op::Shape); };
  ASSERT_TRUE(look());
  EXPECT_EQ(look()->caption, "a cupboard");
  EXPECT_EQ(look()->icon, "cupboard");
  EXPECT_EQ(look()->place, "floor") << "where it stands comes with the lent icon";
  EXPECT_EQ(look()->size, "furniture");
  EXPECT_EQ(look()->tint, 0x00ff00u);
  EXPECT_EQ(look()->lock, "padlock");
  EXPECT_EQ(look()->lockTint, 0xff0000u);
  // From here on spot stays at "open", and the later checks on look() rely on it.
  spot->gotoAndStop("open");
  // Only "shut" has an entry in locks. A lock belongs to its label and does not carry over to the
  // next, unlike the clip's caption, which needs no entry.
  EXPECT_EQ(look()->lock, "") << "no lock on a label without one";
  // The look is two levels below the clock. state has a caption and an icon, which it lends to
  // look, but no place or size, and these come from the clock above it.
  const auto clock =
      commandOf(drawStage(rt), *scene->find("clock")->child("state")->child("look"), Op::Shape);
  ASSERT_TRUE(clock);
  EXPECT_EQ(clock->caption, "a clock, stopped");
  EXPECT_EQ(clock->place, "wall") << "a state clip stands where its hotspot does";
  EXPECT_EQ(clock->size, "fixture");
  const auto face = commandOf(drawStage(rt), *scene->find("clock")->child("face"), Op::Shape);
  ASSERT_TRUE(face);
  EXPECT_EQ(face->place, "wall") << "so does a captioned look of its own";
  EXPECT_EQ(look()->icon, "cupboard-open");
  EXPECT_EQ(look()->tint, 0x0000ffu);
  // Drawn anew, since the first list was made before spot moved. The keypad and table checks below
  // read this one.
  list = drawStage(rt);
  const ClipPtr keypad = scene->find("keypad");
  EXPECT_EQ(commandOf(list, *keypad, Op::Label)->icon, "keypad");
  EXPECT_EQ(commandOf(list, *keypad->child("k1"), Op::Shape)->icon, "key");
  // k2 has a caption of its own and no icon. The keypad's icon does not fill the gap, because an
  // icon is lent only together with its caption.
  EXPECT_EQ(commandOf(list, *keypad->child("k2"), Op::Shape)->icon, "");

  // On a symbol with a box the room takes the box and replaces the Shape,
  // with the state the Shape showed; without a floor, the floor starts at
  // the bottom. A room off the stage gives nothing.
  const ClipPtr table = main->find("table");
  EXPECT_FALSE(commandOf(list, *table, Op::Shape));
  const auto tableRoom = commandOf(list, *table, Op::Room);
  ASSERT_TRUE(tableRoom);
  EXPECT_EQ(tableRoom->rect.x, 100);
  EXPECT_EQ(tableRoom->rect.y, 50);
  // Without floor_y the floor line is the bottom of the box: the table stands at y 50 and is 100
  // high, which gives 150 on the stage.
  EXPECT_EQ(tableRoom->floorY, 150);
  // The table's labels have no captions, so the room shows the step just as a Shape would.
  EXPECT_EQ(tableRoom->mark, "step 1 of 2");
  EXPECT_EQ(tableRoom->floor, 0xffffffu) << "the floor takes the wall's colour";
  EXPECT_EQ(tableRoom->light, "none");
  EXPECT_TRUE(commandsBelow(list, *main->find("away")).empty());
  // The defaults are written out in full: floor and trim both take the wall's colour, and the
  // light prints as "none" rather than being left out as an empty field is.
  EXPECT_EQ(toJson({*tableRoom}),
            R"([{"op":"room","x":100,"y":50,"w":100,"h":100,"kind":"view","caption":"a table",)"
            R"("mark":"step 1 of 2","wall":"#ffffff","floor":"#ffffff","trim":"#ffffff",)"
            R"("pattern":"table","light":"none","floor_y":150}])");
  EXPECT_EQ(nlohmann::json::parse(toJson(list)).size(), list.size());
}

// A close-up without a picture of its own shows the thing it looks at: the
// nearest clip above it with an icon, in its look as it stands, and in its
// last look (opened) once the close-up stands at its last label. A close-up
// with an icon of its own keeps it.
TEST_F(Parts, ACloseUpShowsTheThingItLooksAtInItsLook) {
  // spot has three looks, at shut, zoom and open, and view has three labels of its own. The two
  // clips move separately, so view can reach its last label while spot still stands at zoom.
  const auto lib = AssetLibrary::loadText(R"({
    "stage": { "width": 400, "height": 300, "fps": 10 },
    "document": "Main",
    "symbols": {
      "Main": { "children": [
        { "name": "spot", "symbol": { "kind": "hotspot", "frames": 3,
          "labels": [["shut", 1], ["zoom", 2], ["open", 3]], "caption": "a cupboard",
          "icon": "cupboard", "icons": [["open", "cupboard-open"]], "place": "wall",
          "size": "furniture", "tint": "#00ff00",
          "locks": [["shut", "padlock", "#ff0000"], ["zoom", "padlock", "#ff0000"],
                    ["open", "padlock-open", "#ff0000"]],
          "children": [{ "name": "view", "symbol": { "kind": "view", "frames": 3,
            "labels": [["a1", 1], ["a2", 2], ["a3", 3]], "caption": "the cupboard",
            "room": { "box": [0, 0, 400, 300], "wall": "#ffffff" } } },
            { "name": "own", "symbol": { "kind": "view", "caption": "a note", "icon": "note",
              "room": { "box": [0, 0, 400, 300], "wall": "#ffffff" } } }] } } ] }
    }
  })",
                                          "closeup.json");
  Runtime rt(lib, options(dir_));
  const ClipPtr main = rt.placeDocument({});
  const ClipPtr spot = main->find("spot");
  // With spot at zoom the lent lock is the one listed for zoom. Icons and tints have no entry for
  // it, so the plain icon applies.
  spot->gotoAndStop("zoom");
  const ClipPtr view = spot->child("view");
  // The room is drawn again on each call, so the checks follow view from label to label.
  const auto room = [&] { return commandOf(drawStage(rt), *view, Op::Room); };
  ASSERT_TRUE(room());
  EXPECT_EQ(room()->icon, "cupboard");
  EXPECT_EQ(room()->tint, 0x00ff00u);
  EXPECT_EQ(room()->lock, "padlock");
  EXPECT_EQ(room()->lockTint, 0xff0000u);
  EXPECT_EQ(room()->place, "wall");
  EXPECT_EQ(room()->size, "furniture");
  view->gotoAndStop("a2");
  EXPECT_EQ(room()->icon, "cupboard") << "not yet opened";
  // Only view moves here; spot is still at zoom, where its own lock is the closed one. The open
  // icon and lock therefore come from spot's last label, not from the frame it is on.
  view->gotoAndStop("a3");
  EXPECT_EQ(room()->icon, "cupboard-open") << "opened: the thing's last look";
  EXPECT_EQ(room()->lock, "padlock-open");
  // own hangs under the same spot but has the icon "note", so the cupboard's icon is not borrowed.
  EXPECT_EQ(commandOf(drawStage(rt), *spot->child("own"), Op::Room)->icon, "note");
}

}  // namespace
}  // namespace platform::render
