// The ad stand-in the page shows over the stage, laid out as the game's
// screens are (layout.h): every box and line decided here, every text
// measured with the shipped font, drawn at its anchor at one scale; the
// page paints the boxes it is given, in order.
//
//   - the banner: a see-through strip centred at the bottom of the stage
//     (bannerRect()), its words in one line inside it;
//   - a full-page ad: one opaque box over the whole stage (nothing of the
//     screen beneath shows through it), its words in the middle, a rewarded
//     video's time left under them, and its close button: a square on the
//     screen, as large as fits in the middle of the button's hit area (which
//     stretches with the stage). A banner under it is not seen.
//
// Every text is at least the screen's `minText` high (12 CSS px or more) and
// lies inside its box, on the stage.
//
// The boxes (Box, layout.h), each of layer 0 and of no draw command:
//   Shape "ad-banner"  the banner's strip
//   Shape "ad-full"    the full-page ad's ground
//   Shape "ad-close"   its close button (the page draws its cross inside)
//   Text  looks "ad-banner", "ad-full" (the ad's words, Role::Title) and
//         "ad-time" (the time left, Role::Mark)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/layout.h"

namespace platform::layout {

// The banner's strip on the stage (stage units): words laid out over the
// stage keep clear of it, whether it is on show or not.
constexpr Rect bannerRect(double stageW, double stageH) {
  return {(stageW - 468) / 2, stageH - 44, 468, 44};
}

// What of the ad stand-in is on show.
struct AdShown {
  bool banner = false;
  std::string full;         // the full-page ad's kind ("rewarded", "interstitial"); "": none
  std::int64_t leftMs = 0;  // a rewarded video's time left
  Rect close;               // the full-page ad's close button: its hit area
};

// The boxes of the ad stand-in over `screen` (its stage, view and least
// text size); none when nothing is on show.
std::vector<Box> adBoxes(const Screen& screen, const AdShown& ad);

}  // namespace platform::layout
