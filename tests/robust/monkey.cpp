#include "tests/robust/monkey.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>
#include <utility>

#include "app/driver/game_hooks.h"
#include "app/game/factory.h"
#include "platform/files.h"
#include "platform/services.h"
#include "tests/support/special_files.h"

namespace robust {

using platform::ClipPtr;

// ---------------------------------------------------------------- the game

Game::Game(const platform::AssetLibrary& library, const std::filesystem::path& dataDir) {
  // The order is fixed by what is handed on: the main class is created on the runtime, and the
  // driver takes the runtime and hooks into the main class.
  platform::RuntimeOptions opts;
  opts.dataDir = dataDir;
  runtime_ = std::make_unique<platform::Runtime>(library, opts);
  main_ = game::MainClass::create(*runtime_, game::levelFactory());
  driver_ = std::make_unique<driver::Driver>(*runtime_, driver::gameHooks(main_));
}

// Torn down in the reverse of the order of creation, whatever order the members are declared in,
// so the driver and main class go while the runtime they were built on still exists.
Game::~Game() {
  driver_.reset();
  main_.reset();
  runtime_.reset();
}

// Null when no level is live. The pointer does not own the level, and an event may end it, so
// callers fetch it afresh after a command.
game::LevelRuntime* Game::level() const {
  return dynamic_cast<game::LevelRuntime*>(main_->liveLevel().get());
}

// A weak handle tells a level from a later one even if the new one is allocated at the same
// address, which a raw pointer could not.
std::weak_ptr<game::LevelApi> Game::levelHandle() const {
  return main_->liveLevel();
}

// ---------------------------------------------------------------- invariants

namespace {

// The bytes of a file of the data folder, "" when there is none: the
// bounded reader, which never waits on a special file planted there.
std::string readFile(const std::filesystem::path& file) {
  std::string why;
  return platform::readWholeFile(file, platform::kAnySize, why, platform::Links::Refuse)
      .value_or("");
}

// Both the main timeline's own taps and those of its children must be enabled; without a main
// timeline the answer is no.
bool inputEnabled(Game& g) {
  const ClipPtr main = g.runtime().mainTimeline();
  return main && main->tapEnabled() && main->childrenTapEnabled();
}

// "wait MS" with MS >= kSettleMs.
bool isSettle(const std::string& line) {
  std::istringstream in(line);
  std::string cmd;
  std::int64_t ms = 0;
  // A line with no number after its first word fails the extraction and is no settling wait.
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
  // make_tuple copies the fields, so the result still holds the old values after a load has
  // overwritten the level's.
  return std::make_tuple(lv.GME_TOPCOUNT, lv.GME_ID, lv.CFRAME, lv.GAME_Arr, lv.COMPLETE_ARR1,
                         lv.COMPLETE_ARR2, lv.COMPLETE_ARR3, lv.COMPLETE_ARR4, lv.COMPLETE_ARR5,
                         lv.OBJECTTAKE_ARR, lv.HIT_ARR, lv.TIMECNT, lv.Score);
}

bool allZero(const std::vector<int>& v) {
  return std::all_of(v.begin(), v.end(), [](int x) { return x == 0; });
}

// Whether `clip` is on the stage and seen: it and every clip above it visible.
bool shown(ClipPtr clip) {
  // The clip is taken by value because the loop below walks it up to the root.
  if (!clip || !clip->onStage()) return false;
  for (; clip; clip = clip->parent())
    if (!clip->visible()) return false;
  return true;
}

// The search starts at the clip itself, so a clip is within itself.
bool within(const ClipPtr& clip, const ClipPtr& ancestor) {
  for (ClipPtr c = clip; c; c = c->parent())
    if (c == ancestor) return true;
  return false;
}

// The live level started and on one of its scenes, where its timers count.
bool levelInPlay(Game& g) {
  const game::LevelRuntime* lv = g.level();
  // The main timeline and the level's have labels of the same form: the main one must stand on a5,
  // while the level's own label says which scene is open.
  if (!lv || !lv->GAME_LEVEL || !g.main().GAME_STARTED || !g.main().showsScreen("a5")) return false;
  const std::string label = lv->GAME_LEVEL->currentLabel();
  return label.size() == 2 && label[0] == 'a' && label[1] >= '1' && label[1] <= '5';
}

bool networkUp(Game& g) {
  const auto list = g.runtime().network().interfaces();
  return std::any_of(list.begin(), list.end(),
                     [](const platform::NetInterface& i) { return i.active; });
}

// The countdown after `ticks` counted ticks from `from`.
std::int64_t countdownAfter(std::int64_t from, std::int64_t ticks) {
  // From 2, three ticks give 1, then the start value in place of 0, then one less than the start.
  // Zero is thus not a value the countdown rests on.
  for (std::int64_t i = 0; i < ticks; ++i)
    if (--from <= 0) from = game::kCountdownStart;
  return from;
}

// The save moment of the home pop-up's yes (compared by address).
constexpr const char* kHomeYes = "the home pop-up's yes";

ClipPtr mainChild(Game& g, const char* name) {
  const ClipPtr main = g.runtime().mainTimeline();
  return main ? main->child(name) : nullptr;
}

// A dialog counts as up when its y is exactly 0; a dialog that does not exist counts as down.
bool dialogUp(Game& g, const char* name) {
  const ClipPtr d = mainChild(g, name);
  return d && d->y() == 0;
}

// The level's fields in the record's spelling.
nlohmann::ordered_json recordJson(const game::LevelRuntime& lv) {
  // The driver's level dump leaves GME_ID out, but the record holds it, so it is added here for
  // the comparison.
  nlohmann::ordered_json j = driver::levelJson(lv);
  j["GME_ID"] = lv.GME_ID;
  return j;
}

// The buttons whose taps the rules give an effect, as their clips stand now.
std::vector<std::pair<const char*, ClipPtr>> ruleButtons(Game& g) {
  // A button that is not there now is listed with a null clip, which matches no clip that was hit.
  std::vector<std::pair<const char*, ClipPtr>> out;
  if (const game::LevelRuntime* lv = g.level(); lv && lv->GAME_LEVEL)
    for (const char* path :
         {"MUTE_BTN", "MuteMc.cls", "MuteMc.bg_snd", "MuteMc.e_snd", "HOME_BTN", "HomeMc.hmeYesBtn",
          "HomeMc.hmeNoBtn", "LeftBtn", "RightBtn", "popUp.okBtn"})
      out.emplace_back(path, lv->levelChild(path));
  for (const char* path : {"ext_level.exYes", "ext_level.exNo", "level_ad.levelNo"}) {
    const std::string p = path;
    // The path is split at its dot: ext_level.exYes becomes the dialog ext_level and its child
    // exYes.
    const ClipPtr d = mainChild(g, p.substr(0, p.find('.')).c_str());
    out.emplace_back(path, d ? d->child(p.substr(p.find('.') + 1)) : nullptr);
  }
  return out;
}

// The stage point a tap line taps, if any.
std::optional<platform::Point> tapPoint(Game& g, const std::string& line) {
  // A second word after the verb makes the line a pair of coordinates, otherwise the word is a
  // clip path and its centre is taken. "tap 12.5 40" gives that point; "tap 12 40x" gives none,
  // because strtod must use up both words.
  std::istringstream in(line);
  std::string verb, a, b;
  if (!(in >> verb >> a) || verb != "tap") return std::nullopt;
  if (in >> b) {
    char* end = nullptr;
    const double x = std::strtod(a.c_str(), &end);
    if (*end) return std::nullopt;
    const double y = std::strtod(b.c_str(), &end);
    if (*end) return std::nullopt;
    return platform::Point{x, y};
  }
  std::string why;
  return g.runtime().centreOf(g.driver().resolve(a, why));
}

}  // namespace

// Taken before the command runs, since the event may destroy the level, move the buttons or change
// the very flags that its effect is judged by.
void Checker::beforeEvent(const std::string& line) {
  Before b;
  b.line = line;
  game::MainClass& m = game_.main();
  platform::Runtime& rt = game_.runtime();
  b.quit = rt.quitRequested();
  b.loaderStarted = m.onLoaderStart;
  b.gameScreen = m.showsScreen("a5");
  // With the exit dialog up or already due, another key press has no new effect to look for.
  b.exitFlow = exitDue_ || dialogUp(game_, "ext_level");
  // The dialog is delayed only on the game screen while neither LevelCompletbg nor FinalAdShow is
  // set; in other states it has to open at once.
  b.exitAtOnce = !(b.gameScreen && !m.LevelCompletbg && !m.FinalAdShow);
  b.level = game_.levelHandle();
  if (const auto pt = rt.quitRequested() ? std::nullopt : tapPoint(game_, line)) {
    const auto buttons = ruleButtons(game_);
    // The walk goes from the clip hit up through its parents, so a tap on a picture inside a
    // button is credited to the nearest button listed.
    for (ClipPtr c = rt.hitTest(*pt); c && b.button.empty(); c = c->parent())
      for (const auto& [name, clip] : buttons)
        if (clip == c) b.button = name;
  }
  if (const game::LevelRuntime* lv = game_.level()) {
    b.cframe = lv->CFRAME;
    b.bgMuted = lv->bg_mut;
    b.effectsMuted = lv->ef_mut;
    // The file's path is kept because the home pop-up's yes ends the level, and the store could
    // not be asked for it afterwards.
    if (lv->LEVEL_SO) b.file = lv->LEVEL_SO->file();
    // The fields are copied for this one button: the other saves leave a live level to compare
    // with.
    if (b.button == "HomeMc.hmeYesBtn") b.record = recordJson(*lv);
  }
  before_ = std::move(b);
}

// Runs as a timer inside some later event, where it cannot return a failure. It leaves its
// findings in dueEffect_ and dueSave_, which the next afterEvent reports.
void Checker::exitDialogDue() {
  exitDue_ = false;
  if (!dialogUp(game_, "ext_level")) {
    dueEffect_ = "the exit dialog did not open " +
                 std::to_string(game::MainClass::kAfterShowRequestMs) + " ms after the key";
    return;
  }
  // Tells afterEvent that a record written during this event has a cause, although the event's own
  // line is no save moment.
  savedByTimer_ = true;
  // The file is compared here and now, because the rest of the event may change the level's fields
  // before afterEvent runs.
  if (game_.main().showsScreen("a5")) dueSave_ = checkLiveSaved("the exit dialog opened");
}

// With no live level or no store there is nothing to compare, and the check passes.
std::optional<std::string> Checker::checkLiveSaved(const char* moment) {
  game::LevelRuntime* lv = game_.level();
  if (!lv || !lv->LEVEL_SO) return std::nullopt;
  return checkSaved(lv->LEVEL_SO->file(), recordJson(*lv), moment);
}

// `want` gives the fields at the moment of the save. The keys are compared one by one, so the
// message can name the first that differs and show both values.
std::optional<std::string> Checker::checkSaved(const std::filesystem::path& file,
                                               const nlohmann::ordered_json& want,
                                               const char* moment) {
  ++counts_.saves;
  const std::string bytes = readFile(file);
  const std::string when = std::string("after ") + moment + ", ";
  if (bytes.empty()) return when + "no record in " + file.filename().string();
  // The false argument turns parse exceptions off: damaged text gives a discarded value, which is
  // not an object and is reported below.
  const auto got = nlohmann::ordered_json::parse(bytes, nullptr, false);
  if (!got.is_object()) return when + "the record file holds no JSON object";
  for (const char* key : kRecordKeys) {
    // The key's presence must be tested first, since reading a missing key from a constant JSON
    // object is undefined.
    if (!got.contains(key)) return when + "the record lacks " + key;
    if (got[key] != want[key])
      return when + "the record holds " + key + " = " + got[key].dump() + ", the level " +
             want[key].dump();
  }
  return std::nullopt;
}

// Compares the state after the event with the snapshot in before_. When the event is one that
// saves, `saveMoment` is set to its description, and afterEvent then goes on to check the file;
// otherwise it is left as it was.
std::optional<std::string> Checker::checkEffect(const std::string& line, const char*& saveMoment) {
  const Before& b = before_;
  if (b.line != line) return std::nullopt;  // no beforeEvent for this event
  game::MainClass& m = game_.main();
  platform::Runtime& rt = game_.runtime();
  std::istringstream words(line);
  std::string verb, what;
  words >> verb >> what;
  if (verb == "key" && !b.quit) {
    ++counts_.effects;
    // Before the loader has started the back key must quit the app; for the other keys no effect
    // is asked for at this stage.
    if (!b.loaderStarted) {
      if (what == "back" && !rt.quitRequested())
        return "the back key before the loader started did not quit";
      return std::nullopt;
    }
    // From here on no key may end the app by itself, since that is left to the exit dialog.
    if (rt.quitRequested()) return "the " + what + " key quit the app";
    if (b.exitFlow) return std::nullopt;
    if (!b.exitAtOnce) {
      if (dialogUp(game_, "ext_level"))
        return "the exit dialog opened at once on the game screen, before the interstitial's wait";
      // While this is set, beforeEvent marks further keys as part of the exit flow, so a second
      // press before the dialog opens arms no second timer.
      exitDue_ = true;
      rt.setTimeout(
          game::MainClass::kAfterShowRequestMs, [this] { exitDialogDue(); }, life_);
      return std::nullopt;
    }
    if (!dialogUp(game_, "ext_level")) return "the " + what + " key did not open the exit dialog";
    // A record is due only if a level was on screen when the key was pressed.
    if (b.gameScreen) saveMoment = "the exit dialog opened";
    return std::nullopt;
  }
  if (b.button.empty()) return std::nullopt;
  ++counts_.effects;
  const std::string& button = b.button;
  const std::string tapped = "a tap on " + button + " ";
  auto quits = [&]() -> std::optional<std::string> {
    if (!rt.quitRequested()) return tapped + "did not quit the app";
    return std::nullopt;
  };
  if (button == "ext_level.exYes") {
    if (b.gameScreen) saveMoment = "the exit dialog's yes";
    return quits();
  }
  if (button == "popUp.okBtn") return quits();
  // The no button must take the dialog down and also clear GAME_DEACTIVE, which would otherwise go
  // on pausing the level.
  if (button == "ext_level.exNo") {
    if (dialogUp(game_, "ext_level") || m.GAME_DEACTIVE)
      return tapped + "left the exit dialog up or GAME_DEACTIVE set";
    return std::nullopt;
  }
  if (button == "level_ad.levelNo")
    return dialogUp(game_, "level_ad") ? std::optional(tapped + "left the unlock dialog up")
                                       : std::nullopt;
  if (button == "HomeMc.hmeYesBtn") {
    // The level is gone after this tap, so afterEvent compares the file with the record copied in
    // beforeEvent.
    saveMoment = kHomeYes;
    if (game_.level() || !m.showsScreen("a4"))
      return tapped + "did not leave the level for the level choice";
    return std::nullopt;
  }
  game::LevelRuntime* lv = game_.level();
  // The remaining buttons belong to the level, and none of them may end or replace it. Comparing
  // the locked handles catches a new level as well as a missing one.
  if (!lv || b.level.lock() != game_.levelHandle().lock()) return tapped + "left the level";
  // The pop-up's visibility and its pause flag must agree with `open`; either one alone would
  // leave the game paused without a pop-up, or running under one.
  auto popUpIs = [&](const char* name, bool open, bool flag) -> std::optional<std::string> {
    const ClipPtr p = lv->levelChild(name);
    if ((p && p->visible()) != open || flag != open)
      return tapped + "left " + name + (p && p->visible() ? " shown" : " hidden") +
             " with its pause flag " + (flag ? "set" : "clear");
    return std::nullopt;
  };
  if (button == "MUTE_BTN") return popUpIs("MuteMc", true, m.MUTE_PRESSED);
  if (button == "MuteMc.cls") return popUpIs("MuteMc", false, m.MUTE_PRESSED);
  if (button == "HOME_BTN") return popUpIs("HomeMc", true, m.HOME_PRESSED);
  if (button == "HomeMc.hmeNoBtn") return popUpIs("HomeMc", false, m.HOME_PRESSED);
  // A tap must flip the mute state, and the switch must show it: frame 2 when muted, frame 1 when
  // not.
  auto switched = [&](const char* path, bool before, bool now) -> std::optional<std::string> {
    const ClipPtr sw = lv->levelChild(path);
    if (now == before) return tapped + "did not turn its switch";
    if (sw && sw->currentFrame() != (now ? 2 : 1))
      return tapped + "left its picture on frame " + std::to_string(sw->currentFrame());
    return std::nullopt;
  };
  if (button == "MuteMc.bg_snd") return switched("MuteMc.bg_snd", b.bgMuted, lv->bg_mut);
  if (button == "MuteMc.e_snd") return switched("MuteMc.e_snd", b.effectsMuted, lv->ef_mut);
  if (button == "LeftBtn" || button == "RightBtn") {
    // In scene 3 the right button wants scene 4, so both CFRAME 4 and label a4 are required. In
    // scene 1 the left button gives 0, which means it was tappable where no scene follows.
    const int want = b.cframe + (button == "LeftBtn" ? -1 : 1);
    if (want < 1 || want > 5)
      return button + " was shown in scene " + std::to_string(b.cframe) + ", where none leads";
    const std::string label = lv->GAME_LEVEL ? lv->GAME_LEVEL->currentLabel() : "";
    if (lv->CFRAME != want || label != "a" + std::to_string(want))
      return tapped + "in scene " + std::to_string(b.cframe) + " led to " + label + " (CFRAME " +
             std::to_string(lv->CFRAME) + "), not to scene " + std::to_string(want);
  }
  return std::nullopt;
}

// A text is compared only after its value has been seen to change on the same clip, since until
// then the game may not have written to the field.
std::optional<std::string> Checker::checkTexts() {
  const game::LevelRuntime* lv = game_.level();
  const auto level = game_.levelHandle().lock();
  // The probes start over when the level changes or leaves its scenes, so a text is not judged by
  // what was seen in another stretch of play.
  if (!lv || !levelInPlay(game_) || textLevel_.lock() != level) {
    scoreText_ = {};
    timeText_ = {};
    textLevel_ = level;
    if (!lv || !levelInPlay(game_)) return std::nullopt;
  }
  auto follows = [&](TextProbe& probe, const char* name, std::int64_t value,
                     const char* what) -> std::optional<std::string> {
    const ClipPtr field = lv->levelChild(name);
    if (!field) return std::nullopt;
    // A new clip under the same name may hold its initial text, so the watch starts again with it.
    if (probe.field.lock() != field) {
      probe = {field, value, false};
      return std::nullopt;
    }
    // Seen first at 40, the field is not compared; once the value is 50 the text must read 50.
    // From then on it is compared at each look, also while the value stands still.
    if (value != probe.value) probe.written = true;
    probe.value = value;
    if (!probe.written) return std::nullopt;
    ++counts_.texts;
    if (field->text() != std::to_string(value))
      return std::string(name) + " shows \"" + field->text() + "\", " + what + " is " +
             std::to_string(value);
    return std::nullopt;
  };
  if (auto f = follows(scoreText_, "Scoretxt", lv->Score, "the score")) return f;
  if (auto f = follows(timeText_, "TimeTxt", lv->TIMECNT, "the countdown")) return f;
  return std::nullopt;
}

// Called when nothing is under way, so whatever holds the game now will not end by itself. It
// looks first for a way out of the dialogs and pop-ups, then for pause flags nobody can clear,
// then for stopped intervals.
std::optional<std::string> Checker::checkCanMoveOn() {
  ++counts_.quiet;
  game::MainClass& m = game_.main();
  const ClipPtr mainTl = game_.runtime().mainTimeline();
  const auto reach = game_.driver().tappables();
  // A button is reachable when some tappable clip is the button itself or lies inside it.
  auto reachable = [&](const ClipPtr& button) {
    return button && std::any_of(reach.begin(), reach.end(),
                                 [&](const driver::Tappable& t) { return within(t.clip, button); });
  };
  // What may hold the game: the shell's dialogs and the level's pop-ups, each
  // with the buttons that end it.
  struct Holder {
    const char* name;
    bool up = false;
    std::vector<ClipPtr> buttons;
    bool works = false;  // every button reached by a tap
  };
  auto dialog = [&](const char* name, std::initializer_list<const char*> buttons) {
    Holder h{name, false, {}, false};
    const ClipPtr d = mainTl ? mainTl->child(name) : nullptr;
    h.up = d && d->y() == 0;
    // A button missing from its dialog is entered as null. It then counts as unreachable, and the
    // dialog as not working.
    for (const char* b : buttons) h.buttons.push_back(d ? d->child(b) : nullptr);
    return h;
  };
  game::LevelRuntime* lv = game_.level();
  // Pop-ups belong to the level and are looked for only while its screen is shown.
  const bool levelShown = lv && lv->GAME_LEVEL && m.showsScreen("a5");
  auto popUp = [&](const char* name, std::initializer_list<const char*> buttons) {
    Holder h{name, false, {}, false};
    const ClipPtr p = levelShown ? lv->levelChild(name) : nullptr;
    h.up = shown(p);
    for (const char* b : buttons) h.buttons.push_back(p ? p->child(b) : nullptr);
    return h;
  };
  std::vector<Holder> holders = {
      dialog("ext_level", {"exYes", "exNo"}), dialog("level_ad", {"levelYes", "levelNo"}),
      popUp("MuteMc", {"cls"}), popUp("HomeMc", {"hmeYesBtn", "hmeNoBtn"}),
      popUp("popUp", {"okBtn"})};
  bool anyUp = false, anyWorks = false;
  for (Holder& h : holders) {
    h.works = std::all_of(h.buttons.begin(), h.buttons.end(), reachable);
    anyUp = anyUp || h.up;
    anyWorks = anyWorks || (h.up && h.works);
  }
  // The name must be one of the five listed above, as the result of the search is used without a
  // test for the end.
  auto holder = [&](const std::string& name) -> const Holder& {
    return *std::find_if(holders.begin(), holders.end(),
                         [&](const Holder& h) { return h.name == name; });
  };
  // Dialogs and pop-ups may lie over one another: the one on top must work.
  if (anyUp && !anyWorks) {
    std::string which;
    for (const Holder& h : holders)
      if (h.up) which += std::string(which.empty() ? "" : ", ") + h.name;
    // One working holder is enough: when it is ended, the one beneath comes to the top.
    return which + " up, and no tap reaches all the buttons of any of them";
  }
  // A pause flag that stands must be held up by something the player can end.
  auto heldBy = [&](const char* name) { return holder(name).up; };
  // No pop-up goes with this flag, so in a quiet game nothing could explain its standing.
  if (m.HINT_PRESSED) return std::string("HINT_PRESSED stands after the hint tap");
  if (m.GAME_DEACTIVE && !away_ && !heldBy("ext_level"))
    return std::string("GAME_DEACTIVE stands with the app active and no exit dialog");
  const bool inPlay = levelInPlay(game_);
  if (inPlay) {
    if (m.MUTE_PRESSED && !heldBy("MuteMc"))
      return std::string("MUTE_PRESSED stands with no mute pop-up");
    if (m.HOME_PRESSED && !heldBy("HomeMc"))
      return std::string("HOME_PRESSED stands with no home pop-up");
    // The test works both ways: a flag that stays set after the network returns is as wrong as one
    // that was not set when it went down.
    if (m.gameInterPause != !networkUp(game_))
      return std::string("gameInterPause is ") + (m.gameInterPause ? "set" : "clear") +
             " with the network " + (networkUp(game_) ? "up" : "down");
    if (m.gameInterPause && !heldBy("popUp"))
      return std::string("gameInterPause stands with no no-connection pop-up");
    platform::Runtime& rt = game_.runtime();
    // An id of 0 means that no interval was started. Without these two intervals the score and
    // countdown would stand still for good.
    if (lv->gid == 0 || !rt.timerActive(lv->gid)) return std::string("the score interval stopped");
    if (lv->tInt == 0 || !rt.timerActive(lv->tInt))
      return std::string("the countdown interval stopped");
  }
  return std::nullopt;
}

// Measures from a probe taken earlier, not from the last event, so that rounding to whole ticks
// does not add up over many short waits.
std::optional<std::string> Checker::checkTicks() {
  const game::LevelRuntime* lv = game_.level();
  const game::MainClass& m = game_.main();
  const bool paused =
      m.HINT_PRESSED || m.GAME_DEACTIVE || m.HOME_PRESSED || m.gameInterPause || m.MUTE_PRESSED;
  // Between two events a pause flag can only be set by a delay that ends
  // (the exit dialog's), never cleared: with no flag standing now nor at any
  // event since the probe, every tick since then counted.
  if (!lv || paused || !levelInPlay(game_)) {
    probe_.reset();
    return std::nullopt;
  }
  const std::int64_t now = game_.runtime().now();
  const auto level = game_.levelHandle().lock();
  if (!probe_ || probe_->level.lock() != level) {
    probe_ = TickProbe{now, now, lv->Score, lv->TIMECNT, level};
    return std::nullopt;
  }
  const std::int64_t elapsed = now - probe_->at;
  // Less than one tick proves nothing, and an event that took no virtual time has already been
  // judged.
  if (elapsed < game::kTickMs || now == probe_->last) return std::nullopt;
  probe_->last = now;
  ++counts_.ticks;
  const std::int64_t grown = lv->Score - probe_->score;
  const std::int64_t ticks = grown / game::kScorePerTick;
  std::optional<std::string> fault;
  // The phase of the interval is unknown, so the ticks may be the elapsed time divided by the
  // tick, rounded down or up. After two and a half ticks' time 2 or 3 are right; after exactly
  // two, only 2.
  if (grown % game::kScorePerTick != 0 || ticks < elapsed / game::kTickMs ||
      ticks > (elapsed + game::kTickMs - 1) / game::kTickMs)
    fault = "the score went " + std::to_string(probe_->score) + " -> " + std::to_string(lv->Score) +
            " in " + std::to_string(elapsed) + " ms with no pause flag standing";
  else if (lv->TIMECNT != countdownAfter(probe_->countdown, ticks))
    fault = "the countdown went " + std::to_string(probe_->countdown) + " -> " +
            std::to_string(lv->TIMECNT) + " in " + std::to_string(ticks) + " score ticks";
  // Restarting after a long stretch also keeps the tick-by-tick loop in countdownAfter short.
  if (fault || elapsed > 1'000'000) probe_.reset();  // start again from here
  return fault;
}

// Compares the flags and taken items with the copies kept from the previous event: while one level
// is played they may go from 0 to 1 but not back.
std::optional<std::string> Checker::checkFlags(game::LevelRuntime& lv) {
  std::vector<int> flags = lv.HIT_ARR;
  std::vector<int> taken;
  // The second number of a row is the taken mark.
  for (const auto& row : lv.OBJECTTAKE_ARR) taken.push_back(row[1]);
  const auto now = game_.levelHandle();
  // The expired test is needed because two empty handles would lock to null and compare equal.
  const bool sameLevel = !level_.expired() && level_.lock() == now.lock();
  std::optional<std::string> fault;
  if (sameLevel) {
    if (flags.size() != flags_.size() || taken.size() != taken_.size()) {
      fault = "the shape of HIT_ARR or OBJECTTAKE_ARR changed";
    } else {
      // A reset clears every flag; a load happens on the start page.
      const bool resetOrLoad = (allZero(flags) && allZero(taken)) ||
                               (lv.GAME_LEVEL && lv.GAME_LEVEL->currentLabel() == "StartPage");
      // Entry 0 belongs to no flag, so the comparison starts at 1.
      for (std::size_t i = 1; i < flags.size() && !fault && !resetOrLoad; ++i)
        if (flags_[i] == 1 && flags[i] != 1)
          fault = "HIT_ARR[" + std::to_string(i) + "] went 1 -> 0";
      for (std::size_t i = 1; i < taken.size() && !fault && !resetOrLoad; ++i)
        if (taken_[i] == 1 && taken[i] != 1)
          fault = "item " + std::to_string(i) + " went from taken to not taken";
    }
  }
  // The copies are renewed even when a fault was found, so the next call compares with this event.
  level_ = now;
  flags_ = std::move(flags);
  taken_ = std::move(taken);
  return fault;
}

std::optional<std::string> Checker::checkRecord(game::LevelRuntime& lv, const std::string& line,
                                                const std::string& bytes) {
  if (!lv.LEVEL_SO) return std::nullopt;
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

// Tells whether the game may still change without input. Until it says no, a locked screen or a
// standing flag can be a passing state.
bool Checker::somethingUnderWay() const {
  platform::Runtime& rt = game_.runtime();
  int timers = rt.activeTimers();
  // The level's score and countdown intervals run all through play.
  if (const game::LevelRuntime* lv = game_.level())
    for (platform::TimerId id : {lv->gid, lv->tInt}) timers -= id != 0 && rt.timerActive(id);
  if (timers > 0 || rt.activeTweens() > 0) return true;
  bool moving = false;
  // A clip that stands still may have a handler waiting to run, which can change the game as a
  // playing one can.
  rt.forEachOnStage(
      [&](const ClipPtr& c, int) { moving = moving || c->isPlaying() || c->hasPendingHandler(); });
  return moving;
}

std::optional<Failure> Checker::afterEvent(const std::string& line) {
  auto fail = [&](const char* invariant, const std::string& detail) {
    return Failure{invariant, detail + " (" + where(game_) + ")", 0};
  };
  // Faults found at a moment within the event, and what the event did.
  const bool savedByTimer = std::exchange(savedByTimer_, false);
  if (auto f = std::exchange(dueEffect_, std::nullopt)) return fail("effect", *f);
  if (auto f = std::exchange(dueSave_, std::nullopt)) return fail("save", *f);
  const char* saveMoment = nullptr;  // the moment of a save within the event
  if (auto f = checkEffect(line, saveMoment)) return fail("effect", *f);
  if (line == "app away" && game_.main().showsScreen("a5")) saveMoment = "the app was sent away";
  std::optional<std::string> saved;
  if (saveMoment == kHomeYes && !before_.file.empty())
    saved = checkSaved(before_.file, before_.record, saveMoment);  // the level is gone
  else if (saveMoment && saveMoment != kHomeYes)
    saved = checkLiveSaved(saveMoment);
  if (saved) return fail("save", *saved);
  // A record written at none of the four moments. A file as first seen is
  // what lay there before: a level may hold fewer keys than it (it drops keys
  // not of its record) until its next save.
  writtenNow_.clear();
  for (const std::filesystem::path& file :
       {before_.file, game_.level() && game_.level()->LEVEL_SO ? game_.level()->LEVEL_SO->file()
                                                               : std::filesystem::path()}) {
    if (file.empty()) continue;
    std::string bytes = readFile(file);
    auto seen = files_.find(file);
    const bool written = seen != files_.end() && seen->second != bytes && !bytes.empty();
    files_[file] = std::move(bytes);
    if (written) writtenNow_.insert(file);
    if (written && !saveMoment && !savedByTimer)
      return fail("save", "the record of " + file.filename().string() +
                              " was written at none of the moments the game saves");
  }
  if (auto f = checkTexts()) return fail("text", *f);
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
      // What the panel shows in a place is the item held there.
      std::vector<platform::Point> places;
      for (ClipPtr place; (place = strip->child("nn" + std::to_string(places.size())));)
        places.push_back(place->position());
      for (int n = 1; n <= lv->GAME_Total; ++n) {
        const ClipPtr s = lv->slot(n);
        if (!s || !s->visible() || lv->held(n)) continue;
        const auto on = std::find(places.begin(), places.end(), s->position());
        if (on != places.end())
          return fail("text", "slot md" + std::to_string(n) + " stands on placeholder nn" +
                                  std::to_string(on - places.begin()) + ", but item " +
                                  std::to_string(n) + " is not held");
      }
    }
    if (lv->LEVEL_SO && writtenNow_.count(lv->LEVEL_SO->file()))
      if (auto f = checkRecord(*lv, line, files_[lv->LEVEL_SO->file()])) return fail("record", *f);
  } else {
    level_.reset();
  }
  if (line == "app away") away_ = true;
  if (line == "app back") away_ = false;
  if (auto f = checkTicks()) return fail("soft-lock", *f);
  const bool quiet = !away_ && !game_.runtime().quitRequested() && !somethingUnderWay();
  if (quiet && !inputEnabled(game_))
    return fail("input-lock", "input locked with no animation, delay or tween under way");
  if (quiet)
    if (auto f = checkCanMoveOn()) return fail("soft-lock", *f);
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

// Deletes whatever the directory held; one that does not exist yet is no error.
void freshDir(const std::filesystem::path& dir) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
}

// Runs one event; a throw is a failure.
std::optional<Failure> runEvent(Game& g, Checker& c, const std::string& line, std::size_t index) {
  // The three calls belong together, and an exception from any of them is turned into a failure of
  // its own kind. The index is added here because the checker does not know where in the run it
  // is.
  std::optional<Failure> f;
  try {
    c.beforeEvent(line);
    g.driver().command(line);
    f = c.afterEvent(line);
  } catch (const std::exception& e) {
    f = Failure{"exception", std::string("the command threw: ") + e.what(), 0};
  }
  if (f) f->event = index;
  return f;
}

// Uses the engine with a plain remainder, because the standard distributions may give different
// numbers with different libraries, while mt19937_64 does not. The same seed then draws the same
// events.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : gen_(seed) {}
  // 0 <= result < n (n > 0).
  std::uint64_t below(std::uint64_t n) { return gen_() % n; }
  // Both ends can come up: between(1, 4) draws below(4) and gives 1 to 4. `lo` must not be above
  // `hi`.
  std::int64_t between(std::int64_t lo, std::int64_t hi) {
    return lo + static_cast<std::int64_t>(below(static_cast<std::uint64_t>(hi - lo + 1)));
  }
  // 0 is never true and 100 always is.
  bool chance(int percent) { return below(100) < static_cast<std::uint64_t>(percent); }
  template <class T>
  const T& pick(const std::vector<T>& v) {
    // The list must not be empty, and the reference leads into it.
    return v[below(v.size())];
  }

 private:
  std::mt19937_64 gen_;
};

// Picks the next event from what the game shows now.
class Generator {
 public:
  // Keeps a reference to the game, so a relaunch needs a new generator.
  Generator(Game& game, std::uint64_t seed) : game_(game), rng_(seed) {}

  std::string next() {
    // The bounds are parts of 1000: 560 for tappable clips, then 80 for named clips, 30 for bare
    // points and 180 for waits and steps. The last 15 give the long wait after which input has to
    // be open.
    const auto roll = static_cast<int>(rng_.below(1000));
    if (roll < 560) return onTappable();
    if (roll < 640) return onNamedClip();
    if (roll < 670) return atPoint();
    if (roll < 850) return waitOrStep();  // then 1.5% keys, 5% app, 3.5% net, 3.5% ads
    if (roll < 865) return key();
    if (roll < 915) return app();
    if (roll < 950) return rng_.chance(30) ? "net down" : "net up";
    if (roll < 985) {
      static const std::vector<std::string> modes = {"ads none", "ads fill", "ads nofill"};
      return rng_.pick(modes);
    }
    return "wait " + std::to_string(kSettleMs);
  }

  // Told of lines it did not pick as well, such as those of an opening, so its idea of whether the
  // app is away matches the run.
  void noteRun(const std::string& line) {
    if (line == "app away") away_ = true;
    if (line == "app back") away_ = false;
  }

 private:
  // The script path of `clip`, shortened with "level" below the live level
  // clip; empty when the path would not lead back to the clip.
  std::string pathOf(const ClipPtr& clip) {
    std::string path = game_.driver().pathOf(clip);
    // A path that begins with a bracket is not one a script can use.
    if (path.rfind("(", 0) == 0) return "";
    if (const game::LevelRuntime* lv = game_.level(); lv && lv->GAME_LEVEL) {
      const std::string levelPath = game_.driver().pathOf(lv->GAME_LEVEL) + ".";
      // If the level clip's path is "p.q", then "p.q.MUTE_BTN" becomes "level.MUTE_BTN". The dot
      // is part of the prefix, so a sibling whose name merely begins alike is not cut.
      if (path.rfind(levelPath, 0) == 0) path = "level." + path.substr(levelPath.size());
    }
    std::string why;
    // Clips can share a name, so the path is resolved again and dropped if it finds another clip.
    return game_.driver().resolve(path, why) == clip ? path : "";
  }

  // A clip without a usable path is hit by the coordinates of its centre, and one without a centre
  // gives a harmless step in place of the tap.
  std::string at(const std::string& verb, const ClipPtr& clip) {
    const std::string path = pathOf(clip);
    if (!path.empty()) return verb + " " + path;
    const auto c = game_.runtime().centreOf(clip);
    if (!c) return "step 1";
    std::ostringstream s;
    // Seventeen digits bring a double back unchanged, so a replayed line hits the same point.
    s.precision(17);
    s << verb << " " << c->x << " " << c->y;
    return s.str();
  }

  // The buttons that end the app: the exit dialog's yes and the
  // no-connection pop-up's. A tap on them is let through once in
  // kQuitOdds picks, so that a run plays long before it quits.
  static constexpr int kQuitOdds = 40;
  bool quitsTheApp(const ClipPtr& clip) {
    // True means the clip is left out, which happens in 39 draws of 40. Clips inside the two
    // buttons count too, as a tap on them reaches the button.
    for (ClipPtr c = clip; c; c = c->parent())
      if (c->name() == "exYes" || c->name() == "okBtn") return rng_.below(kQuitOdds) != 0;
    return false;
  }

  std::string onTappable() {
    auto list = game_.driver().tappables();
    // Left out before the pick, so the other clips share the chance that is freed.
    std::erase_if(list, [&](const driver::Tappable& t) { return quitsTheApp(t.clip); });
    if (list.empty()) return waitOrStep();
    const driver::Tappable& t = rng_.pick(list);
    // A clip that answers only to a press gets one; others are pressed instead of tapped in 15 of
    // 100 picks.
    const bool press = t.pressOnly || rng_.chance(15);
    return at(press ? "press" : "tap", t.clip);
  }

  std::string onNamedClip() {
    std::vector<ClipPtr> named;
    game_.runtime().forEachOnStage([&](const ClipPtr& c, int depth) {
      // Clips are taken here whether or not a tap is expected to work on them. The root at depth 0
      // and clips without a name are passed over.
      if (depth > 0 && !c->name().empty() && !quitsTheApp(c)) named.push_back(c);
    });
    if (named.empty()) return waitOrStep();
    return at(rng_.chance(80) ? "tap" : "press", rng_.pick(named));
  }

  std::string atPoint() {
    const auto& stage = game_.runtime().library().stage();
    // The range goes 20 beyond the stage on each side, so taps beside it occur too.
    const std::int64_t x = rng_.between(-20, stage.width + 20);
    const std::int64_t y = rng_.between(-20, stage.height + 20);
    return std::string(rng_.chance(80) ? "tap " : "press ") + std::to_string(x) + " " +
           std::to_string(y);
  }

  std::string waitOrStep() {
    // Half the picks are waits of up to 100 ms, which can fall in the middle of an animation; 25
    // and 10 of 100 are longer waits, and 15 step by frames.
    const auto r = rng_.below(100);
    if (r < 50) return "wait " + std::to_string(rng_.between(0, 100));
    if (r < 75) return "wait " + std::to_string(rng_.between(100, 1000));
    if (r < 85) return "wait " + std::to_string(rng_.between(1000, 6000));
    return "step " + std::to_string(rng_.between(1, 4));
  }

  std::string key() {
    // Back comes up in half the draws, menu and search in a quarter each.
    const auto r = rng_.below(4);
    return r < 2 ? "key back" : r == 2 ? "key menu" : "key search";
  }

  std::string app() {
    // While away the app mostly comes back, so that the run does not idle. Now and then the state
    // it already has is sent again.
    if (away_) return rng_.chance(85) ? "app back" : "app away";
    return rng_.chance(90) ? "app away" : "app back";
  }

  Game& game_;
  Rng rng_;
  bool away_ = false;
};

// "# expect won N": N, else 0.
int expectedWin(const std::string& line) {
  const std::string prefix = kExpectWon;
  if (line.rfind(prefix, 0) != 0) return 0;
  const int n = std::atoi(line.c_str() + prefix.size());
  return n >= 1 && n <= 4 ? n : 0;
}

// A win needs both the final page on a live level n and the main class's mark for it; the page
// alone could be shown without the win being counted.
std::optional<std::string> checkWon(Game& g, int n) {
  const game::LevelRuntime* lv = g.level();
  if (g.runtime().quitRequested()) return "the app quit";
  if (!lv || lv->levelNumber() != n)
    return "level " + std::to_string(n) + " is not live (" + where(g) + ")";
  if (!lv->GAME_LEVEL || lv->GAME_LEVEL->currentLabel() != "FinalPage")
    return "level " + std::to_string(n) + " is not on its final page (" + where(g) + ")";
  const game::MainClass& m = g.main();
  const bool ended[] = {m.GAME_LEVEL1_END, m.GAME_LEVEL2_END, m.GAME_LEVEL3_END, m.GAME_LEVEL4_END};
  // Levels count from 1 and the array from 0. `n` must be 1 to 4, which expectedWin sees to.
  if (!ended[n - 1]) return "level " + std::to_string(n) + " shows its final page unmarked as won";
  return std::nullopt;
}

// "# win N": N, else 0.
int winFrom(const std::string& line) {
  const std::string prefix = kWinFrom;
  if (line.rfind(prefix, 0) != 0) return 0;
  const int n = std::atoi(line.c_str() + prefix.size());
  return n >= 1 && n <= 4 ? n : 0;
}

// The flags and taken items of level n as the game holds them.
struct Marks {
  bool live = false;                    // level n is live
  std::vector<int> flags, taken, held;  // held: 1 for each item in the panel
};

Marks marksOf(Game& g, int n) {
  Marks m;
  const game::LevelRuntime* lv = g.level();
  // If another level or none is live, the lists stay empty and `live` says so.
  if (!lv || lv->levelNumber() != n) return m;
  m.live = true;
  m.flags = lv->HIT_ARR;
  for (const auto& row : lv->OBJECTTAKE_ARR) m.taken.push_back(row[1]);
  // Sized like `taken`, so that held[i] speaks of the same item as taken[i]. An item number
  // outside that range is passed over.
  m.held.assign(m.taken.size(), 0);
  for (int item : lv->GAME_Arr)
    if (item > 0 && static_cast<std::size_t>(item) < m.held.size()) m.held[item] = 1;
  return m;
}

// The first flag or item in which `got` differs from `clean`.
std::string firstDifference(const Marks& got, const Marks& clean, int n) {
  const std::string level = "level " + std::to_string(n);
  if (got.live != clean.live)
    return level + (got.live ? " is live, in a clean run not" : " is not live");
  for (std::size_t i = 1; i < std::min(got.flags.size(), clean.flags.size()); ++i)
    if (got.flags[i] != clean.flags[i])
      return "HIT_ARR[" + std::to_string(i) + "] is " + std::to_string(got.flags[i]) +
             ", in a clean run " + std::to_string(clean.flags[i]);
  for (std::size_t i = 1; i < std::min(got.taken.size(), clean.taken.size()); ++i)
    if (got.taken[i] != clean.taken[i])
      return "item " + std::to_string(i) + (got.taken[i] ? " is taken" : " is not taken") +
             (clean.taken[i] ? ", in a clean run it is" : ", in a clean run not");
  for (std::size_t i = 1; i < std::min(got.held.size(), clean.held.size()); ++i)
    if (got.held[i] != clean.held[i])
      return "item " + std::to_string(i) + (got.held[i] ? " is held" : " is not held") +
             (clean.held[i] ? ", in a clean run it is" : ", in a clean run not");
  return "";
}

// Runs `lines` (level n's winning script) from level n's start page in a
// fresh game on `dir`; at the first line after which the flags or items
// differ from `got` (the same lines' marks in the failed run), gives the
// line's number and text and the first flag or item that differs.
struct WinDifference {
  std::size_t line = 0;  // 1-based; 0: none differs
  std::string text, what;
};
WinDifference againstCleanWin(const platform::AssetLibrary& library,
                              const std::filesystem::path& dir, int n,
                              const std::vector<std::string>& lines,
                              const std::vector<Marks>& got) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  WinDifference out;
  {
    // The inner scope ends the game before its directory is removed.
    Game g(library, dir);
    for (const auto& l : linesToStartPage(n)) g.driver().command(l);
    for (std::size_t i = 0; i < lines.size() && i < got.size(); ++i) {
      g.driver().command(lines[i]);
      std::string diff = firstDifference(got[i], marksOf(g, n), n);
      if (!diff.empty()) {
        // The line is given counted from 1, so 0 can stand for a run that never differed.
        out = {i + 1, lines[i], std::move(diff)};
        break;
      }
    }
  }
  std::filesystem::remove_all(dir);
  return out;
}

// One app at a time on the data directory; a relaunch starts a new one there.
class Session {
 public:
  // `fresh`: the directory is emptied first and removed at the end.
  Session(const platform::AssetLibrary& library, std::filesystem::path dataDir, bool fresh = true)
      : library_(library), dataDir_(std::move(dataDir)), fresh_(fresh) {
    if (fresh_) {
      freshDir(dataDir_);
      freshDir(outsideDir());
      std::ofstream(outsideFile()) << kOutside;
    }
    relaunch();
  }
  ~Session() {
    closeGame();
    if (fresh_) {
      std::filesystem::remove_all(dataDir_);
      std::filesystem::remove_all(outsideDir());
    }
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
    if (line.rfind(kPlant, 0) == 0) return plantFrom(line, index);
    if (const int n = winFrom(line)) {
      winning_ = n;
      winLines_.clear();
      winMarks_.clear();
      return std::nullopt;
    }
    if (const int n = expectedWin(line)) {
      const int tracked = std::exchange(winning_, 0);
      if (auto why = checkWon(*game_, n)) {
        Failure f{"re-win", *why, index, ""};
        if (tracked == n) {
          const WinDifference d =
              againstCleanWin(library_, dataDir_.string() + "-clean", n, winLines_, winMarks_);
          f.cause = d.line ? d.what : "none";
          f.detail += d.line ? "; first difference from a clean run, after line " +
                                   std::to_string(d.line) + " of the winning script (" + d.text +
                                   "): " + d.what
                             : "; the flags and items follow a clean run of the winning script";
        }
        return f;
      }
      return std::nullopt;
    }
    auto f = runEvent(*game_, *checker_, line, index);
    if (!f) f = outsideChanged(index);
    if (winning_ && line.rfind("#", 0) != 0) {
      winLines_.push_back(line);
      winMarks_.push_back(marksOf(*game_, winning_));
    }
    const auto& lines = game_->runtime().trace().lines();
    for (; traceSeen_ < lines.size(); ++traceSeen_) trace_.insert(lines[traceSeen_]);
    return f;
  }

  // The plant line for the n-th thing planted: each kind in turn, at the
  // saves' names and their temporary names.
  static std::string plantLine(int n) {
    const int kinds = static_cast<int>(std::size(game::testing::kEveryPlanted));
    const int level = n / kinds % 4 + 1;
    const char* tail = n / (4 * kinds) % 2 ? ".json.tmp" : ".json";
    return kPlant + std::to_string(n % kinds) + " Tobrin_Lodge_0" + std::to_string(level) + tail;
  }

 private:
  static constexpr const char* kOutside = "not the game's";
  std::filesystem::path outsideDir() const { return dataDir_.string() + "-outside"; }
  std::filesystem::path outsideFile() const { return outsideDir() / "victim"; }

  std::optional<Failure> plantFrom(const std::string& line, std::size_t index) {
    std::istringstream words(line.substr(std::string(kPlant).size()));
    std::size_t kind = 0;
    std::string name;
    words >> kind >> name;
    const auto fail = [&](const std::string& why) {
      return Failure{"plant", line + ": " + why, index};
    };
    if (!words || kind >= std::size(game::testing::kEveryPlanted) ||
        !platform::StoreDirectory::validName(name))
      return fail("not a plant line");
    const auto at = dataDir_ / name;
    std::error_code ec;
    std::filesystem::remove_all(at, ec);  // whatever stood there, a file kept by the game too
    if (!game::testing::plant(game::testing::kEveryPlanted[kind], at, outsideFile()))
      return fail("cannot be made");
    return std::nullopt;
  }

  // Nothing outside the data folder changes: the file a planted link leads to.
  std::optional<Failure> outsideChanged(std::size_t index) const {
    if (!fresh_) return std::nullopt;
    std::string why;
    const auto bytes = platform::readWholeFile(outsideFile(), 1024, why, platform::Links::Refuse);
    if (bytes == kOutside) return std::nullopt;
    return Failure{"outside",
                   "the file outside the data folder changed: " +
                       (bytes ? "it holds " + std::to_string(bytes->size()) + " bytes" : why),
                   index};
  }

  void closeGame() {
    // The checker holds a reference to the game and has to go before it. The next runtime starts a
    // trace of its own, hence the count back to 0.
    checker_.reset();
    game_.reset();
    traceSeen_ = 0;
  }
  const platform::AssetLibrary& library_;
  std::filesystem::path dataDir_;
  bool fresh_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<Checker> checker_;
  CheckCounts counts_;
  std::set<std::string> trace_;
  std::size_t traceSeen_ = 0;
  int winning_ = 0;  // the level whose winning script runs (after "# win N")
  std::vector<std::string> winLines_;
  std::vector<Marks> winMarks_;  // after each of them
};

// The next line on the way from wherever the game stands to the start page of
// level `n`, live; empty once there.
std::string towardsStartPage(Game& g, int n) {
  if (g.runtime().quitRequested()) return kRelaunch;
  game::MainClass& m = g.main();
  const ClipPtr mainTl = g.runtime().mainTimeline();
  auto up = [&](const char* name) {
    const ClipPtr d = mainTl->child(name);
    return d && d->y() == 0;
  };
  // Asked before the input test and the screens, since the exit dialog lies over whatever is shown
  // and must go first.
  if (up("ext_level")) return "tap ext_level.exNo";
  // Input is locked during animations, so time is given rather than a tap that would be lost.
  if (!inputEnabled(g)) return "wait 1000";
  const std::string screen = mainTl->currentLabel();
  if (screen == "a2") return "tap play_btn";
  if (screen == "a3") return "tap next_btns";
  if (screen == "a4") {
    // The unlock dialog is accepted if it is about level n and declined if it is about another
    // one.
    if (up("level_ad")) return m.LEVEL_NUM == n ? "tap level_ad.levelYes" : "tap level_ad.levelNo";
    return "tap L" + std::to_string(n);
  }
  if (screen != "a5") return "wait 1000";  // the loader
  game::LevelRuntime* lv = g.level();
  // While the level is still being built or a break runs, taps would not lead on.
  if (!lv || !lv->GAME_LEVEL || m.breakRuns()) return "wait 1000";
  if (shown(lv->levelChild("HomeMc"))) return "tap level.HomeMc.hmeYesBtn";
  if (shown(lv->levelChild("MuteMc"))) return "tap level.MuteMc.cls";
  // Another level's start page has no way home but through its Play.
  if (lv->GAME_LEVEL->currentLabel() == "StartPage")
    return lv->levelNumber() == n ? "" : "tap level.play_btn";
  return "tap level.HOME_BTN";
}

}  // namespace

// Stops at the first failure and returns it. The directory is emptied before the run and removed
// after it.
std::optional<Failure> replay(const platform::AssetLibrary& library,
                              const std::vector<std::string>& events,
                              const std::filesystem::path& dataDir, const ReplayHooks& hooks) {
  Session session(library, dataDir);
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (hooks.before) hooks.before(i);
    // After the app has quit, lines are passed over until a relaunch. The hooks are called for
    // them too, so an index means the same event with or without a quit.
    const bool skip = session.game().runtime().quitRequested() && events[i] != kRelaunch;
    if (!skip)
      if (auto f = session.run(events[i], i)) return f;
    if (hooks.after) hooks.after(i, session.game());
  }
  return std::nullopt;
}

// The waits and steps let each screen come up before the next tap. Level 1 takes 7 lines; a higher
// level takes 11, because its first tap brings up the unlock dialog, which is accepted, and a
// second tap then opens the level.
std::vector<std::string> linesToStartPage(int level) {
  std::vector<std::string> lines = {"wait 3000", "tap play_btn", "step 1", "tap next_btns",
                                    "step 1"};
  const std::string choose = "tap L" + std::to_string(level);
  if (level > 1) lines.insert(lines.end(), {choose, "step 1", "tap level_ad.levelYes", "wait 400"});
  lines.insert(lines.end(), {choose, "step 2"});
  return lines;
}

namespace {

// The end of a run on `session`: the app brought back and a wait with
// nothing else; then home, into level `level` (1 for none), and its winning
// script, checked to win. Each line run is appended to `events` and passed
// to `seen`. Returns the failure, if any; `won` tells whether the level was
// won again.
struct EndHooks {
  std::function<void()> seen;      // after each line
  std::function<void()> relaunch;  // before a relaunch
};

std::optional<Failure> playEnd(Session& session, const std::vector<WinScript>& wins, int level,
                               std::vector<std::string>& events, const EndHooks& hooks, bool& won) {
  // Set to true at the very end, so each early return reports the level as not won.
  won = false;
  // Appends the line before running it, so the failing line is in `events` and its index is the
  // last one.
  auto run = [&](const std::string& line) {
    // The app quit: the player starts it again on the same device.
    if (line != kRelaunch && session.game().runtime().quitRequested()) {
      if (hooks.relaunch) hooks.relaunch();
      events.push_back(kRelaunch);
      session.run(kRelaunch, events.size() - 1);
    }
    events.push_back(line);
    auto f = session.run(line, events.size() - 1);
    if (hooks.seen) hooks.seen();
    return f;
  };
  for (const std::string& line : {std::string("app back"), "wait " + std::to_string(kSettleMs)})
    if (auto f = run(line)) return f;
  // A level that is live now is preferred to the one remembered by the caller, since getting into
  // it takes fewer lines.
  if (const game::LevelRuntime* lv = session.game().level()) level = lv->levelNumber();
  const int n = level ? level : 1;
  const auto win =
      std::find_if(wins.begin(), wins.end(), [&](const WinScript& w) { return w.level == n; });
  // Without a winning script for this level the run ends here without a failure.
  if (win == wins.end()) return std::nullopt;
  // With the network down the no-connection pop-up would pause the level, and the script could not
  // win.
  if (auto f = run("net up")) return f;
  // There in at most 60 lines (or lost on the way: the winning script then
  // fails to win).
  for (int left = 60; left > 0; --left) {
    const std::string line = towardsStartPage(session.game(), n);
    if (line.empty()) break;
    if (auto f = run(line)) return f;
  }
  // The marker lines are recorded with the others, so a replay of `events` tracks and checks the
  // win in the same way.
  if (auto f = run(kWinFrom + std::to_string(n))) return f;
  for (const std::string& line : win->lines)
    if (auto f = run(line)) return f;
  if (auto f = run(kExpectWon + std::to_string(n))) return f;
  won = true;
  return std::nullopt;
}

}  // namespace

std::optional<Failure> replayWithEnd(const platform::AssetLibrary& library,
                                     const std::vector<std::string>& prefix,
                                     const std::vector<WinScript>& wins,
                                     const std::filesystem::path& dataDir,
                                     std::vector<std::string>& ran) {
  Session session(library, dataDir);
  int lastLevel = 0;
  // Remembers the last level seen live, which decides the level for the end when none is live
  // then.
  auto seen = [&] {
    if (const game::LevelRuntime* lv = session.game().level()) lastLevel = lv->levelNumber();
  };
  ran.clear();
  for (const std::string& line : prefix) {
    ran.push_back(line);
    // A line passed over after a quit stays in `ran`, which keeps the indices in step with the
    // prefix.
    if (session.game().runtime().quitRequested() && line != kRelaunch) continue;
    if (auto f = session.run(line, ran.size() - 1)) return f;
    seen();
  }
  bool won = false;
  return playEnd(session, wins, lastLevel, ran, {seen, nullptr}, won);
}

MonkeyRun runMonkey(const platform::AssetLibrary& library, const MonkeyOptions& opts) {
  MonkeyRun run;
  Session session(library, opts.dataDir);
  auto gen = std::make_unique<Generator>(session.game(), opts.seed);
  Rng rng(opts.seed ^ 0x9e3779b97f4a7c15ULL);
  // Lines still to run (taken from the back): an opening.
  std::vector<std::string> queued;
  auto queue = [&](const std::vector<std::string>& lines) {
    queued.insert(queued.begin(), lines.rbegin(), lines.rend());
  };
  // An opening is a prefix of one of the scripts cut at a random line past
  // its Play, at the start and (often) after a relaunch, so that most of the
  // stream plays deep inside a level; one in five is the whole script, so
  // that the stream goes on from a level won.
  auto queueOpening = [&](int percent) {
    if (opts.openings.empty() || !rng.chance(percent)) return;
    const auto& script = rng.pick(opts.openings);
    const auto play = std::find(script.begin(), script.end(), "tap level.play_btn");
    const auto least = std::min<std::int64_t>(play - script.begin() + 2, script.size());
    const auto size = static_cast<std::int64_t>(script.size());
    const auto length = rng.chance(20) ? size : rng.between(least, size);
    queue({script.begin(), script.begin() + length});
  };
  queueOpening(90);
  std::set<int> levels;
  int lastLevel = 0;
  std::int64_t before = 0;  // virtual time of the apps already closed
  auto seen = [&] {
    if (const game::LevelRuntime* lv = session.game().level()) {
      levels.insert(lv->levelNumber());
      lastLevel = lv->levelNumber();
      const auto flags = std::count(lv->HIT_ARR.begin() + 1, lv->HIT_ARR.end(), 1);
      run.mostFlags = std::max(run.mostFlags, static_cast<int>(flags));
    }
  };
  for (int randomLeft = opts.events; !run.failure;) {
    std::string line;
    if (session.game().runtime().quitRequested()) {
      // The app quit: the player starts it again on the same device, where
      // something else now stands at a name of its data folder.
      ++run.quits;
      before += session.game().runtime().now();
      if (opts.plant) {
        const std::string plantLine =
            Session::plantLine(static_cast<int>(opts.seed) * 5 + run.planted++);
        run.events.push_back(plantLine);
        if ((run.failure = session.run(plantLine, run.events.size() - 1))) break;
      }
      line = kRelaunch;
    } else if (!queued.empty()) {
      line = queued.back();
      queued.pop_back();
    } else if (randomLeft > 0) {
      line = gen->next();
      --randomLeft;
    } else {
      break;
    }
    run.events.push_back(line);
    run.failure = session.run(line, run.events.size() - 1);
    if (line == kRelaunch) {
      gen = std::make_unique<Generator>(session.game(), rng.below(1u << 31));
      queueOpening(70);
    }
    gen->noteRun(line);
    seen();
  }
  // Then the end: the app back, a settling wait, home, into the level the
  // run reached and its winning script.
  run.endsAt = run.events.size();
  if (!run.failure) {
    bool won = false;
    const EndHooks hooks{seen, [&] {
                           ++run.quits;
                           before += session.game().runtime().now();
                         }};
    run.failure = playEnd(session, opts.wins, lastLevel, run.events, hooks, won);
    run.reWins += won;
  }
  run.virtualMs = before + session.game().runtime().now();
  run.levelsEntered = static_cast<int>(levels.size());
  run.checks = session.counts();
  run.trace.assign(session.trace().begin(), session.trace().end());
  return run;
}

// Cuts pieces out of the event list and keeps a cut when the rest still fails in the same way,
// with ever finer pieces. The result is the shortest list found within maxReplays, not necessarily
// the shortest possible.
std::vector<std::string> shrink(const platform::AssetLibrary& library, const MonkeyRun& run,
                                const MonkeyOptions& opts, int maxReplays) {
  if (!run.failure) return run.events;
  const Failure& failure = *run.failure;
  const bool reWin = failure.invariant == "re-win";
  std::vector<std::string> events = run.events;
  std::vector<std::string> whole = run.events;  // what the kept events ran as
  // For a lost win the end is taken off, because it depends on where the shortened run stands and
  // is worked out anew in each replay.
  if (reWin)
    events.resize(std::min(run.endsAt, events.size()));
  else if (events.size() > failure.event + 1)
    events.resize(failure.event + 1);
  int replays = 0;
  // Replays `candidate`; when it fails the same way, keeps it (cut after the
  // failing event, or with the end it ran with).
  auto tryKeep = [&](std::vector<std::string> candidate) {
    ++replays;
    std::vector<std::string> ran;
    const auto f = reWin ? replayWithEnd(library, candidate, opts.wins, opts.dataDir, ran)
                         : replay(library, candidate, opts.dataDir);
    // Both the invariant and the cause must match, or the search could wander off to a different
    // failure.
    if (!f || f->invariant != failure.invariant || f->cause != failure.cause) return false;
    if (reWin) {
      whole = std::move(ran);
    } else {
      // Lines after the failing one did not matter, so they go in the same step.
      candidate.resize(f->event + 1);
      whole = candidate;
    }
    events = std::move(candidate);
    return true;
  };
  std::size_t n = 2;
  while (events.size() >= 2 && replays < maxReplays) {
    // Rounded up so that n pieces cover the list: 10 events in 4 pieces make 3, 3, 3 and 1.
    const std::size_t chunk = (events.size() + n - 1) / n;
    bool reduced = false;
    for (std::size_t start = 0; start < events.size() && replays < maxReplays; start += chunk) {
      // The candidate is the list without the piece that begins at `start`.
      std::vector<std::string> complement(events.begin(), events.begin() + start);
      complement.insert(complement.end(), events.begin() + std::min(events.size(), start + chunk),
                        events.end());
      if (tryKeep(std::move(complement))) {
        // One piece is gone, so one fewer leaves the piece size about the same. The search then
        // starts over on the shorter list.
        n = std::max<std::size_t>(n - 1, 2);
        reduced = true;
        break;
      }
    }
    if (!reduced) {
      // The pieces are single events already, so finer ones do not exist. Otherwise their number
      // doubles.
      if (n >= events.size()) break;
      n = std::min(events.size(), n * 2);
    }
  }
  // For a lost win this has the end it ran with, so it can be replayed as it stands.
  return whole;
}

std::string toScript(const std::vector<std::string>& events, const Failure& failure,
                     const std::string& origin) {
  std::string out =
      "# " + origin + "\n# breaks \"" + failure.invariant +
      "\" after the last line: " + failure.detail +
      "\n# run on an empty data directory: tobrin-lodge --data-dir DIR --script FILE;\n"
      "# lines after \"" +
      std::string(kRelaunch) + "\" run in a new run of the app on the same directory, and a \"" +
      std::string(kPlant) + "KIND NAME\" line makes a special file at NAME there\n";
  for (const auto& e : events) out += e + "\n";
  return out;
}

std::vector<std::string> readScript(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // Files saved with Windows line ends would otherwise give lines that match no marker or
    // command.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto first = line.find_first_not_of(" \t");
    // The markers are asked for first because those with a number sign would be dropped below as
    // comments.
    if (line == kRelaunch || expectedWin(line) || winFrom(line)) {
      lines.push_back(line);
      continue;
    }
    if (first == std::string::npos || line[first] == '#') continue;
    lines.push_back(line);
  }
  return lines;
}

// Takes the part from the level's Play up to, but without, the tap on NextLevel, so it ends on the
// final page where checkWon looks. Without Play the result is empty; without NextLevel it runs to
// the end.
WinScript readWinScript(int level, const std::filesystem::path& file) {
  WinScript w{level, {}};
  const auto lines = readScript(file);
  auto from = std::find(lines.begin(), lines.end(), "tap level.play_btn");
  const auto to = std::find(from, lines.end(), "tap level.NextLevel");
  std::copy_if(from, to, std::back_inserter(w.lines),
               [](const std::string& l) { return l != "dump"; });
  return w;
}

// ---------------------------------------------------------------- kills

namespace {

constexpr int kLevels = 4;
using StoreFiles = std::array<std::string, kLevels>;  // the bytes of each level's store file

// A level without a file gives an empty string. Level n is at index n - 1.
StoreFiles storeFiles(const std::filesystem::path& dir) {
  StoreFiles files;
  for (int n = 1; n <= kLevels; ++n)
    files[n - 1] = readFile(dir / ("Tobrin_Lodge_0" + std::to_string(n) + ".json"));
  return files;
}

// Runs `events` on `dir` (emptied first) in a forked child that tells the
// parent the index of each event before it runs it; the parent kills the
// child with SIGKILL as soon as it hears of event `killAt`. Returns the index
// of the last event the child began (-1 for none) and whether it was killed.
std::pair<std::int64_t, bool> runKilled(const platform::AssetLibrary& library,
                                        const std::vector<std::string>& events,
                                        const std::filesystem::path& dir, std::size_t killAt) {
  freshDir(dir);
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::close(fds[0]);
    // The parent has emptied the directory already, so the session neither clears nor removes it.
    Session session(library, dir, false);
    for (std::size_t i = 0; i < events.size(); ++i) {
      const std::uint32_t index = static_cast<std::uint32_t>(i);
      // The number is sent before the event runs, so the parent can strike while it is under way.
      // So small a write to a pipe arrives in one piece.
      if (::write(fds[1], &index, sizeof index) != sizeof index) ::_exit(3);
      // Passed over as in replay, but after its index was sent, so the indices agree with the
      // reference run.
      if (session.game().runtime().quitRequested() && events[i] != kRelaunch) continue;
      if (session.run(events[i], i)) ::_exit(4);
    }
    ::_exit(0);  // no clean-up: the data stays as the child left it
  }
  ::close(fds[1]);
  std::int64_t last = -1;
  bool sent = false;
  // Reads on after the kill until the child's end of the pipe is closed, which picks up numbers it
  // sent before it died. The last may thus be above `killAt`.
  for (std::uint32_t index = 0; ::read(fds[0], &index, sizeof index) == sizeof index;) {
    last = index;
    if (!sent && index >= killAt) sent = ::kill(pid, SIGKILL) == 0;
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // An exit code other than 0 means that the child failed on its own, so its files would say
  // nothing about the kill.
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
    throw std::runtime_error("the child run failed (status " + std::to_string(WEXITSTATUS(status)) +
                             ")");
  // The wait status decides, not the sent signal: a child that had already finished is still there
  // to be signalled but was not killed.
  return {last, WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL};
}

// The level part of a dump that a record holds, as the record file spells it.
nlohmann::json recordOf(const std::string& bytes) {
  // Bytes that do not parse give a discarded value instead of an exception.
  nlohmann::json j = nlohmann::json::parse(bytes, nullptr, false);
  if (j.is_object()) j.erase("GME_ID");  // not in a dump
  return j;
}

}  // namespace

KillRun killMonkey(const platform::AssetLibrary& library, const MonkeyOptions& given) {
  KillRun out;
  // The app started again after the kill must report nothing damaged: no
  // special file is planted in these runs.
  MonkeyOptions opts = given;
  opts.plant = false;
  const MonkeyRun run = runMonkey(library, opts);
  out.events = run.events;
  if (run.failure) {
    out.failure = run.failure;
    return out;
  }
  // What the store files hold after each event, run here in the same way.
  const auto scratchDir = opts.dataDir.string() + "-ref";
  std::vector<StoreFiles> after(out.events.size());
  replay(library, out.events, scratchDir,
         {nullptr, [&](std::size_t i, Game&) { after[i] = storeFiles(scratchDir); }});
  auto filesBefore = [&](std::int64_t i) { return i < 0 ? StoreFiles{} : after[i]; };
  // Most kills fall in an event that writes a record.
  Rng rng(opts.seed ^ 0x5bd1e995ULL);
  std::vector<std::size_t> saving;
  for (std::size_t i = 0; i < after.size(); ++i)
    if (after[i] != filesBefore(static_cast<std::int64_t>(i) - 1)) saving.push_back(i);
  const std::size_t killAt =
      !saving.empty() && rng.chance(75) ? rng.pick(saving) : rng.below(out.events.size());

  const auto [last, killed] = runKilled(library, out.events, opts.dataDir, killAt);
  out.killed = killed;
  out.killedIn = static_cast<std::size_t>(std::max<std::int64_t>(last, 0));
  auto fail = [&](const std::string& detail) {
    out.failure = Failure{"kill", detail, out.killedIn};
    std::filesystem::remove_all(opts.dataDir);
    std::filesystem::remove_all(scratchDir);
    return out;
  };
  // The files: each as after the last event completed, or as the event the
  // kill fell in left it.
  const StoreFiles disk = storeFiles(opts.dataDir);
  const StoreFiles older = killed ? filesBefore(last - 1) : after.back();
  const StoreFiles newer = killed ? filesBefore(last) : after.back();
  out.duringSave = killed && older != newer;
  const std::int64_t done = killed ? last - 1 : static_cast<std::int64_t>(after.size()) - 1;
  int newest = 0;  // the level whose record on disk was written last
  std::int64_t newestAt = -1;
  for (int n = 1; n <= kLevels; ++n) {
    const std::string& file = disk[n - 1];
    if (file != older[n - 1] && file != newer[n - 1])
      return fail("after the kill, the store of level " + std::to_string(n) +
                  " holds neither the record before the event nor the one after it: " + file);
    if (file.empty()) continue;
    std::int64_t at = done + 1;  // written by the event the kill fell in
    if (file != newer[n - 1] || file == older[n - 1])
      for (at = done; at > 0 && filesBefore(at)[n - 1] == filesBefore(at - 1)[n - 1];) --at;
    if (at > newestAt) newestAt = at, newest = n;
  }
  // The app started again on the same data: nothing damaged, and Continue
  // restores the newest record field for field.
  {
    Game g(library, opts.dataDir);
    const std::vector<std::string> lines =
        newest ? linesToStartPage(newest)
               : std::vector<std::string>{"wait 3000", "tap play_btn", "step 1", "tap next_btns",
                                          "step 1"};
    for (const auto& l : lines) g.driver().command(l);
    for (const auto& l : g.runtime().trace().lines())
      if (l.find("damaged") != std::string::npos) return fail("after the kill: " + l);
    if (newest) {
      game::LevelRuntime* lv = g.level();
      if (!lv || lv->levelNumber() != newest || !lv->GAME_LEVEL ||
          lv->GAME_LEVEL->currentLabel() != "StartPage")
        return fail("after the kill, level " + std::to_string(newest) +
                    "'s start page is not reached (" + where(g) + ")");
      const ClipPtr load = lv->GAME_LEVEL->child("loadbtn");
      if (!load || load->currentFrame() != 1)
        return fail("after the kill, Continue is not offered for level " + std::to_string(newest));
      g.driver().command("tap level.loadbtn");
      const nlohmann::json want = recordOf(disk[newest - 1]);
      const nlohmann::json got = g.driver().dump()["level"];
      for (const auto& [key, value] : want.items())
        if (!got.contains(key) || got[key] != value)
          return fail("Continue after the kill gives " + key + " = " +
                      (got.contains(key) ? got[key].dump() : "nothing") + ", the record holds " +
                      value.dump());
      out.continued = newest;
    }
  }
  std::filesystem::remove_all(opts.dataDir);
  std::filesystem::remove_all(scratchDir);
  return out;
}

}  // namespace robust
