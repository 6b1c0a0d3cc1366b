// Settings read from a JSON settings file: the ad unit identifiers and the
// links. Every key is optional; a missing key keeps its default.
//
//   { "adUnitId": "...", "interstitialUnitId": "...", "rewardedVideoUnitId": "...",
//     "privacyLink": "https://...", "walkthroughLinks": ["...", "...", "...", "..."] }
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace platform {

struct Settings {
  // The largest settings file read: the keys above take well under 1 KB.
  static constexpr std::size_t kMaxFileBytes = 64 * 1024;

  std::string adUnitId = "ca-app-pub-0000000000000000/1000000001";
  std::string interstitialUnitId = "ca-app-pub-0000000000000000/1000000002";
  std::string rewardedVideoUnitId = "ca-app-pub-0000000000000000/1000000003";
  std::string privacyLink = "https://tobrin-lodge.example/privacy";
  std::array<std::string, 4> walkthroughLinks = {
      "https://tobrin-lodge.example/walkthrough/1", "https://tobrin-lodge.example/walkthrough/2",
      "https://tobrin-lodge.example/walkthrough/3", "https://tobrin-lodge.example/walkthrough/4"};

  // Reads `file`; throws std::runtime_error naming the file and the key when
  // the file cannot be read (or is not a regular file, or is larger than
  // kMaxFileBytes), a key has the wrong type or a link is not a web
  // link (http: or https:, no control characters).
  static Settings load(const std::string& file);
};

}  // namespace platform
