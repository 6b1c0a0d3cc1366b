#include "app/driver/game_hooks.h"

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
    if (const auto* lv = liveRuntime(*m)) {
      lines.push_back("level " + std::to_string(lv->levelNumber()) + "  scene " +
                      std::to_string(lv->CFRAME) + "  score " + std::to_string(lv->Score) +
                      "  countdown " + std::to_string(lv->TIMECNT));
      std::string inv = "inventory:";
      for (int n : lv->GAME_Arr)
        inv += " item" + std::to_string(n) + (lv->selected(n) ? "(selected)" : "");
      lines.push_back(lv->GAME_Arr.empty() ? "inventory: empty" : inv);
      const std::pair<const char*, const char*> popups[] = {
          {"popUp", "no connection pop-up"}, {"HomeMc", "home pop-up"}, {"MuteMc", "sound pop-up"}};
      for (const auto& [name, what] : popups) {
        const auto c = lv->levelChild(name);
        if (c && c->visible()) lines.push_back(std::string(what) + " open");
      }
    }
    for (auto& l : game::mainStatusLines(*m)) lines.push_back(std::move(l));
    return lines;
  };
  return h;
}

}  // namespace driver
