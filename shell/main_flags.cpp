#include "shell/main_flags.h"

namespace game {

nlohmann::ordered_json mainFlagsJson(const MainClass& m) {
  nlohmann::ordered_json j;
  j["LEVEL_NUM"] = m.LEVEL_NUM;
  j["GAME_STARTED"] = m.GAME_STARTED;
  j["HINT_PRESSED"] = m.HINT_PRESSED;
  j["GAME_DEACTIVE"] = m.GAME_DEACTIVE;
  j["HOME_PRESSED"] = m.HOME_PRESSED;
  j["gameInterPause"] = m.gameInterPause;
  j["MUTE_PRESSED"] = m.MUTE_PRESSED;
  j["LevelCompletbg"] = m.LevelCompletbg;
  j["GAME_LEVEL1_END"] = m.GAME_LEVEL1_END;
  j["GAME_LEVEL2_END"] = m.GAME_LEVEL2_END;
  j["GAME_LEVEL3_END"] = m.GAME_LEVEL3_END;
  j["GAME_LEVEL4_END"] = m.GAME_LEVEL4_END;
  j["LevelAdShow2"] = m.LevelAdShow2;
  j["LevelAdShow3"] = m.LevelAdShow3;
  j["LevelAdShow4"] = m.LevelAdShow4;
  j["GAME_ONCE"] = m.GAME_ONCE;
  j["onLoaderStart"] = m.onLoaderStart;
  j["BackPressed"] = m.BackPressed;
  j["OnLoaderComplete"] = m.OnLoaderComplete;
  j["LoadOnce"] = m.LoadOnce;
  j["FinalAdShow"] = m.FinalAdShow;
  j["ExitAdShow"] = m.ExitAdShow;
  j["addisposed"] = m.addisposed;
  j["_setupComplete"] = m._setupComplete;
  j["banner"] = m.adView != nullptr && m.adView->shown();
  return j;
}

std::vector<std::string> mainStatusLines(const MainClass& m) {
  std::vector<std::string> lines;
  if (!m.GAME_MC) return lines;
  auto up = [&](const char* name) {
    auto dialog = m.GAME_MC->child(name);
    return dialog && dialog->y() == 0;
  };
  if (m.showsScreen("a4")) {
    std::string locks = "levels:";
    for (int n = 1; n <= 4; ++n) {
      locks += " L" + std::to_string(n) + (m.levelUnlocked(n) ? " open" : " locked");
    }
    lines.push_back(locks);
    if (up("level_ad")) {
      lines.push_back("unlock dialog for level " + std::to_string(m.LEVEL_NUM) +
                      ": watch a video? (levelYes / levelNo)");
    }
  }
  if (m.breakRuns()) lines.push_back("end-of-level break running");
  if (up("ext_level")) lines.push_back("exit dialog: do you want to exit? (exYes / exNo)");
  return lines;
}

}  // namespace game
