// The layout: the renderer's draw commands (render.h) of one screen turned
// into the boxes a drawing backend paints, every place decided here, every
// text measured with the shipped font (font.h). A backend (the page's
// app/web/canvas.js) paints the boxes in list order, each over the ones
// before it, and decides nothing: no place, no size, no line break.
//
// Units. Every rectangle is in stage units (the stage is stretched to the
// view: exact fit). Text sizes and a box's corner radius are in "true" units:
// one true unit is as long on the screen across as up and down, and the
// stage's shorter-scaled side has one true unit to a stage unit. `unit` =
// (kx, ky): the stage units one true unit spans across and up (one of them
// 1, the other at most 1). So a backend draws a text, and a picture's box is
// already shaped so that its picture keeps its own proportions; boxes, plates
// and hit areas stretch as the stage does.
//
// What a backend paints, box by box (Box::paint):
//   Room     the wall (pattern, colour), the floor from `floorY`, the skirting
//            (a close-up's thing follows as a Picture, large in its middle)
//   Window   the room's window in `rect` (frame in `trim`)
//   Lamp     the room's hanging lamp: its shade and bulb in `rect`, its cord
//            from `cordTop` down to the shade, its light around it
//   Shape    a thing's stand-in body: the look of `look` (a kind, or
//            "button-off": a button that takes no tap now, greyed), lit when
//            `on`, corners of radius `radius` (true units)
//   Plate    a label's plate (light, see-through) under a text
//   Picture  icon `icon` of the icon set, filling `rect` (already shaped to
//            the icon's own aspect), at `alpha`, a single-colour icon painted
//            in `tint` when it has one; a `ghost` (a missing part, where it
//            goes) faint in a dashed frame
//   Badge    a round badge filling `rect` (shaped round) in the look of
//            `look` ("badge", "badge-on", "disc": under a thing's lock,
//            "shadow": a flat one at the foot of a thing on the floor)
//   State    a round state badge: `what` "up", "down" or "open"
//   Toggle   a switch as a toggle filling `rect`, its knob up when `on`
//   Chevron  an arrow head in `rect`, pointing down (`dir` 1) or up (-1)
//   Glow     a halo `blur` wide around `rect`, in `color` at `alpha`
//   Text     one line `text` from rect.x with its baseline at `baseline`,
//            `size` true units, bold or not, in the ink of `look`; `rect` is
//            the line's box, `role` what it is (see Role)
//   Clip     from here on only what lies inside `rect` is seen; Unclip ends
//            the newest Clip
//
// Layers. The screen is drawn in layers: the screen at the back (the first
// command that hides all before it, as a scene over the backdrop), then each
// view that covers what lies under it (a command filling the stage, a
// dialog, a pop-up, a note or a close-up view of an eighth of the stage or
// more) starts a new layer. All of a layer's boxes, labels beside things
// included, are listed before the next layer's, so nothing of a covered
// screen is drawn over the view that covers it.
//
// Where texts go, by what they are:
//   - a screen's title (the caption of a command filling the stage) in the
//     title band under the top row of buttons and counters, or at the top;
//   - a thing with an icon: the picture in its box, the caption under it in
//     the box when it fits at a size that reads, else on a plate beside it
//     (under, right, over, left) where nothing else lies, else its short
//     form there; a thing in a clipped strip (an inventory slot) has its
//     name by its slot;
//   - a row or grid of like parts (siblings of one kind and one caption):
//     one label for the group beside it; each part shows the number it goes
//     by, when it has one, in a badge at least the size a name reads;
//   - a text field (a note's code, a counter): its text on one line when a
//     line fits the box or a box grown around it over nothing else (a code
//     is never broken across lines while one line fits the stage);
//   - the numbers of items and notes (the game's own) are not drawn.
// The room's window and lamp are drawn only where nothing of the room's
// layer lies. Every text is at least the screen's `minText` high (see
// kMinText): names, codes and numbers as every other text.
//
// `band`: a strip of the stage over which nothing of the top layer lies.
//
// Words over the stage (Words): the page's feedback line (words()) and its
// busy sign (`busy`, on every screen) are laid out here too, measured with
// the same font: a box low on the stage over nothing the player sees of the
// screen (its things, texts and views; its room, window and lamp aside), nor
// the ad banner, nor each other; the largest size that fits there in as few
// lines as it can (three at most where any place allows). The page paints
// the box and its lines as given.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/render.h"

namespace platform::layout {

// The smallest text: kMinText true units, and never under kMinPx CSS px in
// the view (on a phone's 844x390 page, where a true unit is 390/720 px, 23
// true units), up to kMaxMinText (a view the stage hardly fits, as a phone
// held upright, where the page shows no game, needs no more).
inline constexpr double kMinText = 20;
inline constexpr double kMinPx = 12;
inline constexpr double kMaxMinText = 30;

// The view's size (CSS px on a page); only its aspect counts, and what
// one true unit spans there: min(width / stage width, height / stage height).
struct View {
  double width = 0, height = 0;
};

enum class Paint {
  Room,
  Window,
  Lamp,
  Shape,
  Plate,
  Picture,
  Badge,
  State,
  Toggle,
  Chevron,
  Glow,
  Text,
  Clip,
  Unclip
};

// What a text is (Text boxes' `role`).
enum class Role {
  Title,    // a screen's or a view's heading
  Caption,  // a thing's caption in or under its picture
  Label,    // a thing's or a group's caption on a plate beside it
  Name,     // an item's or a note's name
  Code,     // a text field's text (a clue's code, a counter's value)
  Heading,  // what a text field is, over its text
  Number,   // the number a part goes by, in its badge
  Mark,     // a thing's state in words ("lit", "step 1 of 3", a wheel's face)
};

struct Box {
  Paint paint = Paint::Shape;
  Rect rect;
  int of = -1;        // the draw command it comes from (-1: none)
  int layer = 0;      // the layer it lies in
  std::string look;   // Shape, Plate, Badge, Chevron, Text: the look (a kind, "plate", ...)
  bool on = false;    // Shape, Badge: lit
  double radius = 0;  // Shape: corner radius, true units
  std::string icon;   // Picture
  std::optional<unsigned> tint;  // Picture: the colour a single-colour icon is painted in;
                                 // Shape: its fill, in place of its look's
  bool ghost = false;            // Picture
  double alpha = 1;              // Picture, Glow
  std::string text;              // Text: one line; State: "up", "down", "open"
  double size = 0;               // Text: true units
  bool bold = false;             // Text
  Role role = Role::Caption;     // Text
  double baseline = 0;           // Text: stage y
  int dir = 1;                   // Chevron
  unsigned color = 0, wall = 0, floor = 0, trim = 0;  // Glow: color; Room, Window, Lamp: colours
  std::string pattern;                                // Room
  double floorY = 0;                                  // Room
  double cordTop = 0;                                 // Lamp
  double blur = 0;                                    // Glow
  friend bool operator==(const Box&, const Box&) = default;
};

// A line of text is its size times this high: the shipped font's ascender
// plus descender over its size.
inline constexpr double kLineHeight = 1.24;

// Words the page shows over the stage: their box (stage units), the lines
// centred in it, one under the other, at `size` true units (regular weight;
// a line is size x kLineHeight high), the box `padX`, `padY` (stage units)
// wider and higher on each side than the lines.
struct Words {
  Rect box;
  double size = 0;
  std::vector<std::string> lines;
  double padX = 0, padY = 0;
  friend bool operator==(const Words&, const Words&) = default;
};

// The busy sign's words.
inline constexpr const char* kBusyWords = "A moment\u2026";

// A layer: from command `from` on; `covers`: the layers it lies over.
struct Layer {
  int from = 0;
  std::string kind, caption;
  Rect rect;
  friend bool operator==(const Layer&, const Layer&) = default;
};

struct Screen {
  double stageW = 0, stageH = 0;
  View view;
  double kx = 1, ky = 1;
  double minText = kMinText;  // the smallest text on this screen, true units
  std::vector<Box> boxes;
  std::vector<Layer> layers;
  Rect band;
  Words busy;  // where the busy sign stands on this screen
  // Per draw command: whether what it shows is named on the screen (its
  // caption, a group's label, or a thing over it that says what it is).
  std::vector<bool> labelled;
};

// The boxes of `commands` (one screen, from render::drawStage) on a stage of
// stageW x stageH shown in `view` (an empty view: the stage's own size).
Screen layOut(const std::vector<render::DrawCommand>& commands, double stageW, double stageH,
              View view);

// The layout of `to` made from `shown`, the layout of `from`, when `to` is
// `from` but for texts of text fields (a countdown's or a score's tick) and
// each changed text, as before, stands on one line in its field's own box:
// only those lines change (layOut(to) gives the same screen). Else
// std::nullopt: lay `to` out afresh.
std::optional<Screen> retexted(const Screen& shown, const std::vector<render::DrawCommand>& from,
                               const std::vector<render::DrawCommand>& to);

// A caption's short form, shown where the whole one finds no place: without
// its article, up to its first comma, colon or dash ("a small notebook -
// read it": "small notebook").
std::string shortLabel(const std::string& caption);

// Words `text` laid out over `screen` (the feedback line, the page's notice
// that progress is not saved), clear of its busy sign and of `clear` (the
// words already on show), and at least kWordsApart (true units) from those
// and from the ad banner.
inline constexpr double kWordsApart = 4;
Words words(const Screen& screen, const std::string& text, const std::vector<Rect>& clear = {});

// Words as JSON: {"x":..,"y":..,"w":..,"h":..,"size":..,"lines":[".."],"pad":[px,py]}.
std::string wordsJson(const Words& words);

// The width of `text` at `size` true units, in stage units across.
double textWidth(const Screen& screen, const std::string& text, double size, bool bold);

// How far a label's text steps down from one size tried to the next: about
// 8% at a time.
inline constexpr double kSizeStep = 0.92;

// The size at which `text` stands on one line no wider than `w` and no
// higher than `h` (stage units): the largest from `maxSize` down to
// `minSize` (true units; each try `step` times the one before, floored, and
// at least one unit under it, so 1 tries every size; the last try is
// `minSize`); std::nullopt when it does not fit even at `minSize`.
std::optional<double> lineSize(const Screen& screen, const std::string& text, double w, double h,
                               double maxSize, double minSize, bool bold, double step);

// `text` as one Text box at `size` true units, centred across on `cx`, its
// line's top at `top`, in the ink of `look` (its `of` -1, its layer 0).
Box textLine(const Screen& screen, const std::string& text, double size, bool bold, double cx,
             double top, const std::string& look, Role role);

// One line of JSON:
//   {"view":[w,h],"unit":[kx,ky],"line":kLineHeight,"band":[x,y,w,h],
//    "busy":{words: see wordsJson},
//    "layers":[{"from":i,"kind":"..","caption":"..","x":..,"y":..,"w":..,"h":..},..],
//    "boxes":[{"paint":"text","x":..,"y":..,"w":..,"h":..,"of":i,"layer":n,"text":"..",
//              "size":23,"bold":1,"role":"code","look":"plate","base":..}, ...]}
// Box fields are left out when empty or zero (but a box's rectangle, "of" and
// "layer" are always given); "paint" and "role" are the lower-case names above.
std::string toJson(const Screen& screen);

// Boxes as a JSON array, each as in toJson(Screen)'s "boxes".
std::string toJson(const std::vector<Box>& boxes);

}  // namespace platform::layout
