#include "tests/robust/loader_checks.h"

#include <fstream>
#include <vector>

#include "platform/runtime.h"
#include "platform/services.h"
#include "tests/robust/monkey.h"

namespace robust {

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return s;
}

}  // namespace

std::optional<std::string> checkStoreBytes(const std::string& bytes,
                                           const platform::AssetLibrary& library,
                                           const fs::path& scratch) {
  platform::Store::Fields fields;
  std::string why;
  const bool parsed = platform::Store::parseRecord(bytes, fields, why);
  if (!parsed && (why.empty() || !fields.empty())) return "a refused file without a reason";

  // The bytes as level 1's store file; the game starts and opens level 1.
  const fs::path dataDir = scratch / "game";
  const fs::path file = dataDir / "Tobrin_Lodge_01.json";
  fs::path aside = file;
  aside += ".bad-1";
  fs::remove_all(dataDir);
  fs::create_directories(dataDir);
  std::ofstream(file, std::ios::binary) << bytes;
  std::optional<std::string> fault;
  {
    Game g(library, dataDir);
    CheckCounts counts;
    Checker checker(g, counts);
    auto run = [&](const std::string& line) {
      if (fault) return;
      try {
        g.driver().command(line);
        if (auto f = checker.afterEvent(line))
          fault = "after \"" + line + "\": " + f->invariant + ": " + f->detail;
      } catch (const std::exception& e) {
        fault = "\"" + line + "\" threw: " + e.what();
      }
    };
    for (const char* line :
         {"wait 3000", "tap play_btn", "step 1", "tap next_btns", "step 1", "tap L1", "step 2"})
      run(line);
    if (fault) return fault;
    game::LevelRuntime* lv = g.level();
    if (!lv) return "level 1 did not open";
    const platform::ClipPtr load = lv->GAME_LEVEL->child("loadbtn");
    if (!load) return "no Continue button on the start page";
    const bool offered = load->currentFrame() == 1;
    if (!parsed && offered) return "Continue offered for a file that does not parse";
    if (parsed && offered && lv->LEVEL_SO->fields() != fields)
      return "the store holds other fields than the file";
    if (!offered && lv->LEVEL_SO->size() != 0) return "a refused record stayed in the store";
    // A file that gave no record is kept aside byte for byte (a file that
    // parses to no fields at all is an empty store and may stay).
    if (!offered && !(parsed && fields.empty())) {
      if (fs::exists(file)) return "a refused record file was not kept aside";
      if (readFile(aside) != bytes) return "the file kept aside differs from the damaged one";
    }
    // The game goes on: from the record when it was taken, else afresh.
    const std::vector<std::string> continued = {
        "tap level.loadbtn", "step 3", "wait 1500", "tap level.RightBtn", "step 2",
        "tap level.DownBtn", "step 2", "app away",  "app back",           "wait 20000"};
    const std::vector<std::string> afresh = {"tap level.play_btn", "step 3", "tap level.RightBtn",
                                             "step 2"};
    for (const std::string& line : offered ? continued : afresh) run(line);
  }
  fs::remove_all(dataDir);
  return fault;
}

std::optional<std::string> checkAssetText(const std::string& text) {
  std::optional<platform::AssetLibrary> lib;
  try {
    lib.emplace(platform::AssetLibrary::loadText(text, "fuzz.json"));
  } catch (const platform::AssetError& e) {
    if (std::string(e.what()).find("fuzz.json") == std::string::npos)
      return std::string("an error that does not name the file: ") + e.what();
    return std::nullopt;
  } catch (const std::exception& e) {
    return std::string("refused without an AssetError: ") + e.what();
  }
  if (!lib->symbol(lib->document())) return std::nullopt;
  try {
    platform::RuntimeOptions opts;
    opts.dataDir = fs::temp_directory_path() / "tl-asset-check-unused";
    platform::Runtime rt(*lib, opts);
    const platform::ClipPtr main = rt.placeDocument({});
    rt.forEachOnStage([](const platform::ClipPtr& c, int) { c->play(); });
    rt.stepFrames(3);
    const auto& stage = lib->stage();
    rt.tap({stage.width / 2.0, stage.height / 2.0});
    if (main && main->totalFrames() > 1) main->gotoAndStop(main->totalFrames());
    rt.stepFrames(1);
  } catch (const std::exception& e) {
    return std::string("a library that loaded fails in play: ") + e.what();
  }
  return std::nullopt;
}

}  // namespace robust
