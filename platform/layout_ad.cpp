// The ad stand-in's boxes (contract in layout_ad.h).
#include "platform/layout_ad.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace platform::layout {

namespace {

// One line of `text` centred on (cx, cy), at the largest size from `want`
// down to the screen's least that is no wider than `maxW`, every size tried
// (the ad's few lines stand as large as they fit); std::nullopt when even
// the least is wider.
std::optional<Box> line(const Screen& s, const std::string& text, double cx, double cy, double want,
                        double maxW, const char* look, Role role) {
  const std::optional<double> size =
      lineSize(s, text, maxW, HUGE_VAL, std::max(want, s.minText), s.minText, false, 1);
  if (!size) return std::nullopt;
  return textLine(s, text, *size, false, cx, cy - *size * kLineHeight * s.ky / 2, look, role);
}

Box shape(const Rect& r, const char* look) {
  Box b;
  b.paint = Paint::Shape;
  b.rect = r;
  b.look = look;
  return b;
}

}  // namespace

std::vector<Box> adBoxes(const Screen& s, const AdShown& ad) {
  std::vector<Box> out;
  if (ad.full.empty()) {
    if (!ad.banner) return out;
    const Rect strip = bannerRect(s.stageW, s.stageH);
    out.push_back(shape(strip, "ad-banner"));
    const double cx = strip.x + strip.w / 2, cy = strip.y + strip.h / 2,
                 maxW = strip.w - 2 * 8 * s.kx;
    // (at the largest least size, kMaxMinText, the words fit the strip)
    if (auto words =
            line(s, "Advertisement (stand-in banner)", cx, cy, 18, maxW, "ad-banner", Role::Title))
      out.push_back(std::move(*words));
    return out;
  }
  out.push_back(shape({0, 0, s.stageW, s.stageH}, "ad-full"));
  const double maxW = s.stageW - 2 * 24 * s.kx;
  const std::string what = ad.full == "rewarded" ? "rewarded video" : "interstitial";
  std::optional<Box> title = line(s, "Advertisement (stand-in " + what + ")", s.stageW / 2,
                                  s.stageH / 2 - 40, 40, maxW, "ad-full", Role::Title);
  double below = s.stageH / 2;
  if (title) {
    below = title->rect.y + title->rect.h;
    out.push_back(std::move(*title));
  }
  // A rewarded video runs to its end, so its countdown is true; the game
  // drops an interstitial when it moves on, which the ad cannot know: it
  // shows no time of its own.
  if (ad.full == "rewarded") {
    const auto seconds = (std::max<std::int64_t>(0, ad.leftMs) + 999) / 1000;
    const std::string left = seconds > 0 ? "ends in " + std::to_string(seconds) + " s" : "ending";
    const double h = std::max(28.0, s.minText) * kLineHeight * s.ky;
    if (auto time =
            line(s, left, s.stageW / 2, std::max(s.stageH / 2 + 30, below + 12 * s.ky + h / 2), 28,
                 maxW, "ad-time", Role::Mark))
      out.push_back(std::move(*time));
  }
  // the close button: a square on the screen in the middle of its hit area
  const Rect& c = ad.close;
  const double side = std::min(c.w / s.kx, c.h / s.ky);  // true units
  if (side > 0) {
    const double w = side * s.kx, h = side * s.ky;
    out.push_back(shape({c.x + (c.w - w) / 2, c.y + (c.h - h) / 2, w, h}, "ad-close"));
  }
  return out;
}

}  // namespace platform::layout
