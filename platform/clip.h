// The display tree: clips with timelines, labels and timeline children.
//
// A clip is an instance of a symbol of the asset library. Clips are shared
// objects (ClipPtr): a game field may keep a clip after it has left the tree,
// and every command on such a clip is safe. An off-tree clip keeps its state
// and accepts commands (a go-to there still changes the frame and runs the
// frame's handler), but it gets no frame steps and no taps, and its pending
// handler entry is dropped when it leaves the tree.
//
// Frame rules (all frames are numbered from 1):
//  1. Reaching a frame, by a go-to or by playing, first rebuilds the children
//     (children whose span leaves the frame are removed; children whose span
//     starts covering it are created fresh), then runs the handler attached to
//     that frame, inside the go-to or the frame step that reached it.
//  2. A go-to to the frame the clip already shows changes nothing but the play
//     state: no handler runs and the children are kept.
//  3. The play state is set before the handler runs, so a stop or play issued
//     by the handler wins.
//  4. Attaching a handler to the frame the clip already shows makes it pending:
//     it runs once at the clip's next frame step, provided the clip still shows
//     that frame then and is still in the tree. A clip holds at most one
//     pending entry; attaching again keeps one entry that runs the newest
//     handler. Attaching a handler to a frame replaces the one it had.
//  5. A timeline child exists only on its own span of frames. Coming back to
//     its span creates a fresh instance: frame 1, stopped, the art's position,
//     visibility and text, no handlers, listeners, filters or properties. A
//     child whose span covers both frames of a move is the same instance.
//  6. The current label is the last label at or before the current frame.
//  7. A playing clip advances one frame per frame step; from its last frame it
//     goes on at frame 1. Fresh instances start stopped.
// The order in which one frame step visits clips is documented on
// Runtime::stepFrame().
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/listener.h"

namespace platform {

class Clip;
class Runtime;
struct Symbol;

// A lock shown on a thing's picture while its clip stands at `label` (see
// Symbol::labelLocks): an icon of the icon sets and its colour.
struct LockSign {
  std::string label;
  std::string icon;
  unsigned tint = 0;  // 0xRRGGBB
  friend bool operator==(const LockSign&, const LockSign&) = default;
};
using ClipPtr = std::shared_ptr<Clip>;

// The runtime's tally of its clips (alive, on stage or not): `active` counts
// each one that plays and each one that holds a pending entry, `pending`
// those that hold a pending entry. Shared so that a clip may outlive its
// runtime.
struct ClipCounts {
  std::int64_t active = 0;
  std::int64_t pending = 0;
};

struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  bool contains(Point p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  bool empty() const { return w <= 0 || h <= 0; }
  // The part that lies in both; nullopt when they do not overlap.
  std::optional<Rect> intersect(const Rect& o) const;
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct GlowFilter {
  unsigned color = 0;
  double alpha = 1;
  double blurX = 6, blurY = 6;
  double strength = 2;
  int quality = 1;
  bool inner = false;
  bool knockout = false;
  friend bool operator==(const GlowFilter&, const GlowFilter&) = default;
};

// A tap (press and release on one clip) or a press (the touch itself).
struct TapEvent {
  ClipPtr target;         // the clip the finger landed on
  ClipPtr currentTarget;  // the clip whose listener runs
  Point stage;            // pointer position in stage coordinates
  // The pointer position in `clip`'s own coordinates.
  Point localIn(const Clip& clip) const;
};

enum class ClipEvent { Tap, Press };

using FrameHandler = std::function<void()>;
using TapListener = Listener<TapEvent>;

class Clip : public std::enable_shared_from_this<Clip> {
 public:
  Clip(Runtime& runtime, const Symbol& symbol, std::string name, Point artPosition, bool artVisible,
       std::string artText);
  Clip(const Clip&) = delete;
  Clip& operator=(const Clip&) = delete;
  ~Clip();

  // --- identity and tree ---
  const std::string& name() const { return name_; }
  const std::string& symbolName() const;
  const Symbol& symbol() const { return *symbol_; }  // what it is an instance of
  ClipPtr parent() const { return parent_.lock(); }
  bool onStage() const;  // in the tree under the stage root
  const std::vector<ClipPtr>& children() const { return children_; }
  ClipPtr child(const std::string& name) const;  // null when not on this frame
  // Dot-separated path of instance names below this clip ("PAN_MC.CONT_MC.md6").
  ClipPtr find(const std::string& path) const;
  int numChildren() const { return static_cast<int>(children_.size()); }
  int childIndex(const ClipPtr& child) const;  // -1 when not a child
  // Moves `child` to `index` (clamped); the others shift. Index 0 is the back.
  void setChildIndex(const ClipPtr& child, int index);
  void raiseToTop(const ClipPtr& child) { setChildIndex(child, numChildren() - 1); }
  Runtime& runtime() const { return runtime_; }

  // The game object that scripts this clip (the document class on the main
  // timeline). Held weakly.
  void setOwnerObject(std::weak_ptr<void> owner) { owner_ = std::move(owner); }
  std::shared_ptr<void> ownerObject() const { return owner_.lock(); }

  // --- timeline ---
  int currentFrame() const { return frame_; }
  int totalFrames() const { return frames_; }
  std::string currentLabel() const;                                // "" before the first label
  const std::vector<std::pair<std::string, int>>& labels() const;  // in frame order
  int frameOf(const std::string& label) const;                     // 0 when unknown
  // What the player sees of it: the caption of the current label if the symbol
  // gives one, else its placement's own caption, else the symbol's, else "".
  std::string caption() const;
  // The name of its picture in the icon set, chosen like the caption.
  std::string icon() const;
  // The colour (0xRRGGBB) its single-colour icon is painted in, chosen like
  // the icon; none when the symbol gives none.
  std::optional<unsigned> tint() const;
  // The lock shown on its picture while the current label is one of the
  // symbol's `locks`; null otherwise.
  const LockSign* lock() const;
  const std::string& kind() const;  // the symbol's kind, "" when not given
  // A note that has been read shows its symbol's look once read (its
  // caption, icon and tint) in place of the others, when the symbol gives
  // one; the game says when (an inventory slot, as its note's close-up is done).
  void setOpened(bool opened) { opened_ = opened; }
  bool showsOpened() const;
  bool isPlaying() const { return playing_; }

  void stop() { setPlaying(false); }
  void play() { setPlaying(true); }
  void gotoAndStop(int frame) { goTo(frame, false); }
  void gotoAndStop(const std::string& label) { goTo(frameOrWarn(label), false); }
  void gotoAndPlay(int frame) { goTo(frame, true); }
  void gotoAndPlay(const std::string& label) { goTo(frameOrWarn(label), true); }
  // A label the symbol lacks, or a frame outside 1..totalFrames(), goes to the
  // trace and changes nothing.
  // Go to the next frame and stop; on the last frame it stops there and runs nothing.
  void nextFrame();

  // Attach `handler` to `frame` (replacing the one it had). See rule 4 for the
  // frame already shown. `life` silences the handler once its owner is gone.
  // An empty handler removes the frame's handler (and its pending entry);
  // clearFrameHandlers() removes them all, pending entry included.
  void setFrameHandler(int frame, FrameHandler handler, std::weak_ptr<const void> life = forever());
  void clearFrameHandlers();
  bool hasPendingHandler() const { return pending_.has_value(); }

  // --- properties ---
  bool visible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }
  double x() const { return pos_.x; }
  double y() const { return pos_.y; }
  void setX(double v) { pos_.x = v; }
  void setY(double v) { pos_.y = v; }
  void setPosition(Point p) { pos_ = p; }
  Point position() const { return pos_; }
  Point localToStage(Point local) const;
  Point stageToLocal(Point stage) const;

  // Tap gates: whether the clip takes taps itself, and whether its children do.
  bool tapEnabled() const { return tapEnabled_; }
  bool childrenTapEnabled() const { return childrenTapEnabled_; }
  void setTapEnabled(bool v) { tapEnabled_ = v; }
  void setChildrenTapEnabled(bool v) { childrenTapEnabled_ = v; }
  // Cosmetic: the button look (hand cursor) and the keyboard focus order.
  bool buttonMode() const { return buttonMode_; }
  void setButtonMode(bool v) { buttonMode_ = v; }
  bool tabEnabled() const { return tabEnabled_; }
  void setTabEnabled(bool v) { tabEnabled_ = v; }

  const std::vector<GlowFilter>& filters() const { return filters_; }
  void setGlow(const GlowFilter& glow) { filters_ = {glow}; }  // the only filter
  void clearFilters() { filters_.clear(); }

  bool isText() const;
  const std::string& text() const { return text_; }
  void setText(std::string t) { text_ = std::move(t); }

  // Small integer properties the game sets on clips (num, id, ind, dx, dy, fm, Pid).
  int prop(const std::string& key) const;  // 0 when unset
  bool hasProp(const std::string& key) const { return props_.count(key) != 0; }
  void setProp(const std::string& key, int value) { props_[key] = value; }

  // The clip area (its symbol's), in this clip's coordinates: nothing of its
  // children outside it is seen or hit. Its own picture is not cut.
  const std::optional<Rect>& clipArea() const;

  // The hit area in this clip's coordinates: its own box and its visible
  // children's (cut by its clip area), united; empty when the clip draws nothing.
  std::optional<Rect> hitBounds() const;

  // --- listeners ---
  void addListener(ClipEvent event, TapListener listener);
  void removeListener(ClipEvent event, const ListenerId& id);
  bool hasListener(ClipEvent event, const ListenerId& id) const;
  int listenerCount(ClipEvent event) const;
  // Runs this clip's live listeners for `event` (a snapshot taken at the start;
  // a listener removed before its turn is not called). Returns how many ran.
  int dispatch(ClipEvent event, const TapEvent& e);

 private:
  std::string lookLabel() const;
  std::string ofLabel(const std::vector<std::pair<std::string, std::string>>& byLabel,
                      const std::string& fallback) const;
  friend class Runtime;
  struct Handler {
    std::shared_ptr<const FrameHandler> fn;
    std::weak_ptr<const void> life;
  };
  struct Pending {
    int frame;
    Handler handler;
    std::uint64_t madeInPhase;  // step serial when made during a pending phase, else 0
  };

  // A fresh instance with its frame-1 children built (not in the tree).
  static ClipPtr instantiate(Runtime& runtime, const Symbol& symbol, std::string name,
                             Point position, bool visible);
  int frameOrWarn(const std::string& label) const;
  // playing_ and pending_ change only through these, which keep the runtime's
  // count of clips that play or hold a pending entry.
  void setPlaying(bool on);
  void setPending(Pending p);
  void clearPending();
  void goTo(int frame, bool play);
  // Rebuilds the children, then runs the frame's handler; `step` is the
  // runtime's step serial.
  void enterFrame(int frame, std::uint64_t step);
  void runHandler(int frame);  // the handler attached to `frame`, if any
  // The advance phase's moves (see Runtime::runFrameStep): each clip listed
  // still on stage, playing and not moved in step `step` moves on one frame
  // (after its last frame to frame 1).
  static void advance(const std::vector<Clip*>& playing, std::uint64_t step);
  // The same move for this clip (on stage and playing) when it runs no game
  // code and changes no child; false, with nothing done, otherwise.
  bool advanceQuietly(std::uint64_t step) {
    if (spansVary_ || !handlers_.empty() || pending_) return false;
    if (movedInStep_ != step && frames_ > 1) {
      frame_ = frame_ < frames_ ? frame_ + 1 : 1;
      movedInStep_ = step;
    }
    return true;
  }
  // Brings the children from those of frame `from` to those of frame_ (from 0
  // builds them all). Runs no game code.
  void rebuildChildren(int from);
  // Takes the child at `index` out of the tree (it leaves the stage).
  void detachChild(std::size_t index);
  void setOnStage(bool on);  // the whole subtree; leaving drops pending entries
  bool hitOwn(Point local) const;
  Clip* topmostAt(Point local);  // the deepest visible clip whose area holds `local`
  std::vector<TapListener>& listeners(ClipEvent event) {
    return event == ClipEvent::Tap ? tapListeners_ : pressListeners_;
  }
  const std::vector<TapListener>& listeners(ClipEvent event) const {
    return event == ClipEvent::Tap ? tapListeners_ : pressListeners_;
  }

  Runtime& runtime_;
  const Symbol* symbol_;
  const std::string* ownCaption_ = nullptr;  // its placement's caption, if it gives one
  bool opened_ = false;                      // shows its symbol's look once read
  std::string name_;
  std::weak_ptr<Clip> parent_;
  std::weak_ptr<void> owner_;
  std::vector<ClipPtr> children_;
  std::vector<int> childPlacement_;  // each child's placement in the symbol, -1 if placed by code
  int frame_ = 1;
  int frames_;  // the symbol's frame count
  bool playing_ = false;
  // Whether some placement of the symbol covers only part of its frames:
  // without one, moving to another frame keeps every child as it is.
  bool spansVary_ = false;
  std::map<int, Handler> handlers_;
  std::optional<Pending> pending_;
  std::uint64_t movedInStep_ = 0;       // the step serial in which a go-to last moved (or made) it
  std::uint64_t listedMark_ = 0;        // the mark of the advance list it was last put on
  std::uint64_t pendingMark_ = 0;       // the mark of the pending list it was last put on
  std::shared_ptr<ClipCounts> counts_;  // the runtime's
  bool onStage_ = false;
  Point pos_;
  bool visible_ = true;
  bool tapEnabled_ = true;
  bool childrenTapEnabled_ = true;
  bool buttonMode_ = false;
  bool tabEnabled_ = true;
  std::vector<GlowFilter> filters_;
  std::string text_;
  std::map<std::string, int> props_;
  std::vector<TapListener> tapListeners_;
  std::vector<TapListener> pressListeners_;
};

// What of `clip` is seen on the stage: its hit area in stage coordinates, cut
// by the clip area of every ancestor. Nullopt when it has no hit area or
// nothing of it lies inside its ancestors' clip areas. Where a clip is drawn,
// it is drawn only there; a tap outside this rectangle never reaches it.
// (Clips in front of it may still cover part of it.)
std::optional<Rect> visibleStageBounds(const Clip& clip);

}  // namespace platform
