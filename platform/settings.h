// Settings read from a JSON settings file: the ad unit identifiers and the
// links. Every key is optional; a missing key keeps its default.
//
//   { "adUnitId": "...", "interstitialUnitId": "...", "rewardedVideoUnitId": "...",
//     "privacyLink": "https://...", "walkthroughLinks": ["...", "...", "...", "..."] }
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The address on which ./play --web serves the site (build/web/site), where
// the default links point outside the page.
inline constexpr const char* kLocalSite = "http://127.0.0.1:8080/";

struct Settings {
  // The largest settings file read: the keys above take well under 1 KB.
  static constexpr std::size_t kMaxFileBytes = 64 * 1024;

  // The pages of the game's own site at `site` (the address of the folder of
  // its index.html): the privacy page, and the walkthrough page of a level.
  static std::string privacyPage(std::string_view site);
  static std::string walkthroughPage(std::string_view site, int level);

  std::string adUnitId = "ca-app-pub-0000000000000000/1000000001";
  std::string interstitialUnitId = "ca-app-pub-0000000000000000/1000000002";
  std::string rewardedVideoUnitId = "ca-app-pub-0000000000000000/1000000003";
  std::string privacyLink = privacyPage(kLocalSite);
  std::array<std::string, 4> walkthroughLinks = {
      walkthroughPage(kLocalSite, 1), walkthroughPage(kLocalSite, 2),
      walkthroughPage(kLocalSite, 3), walkthroughPage(kLocalSite, 4)};

  // Points the links that are still the defaults at the same pages of the
  // site at `site` (the page's own address); a link the settings file gave
  // stays. A `site` that is not a web link changes nothing.
  void placeOnSite(std::string site);

  // Reads `file`; throws std::runtime_error naming the file and the key when
  // the file cannot be read (or is not a regular file, or is larger than
  // kMaxFileBytes), a key has the wrong type or a link is not a web
  // link (http: or https:, no control characters).
  static Settings load(const std::string& file);
};

}  // namespace platform
