// A front end's session with the runtime: real time fed to the virtual clock,
// the app hidden and shown again, fingers on the screen, and the services'
// news taken as the front end acts on it. The page (app/web/main.cpp) and the
// terminal's real-time mode (Driver::interactive) run on it; it sleeps and
// reads no clock itself: every call names the real time it happens at, so
// that tests run it on made-up times.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/session/narrator.h"
#include "platform/clip.h"
#include "platform/runtime.h"

namespace session {

// The most real time one frame feeds into the clock: a stall of the front
// end (a debugger, a slow device, a tab the browser throttled) moves the game
// on by this much at most instead of replaying the gap in one go.
inline constexpr double kMaxFrameGapMs = 250;

// The most virtual time fed at once: a day, far more than any timer of the
// game needs. It bounds the time spent hidden that the return feeds to the
// game, and one wait or step of the driver's scripts.
inline constexpr std::int64_t kMaxCatchUpMs = 86'400'000;

// What the services did since the front end last asked.
struct Events {
  struct Sound {
    std::string name;  // empty: every sound stops
    int loops = 0;
  };
  std::vector<Sound> sounds;
  std::vector<std::string> opened;  // web addresses to open (others are traced, not opened)
  std::vector<std::string> trace;

  bool empty() const { return sounds.empty() && opened.empty() && trace.empty(); }
};

// Whether a full-screen ad covers the game now: a press then goes to the ad,
// not to the game (the one place this rule is written).
bool adCovers(platform::Runtime& runtime);

class Session {
 public:
  // The services' news is taken from the runtime's start.
  explicit Session(platform::Runtime& runtime);

  // --- real time ---
  // The times below are milliseconds of one steady clock of the front end's
  // own (the page's performance.now(), the terminal's steady clock). A time
  // earlier than one already seen, or not finite, feeds nothing (a hide or a
  // show at such a time still sends the app away or brings it back).
  //
  // A frame at real time `nowMs`: the clock moves on by the real time since
  // the previous frame (at most kMaxFrameGapMs; none at the first frame or
  // while hidden), in whole milliseconds, the fraction kept for the next.
  void frame(double nowMs);
  // The front end hidden: the real time up to `nowMs` is fed as a frame
  // feeds it, then the app is sent away. Once: a hide while hidden does
  // nothing.
  void hide(double nowMs);
  // Shown again: the time spent hidden (at most kMaxCatchUpMs) is fed to the
  // game, the app being away, then the app comes back. Nothing when not hidden.
  void show(double nowMs);
  bool hidden() const { return hiddenSince_.has_value(); }

  // --- fingers ---
  // One finger at a time, by the front end's pointer ids: a press while
  // another finger is down is ignored, and only the pressing finger's lift
  // (or cancel) ends its press. While a full-screen ad is on show it covers
  // the game: a press then goes to the ad, whose close button (adCloseBox)
  // closes it when the same finger lifts inside it; and a press made before
  // the ad appeared completes no tap on the game once the ad shows.
  void pointerDown(int id, platform::Point p);
  void pointerUp(int id, platform::Point p);
  // The finger's press ends without a tap (the system took the touch).
  void pointerCancel(int id);
  // The full-screen ad's close button, in stage coordinates.
  platform::Rect adCloseBox() const;
  // From now on the narrator hears of every press that reaches the game
  // (before it does) and of every tap on the ad off its close button.
  void tellTaps(Narrator& narrator) { narrator_ = &narrator; }

  // --- the services ---
  // The sounds started and stopped, the web addresses opened and the trace
  // lines written since the last call.
  Events takeEvents();

 private:
  void feed(double ms);  // onto the carry; the whole milliseconds to the clock
  // Ends the press of a finger on the game once a full-screen ad covers it.
  void coverPress();

  platform::Runtime& runtime_;
  std::optional<double> last_;         // the real time fed up to
  double carryMs_ = 0;                 // real time not yet on the clock (under 1 ms)
  std::optional<double> hiddenSince_;  // set while hidden
  // The finger down (its pointer id) and what its press reached.
  enum class Press { Game, Ad, Lost };
  std::optional<int> finger_;
  Press press_ = Press::Lost;
  Narrator* narrator_ = nullptr;
  // How far the news has been taken (the driver's dumps take their own share
  // through the services' take functions, so these keep their own).
  std::size_t soundsSeen_ = 0, openedSeen_ = 0, traceSeen_ = 0;
};

}  // namespace session
