// The narrator: what an input did, told the same way by both front ends.
// Given the input and what the player could tell of the game before it and
// after it, it gives an account (what was tapped; what it did: took, used,
// opened, looked closer, went back, turned, answered, counted, refused and
// why, or nothing) and the sentence for it. The terminal prints the sentence
// ("* Taken: a crowbar."); the page gets the account in its frame's JSON
// and shows its sentence when the screen does not show what the tap did.
//
// What the player can tell of the game comes as facts (see Fact), read by
// the front end's side of the game (app/driver/probe.h): the narrator reads
// no clip itself.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/clip.h"
#include "platform/layout.h"
#include "platform/runtime.h"

namespace session {

// Something the player can tell of the game; the account of an input says
// which came and which went.
struct Fact {
  // Held, Picked: the inventory; At: the screen or scene; View: a close-up
  // or a note open; Popup: a pop-up or dialog up; Progress: a flag of the
  // level set (its text, when it has one, is said as it comes: what a tap
  // did out of sight, the exit door's opening); Setting: a setting as the
  // player set it ("music off"); Looks: the text of a listed thing; Control:
  // the look of a part of a puzzle (its change is said, not its coming or
  // going, which is the view's); Seen: a thing of the place the screen
  // draws with its name, reached by a tap or not (a valve turned, a door
  // opened), by the id its Looks has while it is listed: leaving the list it
  // has a new look, not gone; coming into it, it is not new.
  enum Kind { Held, Picked, At, View, Popup, Progress, Setting, Looks, Control, Seen };
  Kind kind;
  std::string id;    // which one: the same id from one look to the next ("note 3" for
                     // an item read in a close-up of its own, "item 4" for another)
  std::string text;  // in the player's words
  bool operator==(const Fact&) const = default;
};

// A thing a finger can reach, as the screen lists it.
struct Thing {
  std::string path;    // from the main timeline: the same thing from one look to the next
  std::string kind;    // the clip's kind ("target", "button", ...)
  std::string text;    // what the screen calls it ("a wooden chest", "go right")
  bool named = false;  // listed under its own name: a thing of the place or a pop-up's button
  std::string name;    // a control's name without its state ("button 2")
  bool countsPresses = false;  // a control whose presses are counted while in one place
};

// The input an account is of.
struct Input {
  enum class Kind {
    None,   // none: what changed by itself
    Tap,    // a tap (or a key the terminal lists) that reached the game
    Held,   // a tap the game ignored, as it holds input (a fly-in, a door, a view opening)
    AdTap,  // a tap on the full-screen ad off its close button: it covers the game
  };
  Kind kind = Kind::None;
  Thing tapped;         // what the tap reached (empty when it reached nothing listed)
  int presses = 0;      // a control's presses so far in this place, this one included
  bool sound = false;   // a sound started after the tap
  bool opened = false;  // the game opened a web address after the input
  // How the tapped thing looked just as the tap had reached the game (a
  // wheel turned on), before anything it set going ("" when not seen).
  std::string lookAfter;
};

struct Account {
  enum class Kind {
    Nothing,       // nothing the player can tell
    Went,          // to another scene
    Took,          // an item into the inventory
    Used,          // an item out of it
    Picked,        // an item picked, to be tapped where it should go
    PutBack,       // the picked item let go
    Opened,        // a pop-up, dialog or note opened (or a question asked)
    Closed,        // a pop-up or dialog closed
    LookedCloser,  // a close-up or its detail opened
    WentBack,      // out of a detail, a close-up or a note
    Turned,        // a thing or a part of a puzzle changed its look
    Appeared,      // a thing listed that was not
    Gone,          // a thing no longer listed
    Answered,      // a question answered
    Counted,       // a press counted
    Set,           // a setting changed ("music off")
    Refused,       // the tap was refused: `why` says why
    Held,          // the game holds input: the tap did nothing
    Heard,         // a change out of sight (or the exit door's opening), said where the player is
  };
  struct Effect {
    Kind kind;
    std::string text;  // its part of the sentence ("taken: a crowbar")
    bool operator==(const Effect&) const = default;
  };
  Input::Kind input = Input::Kind::None;
  std::string tapped;  // what was tapped, as listed ("" when nothing listed)
  std::vector<Effect> effects;
  std::string
      why;  // of a refusal or a held tap: "wrong item", "nothing picked", "input held", "ad"
  // Whether the screen shows what the input did (a take, a new view): the
  // page says in words only what it does not show.
  bool inSight = true;
  std::string sentence;  // the whole line ("Taken: a crowbar."); "" when nothing is said
  // The line shown before is taken back (the player is no longer where it
  // was said); with no effects, that is all.
  bool clears = false;
  // The first effect's kind, Nothing when none.
  Kind kind() const { return effects.empty() ? Kind::Nothing : effects.front().kind; }
};

// The words of the lines: "a key" -> "A key"; "a small key" -> "small key"
// (no "a ", "an " or "the " before it); a sentence: capitalised, with a full
// stop unless it ends in one already.
std::string capitalised(std::string s);
std::string withoutArticle(const std::string& s);
std::string sentence(const std::string& s);

// The words of a kind in the page's JSON ("took", "looked closer").
std::string kindName(Account::Kind kind);
// The account as the page's frame carries it, with the band of the stage
// where the page shows its line ([x, y, w, h]).
nlohmann::ordered_json accountJson(const Account& account, const platform::Rect& band);

// The account of `input` from the facts `before` it to those `after` it;
// `scene`, if given: the facts when the scene was last seen with nothing
// open over it (a close-up closing back to it says what changed in it).
Account narrate(const Input& input, const std::vector<Fact>& before, const std::vector<Fact>& after,
                const std::vector<Fact>* scene = nullptr);

// How long the game must stand still after an input before its account is
// given (a front end that shows it sooner would say what is not yet done): a
// short while while input is open, longer while an animation holds it.
inline constexpr std::int64_t kSettleMs = 150;
inline constexpr std::int64_t kLockedSettleMs = 1000;
// How long the page shows a line it says.
inline constexpr std::int64_t kShownMs = 2000;

// Whether the game holds input now: no tap reaches anything of it.
bool inputHeld(const platform::Runtime& runtime);

// Where on the stage the page shows the line: the layout's band for it
// (platform/layout.h), a strip over which nothing of the screen's top layer
// lies, nor the ad banner, for the screen as it stands in `view` (the page's
// CSS size; an empty view: the stage's own).
platform::Rect feedbackBand(const platform::Runtime& runtime, platform::layout::View view = {});

// The narrator of one front end: it notes each input as it reaches the
// game (what it reached, a control's presses in the place) and gives its
// account. The terminal asks for the account when it redraws
// (tell); the page, frame by frame, once the game has settled (settled).
class Narrator {
 public:
  // What the narrator reads of the game, through the front end.
  struct Reader {
    std::function<std::vector<Fact>()> facts;  // what the player can tell now
    // The listed thing under stage point p, if any.
    std::function<std::optional<Thing>(platform::Point p)> thingAt;
    // Both at once, as they stand now (a front end that reads them from one
    // listing of the screen); unset: facts, then thingAt.
    std::function<std::pair<std::vector<Fact>, std::optional<Thing>>(platform::Point p)>
        factsAndThingAt;
    std::function<std::string()> place;  // where the player is: presses count within one place
    // How the thing at `path` (Thing::path) shows now, reached or not ("" when
    // it is gone).
    std::function<std::string(const std::string& path)> looks;
  };
  Narrator(platform::Runtime& runtime, Reader reader);

  // The player taps `thing` (as listed), about to reach the game.
  void tapping(const Thing& thing);
  // A tap at stage point p is about to reach the game: what lies there (the
  // page). When the game holds input, the tap is said at once (see atOnce)
  // and a tap waiting for its account goes on waiting; otherwise a tap still
  // waiting gets its account at once, as things stand.
  void tappingAt(platform::Point p);
  // The tap noted last has reached the game: how the thing tapped looks now.
  void tapped();
  // A tap that reached no listed thing (a script's tap typed at the terminal).
  void tappingNothing(const std::string& kind);
  // A tap on the full-screen ad, off its close button: said at once.
  void tappedAd();
  // An account to give at once (a held tap, a tap on the ad, a tap overtaken
  // by the next), oldest first, each once.
  std::optional<Account> atOnce();
  // Whether a tap waits for its account.
  bool pending() const { return pending_.has_value(); }
  // The presses counted of the control at `path` in the place now.
  int presses(const std::string& path) const;
  // The place the player is in now (from the terminal's look): a new place
  // starts the counts afresh.
  void at(const std::string& place);

  // The account of the tap waiting (or of no input) from `before` to
  // `after`; the tap is used up.
  Account tell(const std::vector<Fact>& before, const std::vector<Fact>& after);
  // The page, each frame: once the game has stood still since the last tap
  // (kSettleMs, kLockedSettleMs while it holds input), the tap's account;
  // nothing before, nor without a tap.
  std::optional<Account> settled();
  // The page, each frame: the account to give now (at once, or settled);
  // while a line it said is shown (kShownMs), the next account `clears` it
  // once the player is elsewhere (one of its own if no tap waits).
  std::optional<Account> next();

 private:
  void note(Input input);
  std::string placeNow() const;
  void ready(Account account);

  platform::Runtime& runtime_;
  Reader reader_;
  struct Pending {
    Input input;
    std::vector<Fact> before;  // the page: the facts at the tap
    std::int64_t at = 0;
    std::size_t sounds = 0, opened = 0;  // the services' logs at the tap
  };
  std::optional<Pending> pending_;
  // Accounts to give at once, oldest first, each with the place it was
  // made in: its line belongs there.
  std::vector<std::pair<Account, std::string>> ready_;
  std::vector<Fact> seen_;  // the facts last seen by settled(), and since when
  bool seenHeld_ = false;
  std::int64_t seenSince_ = 0;
  std::optional<std::string> shownIn_;  // the place of the line shown, until shownUntil_
  std::int64_t shownUntil_ = 0;
  bool clearing_ = false;    // the next account clears the line shown
  std::vector<Fact> scene_;  // the facts when last at rest in a scene (see narrate)
  std::map<std::string, int> presses_;
  std::string pressesPlace_;
};

}  // namespace session
