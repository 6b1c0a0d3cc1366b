#include "tests/robust/monkey.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

#include "app/driver/game_hooks.h"
#include "app/game/factory.h"
#include "platform/services.h"

namespace robust {

using platform::ClipPtr;

// ---------------------------------------------------------------- the game

Game::Game(const platform::AssetLibrary& library, const std::filesystem::path& dataDir) {
  platform::RuntimeOptions opts;
  opts.dataDir = dataDir;
  runtime_ = std::make_unique<platform::Runtime>(library, opts);
  main_ = game::MainClass::create(*runtime_, game::levelFactory());
  driver_ = std::make_unique<driver::Driver>(*runtime_, driver::gameHooks(main_));
}

Game::~Game() {
  driver_.reset();
  main_.reset();
  runtime_.reset();
}

game::LevelRuntime* Game::level() const {
  return dynamic_cast<game::LevelRuntime*>(main_->liveLevel().get());
}

std::weak_ptr<game::LevelApi> Game::levelHandle() const {
  return main_->liveLevel();
}

// ---------------------------------------------------------------- invariants

namespace {

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "";
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool inputEnabled(Game& g) {
  const ClipPtr main = g.runtime().mainTimeline();
  return main && main->tapEnabled() && main->childrenTapEnabled();
}

// "wait MS" with MS >= kSettleMs.
bool isSettle(const std::string& line) {
  std::istringstream in(line);
  std::string cmd;
  std::int64_t ms = 0;
  return (in >> cmd >> ms) && cmd == "wait" && ms >= kSettleMs;
}

std::string where(Game& g) {
  std::string s = "screen " + g.runtime().mainTimeline()->currentLabel();
  if (const game::LevelRuntime* lv = g.level())
    s += ", level " + std::to_string(lv->levelNumber()) + " on " +
         (lv->GAME_LEVEL ? lv->GAME_LEVEL->currentLabel() : std::string("-"));
  return s;
}

// The 13 fields of the progress record as the level holds them.
auto recordFields(const game::LevelRuntime& lv) {
  return std::make_tuple(lv.GME_TOPCOUNT, lv.GME_ID, lv.CFRAME, lv.GAME_Arr, lv.COMPLETE_ARR1,
                         lv.COMPLETE_ARR2, lv.COMPLETE_ARR3, lv.COMPLETE_ARR4, lv.COMPLETE_ARR5,
                         lv.OBJECTTAKE_ARR, lv.HIT_ARR, lv.TIMECNT, lv.Score);
}

bool allZero(const std::vector<int>& v) {
  return std::all_of(v.begin(), v.end(), [](int x) { return x == 0; });
}

}  // namespace

std::optional<std::string> Checker::checkFlags(game::LevelRuntime& lv) {
  std::vector<int> flags = lv.HIT_ARR;
  std::vector<int> taken;
  for (const auto& row : lv.OBJECTTAKE_ARR) taken.push_back(row[1]);
  const auto now = game_.levelHandle();
  const bool sameLevel = !level_.expired() && level_.lock() == now.lock();
  std::optional<std::string> fault;
  if (sameLevel) {
    if (flags.size() != flags_.size() || taken.size() != taken_.size()) {
      fault = "the shape of HIT_ARR or OBJECTTAKE_ARR changed";
    } else {
      // A reset clears every flag; a load happens on the start page.
      const bool resetOrLoad = (allZero(flags) && allZero(taken)) ||
                               (lv.GAME_LEVEL && lv.GAME_LEVEL->currentLabel() == "StartPage");
      for (std::size_t i = 1; i < flags.size() && !fault && !resetOrLoad; ++i)
        if (flags_[i] == 1 && flags[i] != 1)
          fault = "HIT_ARR[" + std::to_string(i) + "] went 1 -> 0";
      for (std::size_t i = 1; i < taken.size() && !fault && !resetOrLoad; ++i)
        if (taken_[i] == 1 && taken[i] != 1)
          fault = "item " + std::to_string(i) + " went from taken to not taken";
    }
  }
  level_ = now;
  flags_ = std::move(flags);
  taken_ = std::move(taken);
  return fault;
}

std::optional<std::string> Checker::checkRecord(game::LevelRuntime& lv, const std::string& line) {
  if (!lv.LEVEL_SO) return std::nullopt;
  std::string bytes = readFile(lv.LEVEL_SO->file());
  if (bytes == recordBytes_) return std::nullopt;
  recordBytes_ = bytes;
  if (bytes.empty()) return std::nullopt;
  platform::Store::Fields fields;
  std::string why;
  if (!platform::Store::parseRecord(bytes, fields, why))
    return "the record file written does not read back: " + why;
  // The game never writes a file without fields (an empty store's flush
  // removes its file): one found there is left over, and rightly kept.
  if (fields.empty()) return std::nullopt;
  ++counts_.records;
  if (fields != lv.LEVEL_SO->fields()) return "the record file differs from the store written";
  if (!lv.hasRecord()) return "the record written is not a valid record";
  if (line == "app away") {
    // The shell saved the live level just now: loading gives the same fields.
    ++counts_.loads;
    const auto before = recordFields(lv);
    lv.LOAD_FUN();
    if (recordFields(lv) != before) return "the record loaded back differs from the level's fields";
  }
  return std::nullopt;
}

bool Checker::somethingUnderWay() const {
  platform::Runtime& rt = game_.runtime();
  int timers = rt.activeTimers();
  // The level's score and countdown intervals run all through play.
  if (const game::LevelRuntime* lv = game_.level())
    for (platform::TimerId id : {lv->gid, lv->tInt}) timers -= id != 0 && rt.timerActive(id);
  if (timers > 0 || rt.activeTweens() > 0) return true;
  bool moving = false;
  rt.forEachOnStage(
      [&](const ClipPtr& c, int) { moving = moving || c->isPlaying() || c->hasPendingHandler(); });
  return moving;
}

std::optional<Failure> Checker::afterEvent(const std::string& line) {
  auto fail = [&](const char* invariant, const std::string& detail) {
    return Failure{invariant, detail + " (" + where(game_) + ")", 0};
  };
  if (game::LevelRuntime* lv = game_.level()) {
    if (auto f = checkFlags(*lv)) return fail("flags", *f);
    std::set<int> seen;
    for (int n : lv->GAME_Arr) {
      if (n < 1 || n > lv->GAME_Total)
        return fail("inventory", "GAME_Arr holds " + std::to_string(n) + ", no item of the level");
      if (!seen.insert(n).second)
        return fail("inventory", "GAME_Arr holds item " + std::to_string(n) + " twice");
      if (!lv->taken(n))
        return fail("inventory", "GAME_Arr holds item " + std::to_string(n) + ", not taken");
    }
    int selected = 0;
    std::string which;
    for (int n = 1; n <= lv->GAME_Total; ++n) {
      if (lv->selected(n)) {
        ++selected;
        which += " md" + std::to_string(n);
      }
    }
    if (selected > 1) return fail("selection", "slots selected:" + which);
    const std::string label = lv->GAME_LEVEL ? lv->GAME_LEVEL->currentLabel() : "";
    const bool inPlay = label.size() == 2 && label[0] == 'a' && label[1] >= '1' && label[1] <= '5';
    ClipPtr strip = lv->levelChild("PAN_MC.CONT_MC");
    if (inPlay && strip && game_.runtime().activeTweens() == 0) {
      if (!lv->GAME_Arr.empty()) ++counts_.layouts;
      for (std::size_t i = 0; i < lv->GAME_Arr.size(); ++i) {
        ClipPtr s = lv->slot(lv->GAME_Arr[i]);
        ClipPtr place = strip->child("nn" + std::to_string(i));
        if (s && place && s->position() != place->position())
          return fail("layout", "held slot md" + std::to_string(lv->GAME_Arr[i]) +
                                    " is not on its placeholder nn" + std::to_string(i));
      }
    }
    if (auto f = checkRecord(*lv, line)) return fail("record", *f);
  } else {
    level_.reset();
  }
  if (line == "app away") away_ = true;
  if (line == "app back") away_ = false;
  if (!away_ && !game_.runtime().quitRequested() && !inputEnabled(game_) && !somethingUnderWay())
    return fail("input-lock", "input locked with no animation, delay or tween under way");
  // While the app is away, what runs is paused (the loader among others).
  if (isSettle(line) && !away_ && !game_.runtime().quitRequested()) {
    ++counts_.settles;
    if (!inputEnabled(game_))
      return fail("input-lock", "input still locked after " + line.substr(5) + " ms with no event");
    if (game_.driver().tappables().empty())
      return fail("input-lock", "nothing tappable after " + line.substr(5) + " ms with no event");
  }
  return std::nullopt;
}

// ---------------------------------------------------------------- runs

namespace {

void freshDir(const std::filesystem::path& dir) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
}

// Runs one event; a throw is a failure.
std::optional<Failure> runEvent(Game& g, Checker& c, const std::string& line, std::size_t index) {
  std::optional<Failure> f;
  try {
    g.driver().command(line);
    f = c.afterEvent(line);
  } catch (const std::exception& e) {
    f = Failure{"exception", std::string("the command threw: ") + e.what(), 0};
  }
  if (f) f->event = index;
  return f;
}

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : gen_(seed) {}
  // 0 <= result < n (n > 0).
  std::uint64_t below(std::uint64_t n) { return gen_() % n; }
  std::int64_t between(std::int64_t lo, std::int64_t hi) {
    return lo + static_cast<std::int64_t>(below(static_cast<std::uint64_t>(hi - lo + 1)));
  }
  bool chance(int percent) { return below(100) < static_cast<std::uint64_t>(percent); }
  template <class T>
  const T& pick(const std::vector<T>& v) {
    return v[below(v.size())];
  }

 private:
  std::mt19937_64 gen_;
};

// Picks the next event from what the game shows now.
class Generator {
 public:
  Generator(Game& game, std::uint64_t seed) : game_(game), rng_(seed) {}

  std::string next() {
    const auto roll = static_cast<int>(rng_.below(1000));
    if (roll < 560) return onTappable();
    if (roll < 640) return onNamedClip();
    if (roll < 670) return atPoint();
    if (roll < 850) return waitOrStep();  // then 1.5% keys, 5% app, 3.5% net, 3.5% ads
    if (roll < 865) return key();
    if (roll < 915) return app();
    if (roll < 950) return rng_.chance(50) ? "net down" : "net up";
    if (roll < 985) {
      static const std::vector<std::string> modes = {"ads none", "ads fill", "ads nofill"};
      return rng_.pick(modes);
    }
    return "wait " + std::to_string(kSettleMs);
  }

  void noteRun(const std::string& line) {
    if (line == "app away") away_ = true;
    if (line == "app back") away_ = false;
  }

 private:
  // The script path of `clip`, shortened with "level" below the live level
  // clip; empty when the path would not lead back to the clip.
  std::string pathOf(const ClipPtr& clip) {
    std::string path = game_.driver().pathOf(clip);
    if (path.rfind("(", 0) == 0) return "";
    if (const game::LevelRuntime* lv = game_.level(); lv && lv->GAME_LEVEL) {
      const std::string levelPath = game_.driver().pathOf(lv->GAME_LEVEL) + ".";
      if (path.rfind(levelPath, 0) == 0) path = "level." + path.substr(levelPath.size());
    }
    std::string why;
    return game_.driver().resolve(path, why) == clip ? path : "";
  }

  std::string at(const std::string& verb, const ClipPtr& clip) {
    const std::string path = pathOf(clip);
    if (!path.empty()) return verb + " " + path;
    const auto c = game_.runtime().centreOf(clip);
    if (!c) return "step 1";
    std::ostringstream s;
    s.precision(17);
    s << verb << " " << c->x << " " << c->y;
    return s.str();
  }

  std::string onTappable() {
    const auto list = game_.driver().tappables();
    if (list.empty()) return waitOrStep();
    const driver::Tappable& t = rng_.pick(list);
    const bool press = t.pressOnly || rng_.chance(15);
    return at(press ? "press" : "tap", t.clip);
  }

  std::string onNamedClip() {
    std::vector<ClipPtr> named;
    game_.runtime().forEachOnStage([&](const ClipPtr& c, int depth) {
      if (depth > 0 && !c->name().empty()) named.push_back(c);
    });
    if (named.empty()) return waitOrStep();
    return at(rng_.chance(80) ? "tap" : "press", rng_.pick(named));
  }

  std::string atPoint() {
    const auto& stage = game_.runtime().library().stage();
    const std::int64_t x = rng_.between(-20, stage.width + 20);
    const std::int64_t y = rng_.between(-20, stage.height + 20);
    return std::string(rng_.chance(80) ? "tap " : "press ") + std::to_string(x) + " " +
           std::to_string(y);
  }

  std::string waitOrStep() {
    const auto r = rng_.below(100);
    if (r < 50) return "wait " + std::to_string(rng_.between(0, 100));
    if (r < 75) return "wait " + std::to_string(rng_.between(100, 1000));
    if (r < 85) return "wait " + std::to_string(rng_.between(1000, 6000));
    return "step " + std::to_string(rng_.between(1, 4));
  }

  std::string key() {
    const auto r = rng_.below(4);
    return r < 2 ? "key back" : r == 2 ? "key menu" : "key search";
  }

  std::string app() {
    if (away_) return rng_.chance(85) ? "app back" : "app away";
    return rng_.chance(90) ? "app away" : "app back";
  }

  Game& game_;
  Rng rng_;
  bool away_ = false;
};

// One app at a time on the data directory; a relaunch starts a new one there.
class Session {
 public:
  Session(const platform::AssetLibrary& library, std::filesystem::path dataDir)
      : library_(library), dataDir_(std::move(dataDir)) {
    freshDir(dataDir_);
    relaunch();
  }
  ~Session() {
    closeGame();
    std::filesystem::remove_all(dataDir_);
  }
  void relaunch() {
    closeGame();
    game_ = std::make_unique<Game>(library_, dataDir_);
    checker_ = std::make_unique<Checker>(*game_, counts_);
  }
  const CheckCounts& counts() const { return counts_; }
  const std::set<std::string>& trace() const { return trace_; }
  Game& game() { return *game_; }
  std::optional<Failure> run(const std::string& line, std::size_t index) {
    if (line == kRelaunch) {
      relaunch();
      return std::nullopt;
    }
    auto f = runEvent(*game_, *checker_, line, index);
    const auto& lines = game_->runtime().trace().lines();
    for (; traceSeen_ < lines.size(); ++traceSeen_) trace_.insert(lines[traceSeen_]);
    return f;
  }

 private:
  void closeGame() {
    checker_.reset();
    game_.reset();
    traceSeen_ = 0;
  }
  const platform::AssetLibrary& library_;
  std::filesystem::path dataDir_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<Checker> checker_;
  CheckCounts counts_;
  std::set<std::string> trace_;
  std::size_t traceSeen_ = 0;
};

}  // namespace

std::optional<Failure> replay(const platform::AssetLibrary& library,
                              const std::vector<std::string>& events,
                              const std::filesystem::path& dataDir) {
  Session session(library, dataDir);
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (session.game().runtime().quitRequested() && events[i] != kRelaunch) continue;
    if (auto f = session.run(events[i], i)) return f;
  }
  return std::nullopt;
}

MonkeyRun runMonkey(const platform::AssetLibrary& library, const MonkeyOptions& opts) {
  MonkeyRun run;
  Session session(library, opts.dataDir);
  auto gen = std::make_unique<Generator>(session.game(), opts.seed);
  Rng rng(opts.seed ^ 0x9e3779b97f4a7c15ULL);
  // Lines still to run from an opening: a prefix of one of the scripts, at
  // the start and (sometimes) after a relaunch, so the stream gets deep into
  // a level more often than random taps alone would.
  std::vector<std::string> queued;
  auto queueOpening = [&](int percent) {
    if (opts.openings.empty() || !rng.chance(percent)) return;
    const auto& script = rng.pick(opts.openings);
    const auto length = rng.between(1, static_cast<std::int64_t>(script.size()));
    queued.assign(script.rbegin() + (static_cast<std::int64_t>(script.size()) - length),
                  script.rend());  // reversed: taken from the back
  };
  queueOpening(80);
  std::set<int> levels;
  std::int64_t before = 0;  // virtual time of the apps already closed
  for (int randomLeft = opts.events, endLeft = 2; endLeft > 0 && !run.failure;) {
    std::string line;
    if (session.game().runtime().quitRequested()) {
      // The app quit: the player starts it again on the same device.
      ++run.quits;
      before += session.game().runtime().now();
      line = kRelaunch;
    } else if (!queued.empty()) {
      line = queued.back();
      queued.pop_back();
    } else if (randomLeft > 0) {
      line = gen->next();
      --randomLeft;
    } else {
      // The end: the app brought back, then a wait with nothing else.
      line = endLeft-- == 2 ? "app back" : "wait " + std::to_string(kSettleMs);
    }
    run.events.push_back(line);
    run.failure = session.run(line, run.events.size() - 1);
    if (line == kRelaunch) {
      gen = std::make_unique<Generator>(session.game(), rng.below(1u << 31));
      queueOpening(50);
    }
    gen->noteRun(line);
    if (const game::LevelRuntime* lv = session.game().level()) {
      levels.insert(lv->levelNumber());
      const auto flags = std::count(lv->HIT_ARR.begin() + 1, lv->HIT_ARR.end(), 1);
      run.mostFlags = std::max(run.mostFlags, static_cast<int>(flags));
    }
  }
  run.virtualMs = before + session.game().runtime().now();
  run.levelsEntered = static_cast<int>(levels.size());
  run.checks = session.counts();
  run.trace.assign(session.trace().begin(), session.trace().end());
  return run;
}

std::vector<std::string> shrink(const platform::AssetLibrary& library,
                                std::vector<std::string> events, const Failure& failure,
                                const std::filesystem::path& dataDir, int maxReplays) {
  int replays = 0;
  // Replays `candidate`; when it fails the same way, keeps it cut after the failing event.
  auto tryKeep = [&](std::vector<std::string> candidate) {
    ++replays;
    const auto f = replay(library, candidate, dataDir);
    if (!f || f->invariant != failure.invariant) return false;
    candidate.resize(f->event + 1);
    events = std::move(candidate);
    return true;
  };
  if (events.size() > failure.event + 1) events.resize(failure.event + 1);
  std::size_t n = 2;
  while (events.size() >= 2 && replays < maxReplays) {
    const std::size_t chunk = (events.size() + n - 1) / n;
    bool reduced = false;
    for (std::size_t start = 0; start < events.size() && replays < maxReplays; start += chunk) {
      std::vector<std::string> complement(events.begin(), events.begin() + start);
      complement.insert(complement.end(), events.begin() + std::min(events.size(), start + chunk),
                        events.end());
      if (tryKeep(std::move(complement))) {
        n = std::max<std::size_t>(n - 1, 2);
        reduced = true;
        break;
      }
    }
    if (!reduced) {
      if (n >= events.size()) break;
      n = std::min(events.size(), n * 2);
    }
  }
  return events;
}

std::string toScript(const std::vector<std::string>& events, const Failure& failure,
                     const std::string& origin) {
  std::string out =
      "# " + origin + "\n# breaks \"" + failure.invariant +
      "\" after the last line: " + failure.detail +
      "\n# run on an empty data directory: tobrin-lodge --data-dir DIR --script FILE;\n"
      "# lines after \"" +
      std::string(kRelaunch) + "\" run in a new run of the app on the same directory\n";
  for (const auto& e : events) out += e + "\n";
  return out;
}

std::vector<std::string> readScript(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto first = line.find_first_not_of(" \t");
    if (line == kRelaunch) {
      lines.push_back(line);
      continue;
    }
    if (first == std::string::npos || line[first] == '#') continue;
    lines.push_back(line);
  }
  return lines;
}

}  // namespace robust
