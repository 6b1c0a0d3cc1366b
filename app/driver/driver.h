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
#include <string>
#include <vector>

#include "platform/clip.h"
#include "platform/runtime.h"

namespace driver {

// The ad stand-in's mode named by "none", "fill" or "nofill" (as in --ads and
// the ads command); none for any other word.
std::optional<platform::AdsMode> parseAdsMode(const std::string& word);

struct DocumentHooks {
  // The "main" part of a dump; unset or a null value leaves the key out.
  std::function<nlohmann::ordered_json()> main;
  // The "level" part of a dump (null when no level is live); unset leaves it out.
  std::function<nlohmann::ordered_json()> level;
  // The live level clip, or null.
  std::function<platform::ClipPtr()> levelClip;
  // Lines the interactive screen shows under the screen line (level, scene,
  // inventory, open views, pop-ups and dialogs). A change redraws the screen.
  std::function<std::vector<std::string>()> status;
  // Lines that change with time alone (score, countdown): shown with the
  // status lines, but a change of them alone redraws nothing.
  std::function<std::vector<std::string>()> counters;
  // Where the player is (screen, scene, open view, pop-up), as a key: the
  // numbers of the list are given afresh when it changes. Unset: the screen.
  std::function<std::string()> place;
  // A name for a main-timeline label ("level choice"); empty for none.
  std::function<std::string(const std::string& label)> screenName;
  // What a tap on a listed clip does, in a few words ("arrow right"); empty
  // for none (the list then shows its path alone).
  std::function<std::string(const platform::ClipPtr& clip)> describe;
};

struct DriverOptions {
  // Print "opened: <address>" lines as the game opens addresses (the script
  // mode, and the terminal when no opener program exists).
  bool printOpened = true;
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
inline constexpr std::int64_t kMaxWaitMs = 86'400'000;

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
  void run(std::istream& in, std::ostream& out);
  // The terminal mode: shows the screen, reads a number or a command from
  // `fd`, and feeds real time into the runtime between inputs. Returns at the
  // end of input, on "quit" typed by the player, or when the app quits.
  void interactive(int fd, std::ostream& out);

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
  // The interactive screen in words.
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
  // What the screen shows, less the time and the counters: a change of it
  // calls for a redraw.
  std::string signature() const;

  platform::Runtime& runtime_;
  DocumentHooks hooks_;
  DriverOptions options_;
  std::size_t openedPrinted_ = 0;
  bool quitPrinted_ = false;
  // The numbers shown on the interactive screen. A clip keeps its number for
  // as long as the place (DocumentHooks::place) stays the same, so that one
  // appearing or going does not move the others.
  std::map<int, Tappable> listed_;
  std::map<std::string, int> numbers_;  // by path, in the place below
  std::string numbersPlace_;
  int nextNumber_ = 1;
};

}  // namespace driver
