// The runtime: clock, work queue, frame steps, tweens, input and app events.
//
// Order of work on the virtual clock: each item runs at its due time; at one
// instant the timers (and tween completions) due then run first, in the order
// they were scheduled, then the frame step due at that instant. Frame step k
// falls at floor(k * 1000 / fps) ms. An interval is scheduled again (one full
// period on) just before its callback runs, so a callback that stops and
// restarts it gets a fresh interval whose first tick is a full period later.
#include "platform/runtime.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace platform {

namespace {

template <typename Visit>
void walkPreOrder(Clip& clip, const Visit& visit) {
  visit(clip);
  for (const ClipPtr& c : clip.children()) {
    if (c->children().empty())
      visit(*c);  // a leaf, without a call of its own
    else
      walkPreOrder(*c, visit);
  }
}

void visitPreOrder(const ClipPtr& clip, int depth,
                   const std::function<void(const ClipPtr&, int)>& fn) {
  fn(clip, depth);
  for (const ClipPtr& c : clip->children()) visitPreOrder(c, depth + 1, fn);
}

// `at` + `ms` (ms >= 0), held at the end of the clock's range: a deadline
// that far away never comes, and must not wrap round to the past.
std::int64_t later(std::int64_t at, std::int64_t ms) {
  return ms > std::numeric_limits<std::int64_t>::max() - at
             ? std::numeric_limits<std::int64_t>::max()
             : at + ms;
}

double ease(Ease e, double t) {
  switch (e) {
    case Ease::SineIn:
      return 1 - std::cos(t * std::numbers::pi / 2);
    case Ease::Default:
      break;
  }
  return 1 - (1 - t) * (1 - t);  // quadratic ease-out
}

}  // namespace

struct Runtime::Impl {
  struct Timer {
    TimerId id;
    std::int64_t due;
    std::uint64_t seq;    // scheduling order, for equal deadlines
    std::int64_t period;  // 0 for a one-shot delay
    std::shared_ptr<const std::function<void()>> fn;
    std::weak_ptr<const void> life;
    bool internal;  // a tween completion, not counted as a game timer
  };
  enum class Prop { X, Y };
  struct Tween {
    ClipPtr clip;
    Prop prop;
    double from, to;
    std::int64_t start, duration;
    Ease ease;
    std::uint64_t group;
  };
  // One tweenTo call: its completion timer and callback.
  struct TweenGroup {
    TimerId timer;
    std::function<void()> done;
    std::weak_ptr<const void> life;
    bool doneCancelled = false;
  };

  Symbol stageSymbol;
  std::vector<Timer> timers;
  TimerId lastTimerId = 0;
  std::uint64_t lastSeq = 0;
  std::vector<Tween> tweens;
  std::map<std::uint64_t, TweenGroup> groups;
  std::uint64_t lastGroup = 0;
  std::map<AppEvent, std::vector<Listener<AppEventInfo>>> appListeners;
  std::vector<Listener<KeyEvent>> keyListeners;
  // The frame step's lists (reused by every step, so a step must never run
  // inside a step). They hold plain pointers: a clip in the tree is owned by
  // its parent and can end only by being taken out of the tree, and a listed
  // clip taken out while its list is in use is kept in `retired` until the
  // list is done with (see Runtime::keepListedAlive).
  std::vector<Clip*> pendingList, playingList;
  std::vector<ClipPtr> retired;
  // The marks of the listed clips while the pending list / the playing list
  // is in use, else 0.
  std::uint64_t pendingListMark = 0;
  std::uint64_t listMark = 0;
  std::uint64_t lastListMark = 0;

  Timer* earliest() {
    Timer* best = nullptr;
    for (Timer& t : timers)
      if (!best || t.due < best->due || (t.due == best->due && t.seq < best->seq)) best = &t;
    return best;
  }
  const Timer* earliest() const { return const_cast<Impl*>(this)->earliest(); }
};

Runtime::Runtime(const AssetLibrary& library, RuntimeOptions options)
    : library_(library),
      options_(std::move(options)),
      impl_(std::make_unique<Impl>()),
      sound_(*this),
      browser_(trace_),
      ads_(*this) {
  impl_->stageSymbol.name = "<stage>";
  impl_->stageSymbol.file = "<runtime>";
  stage_ = std::make_shared<Clip>(*this, impl_->stageSymbol, "stage", Point{}, true, "");
  stage_->onStage_ = true;
  stores_ = std::make_unique<StoreDirectory>(
      options_.dataDir.empty() ? StoreDirectory::defaultDir() : options_.dataDir, trace_);
  if (options_.realNetwork) {
    network_ = std::make_unique<LinuxNetwork>();
  } else {
    auto scripted = std::make_unique<ScriptedNetwork>();
    scripted->setUp(options_.netUp);
    scripted_ = scripted.get();
    network_ = std::move(scripted);
  }
  ads_.setMode(options_.ads);
}

Runtime::~Runtime() = default;

ClipPtr Runtime::createClip(const std::string& symbol, const std::string& name) {
  return Clip::instantiate(*this, library_.require(symbol), name, Point{}, true);
}

// ---------------------------------------------------------------- stage

ClipPtr Runtime::placeDocument(std::weak_ptr<void> documentObject) {
  if (library_.document().empty()) throw AssetError("asset library: no document symbol");
  if (main_) stage_->detachChild(static_cast<std::size_t>(stage_->childIndex(main_)));
  main_ = Clip::instantiate(*this, library_.require(library_.document()), "main", Point{}, true);
  main_->setOwnerObject(std::move(documentObject));
  main_->parent_ = stage_;
  stage_->children_.push_back(main_);
  stage_->childPlacement_.push_back(-1);
  main_->setOnStage(true);
  fireApp(AppEvent::AddedToStage);
  return main_;
}

void Runtime::keepListedAlive(Clip& clip) {
  if ((impl_->pendingListMark != 0 && clip.pendingMark_ == impl_->pendingListMark) ||
      (impl_->listMark != 0 && clip.listedMark_ == impl_->listMark))
    impl_->retired.push_back(clip.shared_from_this());
}

// Visits the clips below the stage root in pre-order; the main timeline has
// depth 0.
void Runtime::forEachOnStage(const std::function<void(const ClipPtr&, int depth)>& fn) const {
  for (const ClipPtr& c : stage_->children()) visitPreOrder(c, 0, fn);
}

// ---------------------------------------------------------------- clock

std::int64_t Runtime::frameTime(std::int64_t step) const {
  return step * 1000 / library_.stage().fps;
}

std::int64_t Runtime::nextDue() const {
  const std::int64_t step = frameTime(framesDone_ + 1);
  const Impl::Timer* t = impl_->earliest();
  return t ? std::min(step, t->due) : step;
}

void Runtime::runDue(std::int64_t until) {
  while (!quit_) {
    const std::int64_t frameDue = frameTime(framesDone_ + 1);
    Impl::Timer* t = impl_->earliest();
    if (t && t->due <= until && t->due <= frameDue) {
      now_ = std::max(now_, t->due);
      if (t->life.expired()) {
        clearTimer(t->id);
        continue;
      }
      const auto fn = t->fn;
      if (t->period > 0) {
        t->due = later(t->due, t->period);
        t->seq = ++impl_->lastSeq;
      } else {
        clearTimer(t->id);
      }
      (*fn)();
    } else if (frameDue <= until) {
      now_ = std::max(now_, frameDue);
      runFrameStep();
    } else {
      break;
    }
  }
}

void Runtime::advance(std::int64_t ms) {
  if (inStep_) {  // a step inside the step would reuse its lists
    trace_.line("advance called inside a frame step: ignored");
    return;
  }
  const std::int64_t until = now_ + std::max<std::int64_t>(ms, 0);
  runDue(until);
  now_ = std::max(now_, until);
}

void Runtime::stepFrames(int n) {
  for (int i = 0; i < n && !quit_; ++i) stepFrame();
}

void Runtime::stepFrame() {
  if (inStep_) {
    trace_.line("stepFrame called inside a frame step: ignored");
    return;
  }
  const std::int64_t target = framesDone_ + 1;
  const std::int64_t due = frameTime(target);
  while (framesDone_ < target && !quit_) runDue(due);
}

// One frame step. Before the two phases, running tweens move to where they
// stand now. Then:
//  1. Pending phase: the clips holding a pending handler entry, collected in
//     pre-order (parent first, children back to front) as the step starts.
//     Each one still on stage, still on the entry's frame, whose entry was not
//     made during this phase, drops the entry and runs its handler.
//  2. Advance phase: the playing clips on stage, collected in pre-order once
//     the pending phase is over. At its turn a clip is skipped when it has
//     left the stage, stopped, or was moved by a go-to or created since this
//     step began; every other one moves on one frame (after its last frame to
//     frame 1), which rebuilds its children and runs the reached frame's
//     handler. Clips created during the phase wait for the next step.
// A listed clip stays alive while its list is in use (see keepListedAlive),
// so a handler may remove or re-create any clip (its own included) while the
// step runs.
//
// One walk of the tree gathers both lists. The playing list it gathers is the
// tree as the advance phase would find it unless game code ran in between, so
// the tree is walked a second time only when a pending handler ran (when
// none ran, no game code has run since the walk, so the clips it listed and
// marked for the advance phase are all still alive); and not at all while no
// clip (on stage or not) plays or holds a pending entry. A clip whose symbol
// keeps all its children on every frame moves on without a look at them.
void Runtime::runFrameStep() {
  inStep_ = true;
  ++stepSerial_;
  ++framesDone_;
  for (Impl::Tween& tw : impl_->tweens) {
    const double t =
        tw.duration <= 0
            ? 1.0
            : std::clamp(static_cast<double>(now_ - tw.start) / static_cast<double>(tw.duration),
                         0.0, 1.0);
    const double v = t >= 1.0 ? tw.to : tw.from + (tw.to - tw.from) * ease(tw.ease, t);
    if (tw.prop == Impl::Prop::X)
      tw.clip->setX(v);
    else
      tw.clip->setY(v);
  }

  auto& pending = impl_->pendingList;
  auto& playing = impl_->playingList;
  pending.clear();
  playing.clear();
  // The walk marks both lists' clips: the pending list's for the pending
  // phase, the playing list's for the advance phase (used as gathered when
  // no pending handler ran). With no pending entry anywhere the advance phase
  // follows the walk at once: the walk itself moves the playing clips it
  // meets whose moves run no game code, up to the first one whose move may
  // run some, and lists that one and every one after it.
  const std::uint64_t pendingMark = impl_->pendingListMark = ++impl_->lastListMark;
  std::uint64_t mark = ++impl_->lastListMark;
  bool listing = counts_->pending > 0;
  // With no clip playing or pending anywhere, both lists are empty.
  if (counts_->active > 0)
    walkPreOrder(*stage_, [&](Clip& c) {
      if (c.pending_) {
        c.pendingMark_ = pendingMark;
        pending.push_back(&c);
      }
      if (c.playing_) {
        if (!listing && c.advanceQuietly(stepSerial_)) return;
        listing = true;
        c.listedMark_ = mark;
        playing.push_back(&c);
      }
    });
  pendingPhase_ = stepSerial_;
  bool ran = false;
  for (Clip* c : pending) {
    if (!c->onStage_ || !c->pending_ || c->pending_->frame != c->frame_ ||
        c->pending_->madeInPhase == stepSerial_)
      continue;
    const Clip::Handler h = std::move(c->pending_->handler);
    c->clearPending();
    if (!h.life.expired()) {
      ran = true;
      (*h.fn)();
    }
  }
  pendingPhase_ = 0;
  pending.clear();
  impl_->pendingListMark = 0;
  impl_->retired.clear();

  if (ran) {
    mark = ++impl_->lastListMark;
    playing.clear();
    if (counts_->active > 0)
      walkPreOrder(*stage_, [&](Clip& c) {
        if (c.playing_) {
          c.listedMark_ = mark;
          playing.push_back(&c);
        }
      });
  }
  impl_->listMark = mark;
  Clip::advance(playing, stepSerial_);
  playing.clear();
  impl_->listMark = 0;
  impl_->retired.clear();
  inStep_ = false;
}

// ---------------------------------------------------------------- timers

TimerId Runtime::addTimer(std::int64_t ms, std::int64_t period, std::function<void()> fn,
                          std::weak_ptr<const void> life, bool internal) {
  const TimerId id = ++impl_->lastTimerId;
  impl_->timers.push_back({id, later(now_, std::max<std::int64_t>(ms, 0)), ++impl_->lastSeq, period,
                           std::make_shared<const std::function<void()>>(std::move(fn)),
                           std::move(life), internal});
  return id;
}

TimerId Runtime::setTimeout(std::int64_t ms, std::function<void()> fn,
                            std::weak_ptr<const void> life) {
  return addTimer(ms, 0, std::move(fn), std::move(life), false);
}

TimerId Runtime::setInterval(std::int64_t ms, std::function<void()> fn,
                             std::weak_ptr<const void> life) {
  const std::int64_t period = std::max<std::int64_t>(ms, 1);  // never twice at one instant
  return addTimer(period, period, std::move(fn), std::move(life), false);
}

void Runtime::clearTimer(TimerId id) {
  std::erase_if(impl_->timers, [&](const Impl::Timer& t) { return t.id == id; });
}

bool Runtime::timerActive(TimerId id) const {
  return std::any_of(impl_->timers.begin(), impl_->timers.end(),
                     [&](const Impl::Timer& t) { return t.id == id && !t.internal; });
}

int Runtime::activeTimers() const {
  return static_cast<int>(std::count_if(impl_->timers.begin(), impl_->timers.end(),
                                        [](const Impl::Timer& t) { return !t.internal; }));
}

int Runtime::activeTweens() const {
  return static_cast<int>(impl_->groups.size());
}

// ---------------------------------------------------------------- tweens

// Replacement policy: a new tween of a clip's x (or y) takes that property
// from any tween still running on it; the older tween's completion callback is
// then never called, and its other property, if any, still moves to its end.
// Positions are set at every frame step from the elapsed time, and exactly to
// the target when the tween ends (on the timer queue, at start + duration).
void Runtime::tweenTo(const ClipPtr& clip, std::optional<double> x, std::optional<double> y,
                      double seconds, Ease ease, std::function<void()> done,
                      std::weak_ptr<const void> life) {
  if (!clip || (!x && !y)) return;
  const auto duration = static_cast<std::int64_t>(std::llround(std::max(seconds, 0.0) * 1000));
  const std::uint64_t group = ++impl_->lastGroup;
  auto take = [&](Impl::Prop prop) {
    for (auto it = impl_->tweens.begin(); it != impl_->tweens.end();) {
      if (it->clip == clip && it->prop == prop) {
        const std::uint64_t old = it->group;
        it = impl_->tweens.erase(it);
        impl_->groups[old].doneCancelled = true;
        if (std::none_of(impl_->tweens.begin(), impl_->tweens.end(),
                         [&](const Impl::Tween& t) { return t.group == old; })) {
          clearTimer(impl_->groups[old].timer);
          impl_->groups.erase(old);
        }
      } else {
        ++it;
      }
    }
  };
  if (x) {
    take(Impl::Prop::X);
    impl_->tweens.push_back({clip, Impl::Prop::X, clip->x(), *x, now_, duration, ease, group});
  }
  if (y) {
    take(Impl::Prop::Y);
    impl_->tweens.push_back({clip, Impl::Prop::Y, clip->y(), *y, now_, duration, ease, group});
  }
  const TimerId timer = addTimer(
      duration, 0, [this, group] { finishTween(group); }, forever(), true);
  impl_->groups[group] = {timer, std::move(done), std::move(life)};
}

void Runtime::finishTween(std::uint64_t group) {
  auto g = impl_->groups.find(group);
  if (g == impl_->groups.end()) return;
  for (auto it = impl_->tweens.begin(); it != impl_->tweens.end();) {
    if (it->group != group) {
      ++it;
      continue;
    }
    if (it->prop == Impl::Prop::X)
      it->clip->setX(it->to);
    else
      it->clip->setY(it->to);
    it = impl_->tweens.erase(it);
  }
  Impl::TweenGroup finished = std::move(g->second);
  impl_->groups.erase(g);
  if (!finished.doneCancelled && finished.done && !finished.life.expired()) finished.done();
}

// ---------------------------------------------------------------- input

// The hit test. First the geometry: the topmost visible clip under the point,
// searching children front to back, each depth-first, before their parent's
// own picture (a clip's area is its own box and its visible children's areas;
// a clip with neither has none, and invisible clips neither take nor cover a
// point; outside a clip's clip area none of its children takes or covers a
// point). Then the gates, from the stage root down the found clip's ancestors:
// the first ancestor whose children do not take taps becomes the target in its
// place; a target that does not take taps itself reaches nothing (it still
// covers what lies beneath). Points outside the stage reach nothing.
ClipPtr Runtime::hitTest(Point p) const {
  const StageInfo& st = library_.stage();
  if (p.x < 0 || p.y < 0 || p.x >= st.width || p.y >= st.height) return nullptr;
  Clip* target = stage_->topmostAt(p);
  if (!target) return nullptr;
  // the gate nearest the stage root: the last one met climbing from the target
  Clip* gate = nullptr;
  for (ClipPtr a = target->parent(); a; a = a->parent())
    if (!a->childrenTapEnabled_) gate = a.get();
  if (gate) target = gate;
  if (!target->tapEnabled_) return nullptr;
  return target->shared_from_this();
}

int Runtime::deliver(ClipEvent event, const ClipPtr& target, Point p) {
  std::vector<ClipPtr> path;  // fixed when the dispatch starts
  for (ClipPtr c = target; c; c = c->parent()) path.push_back(c);
  TapEvent e{target, nullptr, p};
  int ran = 0;
  for (const ClipPtr& c : path) {
    e.currentTarget = c;
    ran += c->dispatch(event, e);
  }
  return ran;
}

int Runtime::press(Point p) {
  pressed_.reset();
  if (quit_) return 0;
  const ClipPtr target = hitTest(p);
  if (!target) return 0;
  pressed_ = target;
  return deliver(ClipEvent::Press, target, p);
}

int Runtime::release(Point p) {
  const ClipPtr pressed = pressed_.lock();
  pressed_.reset();
  if (quit_ || !pressed) return 0;
  const ClipPtr released = hitTest(p);  // the press may have changed what lies there
  return released == pressed ? deliver(ClipEvent::Tap, released, p) : 0;
}

int Runtime::tap(Point p) {
  const int ran = press(p);
  return ran + release(p);
}

std::optional<Point> Runtime::centreOf(const ClipPtr& clip) const {
  if (!clip) return std::nullopt;
  const auto seen = visibleStageBounds(*clip);
  if (!seen) return std::nullopt;
  return Point{seen->x + seen->w / 2, seen->y + seen->h / 2};
}

// ---------------------------------------------------------------- app events

void Runtime::addAppListener(AppEvent type, Listener<AppEventInfo> l) {
  addListenerOnce(impl_->appListeners[type], std::move(l));
}

void Runtime::removeAppListener(AppEvent type, const ListenerId& id) {
  removeListenerById(impl_->appListeners[type], id);
}

void Runtime::addKeyListener(Listener<KeyEvent> l) {
  addListenerOnce(impl_->keyListeners, std::move(l));
}

void Runtime::removeKeyListener(const ListenerId& id) {
  removeListenerById(impl_->keyListeners, id);
}

bool Runtime::keyDown(Key key) {
  if (quit_) return false;
  KeyEvent e;
  e.key = key;
  runListeners(impl_->keyListeners, e);
  if (key == Key::Back && !e.defaultPrevented) quit();
  return e.defaultPrevented;
}

void Runtime::fireApp(AppEvent type) {
  if (quit_) return;
  runListeners(impl_->appListeners[type], AppEventInfo{type});
}

void Runtime::appBack() {
  fireApp(AppEvent::StageActivate);
  fireApp(AppEvent::Activate);
}

void Runtime::setNetUp(bool up) {
  if (!scripted_) return;
  scripted_->setUp(up);
  network_->notifyChange();
}

}  // namespace platform
