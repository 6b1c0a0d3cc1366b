// The driver: plays the game through the runtime, by script or at the
// terminal.
//
// Script language, one command a line (blank lines and lines starting with
// "#" are skipped); the commands are the table of Driver::commands(), which
// `help` prints: tap and press, wait and step, key, app, net, ads, dump, tree.
// PATH is dot-separated instance names from the main timeline; a leading
// "level" stands for the live level clip. A command that cannot be carried out
// prints one line "ignored: <why>" and the script goes on. When the app quits,
// the driver prints "quit" and runs no later command.
//
// The driver knows nothing of the game: the game's parts of a dump ("main"
// and "level"), the live level clip and the status lines of the interactive
// screen come from DocumentHooks (see app/driver/game_hooks.h).
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/session/session.h"
#include "platform/clip.h"
#include "platform/runtime.h"

namespace driver {

// The words of a line, split at white space.
std::vector<std::string> words(const std::string& line);

// The ad stand-in's mode named by "none", "fill" or "nofill" (as in --ads and
// the ads command); none for any other word.
std::optional<platform::AdsMode> parseAdsMode(const std::string& word);

// Where the terminal's scene line names a clip a finger can reach.
enum class Group {
  Here,   // "Here: ..." the things of the place
  Exit,   // "Exits: ..." the arrows, back, close
  Held,   // "You carry: ..." the inventory's slots
  Popup,  // a dialog or pop-up: its heading, then its buttons
  Menu,   // "Also: ..." home, sound menu, hint, the inventory scroll
};

// A reachable clip as the player sees it.
struct Shown {
  Group group = Group::Here;
  std::string text;     // in the player's words ("a wooden chest", "go right")
  std::string key;      // a fixed key ("r", "i23"); empty: a number of the place
  std::string heading;  // for Group::Popup, the pop-up's title or question
  // A control of a puzzle: the game's Control facts say how it looks (the
  // terminal adds no Looks fact for it); `countsPresses`: the terminal says how many
  // times the player pressed it while in this place.
  bool control = false;
  bool countsPresses = false;
};

// A held item that no finger can reach now, and how to reach it.
struct OutOfReach {
  std::string key;   // the key its slot has when reachable ("i23")
  std::string text;  // its name
  std::string how;   // "scroll the inventory up"
  std::string howKey;
};

// Where the player is, as the terminal shows it.
struct PlaceView {
  std::string key;       // a new key gives the numbers afresh
  std::string where;     // the scene line's first sentence
  bool carries = false;  // the scene line says what is carried
  std::vector<OutOfReach> outOfReach;
  // Every item carried, reachable or not: its key ("i23") and its name.
  std::vector<std::pair<std::string, std::string>> carried;
  int level = 0;                     // the level in play (its walkthrough), 0 for none
  std::vector<std::string> details;  // lines under the scene line (what a view reads)
  std::string counters;              // what changes with time alone (score, countdown)
  std::vector<std::string> debug;    // lines shown with --debug only
  // Things that have a number in this place whether or not a finger can
  // reach them now (a Continue not offered yet), numbered first in this
  // order, so that none of the place's numbers moves when one comes or goes.
  std::vector<platform::ClipPtr> numbered;
};

// Something the player can tell of the game; the line after an input says
// which came and which went.
struct Fact {
  // Held, Picked: the inventory; At: the screen or scene; View: a close-up
  // or a note open; Popup: a pop-up or dialog up; Progress: a flag of the
  // level set; Setting: a setting as the player set it ("music off");
  // Looks: the text of a listed thing (the terminal adds these itself);
  // Control: the look of a part of a puzzle (its change is said, not its
  // coming or going, which is the view's).
  enum Kind { Held, Picked, At, View, Popup, Progress, Setting, Looks, Control };
  Kind kind;
  std::string id;    // which one: the same id from one look to the next
  std::string text;  // in the player's words
  bool operator==(const Fact&) const = default;
};

struct DocumentHooks {
  // The "main" part of a dump; unset or a null value leaves the key out.
  std::function<nlohmann::ordered_json()> main;
  // The "level" part of a dump (null when no level is live); unset leaves it out.
  std::function<nlohmann::ordered_json()> level;
  // The live level clip, or null.
  std::function<platform::ClipPtr()> levelClip;
  // The terminal: where the player is, how a reachable clip shows (unset: its
  // caption), and what the player can tell of the game.
  std::function<PlaceView()> place;
  std::function<Shown(const platform::ClipPtr& clip)> show;
  std::function<std::vector<Fact>()> facts;
};

struct DriverOptions {
  // Print "opened: <address>" lines as the game opens addresses (the script
  // mode, and the terminal when no opener program exists).
  bool printOpened = true;
  // The terminal: show debug-trace lines as they come, and the paths of the
  // listed clips and the game's own state lines.
  bool trace = false;
  bool debug = false;
  // The terminal: where it keeps the numbers of the places and the keys of
  // the items from one run to the next (empty: kept for this run only).
  std::string keysFile{};
  // The terminal: the folder of the walkthrough texts (level1.txt, ...)
  // that the hint key shows.
  std::string walkthroughDir{};
};

// A clip that a finger can reach now, for the interactive screen.
struct Tappable {
  platform::ClipPtr clip;
  std::string path;  // from the main timeline
  bool pressOnly = false;
};

// How long the interactive screen waits for the game to settle after a change
// before it redraws, so that the numbers shown stay valid: a short while when
// input is open, longer while an animation holds it.
inline constexpr std::int64_t kSettleMs = 150;
inline constexpr std::int64_t kLockedSettleMs = 1000;

// The most virtual time one `wait` (or one `step`) may cover: a day, far more
// than any timer of the game needs, and little enough that the longest
// accepted command runs for a fraction of a second (and that the clock, at
// one such command a line, cannot come near where its sums would overflow).
// The page's return from hidden feeds at most as much.
inline constexpr std::int64_t kMaxWaitMs = session::kMaxCatchUpMs;

// The longest line a script may hold, far above any command's (a path of
// instance names, a few numbers), and few enough bytes to hold at once.
inline constexpr std::size_t kMaxScriptLineBytes = 64 * 1024;

// The largest script file read (a script is read whole before it runs), far
// above any real one, and little enough to hold at once.
inline constexpr std::size_t kMaxScriptFileBytes = 64 * 1024 * 1024;

// The largest keys file the terminal reads: the numbers of every place of
// the four levels take a few dozen KB.
inline constexpr std::size_t kMaxKeysFileBytes = 1024 * 1024;

// One command of the script language.
struct CommandInfo {
  std::string name;
  std::vector<std::string> forms;  // the forms of its arguments ("PATH", "X Y"); {""} for none
  std::string note;                // added to its usage message ("(a whole number, 0 or more)")
  std::string what;                // what it does, in a few words
};
// The command's forms as typed, "tap PATH | tap X Y".
std::string usageOf(const CommandInfo& command);

class Driver {
 public:
  Driver(platform::Runtime& runtime, DocumentHooks hooks = {}, DriverOptions options = {});

  // Runs one command line and returns what it prints (each line ends in
  // '\n'; empty when it prints nothing). After the app has quit it returns
  // "" and does nothing.
  std::string command(const std::string& line);
  // Runs a script to its end or until the app quits (printing "quit").
  // A byte-order mark before the first line is skipped. A line longer than
  // kMaxScriptLineBytes ends the run unread: the return value says which
  // line; nothing when the script ran to its end or the app quit.
  std::optional<std::string> run(std::istream& in, std::ostream& out);
  // The terminal mode: shows the screen, reads keys and commands from `fd`,
  // and feeds real time into the runtime between inputs. Returns at the end
  // of input, on "quit" typed by the player, or when the app quits.
  void interactive(int fd, std::ostream& out);
  // The terminal fed one line by the player on virtual time: what the
  // player sees until the game has settled (at most `limitMs` later), ending
  // in the prompt. For tests and the terminal's line interface.
  std::string type(const std::string& line, std::int64_t limitMs = 10'000);
  // One line typed at the terminal: what it prints at once.
  std::string enter(const std::string& line);
  // What the terminal prints now (a redraw once the game has settled, the
  // line saying what an input did, trace lines), ending in the prompt when
  // it prints anything; "" when nothing is due.
  std::string poll();
  bool leaving() const { return leaving_; }

  // The page's words. notePageTap(p): a finger comes down at stage point p
  // (called before the press reaches the game); pageNote() then, once the
  // game has settled, gives the line that says what the tap did (as the
  // terminal's, without its "* ") when the tap changed nothing the player
  // sees or was refused, else "". `busy`: the game holds input now; `band`:
  // a strip of the stage where the line covers none of the things a finger
  // can reach.
  struct PageNote {
    std::string line;
    bool busy = false;
    platform::Rect band;
  };
  void notePageTap(platform::Point p);
  PageNote pageNote();
  // The keys the terminal takes, for `help`.
  static std::string keyHelp();

  bool quit() const { return runtime_.quitRequested(); }

  // The commands of the script language, in the order `help` lists them.
  static std::vector<CommandInfo> commands();
  // The list `help` prints: one command a line with what it does.
  static std::string commandHelp();

  // The pieces of the output, usable by tests.
  nlohmann::ordered_json dump();
  std::string tree(const std::string& path = "");
  // The clip at PATH, or null with the reason in `why`.
  platform::ClipPtr resolve(const std::string& path, std::string& why) const;
  // Instance-name path of `clip` from the main timeline ("level" paths are
  // not used here).
  std::string pathOf(const platform::ClipPtr& clip) const;
  // The clips a tap or press would reach now, in display order.
  std::vector<Tappable> tappables() const;
  // The path the terminal shows for `clip`: "level.<...>" below the live
  // level clip (the form the tap command takes), else its path.
  std::string shownPath(const platform::ClipPtr& clip) const;
  // The terminal screen now, in words (the numbers it shows are the ones a
  // typed number taps from now on).
  std::string screen();

 private:
  std::string tapAt(platform::Point p, bool press, const std::string& what);
  std::string tapPath(const std::string& path, bool press);
  std::string takeOpened();
  using Args = std::vector<std::string>;
  struct Command {
    CommandInfo info;
    // Runs the command on its arguments (the words after its name); none when
    // they fit none of its forms, for the usage message.
    std::optional<std::string> (*run)(Driver&, const Args&);
  };
  static const std::vector<Command>& table();
  std::optional<std::string> tapCommand(const Args& args, bool press);
  bool inputEnabled() const;

  // One look at the terminal screen.
  struct Listed {
    Tappable tappable;
    Shown shown;
    int order = 0;     // in display order
    std::string name;  // a control's name without its state and presses
  };
  struct View {
    std::string signature;  // what the screen shows, less the time and the counters
    std::string text;
    std::map<std::string, Listed> keys;  // by key
    std::map<std::string, int> numbers;  // by path, in the place
    std::string place;
    int nextNumber = 1;
    std::vector<Fact> facts;
    PlaceView where;
  };
  View look();
  void adopt(View& v);
  std::string feedback(const View& now);
  void markTapped(const Listed& l);
  std::string itemKey(const std::string& gameKey);
  void loadKeys();
  void saveKeys();
  std::string walkthrough() const;
  std::string carriedLine() const;
  std::string takeTrace();
  std::string withPrompt(std::string out);

  platform::Runtime& runtime_;
  DocumentHooks hooks_;
  DriverOptions options_;
  std::size_t openedPrinted_ = 0;
  bool quitPrinted_ = false;
  // The terminal. A clip keeps its number in its place (PlaceView::key), so
  // that one appearing or going does not move the others, and a return to
  // the place finds the numbers as they were.
  View shown_;  // what the terminal shows
  // The numbers given in each place the player has been, kept for a return.
  std::map<std::string, std::pair<std::map<std::string, int>, int>> numberings_;
  std::string seen_;  // the signature last looked at, and since when
  std::int64_t seenSince_ = 0;
  bool redraw_ = false;    // the player asked for the screen
  bool acted_ = false;     // the player tapped: say what it did
  std::string actedKind_;  // the kind of the clip tapped
  std::string actedText_;  // what the screen called it
  std::string actedName_;  // the control pressed, and its presses so far (0: none)
  int actedPresses_ = 0;
  std::size_t soundsBefore_ = 0;  // the sound log's length at the tap
  bool soundHeard() const;
  bool unseen_ = false;  // the last line said what changed nothing in sight
  std::int64_t tappedAt_ = 0;
  // The short keys of the items ("i1") by the game's keys ("i23"): an item
  // keeps its key while carried.
  std::map<std::string, std::string> itemKeys_;
  // The player's presses on the controls that count them, by path, while
  // in one place.
  std::map<std::string, int> presses_;
  std::string pressesPlace_;
  std::map<std::string, std::string> savedItemKeys_;  // as last saved
  bool keysLoaded_ = false;
  std::string keysNote_;      // said once: the keys file could not be read or written
  bool keysUnsaved_ = false;  // a save of the keys failed (said once)
  bool promptShown_ = false;
  // The keys typed on one line after the first, each entered once the game
  // has settled after the one before.
  std::vector<std::string> queuedKeys_;
  std::string openingsSaid();
  std::vector<bool> openingSaid_;  // by the browser's openings: its outcome said
  bool leaving_ = false;
  std::size_t traceShown_ = 0;
};

}  // namespace driver
