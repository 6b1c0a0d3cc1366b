// The runtime: one thread, one virtual clock, the display tree, input, app
// events, timers, tweens and the services.
//
// Time. The clock counts virtual milliseconds. Work is ordered by due time:
// frame steps fall every 1000/fps ms (fps from the asset library), timers and
// tween completions at their deadlines. Work due at the same instant runs
// timers first, in the order they were scheduled (a delay when it was
// started, an interval's next tick when its previous tick ran), then the
// frame step. Events from outside (taps, keys, app, network and ad events)
// are handled between work items, never inside a handler. Nothing sleeps:
// advance(ms) runs all the work due up to now + ms, and only the driver's
// interactive mode feeds real time into it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/assets.h"
#include "platform/clip.h"
#include "platform/services.h"

namespace platform {

enum class Key { Back, Menu, Search, Other };

struct KeyEvent {
  Key key = Key::Other;
  mutable bool defaultPrevented = false;
  void preventDefault() const { defaultPrevented = true; }
};

enum class AppEvent { Activate, Deactivate, Invoke, StageActivate, AddedToStage };
struct AppEventInfo {
  AppEvent type;
};

enum class Ease { Default, SineIn };

using TimerId = std::uint64_t;

struct RuntimeOptions {
  std::filesystem::path dataDir;  // stores; empty = StoreDirectory::defaultDir()
  AdsMode ads = AdsMode::Fill;
  bool netUp = true;
  bool realNetwork = false;  // read the device's interfaces instead of the scripted list
};

class Runtime {
 public:
  Runtime(const AssetLibrary& library, RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  const AssetLibrary& library() const { return library_; }
  // A fresh, stopped instance of `symbol` (not in the tree).
  ClipPtr createClip(const std::string& symbol, const std::string& name = "");

  // --- stage ---
  // The stage root; the main timeline is its only child once placed.
  ClipPtr stage() const { return stage_; }
  // Creates the document symbol's clip, places it on the stage at (0, 0) and
  // fires AddedToStage to the app listeners. Returns the main timeline.
  ClipPtr placeDocument(std::weak_ptr<void> documentObject);
  ClipPtr mainTimeline() const { return main_; }
  // Clips on the stage in pre-order (a parent before its children, children
  // back to front), the main timeline at depth 0; used by the driver.
  void forEachOnStage(const std::function<void(const ClipPtr&, int depth)>& fn) const;

  // --- clock and work ---
  std::int64_t now() const { return now_; }
  double frameMs() const { return 1000.0 / library_.stage().fps; }
  // Runs every work item due up to now() + ms, then sets the clock there.
  // advance(), stepFrames() and stepFrame() called from a handler that runs
  // inside a frame step are refused (a line to the trace): a step never runs
  // inside a step.
  void advance(std::int64_t ms);
  // Runs the next `n` frame steps (and every timer due before each).
  void stepFrames(int n);
  // Runs only due work up to the next frame step inclusive (one frame).
  // One frame step (after the timers due at or before its instant): running
  // tweens first move to where they stand at this instant, then
  //  1. Pending phase: the clips that hold a pending handler entry at the start
  //     of the step, in display pre-order (a parent before its children,
  //     children back to front). Each one still on stage and still on the
  //     entry's frame runs its handler; entries made during this phase wait
  //     for the next step.
  //  2. Advance phase: the playing clips on stage, in pre-order as the tree
  //     stands when the phase starts; a clip moved by a go-to (or created)
  //     since the step began is skipped; each other one moves one frame
  //     (rebuilding children and running the reached frame's handler). A clip
  //     that leaves the stage during the phase is skipped when its turn comes.
  // A handler may remove, move or re-create any clip, itself and its parent
  // included (or replace the main timeline): clips stay alive while they run,
  // and removed clips are skipped. The runtime itself must outlive every call
  // into it: nothing that it runs may destroy it.
  void stepFrame();
  std::uint64_t stepSerial() const { return stepSerial_; }
  // When the next work falls on the clock (the next frame step, or a timer
  // or tween's end before it): until then nothing changes unless from
  // outside (a tap, a key, an app, network or ad event).
  std::int64_t nextDue() const;

  // Timers: `fn` runs only while `life` is not expired. A deadline beyond the
  // clock's range is held at its end (it never comes).
  TimerId setTimeout(std::int64_t ms, std::function<void()> fn,
                     std::weak_ptr<const void> life = forever());
  TimerId setInterval(std::int64_t ms, std::function<void()> fn,
                      std::weak_ptr<const void> life = forever());
  void clearTimer(TimerId id);  // unknown or stopped ids are harmless
  bool timerActive(TimerId id) const;
  int activeTimers() const;
  int activeTweens() const;

  // --- tweens ---
  // Moves the clip's x and/or y from its value now to the target over
  // `seconds`, ending exactly on the target. `done` runs at the end (on the
  // timer queue, ordered with timers). A newer tween of the same property of
  // the same clip replaces the older one, whose `done` then never runs.
  void tweenTo(const ClipPtr& clip, std::optional<double> x, std::optional<double> y,
               double seconds, Ease ease, std::function<void()> done = {},
               std::weak_ptr<const void> life = forever());

  // --- input ---
  // The clip a finger at `p` (stage coordinates) reaches, after the tap gates
  // (see Runtime::hitTest in runtime.cpp for the rule). Null for nothing.
  ClipPtr hitTest(Point p) const;
  // Press then release at `p`: Press listeners run on the press target, then
  // Tap listeners if the release lands on the same clip. Both bubble to the
  // ancestors. Returns the number of listeners that ran.
  int tap(Point p);
  int press(Point p);  // the touch alone
  // The finger lifted at `p` after press(): the Tap listeners run when the hit
  // test at `p` gives the clip the press reached (the tap of a finger that
  // moved off its clip is lost). Without a press since the last release,
  // nothing runs. tap(p) is press(p) then release(p).
  int release(Point p);
  // Centre of what is seen of the clip's hit area (visibleStageBounds), in
  // stage coordinates; none when it has no hit area or none of it is seen.
  std::optional<Point> centreOf(const ClipPtr& clip) const;

  // --- app events ---
  void addAppListener(AppEvent type, Listener<AppEventInfo> l);
  void removeAppListener(AppEvent type, const ListenerId& id);
  void addKeyListener(Listener<KeyEvent> l);
  void removeKeyListener(const ListenerId& id);
  // Sends the key; returns whether the default action was suppressed. An
  // unsuppressed back key quits the app.
  bool keyDown(Key key);
  void fireApp(AppEvent type);
  // The app going away / coming back (Activate and StageActivate both fire).
  void appAway() { fireApp(AppEvent::Deactivate); }
  void appBack();

  // --- services ---
  Trace& trace() { return trace_; }
  Sound& sound() { return sound_; }
  StoreDirectory& stores() { return *stores_; }
  Network& network() { return *network_; }
  ScriptedNetwork* scriptedNetwork() { return scripted_; }  // null with the real provider
  void setNetUp(bool up);  // scripted: sets the list and fires the change event
  Browser& browser() { return browser_; }
  AdsService& ads() { return ads_; }

  // Stage settings, as the app asks for them. Headless they change nothing; a
  // front end that draws the stage stretches it to its whole surface (aspect
  // ratio not kept) when `exactFit`, anchors it at the top left when
  // `alignTopLeft`, and delivers touches as taps and presses (never as raw
  // touch points) when `gestureInput`.
  struct StageSettings {
    bool exactFit = false, alignTopLeft = false, gestureInput = false;
  };
  void setStageScaleExactFit() { stageSettings_.exactFit = true; }
  void setStageAlignTopLeft() { stageSettings_.alignTopLeft = true; }
  void setGestureInput() { stageSettings_.gestureInput = true; }
  const StageSettings& stageSettings() const { return stageSettings_; }
  void setKeepAwake(bool on) { keepAwake_ = on; }
  bool keepAwake() const { return keepAwake_; }

  void quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

 private:
  friend class Clip;
  struct Impl;
  void runDue(std::int64_t until);  // timers and frame steps due up to `until`
  void runFrameStep();
  std::int64_t frameTime(std::int64_t step) const;  // when frame step `step` (1, 2, ...) falls
  int deliver(ClipEvent event, const ClipPtr& target, Point p);
  TimerId addTimer(std::int64_t ms, std::int64_t period, std::function<void()> fn,
                   std::weak_ptr<const void> life, bool internal);
  void finishTween(std::uint64_t group);
  // Called for each clip taken out of the tree: a clip on a list of the frame
  // step in progress stays alive until the step is done with that list.
  void keepListedAlive(Clip& clip);

  const AssetLibrary& library_;
  RuntimeOptions options_;
  std::unique_ptr<Impl> impl_;
  ClipPtr stage_;
  ClipPtr main_;
  std::int64_t now_ = 0;
  std::uint64_t stepSerial_ = 0;
  // Clips that play or hold a pending entry (kept by Clip).
  std::shared_ptr<ClipCounts> counts_ = std::make_shared<ClipCounts>();
  std::uint64_t pendingPhase_ = 0;  // the step serial while its pending phase runs, else 0
  std::int64_t framesDone_ = 0;
  bool inStep_ = false;
  Trace trace_;
  Sound sound_;
  std::unique_ptr<StoreDirectory> stores_;
  std::unique_ptr<Network> network_;
  ScriptedNetwork* scripted_ = nullptr;
  Browser browser_;
  AdsService ads_;
  StageSettings stageSettings_;
  bool keepAwake_ = false;
  bool quit_ = false;
  std::weak_ptr<Clip> pressed_;  // what the last press reached, until its release
};

}  // namespace platform
