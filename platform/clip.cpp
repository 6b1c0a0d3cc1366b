// Clips: timelines, timeline children, frame handlers, properties, listeners.
#include "platform/clip.h"

#include <algorithm>

#include "platform/assets.h"
#include "platform/runtime.h"

namespace platform {

namespace {
bool covers(const Placement& p, int frame) {
  return frame >= p.from && frame <= p.to;
}
}  // namespace

Point TapEvent::localIn(const Clip& clip) const {
  return clip.stageToLocal(stage);
}

Clip::Clip(Runtime& runtime, const Symbol& symbol, std::string name, Point artPosition,
           bool artVisible, std::string artText)
    : runtime_(runtime),
      symbol_(&symbol),
      name_(std::move(name)),
      frames_(symbol.frames),
      counts_(runtime.counts_),
      pos_(artPosition),
      visible_(artVisible),
      text_(std::move(artText)) {
  for (const Placement& p : symbol.children)
    if (p.from > 1 || p.to < symbol.frames) spansVary_ = true;
}

Clip::~Clip() {
  counts_->active -= static_cast<int>(playing_) + static_cast<int>(pending_.has_value());
  counts_->pending -= static_cast<int>(pending_.has_value());
}

void Clip::setPlaying(bool on) {
  if (on != playing_) counts_->active += on ? 1 : -1;
  playing_ = on;
}

void Clip::setPending(Pending p) {
  if (!pending_) ++counts_->active, ++counts_->pending;
  pending_ = std::move(p);
}

void Clip::clearPending() {
  if (pending_) --counts_->active, --counts_->pending;
  pending_.reset();
}

ClipPtr Clip::instantiate(Runtime& runtime, const Symbol& symbol, std::string name, Point position,
                          bool visible) {
  auto clip = std::make_shared<Clip>(runtime, symbol, std::move(name), position, visible,
                                     symbol.text.value_or(""));
  clip->movedInStep_ = runtime.stepSerial_;
  clip->rebuildChildren(0);
  return clip;
}

// ---------------------------------------------------------------- tree

const std::string& Clip::symbolName() const {
  return symbol_->name;
}

bool Clip::onStage() const {
  return onStage_;
}

ClipPtr Clip::child(const std::string& name) const {
  for (const ClipPtr& c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

ClipPtr Clip::find(const std::string& path) const {
  ClipPtr at;
  const Clip* from = this;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t dot = std::min(path.find('.', start), path.size());
    at = from->child(path.substr(start, dot - start));
    if (!at) return nullptr;
    from = at.get();
    start = dot + 1;
  }
  return at;
}

int Clip::childIndex(const ClipPtr& child) const {
  auto it = std::find(children_.begin(), children_.end(), child);
  return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
}

void Clip::setChildIndex(const ClipPtr& child, int index) {
  const int from = childIndex(child);
  if (from < 0) return;
  const int to = std::clamp(index, 0, numChildren() - 1);
  auto move = [&](auto& v) {
    if (from < to)
      std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
    else if (to < from)
      std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
  };
  move(children_);
  move(childPlacement_);
}

// What survives a frame change: exactly the children whose placement span
// covers both the old and the new frame (same instance, with its state,
// listeners and handlers). Children whose span leaves the new frame are taken
// out of the tree; placements whose span starts covering it get a fresh
// instance, put just behind the first child (in child order) of a later
// placement, or at the front when there is none; re-ordered siblings keep
// their places.
void Clip::rebuildChildren(int from) {
  const auto& places = symbol_->children;
  for (std::size_t i = 0; i < children_.size();) {
    const int pi = childPlacement_[i];
    if (pi >= 0 && !covers(places[pi], frame_)) {
      detachChild(i);
    } else {
      ++i;
    }
  }
  for (int pi = 0; pi < static_cast<int>(places.size()); ++pi) {
    const Placement& p = places[pi];
    if (!covers(p, frame_) || covers(p, from)) continue;
    ClipPtr c =
        instantiate(runtime_, runtime_.library().require(p.symbol), p.name, p.position, p.visible);
    c->parent_ = weak_from_this();
    c->ownCaption_ = p.caption.empty() ? nullptr : &p.caption;
    if (onStage_) c->setOnStage(true);
    // Building from scratch adds the placements in order; otherwise the new
    // child goes just behind the first child of a later placement.
    std::size_t at = children_.size();
    if (from != 0) {
      at = static_cast<std::size_t>(std::find_if(childPlacement_.begin(), childPlacement_.end(),
                                                 [&](int q) { return q > pi; }) -
                                    childPlacement_.begin());
    }
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(at), std::move(c));
    childPlacement_.insert(childPlacement_.begin() + static_cast<std::ptrdiff_t>(at), pi);
  }
}

void Clip::detachChild(std::size_t index) {
  const ClipPtr gone = children_[index];
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
  childPlacement_.erase(childPlacement_.begin() + static_cast<std::ptrdiff_t>(index));
  gone->parent_.reset();
  gone->setOnStage(false);
}

void Clip::setOnStage(bool on) {
  onStage_ = on;
  if (!on) {
    clearPending();
    runtime_.keepListedAlive(*this);
  }
  for (const ClipPtr& c : children_) c->setOnStage(on);
}

// ---------------------------------------------------------------- timeline

const std::vector<std::pair<std::string, int>>& Clip::labels() const {
  return symbol_->labels;
}

std::string Clip::currentLabel() const {
  std::string label;
  for (const auto& [name, frame] : symbol_->labels) {
    if (frame > frame_) break;
    label = name;
  }
  return label;
}

// The label its looks go by: its current one; for a clip with no labels of
// its own, its parent's (a target in a close-up is named anew at each step).
std::string Clip::lookLabel() const {
  const auto up = symbol_->labels.empty() ? parent() : nullptr;
  return up ? up->currentLabel() : currentLabel();
}

// The value of the look label in `byLabel`, else `fallback`.
std::string Clip::ofLabel(const std::vector<std::pair<std::string, std::string>>& byLabel,
                          const std::string& fallback) const {
  if (!byLabel.empty()) {
    const std::string label = lookLabel();
    for (const auto& [name, value] : byLabel)
      if (name == label) return value;
  }
  return fallback;
}

bool Clip::showsOpened() const {
  return opened_ && symbol_->opened.has_value();
}

std::string Clip::caption() const {
  if (showsOpened()) return symbol_->opened->caption;
  return ofLabel(symbol_->labelCaptions, ownCaption_ ? *ownCaption_ : symbol_->caption);
}

std::string Clip::icon() const {
  if (showsOpened() && !symbol_->opened->icon.empty()) return symbol_->opened->icon;
  return ofLabel(symbol_->labelIcons, symbol_->icon);
}

std::optional<unsigned> Clip::tint() const {
  if (showsOpened() && symbol_->opened->tint) return symbol_->opened->tint;
  if (!symbol_->labelTints.empty()) {
    const std::string label = lookLabel();
    for (const auto& [name, value] : symbol_->labelTints)
      if (name == label) return value;
  }
  return symbol_->tint;
}

const LockSign* Clip::lock() const {
  if (symbol_->labelLocks.empty()) return nullptr;
  const std::string label = currentLabel();
  for (const LockSign& lock : symbol_->labelLocks)
    if (lock.label == label) return &lock;
  return nullptr;
}

const std::string& Clip::kind() const {
  return symbol_->kind;
}

int Clip::frameOf(const std::string& label) const {
  for (const auto& [name, frame] : symbol_->labels)
    if (name == label) return frame;
  return 0;
}

int Clip::frameOrWarn(const std::string& label) const {
  const int frame = frameOf(label);
  if (frame == 0) runtime_.trace().line("clip " + name_ + ": no label '" + label + "'");
  return frame;
}

// A go-to: the play state first (so a stop or play in the frame's handler
// wins), then, only when the frame changes, the move itself: children of the
// new frame built, the pending entry dropped, the clip marked as moved in this
// step (the advance phase skips it), and the new frame's handler run inside
// the call. A go-to to the frame shown changes nothing else.
void Clip::goTo(int frame, bool play) {
  if (frame < 1 || frame > totalFrames()) {
    if (frame != 0) runtime_.trace().line("clip " + name_ + ": no frame " + std::to_string(frame));
    return;
  }
  setPlaying(play);
  if (frame != frame_) enterFrame(frame, runtime_.stepSerial_);
}

void Clip::enterFrame(int frame, std::uint64_t step) {
  const int from = frame_;
  frame_ = frame;
  if (pending_) clearPending();
  movedInStep_ = step;
  if (spansVary_) rebuildChildren(from);
  if (!handlers_.empty()) runHandler(frame);
}

void Clip::runHandler(int frame) {
  auto it = handlers_.find(frame);
  if (it == handlers_.end() || it->second.life.expired()) return;
  // The handler may remove this clip or replace itself: keep both alive.
  const ClipPtr self = shared_from_this();
  const auto fn = it->second.fn;
  (*fn)();
}

// Here beside enterFrame(), so that the common move (no children to change,
// no handler) costs no call.
void Clip::advance(const std::vector<Clip*>& playing, std::uint64_t step) {
  for (Clip* c : playing) {
    if (!c->onStage_ || !c->playing_ || c->movedInStep_ == step) continue;
    const int next = c->frame_ < c->frames_ ? c->frame_ + 1 : 1;
    if (next != c->frame_) c->enterFrame(next, step);
  }
}

void Clip::nextFrame() {
  if (frame_ < totalFrames())
    goTo(frame_ + 1, false);
  else
    stop();
}

void Clip::setFrameHandler(int frame, FrameHandler handler, std::weak_ptr<const void> life) {
  if (frame < 1 || frame > totalFrames()) {
    runtime_.trace().line("clip " + name_ + ": no frame " + std::to_string(frame) +
                          " for a handler");
    return;
  }
  if (!handler) {
    handlers_.erase(frame);
    if (pending_ && pending_->frame == frame) clearPending();
    return;
  }
  Handler h{std::make_shared<const FrameHandler>(std::move(handler)), std::move(life)};
  if (frame == frame_) setPending(Pending{frame, h, runtime_.pendingPhase_});
  handlers_[frame] = std::move(h);
}

void Clip::clearFrameHandlers() {
  handlers_.clear();
  clearPending();
}

// ---------------------------------------------------------------- geometry

Point Clip::localToStage(Point local) const {
  for (const Clip* c = this; c;) {
    local.x += c->pos_.x;
    local.y += c->pos_.y;
    const ClipPtr p = c->parent_.lock();
    c = p.get();
  }
  return local;
}

Point Clip::stageToLocal(Point stage) const {
  const Point origin = localToStage({0, 0});
  return {stage.x - origin.x, stage.y - origin.y};
}

bool Clip::isText() const {
  return symbol_->text.has_value();
}

int Clip::prop(const std::string& key) const {
  auto it = props_.find(key);
  return it == props_.end() ? 0 : it->second;
}

std::optional<Rect> Rect::intersect(const Rect& o) const {
  const double x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  const double x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

const std::optional<Rect>& Clip::clipArea() const {
  return symbol_->clipArea;
}

bool Clip::hitOwn(Point local) const {
  return symbol_->box && !symbol_->box->empty() && symbol_->box->contains(local);
}

std::optional<Rect> Clip::hitBounds() const {
  std::optional<Rect> area;
  auto unite = [&](Rect r) {
    if (r.empty()) return;
    if (!area) {
      area = r;
      return;
    }
    const double x0 = std::min(area->x, r.x), y0 = std::min(area->y, r.y);
    const double x1 = std::max(area->x + area->w, r.x + r.w);
    const double y1 = std::max(area->y + area->h, r.y + r.h);
    area = Rect{x0, y0, x1 - x0, y1 - y0};
  };
  if (symbol_->box) unite(*symbol_->box);
  const auto& cut = symbol_->clipArea;
  for (const ClipPtr& c : children_) {
    if (!c->visible_) continue;
    auto r = c->hitBounds();
    if (!r) continue;
    const Rect moved{r->x + c->pos_.x, r->y + c->pos_.y, r->w, r->h};
    if (!cut)
      unite(moved);
    else if (auto seen = moved.intersect(*cut))
      unite(*seen);
  }
  return area;
}

std::optional<Rect> visibleStageBounds(const Clip& clip) {
  auto area = clip.hitBounds();
  if (!area) return std::nullopt;
  const Point origin = clip.localToStage({0, 0});
  std::optional<Rect> seen = Rect{area->x + origin.x, area->y + origin.y, area->w, area->h};
  for (ClipPtr a = clip.parent(); a && seen; a = a->parent()) {
    if (!a->clipArea()) continue;
    const Point at = a->localToStage({0, 0});
    const Rect& c = *a->clipArea();
    seen = seen->intersect({c.x + at.x, c.y + at.y, c.w, c.h});
  }
  return seen;
}

// Children are searched front to back, each one depth-first, before the
// clip's own picture (which lies behind them). Invisible clips are skipped
// with everything below them; outside the clip area no child is searched.
Clip* Clip::topmostAt(Point local) {
  if (!visible_) return nullptr;
  const bool cut = symbol_->clipArea && !symbol_->clipArea->contains(local);
  for (auto it = children_.rbegin(); it != children_.rend() && !cut; ++it) {
    Clip& c = **it;
    if (Clip* hit = c.topmostAt({local.x - c.pos_.x, local.y - c.pos_.y})) return hit;
  }
  return hitOwn(local) ? this : nullptr;
}

// ---------------------------------------------------------------- listeners

void Clip::addListener(ClipEvent event, TapListener listener) {
  addListenerOnce(listeners(event), std::move(listener));
}

void Clip::removeListener(ClipEvent event, const ListenerId& id) {
  removeListenerById(listeners(event), id);
}

bool Clip::hasListener(ClipEvent event, const ListenerId& id) const {
  const auto& list = listeners(event);
  return std::any_of(list.begin(), list.end(), [&](const TapListener& l) { return l.id == id; });
}

int Clip::listenerCount(ClipEvent event) const {
  const auto& list = listeners(event);
  return static_cast<int>(
      std::count_if(list.begin(), list.end(), [](const TapListener& l) { return l.alive(); }));
}

int Clip::dispatch(ClipEvent event, const TapEvent& e) {
  const ClipPtr self = shared_from_this();  // a listener may drop the last reference
  return runListeners(listeners(event), e);
}

}  // namespace platform
