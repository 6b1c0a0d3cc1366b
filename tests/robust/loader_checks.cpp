/*
 * Feeds arbitrary bytes to the readers of saves, settings, asset text and library packs, and
 * returns nothing when the outcome is acceptable or a sentence telling what went wrong. Taking and
 * refusing the input are both acceptable: a refusal has to be of the expected kind, and input that
 * is taken has to give a state that can be used. RecordReader opens one game per level once and
 * lends each a temporary store on every check, while checkStoreBytes starts a whole game per call.
 * Asset text and packs that load both end in playLibrary. The save checks start from an emptied
 * folder, because they expect a refused file under the first aside name, ending in .bad-1.
 */
#include "tests/robust/loader_checks.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <set>
#include <vector>

#include "platform/library_pack.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "tests/robust/monkey.h"

namespace robust {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a missing file differs from any
// expected bytes that are not empty.
std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return s;
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// caller's next step reads it.
void writeFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The pointer leads into `fields` and lasts only as long as that container is left unchanged; null
// means the key is absent.
const platform::StoreValue* valueOf(const platform::Store::Fields& fields, const char* key) {
  for (const auto& [k, v] : fields)
    if (k == key) return &v;
  return nullptr;
}

// What a level that took a record holds: a state the game can play on.
std::optional<std::string> playableState(const game::LevelRuntime& lv) {
  const game::LevelData& d = lv.levelData();
  if (lv.CFRAME < 1 || lv.CFRAME > 5) return "CFRAME " + std::to_string(lv.CFRAME);
  // CFRAME indexes the hotspot counts here, so its range check has to come first. Zero is allowed
  // for GME_TOPCOUNT.
  if (lv.GME_TOPCOUNT < 0 || lv.GME_TOPCOUNT > d.hotspots[static_cast<std::size_t>(lv.CFRAME)])
    return "GME_TOPCOUNT " + std::to_string(lv.GME_TOPCOUNT) + " in scene " +
           std::to_string(lv.CFRAME);
  // Items count from 1 and entry 0 is extra, so 20 items need 21 entries. The flags and the
  // hotspot marks below are sized the same way.
  if (lv.OBJECTTAKE_ARR.size() != static_cast<std::size_t>(d.items) + 1)
    return "OBJECTTAKE_ARR of " + std::to_string(lv.OBJECTTAKE_ARR.size()) + " entries";
  if (lv.HIT_ARR.size() != static_cast<std::size_t>(d.flags) + 1)
    return "HIT_ARR of " + std::to_string(lv.HIT_ARR.size()) + " entries";
  for (int s = 1; s <= 5; ++s)
    if (lv.completeArr(s).size() != static_cast<std::size_t>(d.hotspots[s]) + 1)
      return "COMPLETE_ARR" + std::to_string(s) + " of " +
             std::to_string(lv.completeArr(s).size()) + " entries";
  // The order of the tests matters: the range test guards the index into OBJECTTAKE_ARR, whose
  // size was checked above. With GAME_Arr 4, 7, 4 the second 4 fails to insert and is reported as
  // held twice.
  std::set<int> held;
  for (int n : lv.GAME_Arr)
    if (n < 1 || n > d.items || !held.insert(n).second ||
        lv.OBJECTTAKE_ARR[static_cast<std::size_t>(n)][1] != 1)
      return "GAME_Arr holds " + std::to_string(n) + " (not an item, twice or not taken)";
  if (lv.TIMECNT < 1 || lv.TIMECNT > game::kCountdownStart)
    return "TIMECNT " + std::to_string(lv.TIMECNT);
  if (lv.Score < 0) return "Score " + std::to_string(lv.Score);
  return std::nullopt;
}

}  // namespace

// Defined here so that the header needs only the name. The games stay open between checks, so a
// level carries what an earlier check loaded into it until the next record is taken.
struct RecordReader::Levels {
  std::vector<std::unique_ptr<Game>> games;  // level n in games[n - 1]
};

// Each level gets a folder of its own, apart from the one the checked files are written to, so the
// games' own saves never mix with those files. Throws when a level does not open, since no check
// could run without it.
RecordReader::RecordReader(const platform::AssetLibrary& game, const fs::path& scratch)
    : levels_(std::make_unique<Levels>()), root_(scratch), scratch_(scratch / "record") {
  fs::remove_all(scratch_);
  fs::create_directories(scratch_);
  for (int n = 1; n <= 4; ++n) {
    const fs::path dir = scratch / ("level-" + std::to_string(n));
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto g = std::make_unique<Game>(game, dir);
    for (const auto& l : linesToStartPage(n)) g->driver().command(l);
    if (!g->level() || g->level()->levelNumber() != n)
      throw std::runtime_error("level " + std::to_string(n) + " did not open");
    levels_->games.push_back(std::move(g));
  }
}

RecordReader::~RecordReader() {
  // The games go first, while their data folders still exist. The removal reports through an error
  // code because a destructor must not throw.
  levels_.reset();
  std::error_code ec;
  fs::remove_all(root_, ec);
}

// Runs the bytes through the store's reader, then offers what it read to all four levels, whatever
// level the file name says. A level may refuse the record, but one that takes it must be playable
// and must save the same values again.
std::optional<std::string> RecordReader::check(const std::string& bytes) {
  const fs::path file = scratch_ / "Tobrin_Lodge_01.json";
  fs::path aside = file;
  aside += ".bad-1";
  // A file the store read aside (and those the levels keep aside) go again.
  struct Clear {
    const fs::path& dir;
    // Runs on every return path, after `read` is destroyed as that is declared later. The emptied
    // folder is what lets the next check expect the aside name to end in .bad-1 again.
    ~Clear() {
      std::error_code ec;
      for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove(e.path(), ec);
    }
  } clear{scratch_};
  writeFile(file, bytes);
  platform::Trace trace;
  const platform::Store read("Tobrin_Lodge_01", file, trace);
  if (read.size() == 0) {
    // Refused (kept aside byte for byte), or a file of no fields at all.
    if (fs::exists(file)) {
      // The file may stay in place only if it parses, holds no fields and is within the size
      // bound; otherwise an empty store means a refusal, and the file should have been moved.
      platform::Store::Fields fields;
      std::string why;
      if (!platform::Store::parseRecord(bytes, fields, why) || !fields.empty() ||
          bytes.size() > platform::Store::kMaxFileBytes)
        return "a refused file was not kept aside";
      return std::nullopt;
    }
    if (readFile(aside) != bytes) return "the file kept aside differs from the refused one";
    return std::nullopt;
  }
  if (bytes.size() > platform::Store::kMaxFileBytes) return "a file over the bound was read";
  // The comparison below uses the fields as first read, not the file, because each level that
  // takes the record overwrites the file with its save.
  const platform::Store::Fields& parsed = read.fields();
  for (const auto& g : levels_->games) {
    game::LevelRuntime& lv = *g->level();
    const std::string level = "level " + std::to_string(lv.levelNumber()) + ": ";
    platform::Store store = read;  // each level reads the file's store afresh
    platform::Store* own = lv.LEVEL_SO;
    // The level now points at a local of this loop pass, so nothing may return before its own
    // store is put back below; faults are collected in `fault` until then.
    lv.LEVEL_SO = &store;
    std::optional<std::string> fault;
    if (lv.LOAD_FUN()) {
      if (auto bad = playableState(lv)) fault = level + "took a record that gives " + *bad;
      // Its next save writes the record it read.
      lv.SAVE_FUN();
      // Stays empty when a fault is already set, which does no harm: the key loop tests `fault`
      // first, so the earliest fault is the one reported.
      platform::Store::Fields saved;
      std::string savedWhy;
      if (!fault && !platform::Store::parseRecord(readFile(file), saved, savedWhy))
        fault = level + "the save of a record taken does not parse: " + savedWhy;
      for (const char* key : kRecordKeys) {
        const platform::StoreValue* in = valueOf(parsed, key);
        const platform::StoreValue* out = valueOf(saved, key);
        if (!fault && (!in || !out || !(*in == *out)))
          fault = level + "the save of a record taken changes " + key;
      }
    } else if (store.size() != 0) {
      fault = level + "a record refused stayed in the store";
    }
    lv.LEVEL_SO = own;
    if (fault) return fault;
  }
  return std::nullopt;
}

// Settings may be refused only with a runtime_error that names the file. Settings that load must
// hold nothing but web links.
std::optional<std::string> checkSettingsBytes(const std::string& bytes, const fs::path& scratch) {
  fs::create_directories(scratch);
  const fs::path file = scratch / "settings.json";
  writeFile(file, bytes);
  std::optional<platform::Settings> s;
  try {
    s = platform::Settings::load(file.string());
  } catch (const std::runtime_error& e) {
    if (std::string(e.what()).find(file.string()) == std::string::npos)
      return std::string("a refusal that does not name the file: ") + e.what();
    return std::nullopt;
  } catch (const std::exception& e) {
    return std::string("refused without a runtime_error: ") + e.what();
  }
  if (!platform::isWebLink(s->privacyLink)) return "the privacy link is no web link";
  for (const auto& link : s->walkthroughLinks)
    if (!platform::isWebLink(link)) return "a walkthrough link is no web link";
  return std::nullopt;
}

std::optional<std::string> checkStoreBytes(const std::string& bytes,
                                           const platform::AssetLibrary& library,
                                           const fs::path& scratch) {
  platform::Store::Fields fields;
  std::string why;
  const bool parsed = platform::Store::parseRecord(bytes, fields, why);
  // A refusal has to give a reason and leave no half-read fields behind.
  if (!parsed && (why.empty() || !fields.empty())) return "a refused file without a reason";

  // The bytes as level 1's store file; the game starts and opens level 1.
  const fs::path dataDir = scratch / "game";
  const fs::path file = dataDir / "Tobrin_Lodge_01.json";
  fs::path aside = file;
  aside += ".bad-1";
  // Also clears what an earlier call left when it returned early from the block below, before its
  // own removal.
  fs::remove_all(dataDir);
  fs::create_directories(dataDir);
  std::ofstream(file, std::ios::binary) << bytes;
  std::optional<std::string> fault;
  {
    // The inner block ends the game before its data folder is removed.
    Game g(library, dataDir);
    CheckCounts counts;
    Checker checker(g, counts);
    // After the first fault the remaining lines do nothing, so the report names the line that
    // caused it. An exception counts as a fault too.
    auto run = [&](const std::string& line) {
      if (fault) return;
      try {
        checker.beforeEvent(line);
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
    // Frame 1 of the button is the state in which Continue can be tapped.
    const bool offered = load->currentFrame() == 1;
    if (!parsed && offered) return "Continue offered for a file that does not parse";
    // A record taken keeps the file's fields of its own, in the file's order;
    // keys not of the record are dropped until the next save writes it alone.
    platform::Store::Fields own;
    for (const auto& field : fields)
      if (std::find_if(kRecordKeys.begin(), kRecordKeys.end(),
                       [&](const char* k) { return field.first == k; }) != kRecordKeys.end())
        own.push_back(field);
    // The order counts as well as the values: a file with pad, Score and TIMECNT must leave Score
    // and then TIMECNT.
    if (parsed && offered && lv->LEVEL_SO->fields() != own)
      return "the store holds other fields than the file's record";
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

namespace {

// A library that loaded, placed, played, tapped and moved.
std::optional<std::string> playLibrary(const platform::AssetLibrary& lib) {
  // No document (even where a symbol has the empty name): nothing to place.
  if (lib.document().empty() || !lib.symbol(lib.document())) return std::nullopt;
  try {
    platform::RuntimeOptions opts;
    opts.dataDir = fs::temp_directory_path() / "tl-asset-check-unused";
    platform::Runtime rt(lib, opts);
    const platform::ClipPtr main = rt.placeDocument({});
    rt.forEachOnStage([](const platform::ClipPtr& c, int) { c->play(); });
    rt.stepFrames(3);
    const auto& stage = lib.stage();
    rt.tap({stage.width / 2.0, stage.height / 2.0});
    // Jumps to the last frame, so that content placed only late in the timeline is built too; a
    // single-frame timeline has nowhere to jump.
    if (main && main->totalFrames() > 1) main->gotoAndStop(main->totalFrames());
    rt.stepFrames(1);
  } catch (const std::exception& e) {
    return std::string("a library that loaded fails in play: ") + e.what();
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> checkAssetText(const std::string& text) {
  std::optional<platform::AssetLibrary> lib;
  try {
    // The name is only a label for messages, with no file behind it; the handler below looks for
    // it in the error.
    lib.emplace(platform::AssetLibrary::loadText(text, "fuzz.json"));
  } catch (const platform::AssetError& e) {
    if (std::string(e.what()).find("fuzz.json") == std::string::npos)
      return std::string("an error that does not name the file: ") + e.what();
    return std::nullopt;
  } catch (const std::exception& e) {
    return std::string("refused without an AssetError: ") + e.what();
  }
  return playLibrary(*lib);
}

namespace {

// `pack` opened, read as a first frame would read it (the document, then
// its children's symbols) and finished: refused exactly when the whole read
// (`whole`, none when it refused) refuses it, and else the same library.
std::optional<std::string> checkOpened(const std::string& pack,
                                       const platform::AssetLibrary* whole) {
  std::optional<platform::AssetLibrary> lib;
  try {
    lib.emplace(platform::LibraryPack::open(pack));
    // Symbols are looked up one by one before `finish`, so damage may surface at any of these
    // steps; a PackError from each counts as the same refusal.
    if (const platform::Symbol* document = lib->symbol(lib->document()))
      for (const platform::Placement& p : document->children) lib->symbol(p.symbol);
    platform::LibraryPack::finish(*lib);
  } catch (const platform::PackError& e) {
    if (whole) return std::string("opened, it refuses what the whole read takes: ") + e.what();
    return std::nullopt;
  } catch (const std::exception& e) {
    return std::string("opened, it is refused without a PackError: ") + e.what();
  }
  if (!whole) return std::string("opened, it takes what the whole read refuses");
  if (platform::LibraryPack::unfinished(*lib)) return std::string("opened, it is not finished");
  if (!(*lib == *whole)) return std::string("opened, it gives another library than the whole read");
  return std::nullopt;
}

}  // namespace

std::optional<std::string> checkPackBytes(const std::string& bytes) {
  // The bytes are tried as a pack as they stand and again as sealed by the pack writer.
  for (const std::string& pack : {bytes, platform::LibraryPack::seal(bytes, 0)}) {
    std::optional<platform::AssetLibrary> lib;
    try {
      lib.emplace(platform::LibraryPack::read(pack));
    } catch (const platform::PackError&) {
    } catch (const std::exception& e) {
      return std::string("refused without a PackError: ") + e.what();
    }
    if (auto fault = checkOpened(pack, lib ? &*lib : nullptr)) return fault;
    if (!lib) continue;
    try {
      // A pack that reads without error must also meet the rules set for asset text before it is
      // played.
      lib->validate();
    } catch (const std::exception& e) {
      return std::string("a pack read that the loader's checks refuse: ") + e.what();
    }
    if (auto fault = playLibrary(*lib)) return fault;
  }
  return std::nullopt;
}

}  // namespace robust
