#include "app/session/session.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace session {

namespace {

// The close button of the full-screen ad: a square in the stage's top-right
// corner.
constexpr double kCloseSize = 72;
constexpr double kCloseMargin = 24;

// Where a lift completes no tap: off the stage, where the hit test finds
// nothing.
constexpr platform::Point kNowhere{-1, -1};

}  // namespace

bool adCovers(platform::Runtime& runtime) {
  return runtime.ads().fullScreenOnShow() != nullptr;
}

Session::Session(platform::Runtime& runtime) : runtime_(runtime) {}

void Session::feed(double ms) {
  if (runtime_.quitRequested() || !(ms > 0)) return;
  carryMs_ += ms;
  const double whole = std::floor(carryMs_);
  carryMs_ -= whole;
  runtime_.advance(static_cast<std::int64_t>(whole));
  coverPress();
}

void Session::frame(double nowMs) {
  if (!std::isfinite(nowMs)) return;
  if (hidden()) return;
  if (last_ && nowMs > *last_) feed(std::min(nowMs - *last_, kMaxFrameGapMs));
  if (!last_ || nowMs > *last_) last_ = nowMs;
}

void Session::hide(double nowMs) {
  if (hidden()) return;
  frame(nowMs);
  hiddenSince_ = std::isfinite(nowMs) ? std::max(last_.value_or(nowMs), nowMs)
                                      : last_.value_or(std::numeric_limits<double>::quiet_NaN());
  if (!runtime_.quitRequested()) runtime_.appAway();
}

void Session::show(double nowMs) {
  if (!hidden()) return;
  const double since = *hiddenSince_;
  hiddenSince_.reset();
  if (nowMs > since) {  // false for a time that is no number
    feed(std::min(nowMs - since, static_cast<double>(kMaxCatchUpMs)));
    last_ = nowMs;
  }
  if (!runtime_.quitRequested()) runtime_.appBack();
}

void Session::coverPress() {
  if (finger_ && press_ == Press::Game && adCovers(runtime_)) {
    runtime_.release(kNowhere);
    press_ = Press::Lost;
  }
}

void Session::pointerDown(int id, platform::Point p) {
  if (finger_) return;
  finger_ = id;
  if (adCovers(runtime_)) {
    press_ = Press::Ad;
    return;
  }
  press_ = Press::Game;
  if (narrator_) narrator_->tappingAt(p);
  runtime_.press(p);
}

void Session::pointerUp(int id, platform::Point p) {
  if (finger_ != id) return;
  coverPress();
  finger_.reset();
  if (press_ == Press::Game) {
    runtime_.release(p);
    if (narrator_) narrator_->tapped();
  } else if (press_ == Press::Ad && adCloseBox().contains(p)) {
    if (const auto ad = runtime_.ads().fullScreenOnShow()) ad->close();
  } else if (press_ == Press::Ad && narrator_) {
    narrator_->tappedAd();
  }
}

void Session::pointerCancel(int id) {
  if (finger_ != id) return;
  finger_.reset();
  if (press_ == Press::Game) runtime_.release(kNowhere);
}

platform::Rect Session::adCloseBox() const {
  const double w = runtime_.library().stage().width;
  return {w - kCloseMargin - kCloseSize, kCloseMargin, kCloseSize, kCloseSize};
}

Events Session::takeEvents() {
  Events e;
  const auto& sounds = runtime_.sound().log();
  for (; soundsSeen_ < sounds.size(); ++soundsSeen_)
    e.sounds.push_back({sounds[soundsSeen_].name, sounds[soundsSeen_].loops});
  const auto& urls = runtime_.browser().opened();
  for (; openedSeen_ < urls.size(); ++openedSeen_)
    if (platform::isWebLink(urls[openedSeen_])) e.opened.push_back(urls[openedSeen_]);
  const auto& lines = runtime_.trace().lines();
  e.trace.assign(lines.begin() + static_cast<std::ptrdiff_t>(traceSeen_), lines.end());
  traceSeen_ = lines.size();
  return e;
}

}  // namespace session
