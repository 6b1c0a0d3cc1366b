// The monkey: a seeded random stream of player and device events over the
// real game and assets, with the game's invariants checked after every event.
//
// Events are lines of the driver's script language (tap PATH, press PATH,
// tap X Y, wait MS, step N, key ..., app ..., net ..., ads ...), so a failing
// stream is itself a script: it is cut down to the shortest list of lines
// that still breaks the same invariant and printed, ready to be kept as a
// test (tests/robust/scripts/).
//
// Invariants (checked after every event):
//   flags        HIT_ARR flags and OBJECTTAKE_ARR taken flags go only from 0 to
//                1, except through a reset (all cleared) or a load (start page)
//   inventory    GAME_Arr holds item numbers of the level, each at most once,
//                and only taken items
//   selection    at most one inventory slot is selected
//   layout       with no tween running, every held slot stands on its
//                placeholder of the strip
//   input-lock   the input is never locked with no timer (but the level's
//                intervals), tween, playing clip or pending handler under way;
//                after a wait of kSettleMs with no other event, taps reach the
//                app again (the input is unlocked and something is tappable);
//                not while the app is away, where the game stands paused
//   soft-lock    whenever nothing is under way (as above), the game can still
//                move on: every pause flag that stands has what holds it up
//                (the app away, the exit dialog, the mute or home pop-up, the
//                no-connection pop-up while the network is down; the hint flag
//                never stands), of the dialogs and pop-ups up one has all its
//                buttons reached by a tap, and a started level on a scene runs
//                both its intervals; and (after every event) while a level is
//                in play with no pause flag standing, its score and countdown
//                count one tick a second
//   effect       a tap that reaches a button the rules give an effect has it:
//                mute opens the mute pop-up (MUTE_PRESSED set) and its close
//                closes it, its switches turn music or effects off and on with
//                their pictures, home opens the home pop-up and its no closes
//                it, its yes saves and goes to the level choice, Left and Right
//                move to the scene before and after, the exit dialog's no hides
//                it and clears GAME_DEACTIVE, its yes and the no-connection
//                button quit, the unlock dialog's no hides it. Back, menu and
//                search: before the loader starts back quits; after, unless an
//                exit flow is under way, the exit dialog opens at once, or on
//                the game screen with no level completed and no break running
//                700 ms after the key
//   text         while a level is in play, TimeTxt and Scoretxt show the
//                countdown and the score from the first tick that changed
//                them on; every slot that stands on a placeholder of the strip
//                is the held item of that place
//   save         the record is written at the four moments of the rules and
//                then holds the level's fields of that moment: the home pop-up's
//                yes, and on the game screen the app sent away, the exit dialog
//                opened and confirmed; a record is written at no other moment
//   re-win       a "# expect won N" line: level N shows its final page and its
//                end flag is set (the monkey ends each run by going home and
//                winning the level it reached with its winning script, after a
//                "# win N" line); the failure names the first flag or item that
//                differs from a clean run of the same lines
//   record       a record the game writes reads back from its file with the same
//                fields, is a valid record, and (after the app is sent away)
//                loads back into the same 13 level fields
//   exception    no command throws
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/driver/driver.h"
#include "platform/assets.h"
#include "platform/runtime.h"
#include "runtime/level_runtime.h"
#include "shell/main_class.h"

namespace robust {

// A wait this long (or longer) with no other event must leave the input free.
inline constexpr std::int64_t kSettleMs = 20000;
// An event line that ends the app and starts it again on the same data
// directory, as a player does after the app quit (a comment to the driver).
inline constexpr const char* kRelaunch = "# relaunch";
// "# plant KIND NAME": one of the things that may stand at a name of the data
// folder (tests/support/special_files.h, Planted, by its number) made at NAME
// there, between two runs of the app. A link out leads to a file outside the
// folder, which no event may change ("outside").
inline constexpr const char* kPlant = "# plant ";
// An event line that checks that level N (the number after it) has just been
// won (a comment to the driver).
inline constexpr const char* kExpectWon = "# expect won ";
// An event line that starts level N's winning script (a comment to the
// driver): the lines up to "# expect won N" are compared with a clean run of
// them when the level is not won.
inline constexpr const char* kWinFrom = "# win ";

// The keys of a progress record, in the order the level writes them.
inline constexpr std::array<const char*, 13> kRecordKeys = {
    "GME_TOPCOUNT",  "GME_ID",        "CFRAME",        "GAME_Arr",      "COMPLETE_ARR1",
    "COMPLETE_ARR2", "COMPLETE_ARR3", "COMPLETE_ARR4", "COMPLETE_ARR5", "OBJECTTAKE_ARR",
    "HIT_ARR",       "TIMECNT",       "Score"};

// The lines that take a fresh game to level n's start page (unlocking it).
std::vector<std::string> linesToStartPage(int level);

// The real game: the asset library, the shell with the four levels and the
// driver, on a data directory of its own.
class Game {
 public:
  Game(const platform::AssetLibrary& library, const std::filesystem::path& dataDir);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  platform::Runtime& runtime() { return *runtime_; }
  game::MainClass& main() { return *main_; }
  driver::Driver& driver() { return *driver_; }
  // The live level object, or null.
  game::LevelRuntime* level() const;
  std::weak_ptr<game::LevelApi> levelHandle() const;

 private:
  std::unique_ptr<platform::Runtime> runtime_;
  std::shared_ptr<game::MainClass> main_;
  std::unique_ptr<driver::Driver> driver_;
};

struct Failure {
  std::string invariant;  // one of the names listed above
  std::string detail;
  std::size_t event = 0;  // index of the event after which it was seen
  // Of a re-win failure: the first flag or item that differs from a clean
  // run (what cutting the failure down keeps).
  std::string cause{};
};

// Watches one game and checks the invariants after each event.
// How often the checks that need a moment of their own came to run.
struct CheckCounts {
  int records = 0;  // record files read back
  int loads = 0;    // records loaded back into the level after "app away"
  int layouts = 0;  // layouts checked with items held
  int settles = 0;  // settling waits checked
  int quiet = 0;    // quiet moments checked for a soft lock
  int ticks = 0;    // waits checked to count the level's ticks
  int effects = 0;  // taps on buttons and keys checked for their effect
  int texts = 0;    // countdown and score texts checked against the counters
  int saves = 0;    // save moments checked against the record file
};

class Checker {
 public:
  Checker(Game& game, CheckCounts& counts) : game_(game), counts_(counts) {}
  // `line` is the event about to run: notes what the rules make of it.
  void beforeEvent(const std::string& line);
  // `line` is the event just run.
  std::optional<Failure> afterEvent(const std::string& line);

 private:
  // What the event about to run meets (see beforeEvent).
  struct Before {
    std::string line;
    std::string button;  // the button with a rule that a tap reaches, or ""
    std::weak_ptr<game::LevelApi> level;
    int cframe = 0;
    bool bgMuted = false, effectsMuted = false;
    nlohmann::ordered_json record;  // the level's fields, for the home pop-up's yes
    std::filesystem::path file;     // its store file
    bool quit = false, loaderStarted = false, gameScreen = false, exitFlow = false,
         exitAtOnce = false;
  };
  // Sets `saveMoment` to the moment of a save the event makes, if any.
  std::optional<std::string> checkEffect(const std::string& line, const char*& saveMoment);
  std::optional<std::string> checkTexts();
  // At a save moment: whether `file` holds `want` (the level's fields).
  std::optional<std::string> checkSaved(const std::filesystem::path& file,
                                        const nlohmann::ordered_json& want, const char* moment);
  // The same for the live level's file and fields now.
  std::optional<std::string> checkLiveSaved(const char* moment);
  // The exit dialog a key asked for is due now.
  void exitDialogDue();
  std::optional<std::string> checkFlags(game::LevelRuntime& lv);
  // A record file the game wrote within the event (`bytes`, its new bytes).
  std::optional<std::string> checkRecord(game::LevelRuntime& lv, const std::string& line,
                                         const std::string& bytes);
  // A timer (other than the level's two intervals), a tween, a playing clip or
  // a pending frame handler.
  bool somethingUnderWay() const;
  // At a quiet moment: what could keep the game from moving on.
  std::optional<std::string> checkCanMoveOn();
  // Whether the level's score and countdown counted one tick a second since
  // the level was last seen in play with no pause flag standing.
  std::optional<std::string> checkTicks();

  struct TickProbe {
    std::int64_t at = 0;     // since when no pause flag was seen standing
    std::int64_t last = 0;   // the time of the last check
    std::int64_t score = 0;  // the counters then
    std::int64_t countdown = 0;
    std::weak_ptr<game::LevelApi> level;
  };

  struct TextProbe {
    std::weak_ptr<platform::Clip> field;
    std::int64_t value = 0;
    bool written = false;  // a tick changed the value while the field showed
  };

  Game& game_;
  CheckCounts& counts_;
  Before before_;
  bool exitDue_ = false;                            // a key's exit dialog is still to open
  bool savedByTimer_ = false;                       // a save moment came within the event
  std::optional<std::string> dueEffect_, dueSave_;  // found when the dialog was due
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  std::map<std::filesystem::path, std::string> files_;  // store files' bytes as last seen
  std::weak_ptr<game::LevelApi> textLevel_;
  TextProbe scoreText_, timeText_;
  std::weak_ptr<game::LevelApi> level_;
  std::vector<int> flags_;
  std::vector<int> taken_;
  std::set<std::filesystem::path> writtenNow_;  // store files written within the event
  bool away_ = false;                           // between "app away" and "app back"
  std::optional<TickProbe> probe_;
};

// Runs `events` on a fresh game (empty data directory `dataDir`), checking
// after each; stops at the first failure. Lines after the app quit are
// skipped up to the next kRelaunch. `before` and `after`, when set, are called
// around each event with its index.
struct ReplayHooks {
  std::function<void(std::size_t)> before;
  std::function<void(std::size_t, Game&)> after;
};
std::optional<Failure> replay(const platform::AssetLibrary& library,
                              const std::vector<std::string>& events,
                              const std::filesystem::path& dataDir, const ReplayHooks& hooks = {});

// A level's winning script from its Play on, up to its final page.
struct WinScript {
  int level = 0;
  std::vector<std::string> lines;
};
// Reads tests/level<n>/win.script's part from "tap level.play_btn" on (without
// comments, dumps and what follows the final page's Next).
WinScript readWinScript(int level, const std::filesystem::path& file);

struct MonkeyOptions {
  std::uint64_t seed = 1;
  int events = 1000;
  std::filesystem::path dataDir;  // emptied first
  // Scripts whose first lines may open a run (a seed picks one and a prefix
  // of it that reaches into the level, or none), so the stream starts deep
  // inside a level.
  std::vector<std::vector<std::string>> openings;
  // The levels' winning scripts: the run ends by going home and winning the
  // level it reached (no re-win when empty).
  std::vector<WinScript> wins;
  // Before each relaunch, a special file is planted in the data folder
  // (kPlant), each kind in turn at each name the game reads and writes.
  bool plant = true;
};

struct MonkeyRun {
  std::vector<std::string> events;  // every event run
  std::size_t endsAt = 0;           // index of the first event of the run's end
  std::optional<Failure> failure;
  int quits = 0;    // times the app quit (and was started again)
  int planted = 0;  // special files planted between runs
  int reWins = 0;   // levels won again at the end
  std::int64_t virtualMs = 0;
  int levelsEntered = 0;  // distinct level numbers seen live
  int mostFlags = 0;      // the most HIT_ARR flags seen set at once
  CheckCounts checks;
  std::vector<std::string> trace;  // distinct debug-trace lines seen
};

// Generates and runs a stream of opts.events events (and a final settling
// wait), stopping at the first failure. When the app quits, the stream goes
// on in a new run of the app on the same data directory.
MonkeyRun runMonkey(const platform::AssetLibrary& library, const MonkeyOptions& opts);

// The monkey killed: a stream of opts.events events is run in a child process
// on opts.dataDir, which is killed with SIGKILL during one of its events (most
// often one that saves); then the app is started again on the same data: every
// store file must hold the record of the last event completed (or, for the
// event the kill fell in, the one it was writing), nothing is reported
// damaged, and Continue restores the newest record field for field.
struct KillRun {
  std::vector<std::string> events;  // the stream
  std::size_t killedIn = 0;         // index of the event the kill fell in
  bool killed = false;              // false: the child ended before the kill
  bool duringSave = false;          // the event the kill fell in writes a record
  int continued = 0;                // the level continued after the kill (0: none saved)
  std::optional<Failure> failure;
};
KillRun killMonkey(const platform::AssetLibrary& library, const MonkeyOptions& opts);

// The shortest sub-list of the run's events that still fails with its
// failure's invariant (delta debugging, at most `maxReplays` replays). For a
// re-win failure the events before the run's end are cut down, each try
// followed by an end made afresh (home, the level reached, its winning
// script), and the events returned hold that end.
std::vector<std::string> shrink(const platform::AssetLibrary& library, const MonkeyRun& run,
                                const MonkeyOptions& opts, int maxReplays = 400);

// Runs `prefix` on a fresh game like replay(), then the end of a monkey run
// (see runMonkey). `ran` receives every line run.
std::optional<Failure> replayWithEnd(const platform::AssetLibrary& library,
                                     const std::vector<std::string>& prefix,
                                     const std::vector<WinScript>& wins,
                                     const std::filesystem::path& dataDir,
                                     std::vector<std::string>& ran);

// A script of `events` with a header saying what it breaks.
std::string toScript(const std::vector<std::string>& events, const Failure& failure,
                     const std::string& origin);

// Lines of a script file, without blank lines and comments (but kRelaunch,
// kExpectWon and kWinFrom lines).
std::vector<std::string> readScript(const std::filesystem::path& file);

}  // namespace robust
