// The renderer: the display tree as a list of draw commands, made afresh for
// every drawn frame, and their JSON form for a drawing backend (the canvas
// backend of the web page, app/web/canvas.js).
//
// Every clip is drawn as a stand-in picture: a shape filled by what it is (its
// symbol's kind), labelled with its caption, marked with the state that its
// frame shows. Coordinates are stage units; clips have no scale or rotation,
// so every command is an axis-aligned rectangle.
//
// Draw order (the contract a backend relies on): commands are painted in list
// order, each over the ones before it. The list walks the tree from the stage
// root in display pre-order: for each clip,
//   1. a Glow command when the clip carries a glow filter (the halo lies
//      behind the clip and its children; its rectangle is the clip's hit
//      area, own picture and visible children united);
//   2. its own picture: a Room command when its symbol has a room (a scene
//      or a close-up drawn as a room: wall, floor, skirting, window or lamp;
//      it stands for the clip's picture and tells what the clip is, like a
//      Shape), else a Text command for a text field with a text, else a
//      Shape command when its symbol has a box; or a Label (see below);
//   3. a PushClip command when the clip has a clip area;
//   4. its children, back to front (index 0 first), each by these same rules;
//   5. the PopClip command matching step 3.
// So a parent lies behind its children, a later sibling (dialogs, pop-ups,
// the ad break) over an earlier one and everything below it; the picture on
// top at a point is that of the clip the hit test finds there first (before
// the tap gates send the tap on to an ancestor).
//
// What gives nothing:
//   - a hidden clip, with everything below it (the hit test skips it too);
//   - a picture that lies wholly outside the region that can be seen (the
//     stage, narrowed by every clip area it lies in); its children are still
//     visited, as they may lie elsewhere;
//   - a clip area that leaves nothing of the stage to see: no push, no pop,
//     nothing below it;
//   - a text field whose text is empty.
// A picture that lies partly inside the region is listed whole; the backend
// clips it with the rectangles pushed (PushClip rectangles are already
// narrowed to the region, so the backend may use each one alone).
//
// Captions lent. Shared stand-in art often gives a hotspot, a zoom view or a
// scene no picture of its own: its picture is a plain child (no caption, no
// kind or the kind "backdrop"), and the caption and kind stand on the clip
// above. So a plain picture whose parent has no picture of its own but a
// caption is drawn as that parent: the parent's kind (or, when it has none,
// the kind lent to the parent itself), its caption and the state its frames
// show. The command's `clip` stays the picture's own clip. A clip without a
// picture but with a caption that no child takes gives a Label with its
// caption and kind over its hit area, for the backend to show beside what
// lies there (a keypad's caption over its buttons) - unless a child tells
// what it is: a clip without a picture with a caption of its own, or a child
// whose picture covers the whole hit area (a hotspot's captioned look).
// A clip with a room lends nothing and gives no Label: its room tells what it
// is, and a plain picture among its children (shared stand-in art) gives
// nothing.
//
// Icons. A Shape, Label or Room carries the name of the picture in the icon
// set of what it shows (Clip::icon(): the current label's icon, else the
// symbol's), taken with the caption: a lent caption comes with the lender's
// icon. The backend draws the icon in the rectangle and the caption as a
// short label; where the look has no icon of its own, it shows the state
// (`on`, `mark`) as a mark over the icon. With the icon come where the thing
// is in its room and its size class (`place`, `size`: Symbol's kPlaces and
// kSizes, "" when not given) and the colour a single-colour icon is painted
// in (`tint`), the lock shown on it (`lock`, `lockTint`) and whether it is a
// ghost outline of a missing part (`ghost`), lent like the icon; a lender
// that gives no place or size passes on those lent to it (a hotspot's state
// clip stands where the hotspot does).
//
// State shown by frames (Shape::mark, Shape::on), by kind:
//   "wheel"           mark = the face it shows (its frame number), unless a
//                     text field of the clip shows the face itself;
//   "switch"          on from frame 2 ("on" / "off"), or, where the symbol
//                     labels its frames "on" and "off", on at the "on" frame;
//   "lamp"            on from frame 2 ("lit" / "dark");
//   "door"            on past frame 1 ("open" / "shut");
//   "item", "note"    on at frame 2, the selected look of an inventory slot;
//   "button"          off when the clip takes no tap now: no tap listener of
//                     its own and not in button mode (a Continue with no
//                     saved game), outside the scenes and close-ups (whose
//                     puzzles arm and disarm their buttons as they play);
//   "view"            mark = "step k of n" (k the current label among the n
//                     labels of the symbol) when the symbol has two labels or
//                     more and no per-label captions to say it.
// The number players and clues refer to (Shape::number): the first number in
// the instance name ("md12" and "obj12_0" are item 12, "c3" is switch 3,
// "L2" the second level button) for the kinds "item", "note", "button",
// "switch" and "lamp"; "" when the name holds none.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/clip.h"

namespace platform {

class Runtime;

namespace render {

enum class Op {
  Shape,     // a stand-in picture
  Text,      // a text field
  Label,     // the caption of a group of pictures that has none of its own
  Glow,      // a glow halo around the next picture and what lies on it
  Room,      // a scene or close-up drawn as a room
  PushClip,  // from here on, only what lies inside `rect` is seen
  PopClip,   // ends the newest PushClip
};

struct DrawCommand {
  Op op = Op::Shape;
  Rect rect;            // stage coordinates (PopClip: that of its PushClip)
  std::string kind;     // Shape, Text, Label, Room: the symbol's kind ("" when it has none)
  std::string caption;  // Shape, Label, Room: what it is; Text: what the text is (may be "")
  std::string icon;     // Shape, Label, Room: its icon's name in the icon set (may be "")
  std::string place;    // Shape, Label, Room: "floor", "wall", "surface" or ""
  std::string size;     // Shape, Label, Room: "furniture", "fixture", "item" or ""
  std::string text;     // Text: the text shown
  std::string mark;     // Shape, Room: a short word or number for the state (may be "")
  std::string number;   // Shape, Room: the number it goes by (may be "")
  bool on = false;      // Shape, Room: lit, switched on, open or selected
  bool off = false;     // Shape: a button that takes no tap now (drawn greyed)
  unsigned color = 0;   // Glow: 0xRRGGBB
  double alpha = 0;     // Glow: 0..1
  double blur = 0;      // Glow: the halo's width in stage units
  // Shape, Label, Room: the colour (0xRRGGBB) its single-colour icon is
  // painted in; none when the thing gives none.
  std::optional<unsigned> tint;
  // Shape, Label, Room: the lock shown on its picture (an icon name, "" for
  // none, and its colour: a padlock in its key's metal, a number lock, an
  // open padlock), and whether it is drawn as a ghost outline (a missing
  // part, in the place it goes).
  std::string lock;
  unsigned lockTint = 0;
  bool ghost = false;
  // Room: the colours (0xRRGGBB) of the wall, the floor and the skirting
  // board, the wall's pattern (Symbol's kRoomPatterns), its light (a
  // "window", a "lamp" or "none") and the stage y where the floor starts
  // (the bottom of `rect` when the room shows no floor).
  unsigned wall = 0, floor = 0, trim = 0;
  std::string pattern, light;
  double floorY = 0;
  // Room: whether the picture of the thing a close-up looks at draws the
  // close-up's parts itself (Room::partsDrawn).
  bool partsDrawn = true;
  // The clip the command comes from. Native only: valid while the tree
  // stands as it was when the list was made.
  const Clip* clip = nullptr;
  // Field by field, `clip` too: two lists that compare equal show the same
  // clips in the same places and looks.
  friend bool operator==(const DrawCommand&, const DrawCommand&) = default;
};

// Whether text commands `a` and `b` are one field whose words may differ:
// equal but for their text (and, with `anyClip`, the clip they come from).
inline bool sameButText(const DrawCommand& a, const DrawCommand& b, bool anyClip = false) {
  if (a.op != Op::Text || b.op != Op::Text) return false;
  DrawCommand alike = a;
  alike.text = b.text;
  if (anyClip) alike.clip = b.clip;
  return alike == b;
}

// The draw commands of the whole stage as it stands now (see the order above).
std::vector<DrawCommand> drawStage(const Runtime& runtime);

// A compact JSON array, one object per command in list order, fields left out
// when empty or zero (but a room's colours and floor_y, always given):
//   {"op":"shape","x":..,"y":..,"w":..,"h":..,"kind":"..","caption":"..","icon":"..",
//    "place":"floor","size":"furniture","tint":"#rrggbb","lock":"..","lock_tint":"#rrggbb",
//    "ghost":1,"mark":"..","number":"12","on":1,"off":1}
//   {"op":"room","x":..,"y":..,"w":..,"h":..,"kind":"..","caption":"..","icon":"..",
//    "mark":"..","number":"..","on":1,"wall":"#rrggbb","floor":"#rrggbb","trim":"#rrggbb",
//    "pattern":"planks","light":"window","floor_y":..,"parts_drawn":0}
//   {"op":"text","x":..,"y":..,"w":..,"h":..,"kind":"text","caption":"..","text":".."}
//   {"op":"label","x":..,"y":..,"w":..,"h":..,"kind":"..","caption":"..","icon":"..",
//    "place":"..","size":"..","tint":"#rrggbb"}
// (a label and a room carry "place" to "ghost" too, as a shape does).
//   {"op":"glow","x":..,"y":..,"w":..,"h":..,"color":"#rrggbb","alpha":..,"blur":..}
//   {"op":"clip","x":..,"y":..,"w":..,"h":..}
//   {"op":"unclip"}
// A text field without a box has w and h 0 (its text starts at x, y).
std::string toJson(const std::vector<DrawCommand>& commands);

}  // namespace render
}  // namespace platform
