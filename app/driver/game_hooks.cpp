#include "app/driver/game_hooks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "platform/instance_names.h"
#include "platform/render.h"
#include "runtime/level_runtime.h"
#include "shell/main_flags.h"

namespace driver {

using nlohmann::ordered_json;
using platform::numberIn;

namespace {

const game::LevelRuntime* liveRuntime(const game::MainClass& main) {
  return dynamic_cast<const game::LevelRuntime*>(main.liveLevel().get());
}

// A one-based list: "" at index 0, then the entries from index 1.
ordered_json oneBased(const std::vector<int>& v) {
  ordered_json j = ordered_json::array({""});
  for (std::size_t i = 1; i < v.size(); ++i) j.push_back(v[i]);
  return j;
}

}  // namespace

ordered_json levelJson(const game::LevelApi& api) {
  ordered_json j;
  j["number"] = api.levelNumber();
  const auto* lv = dynamic_cast<const game::LevelRuntime*>(&api);
  if (!lv) return j;
  j["label"] = lv->GAME_LEVEL ? lv->GAME_LEVEL->currentLabel() : "";
  j["CFRAME"] = lv->CFRAME;
  j["GME_TOPCOUNT"] = lv->GME_TOPCOUNT;
  j["GAME_Arr"] = lv->GAME_Arr;
  j["HIT_ARR"] = oneBased(lv->HIT_ARR);
  ordered_json taken = ordered_json::array({""});
  for (std::size_t i = 1; i < lv->OBJECTTAKE_ARR.size(); ++i)
    taken.push_back(ordered_json::array({"", lv->OBJECTTAKE_ARR[i][1]}));
  j["OBJECTTAKE_ARR"] = std::move(taken);
  for (int s = 1; s <= 5; ++s) j["COMPLETE_ARR" + std::to_string(s)] = oneBased(lv->completeArr(s));
  j["TIMECNT"] = lv->TIMECNT;
  j["Score"] = lv->Score;
  j["bg_mut"] = lv->bg_mut;
  j["ef_mut"] = lv->ef_mut;
  return j;
}

namespace {

std::string parentName(const platform::ClipPtr& c) {
  const auto p = c ? c->parent() : nullptr;
  return p ? p->name() : "";
}

bool shown(const platform::ClipPtr& c) {
  return c && c->onStage() && c->visible();
}

// The faces of the numbered parts of a view ("c1=3 c2=1 d1=2"): the wheels,
// buttons and lamps whose frame is their state.
std::string facesOf(const platform::ClipPtr& content) {
  std::string out;
  if (!content) return out;
  for (const auto& child : content->children()) {
    const std::string& n = child->name();
    if ((numberIn(n, "c") || numberIn(n, "d")) && child->totalFrames() > 1)
      out += (out.empty() ? "" : " ") + n + "=" + std::to_string(child->currentFrame());
  }
  return out;
}

// A picture piece of a swap puzzle: a child "m1".."mN" of a view's content
// whose frame is the picture it shows.
bool isPiece(const platform::ClipPtr& c) {
  return c && numberIn(c->name(), "m") && !numberIn(parentName(c), "Clip") && c->totalFrames() > 1;
}

// The first text below `clip` (the picture's name), or "".
std::string firstText(const platform::ClipPtr& clip) {
  if (!clip) return "";
  if (clip->isText() && !clip->text().empty()) return clip->text();
  for (const auto& child : clip->children())
    if (std::string t = firstText(child); !t.empty()) return t;
  return "";
}

// What a piece shows: its picture's text, else its frame.
std::string pieceFace(const platform::ClipPtr& piece) {
  const std::string t = firstText(piece);
  return t.empty() ? std::to_string(piece->currentFrame()) : t;
}

// The pictures of a view's swap pieces as laid out, row by row from the top,
// each row left to right ("3 1 2 / 2 3 1"); a picked piece is marked "*".
std::string piecesOf(const platform::ClipPtr& content) {
  std::vector<platform::ClipPtr> pieces;
  if (content)
    for (const auto& child : content->children())
      if (isPiece(child) && child->visible()) pieces.push_back(child);
  std::stable_sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) {
    return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
  });
  std::string out;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) out += pieces[i]->y() != pieces[i - 1]->y() ? " / " : " ";
    out += pieceFace(pieces[i]) + (pieces[i]->filters().empty() ? "" : "*");
  }
  return out;
}

// The texts a view shows (its clues), quoted; the faces of wheels are in
// facesOf, the pictures of swap pieces in piecesOf.
std::string textsOf(const platform::ClipPtr& clip) {
  std::string out;
  if (!clip || !clip->visible()) return out;
  if (clip->isText() && !clip->text().empty() && !numberIn(clip->name(), "face"))
    out = nlohmann::json(clip->text()).dump();
  for (const auto& child : clip->children()) {
    if (isPiece(child)) continue;
    const std::string more = textsOf(child);
    if (!more.empty()) out += (out.empty() ? "" : " ") + more;
  }
  return out;
}

// The caption of `c` (its current label's), or "".
std::string captionOf(const platform::ClipPtr& c) {
  return c ? c->caption() : "";
}

using session::capitalised;
using session::withoutArticle;

// A control of a puzzle: a numbered child "c<N>" (or "d<N>") of a view's
// content whose frame is its state: a wheel, a switch, a lamp, a button.
// (A clip of one frame has no state to show, whatever its kind.)
int controlNumber(const platform::ClipPtr& c) {
  if (!c || c->totalFrames() <= 1 || isPiece(c)) return 0;
  const std::string& n = c->name();
  const int k = numberIn(n, "c");
  return k ? k : numberIn(n, "d");
}

// What a control is called, without its article ("switch", "cell", "lamp").
std::string controlNoun(const platform::ClipPtr& c) {
  std::string noun = withoutArticle(captionOf(c));
  if (noun.empty()) noun = c->kind() == "wheel" || c->kind() == "lamp" ? c->kind() : "button";
  return noun;
}

// A control's state in the player's words ("up", "lit", "showing 3"; "" for
// a button at rest).
std::string controlState(const platform::ClipPtr& c) {
  const bool on = c->currentFrame() >= 2;
  const std::string& kind = c->kind();
  if (kind == "switch")
    return controlNoun(c) == "switch" ? (on ? "up" : "down") : (on ? "lit" : "dark");
  if (kind == "lamp") return on ? "lit" : "dark";
  if (kind == "button") return on ? "pressed in" : "";
  const std::string face = firstText(c);
  return "showing " + (face.empty() ? std::to_string(c->currentFrame()) : face);
}

// The controls of a view's content, row by row from the top, each row left
// to right.
std::vector<std::vector<platform::ClipPtr>> controlRows(const platform::ClipPtr& content) {
  std::vector<platform::ClipPtr> all;
  if (content)
    for (const auto& child : content->children())
      if (child->visible() && controlNumber(child)) all.push_back(child);
  std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
    return std::abs(a->y() - b->y()) > 1 ? a->y() < b->y() : a->x() < b->x();
  });
  std::vector<std::vector<platform::ClipPtr>> rows;
  for (const auto& c : all) {
    if (rows.empty() || std::abs(rows.back().front()->y() - c->y()) > 1) rows.emplace_back();
    rows.back().push_back(c);
  }
  return rows;
}

// "switch 2, up", "cell 5 (row 1, column 5), lit", "number wheel 1 showing 3";
// `rows`: controlRows() of its view's content.
std::string controlText(const platform::ClipPtr& c,
                        const std::vector<std::vector<platform::ClipPtr>>& rows) {
  // A lone control has no number to tell it from others ("the bell").
  std::string out = rows.size() == 1 && rows.front().size() == 1
                        ? "the " + controlNoun(c)
                        : controlNoun(c) + " " + std::to_string(controlNumber(c));
  if (rows.size() > 1)
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t k = 0; k < rows[r].size(); ++k)
        if (rows[r][k] == c)
          out += " (row " + std::to_string(r + 1) + ", column " + std::to_string(k + 1) + ")";
  const std::string state = controlState(c);
  if (state.empty()) return out;
  return out + (state.rfind("showing", 0) == 0 ? " " : ", ") + state;
}

std::string controlText(const platform::ClipPtr& c) {
  return controlText(c, controlRows(c->parent()));
}

// The lines under a view that show its controls together: "The switches,
// left to right: up, up, down." or, for a grid, one line a row.
void controlsLines(const platform::ClipPtr& content, std::vector<std::string>& lines) {
  const auto rows = controlRows(content);
  std::size_t count = 0;
  bool resting = true;
  for (const auto& r : rows)
    for (const auto& c : r) {
      ++count;
      resting = resting && controlState(c).empty();
    }
  if (count < 2 || resting) return;  // one control, or buttons that show nothing of their own
  const std::string noun = controlNoun(rows.front().front());
  const std::string nouns = "The " + noun + (noun.back() == 's' || noun.back() == 'h' ? "es" : "s");
  const auto states = [](const std::vector<platform::ClipPtr>& row, const char* gap) {
    std::string out;
    for (const auto& c : row) {
      std::string state = controlState(c);
      if (state.rfind("showing ", 0) == 0) state = state.substr(8);
      out += (out.empty() ? "" : gap) + (state.empty() ? "out" : state);
    }
    return out;
  };
  if (rows.size() == 1) {
    lines.push_back(nouns + ", left to right: " + states(rows.front(), ", ") + ".");
    return;
  }
  lines.push_back(nouns + ", row by row from the top, each row left to right:");
  for (std::size_t r = 0; r < rows.size(); ++r)
    lines.push_back("  row " + std::to_string(r + 1) + ": " + states(rows[r], " "));
}

// An item's name as the thing read ("a small notebook" -> "the small notebook").
std::string noteName(const std::string& item) {
  return "the " + withoutArticle(item);
}

// The lines under a view's line: its controls, its swap pieces and its texts.
void viewLines(const platform::ClipPtr& content, std::vector<std::string>& lines) {
  controlsLines(content, lines);
  if (const std::string pieces = piecesOf(content); !pieces.empty())
    lines.push_back("The pieces, row by row (* picked): " + pieces + ".");
  if (const std::string texts = textsOf(content); !texts.empty())
    lines.push_back("It reads " + texts + ".");
}

bool zoomOpen(const game::LevelRuntime& lv) {
  return lv.GME_CLIP && lv.GME_CLIP->onStage() && lv.GME_TOPCOUNT > 0;
}

platform::ClipPtr zoomContent(const game::LevelRuntime& lv) {
  return zoomOpen(lv) ? lv.GME_CLIP->child(lv.GME_CLIP->name() + "_1") : nullptr;
}

bool windowOpen(const game::LevelRuntime& lv) {
  const auto& win = lv.Z_IN_WIN_CLIP;
  return win && win->onStage() && win->currentLabel() != "empty";
}

platform::ClipPtr windowContent(const game::LevelRuntime& lv) {
  return windowOpen(lv)
             ? lv.Z_IN_WIN_CLIP->child("in_" + std::to_string(lv.Z_IN_WIN_CLIP->currentFrame()))
             : nullptr;
}

// The item an open in-window view belongs to, or 0.
int windowItem(const game::LevelRuntime& lv) {
  if (!windowOpen(lv)) return 0;
  const int j = lv.Z_IN_WIN_CLIP->currentFrame();
  return j > 0 && j < static_cast<int>(lv.GME_IN_WIN_ARR.size())
             ? lv.GME_IN_WIN_ARR[static_cast<std::size_t>(j)]
             : 0;
}

// An item's name: its slot's caption.
std::string itemName(const game::LevelRuntime& lv, int n) {
  std::string name = captionOf(lv.slot(n));
  return name.empty() ? "item " + std::to_string(n) : name;
}

std::string sceneName(const game::LevelRuntime& lv) {
  std::string name = captionOf(lv.levelChild("Clip" + std::to_string(lv.CFRAME)));
  return name.empty() ? "scene " + std::to_string(lv.CFRAME) : name;
}

// Where in a level the player is: the page or the scene, for the scene line
// and for "you go to ...".
std::string levelWhere(const game::LevelRuntime& lv) {
  const std::string page = lv.GAME_LEVEL ? lv.GAME_LEVEL->currentLabel() : "";
  const std::string level = "level " + std::to_string(lv.levelNumber());
  // The start page is headed by the level's name, as the page shows it.
  if (page == "StartPage") {
    const std::string name = captionOf(lv.levelChild("building"));
    return (name.empty() ? level : name) + ", start page";
  }
  if (page == "FinalPage") {
    const auto total = lv.levelChild("total_txt");
    return level + " escaped! Your score: " +
           (total && total->isText() && !total->text().empty() ? total->text()
                                                               : std::to_string(lv.Score));
  }
  return sceneName(lv) + " (" + level + ", scene " + std::to_string(lv.CFRAME) + " of 5)";
}

// A held item whose slot no finger can reach now (outside the panel's
// window), with the scroll that brings it in.
std::optional<OutOfReach> outOfReach(const game::LevelRuntime& lv, int n) {
  const auto slot = lv.slot(n);
  if (!slot || !slot->onStage() || !slot->visible()) return std::nullopt;
  // Seen (even if something covers it): not a matter of scrolling.
  if (platform::visibleStageBounds(*slot)) return std::nullopt;
  // A slot below the panel's window comes up with Up, one above it comes
  // down with Down.
  const auto panel = lv.levelChild("PAN_MC");
  const auto strip = slot->parent();
  const double y = (strip ? strip->y() : 0) + slot->y();
  const auto window = panel ? panel->clipArea() : std::nullopt;
  const bool below = !window || y >= window->y + window->h / 2;
  return OutOfReach{"i" + std::to_string(n), itemName(lv, n),
                    below ? "scroll the inventory up" : "scroll the inventory down",
                    below ? "iu" : "id"};
}

const std::pair<const char*, const char*> kLevelPopups[] = {
    {"popUp", "no connection"}, {"HomeMc", "leave the level"}, {"MuteMc", "sound settings"}};

// Where in the level the player is: page or scene, the open views and pop-ups.
std::string placeInLevel(const game::LevelRuntime& lv) {
  const std::string page = lv.GAME_LEVEL ? lv.GAME_LEVEL->currentLabel() : std::string();
  // A start or final page is one place whatever scene a saved game stands in.
  const bool scene = page != "StartPage" && page != "FinalPage";
  std::string key = "|level " + std::to_string(lv.levelNumber()) + "|" + page +
                    (scene ? "|" + std::to_string(lv.CFRAME) : "");
  if (lv.GME_CLIP && lv.GME_CLIP->onStage()) key += "|zoom " + std::to_string(lv.GME_TOPCOUNT);
  if (lv.DOWN_CLIP && lv.DOWN_CLIP->onStage()) key += "|detail";
  if (lv.Z_IN_WIN_CLIP && lv.Z_IN_WIN_CLIP->onStage())
    key += "|window " + lv.Z_IN_WIN_CLIP->currentLabel();
  for (const auto& [popup, what] : kLevelPopups)
    if (shown(lv.levelChild(popup))) key += std::string("|") + popup;
  return key;
}

// What the open close-up shows: its step's caption, else the hotspot's.
std::string closeUpOf(const game::LevelRuntime& lv, const platform::ClipPtr& content) {
  std::string what = captionOf(content);
  return what.empty() ? captionOf(lv.GME_CLIP) : what;
}

// The open note as the player holds it: read once its text shows, else
// looked at ("you read the small notebook", "you look at the letter, folded").
std::string notePhrase(const game::LevelRuntime& lv, const platform::ClipPtr& content) {
  const int item = windowItem(lv);
  const std::string name = item ? noteName(itemName(lv, item)) : "the note";
  const std::string caption = captionOf(content);
  // Read as it looks now: "the tin box, open" is read as the tin box, no
  // longer the locked one the item is called.
  if (!textsOf(content).empty())
    return "you read " + (caption.empty() ? name : caption.substr(0, caption.find(", ")));
  return "you look at " + (caption.empty() ? name : caption);
}

// The level's part of the terminal screen.
void levelPlace(const game::LevelRuntime& lv, PlaceView& p) {
  const std::string page = lv.GAME_LEVEL ? lv.GAME_LEVEL->currentLabel() : "";
  p.where = levelWhere(lv);
  p.level = lv.levelNumber();
  // Play, Continue (offered or not) and Rate keep their numbers.
  if (page == "StartPage")
    for (const char* name : {"play_btn", "loadbtn", "rateBtn"})
      p.numbered.push_back(lv.levelChild(name));
  if (page == "StartPage" || page == "FinalPage") return;
  p.carries = true;
  for (const int n : lv.GAME_Arr) {
    p.carried.emplace_back("i" + std::to_string(n),
                           itemName(lv, n) + (lv.selected(n) ? " (picked)" : ""));
    if (auto o = outOfReach(lv, n)) p.outOfReach.push_back(std::move(*o));
  }
  if (const auto content = zoomContent(lv)) {
    const std::string what = closeUpOf(lv, content);
    p.where += ". Close-up: " + what;
    viewLines(content, p.details);
    std::string debug = "zoom view: hotspot " + std::to_string(lv.GME_TOPCOUNT) + " of scene " +
                        std::to_string(lv.CFRAME) + ", step " + content->currentLabel();
    if (const std::string faces = facesOf(content); !faces.empty()) debug += ", " + faces;
    p.debug.push_back(debug);
  }
  if (const auto content = windowContent(lv)) {
    const int item = windowItem(lv);
    // It lies over the room (or the close-up), which shows again once it is closed.
    // ("over", not "open over": the note's own look may be "closed")
    p.where += ". " + capitalised(notePhrase(lv, content)) + ", over the " +
               (zoomContent(lv) ? "close-up" : "room") + ": put it away [c] to see the " +
               (zoomContent(lv) ? "close-up" : "room");
    viewLines(content, p.details);
    p.debug.push_back("in-window view " + std::to_string(lv.Z_IN_WIN_CLIP->currentFrame()) +
                      " (item " + std::to_string(item) + "), step " + content->currentLabel());
  }
  p.counters =
      "Score " + std::to_string(lv.Score) + ", countdown " + std::to_string(lv.TIMECNT) + " s.";
}

std::string hotspotCaption(const platform::ClipPtr& c);

// The path of `c` below the main timeline (the stage's one child), as the
// terminal lists it.
std::string stagePath(const platform::ClipPtr& c) {
  std::string out;
  for (auto p = c; p && p->parent() && p->parent()->parent(); p = p->parent())
    out = p->name() + (out.empty() ? "" : "." + out);
  return out;
}

// What the player is told when a flag of a level comes to be set: what a tap
// did out of sight (the player is somewhere else), and the exit door's
// opening, which no list shows; the level clip's words for it (its `said`),
// "" for the other flags.
std::string saidOfFlag(const game::LevelRuntime& lv, int flag) {
  if (!lv.GAME_LEVEL) return "";
  for (const auto& [f, words] : lv.GAME_LEVEL->symbol().said)
    if (f == flag) return words;
  return "";
}

// The things of the place the screen shows and names: each thing of the
// scene, or of the open close-up, that the renderer draws with its caption
// (what the page draws and labels), by the path a listed thing has; none
// while a note or a pop-up covers the place. One that no tap reaches is still
// in sight: the terminal lists it as such, and one that leaves the list (or
// comes into it) has a new look, not gone (nor new). `drawn`: the stage as
// drawn now, if the caller has it (else it is drawn here).
void inSight(const game::LevelRuntime& lv, const std::vector<platform::render::DrawCommand>* drawn,
             std::vector<Fact>& facts) {
  if (windowContent(lv)) return;
  for (const auto& [popup, what] : kLevelPopups)
    if (shown(lv.levelChild(popup))) return;
  const auto zoom = zoomContent(lv);
  const auto scene = zoom ? nullptr : lv.levelChild("Clip" + std::to_string(lv.CFRAME));
  std::vector<platform::render::DrawCommand> own;
  if (!drawn) own = platform::render::drawStage(lv.runtime());
  const auto& commands = drawn ? *drawn : own;
  std::vector<std::string> said;
  for (const auto& cmd : commands) {
    if ((cmd.op != platform::render::Op::Shape && cmd.op != platform::render::Op::Label) ||
        cmd.caption.empty() || !cmd.clip)
      continue;
    // The thing: the command's clip, or its ancestor, that is a child of the
    // scene or of the close-up.
    platform::ClipPtr thing;
    const platform::Clip* c = cmd.clip;
    for (auto up = c->parent(); up; c = up.get(), up = up->parent())
      if (up == scene || up == zoom) {
        for (const auto& k : up->children())
          if (k.get() == c) thing = k;
        break;
      }
    if (!thing || thing->caption().empty()) continue;
    const std::string id = stagePath(thing);
    if (std::find(said.begin(), said.end(), id) != said.end()) continue;
    said.push_back(id);
    facts.push_back(
        {Fact::Seen, id, thing->kind() == "hotspot" ? hotspotCaption(thing) : captionOf(thing)});
  }
}

// The inventory's setting when none of its items is in reach (the panel
// left on a page emptied by a use), said even with the use.
const std::string kNoneInReach = "no item of the inventory in reach: ";

// The level's facts: where, what is carried and picked, the open views and
// pop-ups, and the flags set (progress).
void levelFacts(const game::LevelRuntime& lv,
                const std::vector<platform::render::DrawCommand>* drawn, std::vector<Fact>& facts) {
  const std::string page = lv.GAME_LEVEL ? lv.GAME_LEVEL->currentLabel() : "";
  const bool play = page != "StartPage" && page != "FinalPage";
  facts.push_back({Fact::At, "level " + std::to_string(lv.levelNumber()) + (play ? " play" : page),
                   levelWhere(lv)});
  if (!play) return;
  facts.push_back({Fact::Setting, "music", lv.bg_mut ? "music off" : "music on"});
  facts.push_back({Fact::Setting, "effects", lv.ef_mut ? "sound effects off" : "sound effects on"});
  // Where the inventory stands: the items in reach, counted in the order carried.
  std::size_t first = 0, last = 0;
  for (std::size_t i = 0; i < lv.GAME_Arr.size(); ++i)
    if (!outOfReach(lv, lv.GAME_Arr[i])) {
      if (!first) first = i + 1;
      last = i + 1;
    }
  const std::string all = std::to_string(lv.GAME_Arr.size());
  if (!lv.GAME_Arr.empty())
    facts.push_back(
        {Fact::Setting, "inventory",
         !first ? kNoneInReach + outOfReach(lv, lv.GAME_Arr.front())->how + " to reach " +
                      (all == "1" ? "its one item" : "its " + all + " items")
         : first == last ? "the inventory scrolls to item " + std::to_string(first) + " of " + all
                         : "the inventory scrolls to items " + std::to_string(first) + " to " +
                               std::to_string(last) + " of " + all});
  for (const int n : lv.GAME_Arr) {
    // A note is told from an item by its id: taking one says how it is read.
    const auto slot = lv.slot(n);
    const std::string id = (slot && slot->kind() == "note" ? "note " : "item ") + std::to_string(n);
    facts.push_back({Fact::Held, id, itemName(lv, n)});
    if (lv.selected(n)) facts.push_back({Fact::Picked, id, itemName(lv, n)});
  }
  const auto controls = [&](const platform::ClipPtr& content, const std::string& view) {
    const auto rows = controlRows(content);
    for (const auto& row : rows)
      for (const auto& c : row)
        facts.push_back({Fact::Control, view + " " + c->name(), controlText(c, rows)});
  };
  if (const auto content = zoomContent(lv)) {
    const std::string id =
        "zoom " + std::to_string(lv.CFRAME) + "." + std::to_string(lv.GME_TOPCOUNT);
    facts.push_back({Fact::View, id, closeUpOf(lv, content)});
    controls(content, id);
  }
  if (lv.DOWN_CLIP && lv.DOWN_CLIP->onStage()) facts.push_back({Fact::View, "detail", ""});
  if (const auto content = windowContent(lv)) {
    const std::string id = "window " + std::to_string(windowItem(lv));
    facts.push_back({Fact::View, id, notePhrase(lv, content)});
    controls(content, id);
  }
  for (const auto& [popup, what] : kLevelPopups) {
    const auto c = lv.levelChild(popup);
    if (shown(c)) facts.push_back({Fact::Popup, popup, captionOf(c).empty() ? what : captionOf(c)});
  }
  // An answer given while its clue is unseen does nothing: said, not silent.
  if (lv.answersBeforeClue)
    facts.push_back({Fact::Progress,
                     "answer before its clue " + std::to_string(lv.answersBeforeClue),
                     "nothing happens yet: this puzzle waits for its clue to be found"});
  inSight(lv, drawn, facts);
  for (std::size_t i = 1; i < lv.HIT_ARR.size(); ++i)
    if (lv.HIT_ARR[i] == 1)
      facts.push_back(
          {Fact::Progress, "flag " + std::to_string(i), saidOfFlag(lv, static_cast<int>(i))});
}

// The dialogs of the main timeline that are up.
std::vector<platform::ClipPtr> mainDialogs(const game::MainClass& m) {
  std::vector<platform::ClipPtr> out;
  for (const char* name : {"level_ad", "ext_level"}) {
    auto d = m.GAME_MC ? m.GAME_MC->child(name) : nullptr;
    if (d && d->y() == 0) out.push_back(d);
  }
  return out;
}

// The pop-up or dialog `c` belongs to, or null.
platform::ClipPtr popupOf(const platform::ClipPtr& c) {
  for (auto p = c ? c->parent() : nullptr; p; p = p->parent()) {
    if (p->kind() == "dialog" || p->kind() == "popup") return p;
    if (p->name() == "MuteMc") return p;
  }
  return nullptr;
}

// What a hotspot shows: the caption of its look (a child with words of its
// own and no kind, the clip that shows what became of it: "the plant pot,
// dug out"), else its own caption.
std::string hotspotCaption(const platform::ClipPtr& c) {
  for (const auto& child : c->children())
    if (child->visible() && child->kind().empty() && !child->caption().empty())
      return child->caption();
  return captionOf(c);
}

// How a reachable clip shows on the terminal, from its name, its caption and
// where it sits.
Shown showClip(const game::MainClass& m, const game::LevelRuntime* lv, const platform::ClipPtr& c) {
  static const std::map<std::string, std::pair<std::string, std::string>> fixed = {
      {"LeftBtn", {"l", "go left"}},
      {"RightBtn", {"r", "go right"}},
      {"UpBtn", {"u", "go up"}},
      {"CloseBtn", {"c", "close"}},
      {"HOME_BTN", {"h", "home"}},
      {"MUTE_BTN", {"m", "sound menu"}},
      {"HINT_BTN", {"w", "hint (opens the walkthrough)"}},
      {"Up_Arr", {"iu", "scroll the inventory up"}},
      {"Down_Arr", {"id", "scroll the inventory down"}},
  };
  const std::string& n = c->name();
  Shown s;
  s.text = c->kind() == "hotspot" ? hotspotCaption(c) : captionOf(c);
  if (const auto it = fixed.find(n); it != fixed.end()) {
    s.key = it->second.first;
    s.text = it->second.second;
    s.group =
        n == "HOME_BTN" || n == "MUTE_BTN" || n == "HINT_BTN" || n == "Up_Arr" || n == "Down_Arr"
            ? Group::Menu
            : Group::Exit;
    return s;
  }
  if (n == "DownBtn") {
    const bool back = lv && ((lv->DOWN_CLIP && lv->DOWN_CLIP->onStage()) || zoomOpen(*lv));
    return {Group::Exit, back ? "back" : "go down", back ? "b" : "d", ""};
  }
  if (const int k = numberIn(n, "md"); k && lv) {
    s.group = Group::Held;
    s.key = "i" + std::to_string(k);
    s.text = itemName(*lv, k) + (lv->selected(k) ? " (picked)" : "");
    return s;
  }
  if (const auto popup = popupOf(c)) {
    s.group = Group::Popup;
    s.heading = captionOf(popup);
    // The pop-up's own close button is the way back.
    if (s.text == "Close" || s.text == "close") s.key = "b";
  }
  if (const int k = numberIn(n, "L"); k && c->parent() == m.GAME_MC) {
    const bool ended[] = {false, m.GAME_LEVEL1_END, m.GAME_LEVEL2_END, m.GAME_LEVEL3_END,
                          m.GAME_LEVEL4_END};
    s.text = "level " + std::to_string(k) + (m.levelUnlocked(k) ? "" : " (locked)") +
             (k <= 4 && ended[k] ? " (escaped)" : "");
    return s;
  }
  if (lv && (n == "bg_snd" || n == "e_snd")) {
    s.text = std::string(n == "bg_snd" ? "music" : "sound effects") + ", now " +
             ((n == "bg_snd" ? lv->bg_mut : lv->ef_mut) ? "off" : "on");
    return s;
  }
  if (isPiece(c)) {
    s.text = "piece " + std::to_string(numberIn(n, "m")) + " showing " + pieceFace(c) +
             (c->filters().empty() ? "" : " (picked)");
    return s;
  }
  if (s.text.empty() && n == "hitMc") s.text = "the place to use an item";
  // The game has no rating to give: its rate buttons only click.
  if (n == "rateBtn") s.text = "Rate the game (a click only: this version takes no rating)";
  if (lv && controlNumber(c) && (zoomContent(*lv) || windowContent(*lv))) {
    s.text = controlText(c);
    s.control = true;
    s.countsPresses = c->kind() == "button" || c->kind() == "lamp";
    return s;
  }
  if (c->kind() == "wheel" || (numberIn(n, "c") && c->totalFrames() > 1)) {
    const std::string face = firstText(c);
    s.text = (s.text.empty() ? "a button" : s.text) + " showing " +
             (face.empty() ? std::to_string(c->currentFrame()) : face);
  }
  if (s.text.empty()) s.text = "something";
  return s;
}

}  // namespace

DocumentHooks gameHooks(std::weak_ptr<game::MainClass> weak) {
  DocumentHooks h;
  h.main = [weak] {
    const auto m = weak.lock();
    return m ? game::mainFlagsJson(*m) : ordered_json();
  };
  h.level = [weak] {
    const auto m = weak.lock();
    const auto live = m ? m->liveLevel() : nullptr;
    return live ? levelJson(*live) : ordered_json();
  };
  h.levelClip = [weak]() -> platform::ClipPtr {
    const auto m = weak.lock();
    const auto* lv = m ? liveRuntime(*m) : nullptr;
    return lv ? lv->GAME_LEVEL : nullptr;
  };
  h.place = [weak] {
    PlaceView p;
    const auto m = weak.lock();
    if (!m || !m->GAME_MC) return p;
    p.key = m->GAME_MC->currentLabel();
    p.where = captionOf(m->GAME_MC);
    const auto* lv = liveRuntime(*m);
    if (lv && m->showsScreen("a5")) {
      levelPlace(*lv, p);
      p.key += placeInLevel(*lv);
    } else if (m->showsScreen("a3") || m->showsScreen("a2")) {
      for (const auto& child : m->GAME_MC->children())
        if (child->kind() == "text" && shown(child))
          if (const std::string t = firstText(child); !t.empty()) p.details.push_back(t);
    }
    for (const auto& d : mainDialogs(*m)) {
      p.key += "|" + d->name();
      if (const std::string t = textsOf(d); !t.empty()) p.details.push_back(t);
    }
    if (m->breakRuns()) p.details.push_back("(an advertisement break)");
    for (auto& l : game::mainStatusLines(*m)) p.debug.push_back(std::move(l));
    p.debug.push_back("screen " + m->GAME_MC->currentLabel() + ", place " + p.key);
    return p;
  };
  h.show = [weak](const platform::ClipPtr& clip) -> Shown {
    const auto m = weak.lock();
    if (!m || !clip) return {};
    return showClip(*m, liveRuntime(*m), clip);
  };
  h.facts = [weak](const std::vector<platform::render::DrawCommand>* drawn) {
    std::vector<Fact> facts;
    const auto m = weak.lock();
    if (!m || !m->GAME_MC) return facts;
    const auto* lv = liveRuntime(*m);
    if (lv && m->showsScreen("a5"))
      levelFacts(*lv, drawn, facts);
    else
      facts.push_back({Fact::At, "screen " + m->GAME_MC->currentLabel(), captionOf(m->GAME_MC)});
    for (const auto& d : mainDialogs(*m)) facts.push_back({Fact::Popup, d->name(), captionOf(d)});
    return facts;
  };
  return h;
}

}  // namespace driver
