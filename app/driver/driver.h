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

#include "app/driver/probe.h"
#include "app/session/session.h"
#include "platform/clip.h"
#include "platform/runtime.h"

namespace driver {

// The words of a line, split at white space.
std::vector<std::string> words(const std::string& line);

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
  // of input, on "quit" typed by the player, or when the app quits. Its
  // lines are broken between words to `width()` when given and above 0.
  void interactive(int fd, std::ostream& out, const std::function<int()>& width = {});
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
    int order = 0;         // in display order
    std::string name;      // a control's name without its state and presses
    session::Thing thing;  // as the narrator knows it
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
    // The things numbered in the place that show but take no tap now (a
    // Continue with no saved game): by key, as listed.
    std::map<std::string, std::string> unavailable;
  };
  View look();
  void adopt(View& v);
  std::string feedback(const View& now);
  void markTapped(const Listed& l);
  std::string itemKey(const std::string& gameKey);
  void loadKeys();
  void saveKeys();
  std::string walkthrough() const;
  std::vector<std::string> heldEntries(const View& v) const;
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
  bool redraw_ = false;  // the player asked for the screen
  bool acted_ = false;   // the player tapped: say what it did
  Probe probe_;
  session::Narrator narrator_;
  // The short keys of the items ("i1") by the game's keys ("i23"): an item
  // keeps its key while carried.
  std::map<std::string, std::string> itemKeys_;
  std::map<std::string, std::string> savedItemKeys_;  // as last saved
  bool keysLoaded_ = false;
  std::string keysNote_;      // said once: the keys file could not be read or written
  bool keysUnsaved_ = false;  // a save of the keys failed (said once)
  bool promptShown_ = false;
  // The keys typed on one line after the first, each entered once the game
  // has settled after the one before.
  std::vector<std::string> queuedKeys_;
  std::string queuedIn_;      // the place the first key of the line led to
  bool queuedTyped_ = false;  // a key of the line was typed and is yet to be told
  bool adSaid_ = false;       // a full-page ad on show was said
  std::string openingsSaid();
  std::vector<bool> openingSaid_;  // by the browser's openings: its outcome said
  bool leaving_ = false;
  std::size_t traceShown_ = 0;
};

}  // namespace driver
