#include "app/driver/game_hooks.h"

#include <algorithm>
#include <map>
#include <optional>

#include "runtime/level_runtime.h"
#include "shell/main_flags.h"

namespace driver {

using nlohmann::ordered_json;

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

// The number after `prefix` at the start of `name` up to `end` (or the end of
// the name): "md12" -> 12 for prefix "md"; 0 when the name has another form.
int numberIn(const std::string& name, const std::string& prefix, const std::string& end = "") {
  if (name.size() <= prefix.size() + end.size() || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - end.size(), end.size(), end) != 0)
    return 0;
  const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - end.size());
  if (digits.empty() || digits.size() > 4) return 0;
  int n = 0;
  for (const char ch : digits) {
    if (ch < '0' || ch > '9') return 0;
    n = n * 10 + (ch - '0');
  }
  return n;
}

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
    lines.push_back("  pieces, row by row (* picked): " + pieces);
  if (const std::string texts = textsOf(content); !texts.empty())
    lines.push_back("  it reads " + texts);
}

// The level's lines: where the player is, the inventory, open views, pop-ups.
void levelLines(const game::LevelRuntime& lv, std::vector<std::string>& lines) {
  const std::string where = lv.GAME_LEVEL ? lv.GAME_LEVEL->currentLabel() : "";
  const std::string head = "level " + std::to_string(lv.levelNumber());
  if (where == "StartPage") {
    lines.push_back(head + ": start page");
    return;
  }
  if (where == "FinalPage") {
    const auto total = lv.levelChild("total_txt");
    lines.push_back(head + ": final page, score " +
                    (total && total->isText() ? total->text() : std::to_string(lv.Score)));
    return;
  }
  lines.push_back(head + ": scene " + std::to_string(lv.CFRAME) + " of 5");

  std::string inv;
  for (const int n : lv.GAME_Arr) {
    inv += (inv.empty() ? " item " : ", item ") + std::to_string(n);
    if (lv.selected(n)) inv += " (selected)";
    const auto slot = lv.slot(n);
    const auto centre = slot ? lv.runtime().centreOf(slot) : std::nullopt;
    const auto hit = centre ? lv.runtime().hitTest(*centre) : nullptr;
    bool reach = false;
    for (auto c = hit; c && !reach; c = c->parent()) reach = c == slot;
    if (!reach) inv += " (out of reach)";
  }
  lines.push_back(inv.empty() ? "inventory: empty" : "inventory, newest first:" + inv);

  if (lv.GME_CLIP && lv.GME_CLIP->onStage() && lv.GME_TOPCOUNT > 0) {
    const auto content = lv.GME_CLIP->child(lv.GME_CLIP->name() + "_1");
    std::string view = "zoom view open: hotspot " + std::to_string(lv.GME_TOPCOUNT) + " of scene " +
                       std::to_string(lv.CFRAME);
    if (content) {
      view += ", step " + content->currentLabel();
      const std::string faces = facesOf(content);
      if (!faces.empty()) view += ", " + faces;
    }
    if (lv.DOWN_CLIP && lv.DOWN_CLIP->onStage()) view += ", detail view open";
    lines.push_back(view);
    viewLines(content, lines);
  }
  const auto& win = lv.Z_IN_WIN_CLIP;
  if (win && win->onStage() && win->currentLabel() != "empty") {
    const int j = win->currentFrame();
    std::string view = "in-window view " + std::to_string(j) + " open";
    if (j > 0 && j < static_cast<int>(lv.GME_IN_WIN_ARR.size()))
      view += " (item " + std::to_string(lv.GME_IN_WIN_ARR[static_cast<std::size_t>(j)]) + ")";
    const auto content = win->child("in_" + std::to_string(j));
    if (content) {
      view += ", step " + content->currentLabel();
      const std::string faces = facesOf(content);
      if (!faces.empty()) view += ", " + faces;
    }
    lines.push_back(view);
    viewLines(content, lines);
  }
  const std::pair<const char*, const char*> popups[] = {
      {"popUp", "no connection pop-up open"},
      {"HomeMc", "home pop-up open: leave the level?"},
      {"MuteMc", "sound pop-up open"}};
  for (const auto& [name, what] : popups)
    if (shown(lv.levelChild(name))) lines.push_back(what);
}

// Where in the level the player is: page or scene, the open views and pop-ups.
std::string placeInLevel(const game::LevelRuntime& lv) {
  std::string key = "|" + (lv.GAME_LEVEL ? lv.GAME_LEVEL->currentLabel() : std::string()) + "|" +
                    std::to_string(lv.CFRAME);
  if (lv.GME_CLIP && lv.GME_CLIP->onStage()) key += "|zoom " + std::to_string(lv.GME_TOPCOUNT);
  if (lv.DOWN_CLIP && lv.DOWN_CLIP->onStage()) key += "|detail";
  if (lv.Z_IN_WIN_CLIP && lv.Z_IN_WIN_CLIP->onStage())
    key += "|window " + lv.Z_IN_WIN_CLIP->currentLabel();
  for (const char* popup : {"popUp", "HomeMc", "MuteMc"})
    if (shown(lv.levelChild(popup))) key += std::string("|") + popup;
  return key;
}

// What a tap on `c` does, from its instance name and where it sits.
std::string describeClip(const game::MainClass& m, const game::LevelRuntime* lv,
                         const platform::ClipPtr& c) {
  static const std::map<std::string, std::string> fixed = {
      {"play_btn", "play"},
      {"rateBtn", "rate the game"},
      {"next_btns", "next"},
      {"PrivacyClip", "privacy policy"},
      {"levelYes", "yes, watch a video to open the level"},
      {"levelNo", "no"},
      {"exYes", "yes, exit the game"},
      {"exNo", "no, stay"},
      {"loadbtn", "continue the saved game"},
      {"LeftBtn", "arrow left"},
      {"RightBtn", "arrow right"},
      {"UpBtn", "arrow up"},
      {"Up_Arr", "scroll the inventory up"},
      {"Down_Arr", "scroll the inventory down"},
      {"MUTE_BTN", "sound menu"},
      {"HOME_BTN", "home"},
      {"HINT_BTN", "hint (opens the walkthrough)"},
      {"bg_snd", "music on/off"},
      {"e_snd", "sound effects on/off"},
      {"cls", "close the sound menu"},
      {"hmeYesBtn", "yes, leave the level"},
      {"hmeNoBtn", "no, stay"},
      {"okBtn", "OK (quits the game)"},
      {"CloseBtn", "close the in-window view"},
      {"again_btn", "play the level again"},
      {"NextLevel", "next (level choice)"},
  };
  const std::string& n = c->name();
  if (const int k = numberIn(n, "L"); k && c->parent() == m.GAME_MC) {
    const bool* ended = m.levelEndFlag(k);
    return "level " + std::to_string(k) + (m.levelUnlocked(k) ? "" : " (locked)") +
           (ended && *ended ? " (finished)" : "");
  }
  if (n == "DownBtn") {
    if (lv && lv->DOWN_CLIP && lv->DOWN_CLIP->onStage()) return "back (close the detail view)";
    if (lv && lv->GME_CLIP && lv->GME_CLIP->onStage()) return "back (close the zoom view)";
    return "arrow down";
  }
  if (lv && (n == "bg_snd" || n == "e_snd"))
    return std::string(n == "bg_snd" ? "music" : "sound effects") + " on/off (now " +
           ((n == "bg_snd" ? lv->bg_mut : lv->ef_mut) ? "off" : "on") + ")";
  if (const auto it = fixed.find(n); it != fixed.end()) return it->second;
  if (const int k = numberIn(n, "md")) return "item " + std::to_string(k);
  if (const int k = numberIn(n, "obj", "_0")) return "take item " + std::to_string(k);
  if (const int k = numberIn(n, "m"); k && numberIn(parentName(c), "Clip"))
    return "hotspot " + std::to_string(k);
  if (n == "hitMc") {
    bool any = false;
    if (lv)
      for (const int i : lv->GAME_Arr) any = any || lv->selected(i);
    return any ? "use the selected item here" : "use an item here (select one first)";
  }
  if (isPiece(c))
    return "piece " + std::to_string(numberIn(n, "m")) + " (shows " + pieceFace(c) +
           (c->filters().empty() ? "" : ", picked") + ")";
  if (n == "clickmc") return numberIn(parentName(c), "in_") ? "tap the close-up" : "tap here";
  if (const int k = numberIn(n, "c")) {
    std::string what = "button " + std::to_string(k);
    if (c->totalFrames() > 1) what += " (shows " + std::to_string(c->currentFrame()) + ")";
    return what;
  }
  return n;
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
  h.status = [weak] {
    std::vector<std::string> lines;
    const auto m = weak.lock();
    if (!m) return lines;
    if (const auto* lv = liveRuntime(*m); lv && m->showsScreen("a5")) levelLines(*lv, lines);
    for (auto& l : game::mainStatusLines(*m)) lines.push_back(std::move(l));
    return lines;
  };
  h.counters = [weak] {
    std::vector<std::string> lines;
    const auto m = weak.lock();
    const auto* lv = m ? liveRuntime(*m) : nullptr;
    if (!lv || !m->showsScreen("a5") || !lv->GAME_LEVEL) return lines;
    const std::string where = lv->GAME_LEVEL->currentLabel();
    if (where != "StartPage" && where != "FinalPage")
      lines.push_back("score " + std::to_string(lv->Score) + "  countdown " +
                      std::to_string(lv->TIMECNT) + " s");
    return lines;
  };
  h.place = [weak] {
    const auto m = weak.lock();
    if (!m || !m->GAME_MC) return std::string();
    std::string key = m->GAME_MC->currentLabel();
    if (const auto* lv = liveRuntime(*m); lv && m->showsScreen("a5")) key += placeInLevel(*lv);
    for (const auto& l : game::mainStatusLines(*m)) key += "|" + l;
    return key;
  };
  h.screenName = [](const std::string& label) -> std::string {
    static const std::map<std::string, std::string> names = {{"a1", "loader"},
                                                             {"a2", "play page"},
                                                             {"a3", "instructions"},
                                                             {"a4", "level choice"},
                                                             {"a5", "game screen"}};
    const auto it = names.find(label);
    return it == names.end() ? "" : it->second;
  };
  h.describe = [weak](const platform::ClipPtr& clip) -> std::string {
    const auto m = weak.lock();
    if (!m || !clip) return "";
    return describeClip(*m, liveRuntime(*m), clip);
  };
  return h;
}

}  // namespace driver
