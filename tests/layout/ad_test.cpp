// The ad stand-in laid out over the stage, for a phone, 1280x720, a
// squarer tablet and a view so small that its least text size is the
// largest (kMaxMinText, under 12 px there): every
// box on the stage, every text one line inside its box at a size that reads
// (12 CSS px or more) and as wide as the font measures it, no text over
// another or over the close button, the close button square on the screen
// in the middle of its hit area, a full-page ad opaque over the whole stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/layout.h"
#include "platform/layout_ad.h"

namespace {

using platform::Rect;
using platform::layout::AdShown;
using platform::layout::Box;
using platform::layout::Paint;
using platform::layout::Screen;

constexpr double kW = 1280, kH = 720;
constexpr double kSlack = 0.01;

bool within(const Rect& a, const Rect& b) {
  return a.x >= b.x - kSlack && a.y >= b.y - kSlack && a.x + a.w <= b.x + b.w + kSlack &&
         a.y + a.h <= b.y + b.h + kSlack;
}
bool overlaps(const Rect& a, const Rect& b) {
  return a.x + a.w > b.x + kSlack && b.x + b.w > a.x + kSlack && a.y + a.h > b.y + kSlack &&
         b.y + b.h > a.y + kSlack;
}

// The session's close button: 72 units square, 24 in from the top right.
constexpr Rect kClose{kW - 24 - 72, 24, 72, 72};

struct ViewCase {
  double w, h;
};
constexpr ViewCase kViews[] = {{844, 390}, {1280, 720}, {1024, 768}, {400, 225}};

std::vector<std::string> textsOf(const std::vector<Box>& boxes) {
  std::vector<std::string> out;
  for (const Box& b : boxes)
    if (b.paint == Paint::Text) out.push_back(b.text);
  return out;
}

// The rules every laid-out ad keeps, on screen `s`.
void checkRules(const Screen& s, const std::vector<Box>& boxes) {
  const Rect stage{0, 0, s.stageW, s.stageH};
  const double px = std::min(s.view.width / s.stageW, s.view.height / s.stageH);
  const Rect* ground = nullptr;
  for (const Box& b : boxes) {
    SCOPED_TRACE(b.look + " " + b.text);
    EXPECT_TRUE(within(b.rect, stage)) << "off the stage";
    if (b.paint == Paint::Shape && ground == nullptr) ground = &b.rect;
    if (b.paint != Paint::Text) continue;
    ASSERT_NE(ground, nullptr) << "a text with no box under it";
    EXPECT_TRUE(within(b.rect, *ground)) << "outside its box";
    EXPECT_GE(b.size, s.minText);
    EXPECT_GE(b.size * px, std::min(12.0, platform::layout::kMaxMinText * px) - kSlack)
        << "under 12 px";
    EXPECT_NEAR(b.rect.w, platform::layout::textWidth(s, b.text, b.size, false), kSlack);
    EXPECT_NEAR(b.rect.h, b.size * 1.24 * s.ky, kSlack);
    EXPECT_GT(b.baseline, b.rect.y);
    EXPECT_LT(b.baseline, b.rect.y + b.rect.h);
    for (const Box& o : boxes) {
      if (&o != &b && (o.paint == Paint::Text || o.look == "ad-close")) {
        EXPECT_FALSE(overlaps(b.rect, o.rect)) << "over " << o.look << " " << o.text;
      }
    }
  }
}

TEST(LayoutAd, NothingOnShowLaysNothingOut) {
  const Screen s = platform::layout::layOut({}, kW, kH, {844, 390});
  EXPECT_TRUE(platform::layout::adBoxes(s, {}).empty());
}

TEST(LayoutAd, TheBannerIsItsStripWithItsWordsInside) {
  for (const ViewCase& v : kViews) {
    SCOPED_TRACE(std::to_string(int(v.w)) + "x" + std::to_string(int(v.h)));
    const Screen s = platform::layout::layOut({}, kW, kH, {v.w, v.h});
    AdShown ad;
    ad.banner = true;
    const std::vector<Box> boxes = platform::layout::adBoxes(s, ad);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].look, "ad-banner");
    EXPECT_EQ(boxes[0].rect, platform::layout::bannerRect(kW, kH));
    EXPECT_EQ(textsOf(boxes), std::vector<std::string>{"Advertisement (stand-in banner)"});
    // centred in the strip
    EXPECT_NEAR(boxes[1].rect.x + boxes[1].rect.w / 2, kW / 2, kSlack);
    EXPECT_NEAR(boxes[1].rect.y + boxes[1].rect.h / 2, kH - 22, kSlack);
    checkRules(s, boxes);
  }
}

TEST(LayoutAd, AFullPageAdCoversTheStageWithItsWordsAndASquareCloseButton) {
  struct FullCase {
    const char* kind;
    long long leftMs;
    std::vector<std::string> texts;
  };
  const FullCase cases[] = {
      {"rewarded", 15000, {"Advertisement (stand-in rewarded video)", "ends in 15 s"}},
      {"rewarded", 1001, {"Advertisement (stand-in rewarded video)", "ends in 2 s"}},
      {"rewarded", 1, {"Advertisement (stand-in rewarded video)", "ends in 1 s"}},
      {"rewarded", 0, {"Advertisement (stand-in rewarded video)", "ending"}},
      {"interstitial", 3000, {"Advertisement (stand-in interstitial)"}},
  };
  for (const ViewCase& v : kViews)
    for (const FullCase& c : cases)
      for (const bool banner : {false, true}) {
        SCOPED_TRACE(std::to_string(int(v.w)) + "x" + std::to_string(int(v.h)) + " " + c.kind +
                     " " + std::to_string(c.leftMs) + (banner ? " over the banner" : ""));
        const Screen s = platform::layout::layOut({}, kW, kH, {v.w, v.h});
        AdShown ad;
        ad.banner = banner;
        ad.full = c.kind;
        ad.leftMs = c.leftMs;
        ad.close = kClose;
        const std::vector<Box> boxes = platform::layout::adBoxes(s, ad);
        ASSERT_FALSE(boxes.empty());
        // one opaque ground first, the whole stage: nothing beneath shows
        EXPECT_EQ(boxes[0].look, "ad-full");
        EXPECT_EQ(boxes[0].rect, (Rect{0, 0, kW, kH}));
        EXPECT_EQ(textsOf(boxes), c.texts);
        const auto close = std::find_if(boxes.begin(), boxes.end(),
                                        [](const Box& b) { return b.look == "ad-close"; });
        ASSERT_NE(close, boxes.end());
        EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(),
                                [](const Box& b) { return b.look == "ad-banner"; }),
                  0)
            << "the banner drawn over the full-page ad";
        // square on the screen, as large as the hit area holds, in its middle
        const Rect& r = close->rect;
        EXPECT_NEAR(r.w / s.kx, r.h / s.ky, kSlack);
        EXPECT_NEAR(std::min(r.w / s.kx, r.h / s.ky), std::min(kClose.w / s.kx, kClose.h / s.ky),
                    kSlack);
        EXPECT_TRUE(within(r, kClose));
        EXPECT_NEAR(r.x + r.w / 2, kClose.x + kClose.w / 2, kSlack);
        EXPECT_NEAR(r.y + r.h / 2, kClose.y + kClose.h / 2, kSlack);
        checkRules(s, boxes);
      }
}

// Each line of the ad stands at the largest size that fits its width, every
// size from the one it wants down to the screen's least tried (not in the
// labels' coarser steps, which would give 36 and 24 for 39 and 25 below):
// the banner's words want 18, the title 40, the time left 28 (true units),
// none under the screen's least.
TEST(LayoutAd, EachLineStandsAsLargeAsItFits) {
  struct SizeCase {
    ViewCase stage, view;
    double banner, title, time;
  };
  const SizeCase cases[] = {
      {{kW, kH}, {844, 390}, 23, 40, 28},    // the banner's words at the least
      {{kW, kH}, {1280, 720}, 20, 40, 28},   // all as wanted
      {{kW, kH}, {400, 225}, 30, 40, 30},    // the largest least: the time at it
      {{760, 720}, {760, 720}, 20, 39, 28},  // the title one under what it wants
      {{500, 720}, {500, 720}, 20, 25, 28},  // the title well under it
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.stage.w)) + "x" + std::to_string(int(c.stage.h)) + " on " +
                 std::to_string(int(c.view.w)) + "x" + std::to_string(int(c.view.h)));
    const Screen s = platform::layout::layOut({}, c.stage.w, c.stage.h, {c.view.w, c.view.h});
    AdShown banner;
    banner.banner = true;
    AdShown full;
    full.full = "rewarded";
    full.leftMs = 15000;
    full.close = {c.stage.w - 24 - 72, 24, 72, 72};
    std::vector<double> sizes;
    for (const AdShown& ad : {banner, full})
      for (const Box& b : platform::layout::adBoxes(s, ad))
        if (b.paint == Paint::Text) sizes.push_back(b.size);
    EXPECT_EQ(sizes, (std::vector<double>{c.banner, c.title, c.time}));
  }
}

}  // namespace
