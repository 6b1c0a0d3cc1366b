#include "app/driver/game_hooks.h"

#include <algorithm>
#include <map>
#include <optional>

#include "platform/instance_names.h"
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

// The lines under a view's line: its swap pieces and its texts.
void viewLines(const platform::ClipPtr& content, std::vector<std::string>& lines) {
  if (const std::string pieces = piecesOf(content); !pieces.empty())
    lines.push_back("The pieces, row by row (* picked): " + pieces + ".");
  if (const std::string texts = textsOf(content); !texts.empty())
    lines.push_back("It reads " + texts + ".");
}

// The caption of `c` (its current label's), or "".
std::string captionOf(const platform::ClipPtr& c) {
  return c ? c->caption() : "";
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
  if (page == "StartPage") return level + ", start page";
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
  std::string key = "|" + (lv.GAME_LEVEL ? lv.GAME_LEVEL->currentLabel() : std::string()) + "|" +
                    std::to_string(lv.CFRAME);
  if (lv.GME_CLIP && lv.GME_CLIP->onStage()) key += "|zoom " + std::to_string(lv.GME_TOPCOUNT);
  if (lv.DOWN_CLIP && lv.DOWN_CLIP->onStage()) key += "|detail";
  if (lv.Z_IN_WIN_CLIP && lv.Z_IN_WIN_CLIP->onStage())
    key += "|window " + lv.Z_IN_WIN_CLIP->currentLabel();
  for (const auto& [popup, what] : kLevelPopups)
    if (shown(lv.levelChild(popup))) key += std::string("|") + popup;
  return key;
}

// The level's part of the terminal screen.
void levelPlace(const game::LevelRuntime& lv, PlaceView& p) {
  const std::string page = lv.GAME_LEVEL ? lv.GAME_LEVEL->currentLabel() : "";
  p.where = levelWhere(lv);
  if (page == "StartPage" || page == "FinalPage") return;
  p.carries = true;
  for (const int n : lv.GAME_Arr)
    if (auto o = outOfReach(lv, n)) p.outOfReach.push_back(std::move(*o));
  if (const auto content = zoomContent(lv)) {
    std::string what = captionOf(content);
    if (what.empty()) what = captionOf(lv.GME_CLIP);
    p.where += ". You look closer at " + what;
    viewLines(content, p.details);
    std::string debug = "zoom view: hotspot " + std::to_string(lv.GME_TOPCOUNT) + " of scene " +
                        std::to_string(lv.CFRAME) + ", step " + content->currentLabel();
    if (const std::string faces = facesOf(content); !faces.empty()) debug += ", " + faces;
    p.debug.push_back(debug);
  }
  if (const auto content = windowContent(lv)) {
    const int item = windowItem(lv);
    std::string what = captionOf(content);
    if (what.empty() && item) what = itemName(lv, item);
    p.where += ". You read " + (what.empty() ? std::string("a note") : what);
    viewLines(content, p.details);
    p.debug.push_back("in-window view " + std::to_string(lv.Z_IN_WIN_CLIP->currentFrame()) +
                      " (item " + std::to_string(item) + "), step " + content->currentLabel());
  }
  p.counters =
      "Score " + std::to_string(lv.Score) + ", countdown " + std::to_string(lv.TIMECNT) + " s.";
}

// The level's facts: where, what is carried and picked, the open views and
// pop-ups, and the flags set (progress).
void levelFacts(const game::LevelRuntime& lv, std::vector<Fact>& facts) {
  const std::string page = lv.GAME_LEVEL ? lv.GAME_LEVEL->currentLabel() : "";
  facts.push_back(
      {Fact::At, page == "StartPage" || page == "FinalPage" ? page : "scene", levelWhere(lv)});
  if (page == "StartPage" || page == "FinalPage") return;
  for (const int n : lv.GAME_Arr) {
    const std::string id = "item " + std::to_string(n);
    facts.push_back({Fact::Held, id, itemName(lv, n)});
    if (lv.selected(n)) facts.push_back({Fact::Picked, id, itemName(lv, n)});
  }
  if (const auto content = zoomContent(lv)) {
    std::string what = captionOf(content);
    if (what.empty()) what = captionOf(lv.GME_CLIP);
    facts.push_back({Fact::View,
                     "zoom " + std::to_string(lv.CFRAME) + "." + std::to_string(lv.GME_TOPCOUNT),
                     what});
  }
  if (lv.DOWN_CLIP && lv.DOWN_CLIP->onStage()) facts.push_back({Fact::View, "detail", ""});
  if (const auto content = windowContent(lv)) {
    const int item = windowItem(lv);
    facts.push_back({Fact::View, "window " + std::to_string(item),
                     item ? itemName(lv, item) : captionOf(content)});
  }
  for (const auto& [popup, what] : kLevelPopups) {
    const auto c = lv.levelChild(popup);
    if (shown(c)) facts.push_back({Fact::Popup, popup, captionOf(c).empty() ? what : captionOf(c)});
  }
  for (std::size_t i = 1; i < lv.HIT_ARR.size(); ++i)
    if (lv.HIT_ARR[i] == 1) facts.push_back({Fact::Progress, "flag " + std::to_string(i), ""});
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
  h.facts = [weak] {
    std::vector<Fact> facts;
    const auto m = weak.lock();
    if (!m || !m->GAME_MC) return facts;
    const auto* lv = liveRuntime(*m);
    if (lv && m->showsScreen("a5"))
      levelFacts(*lv, facts);
    else
      facts.push_back({Fact::At, "screen " + m->GAME_MC->currentLabel(), captionOf(m->GAME_MC)});
    for (const auto& d : mainDialogs(*m)) facts.push_back({Fact::Popup, d->name(), captionOf(d)});
    return facts;
  };
  return h;
}

}  // namespace driver
