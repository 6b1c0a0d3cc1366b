// Reading the settings file.
#include "platform/settings.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/files.h"
#include "platform/services.h"

namespace platform {

namespace {

// What a message quotes of the file (its name, a key) is shown as trace
// lines are: valid UTF-8, no control characters, cut when long.
constexpr std::size_t kQuotedBytes = 500;

[[noreturn]] void fail(const std::string& file, const std::string& what) {
  throw std::runtime_error("settings " + shownText(file, kQuotedBytes) + ": " + what);
}

void readString(const nlohmann::json& j, const char* key, const std::string& file,
                std::string& out) {
  // Only a missing key keeps the default: a key present with the value null goes on to the string
  // test and is refused.
  if (!j.contains(key)) return;
  if (!j[key].is_string()) fail(file, std::string("\"") + key + "\" must be a string");
  out = j[key].get<std::string>();
}

// The links are opened by the system's browser: only web links are taken.
void checkLink(const std::string& link, const std::string& key, const std::string& file) {
  if (!isWebLink(link))
    fail(file, "\"" + key + "\" must be an http: or https: link without control characters");
}

}  // namespace

std::string Settings::privacyPage(std::string_view site) {
  return std::string(site) + "privacy.html";
}

std::string Settings::walkthroughPage(std::string_view site, int level) {
  return std::string(site) + "walkthrough/level" + std::to_string(level) + ".html";
}

void Settings::placeOnSite(std::string site) {
  if (!isWebLink(site)) return;
  // The pages lie in the site's folder: the address of a page in it (its
  // index.html) stands for the folder.
  if (const auto query = site.find_first_of("?#"); query != std::string::npos) site.resize(query);
  const auto authority = site.find("//");
  const auto path = authority == std::string::npos ? authority : site.find('/', authority + 2);
  if (path == std::string::npos)
    site += '/';  // "https://host" is the folder "https://host/"
  else
    site.resize(site.rfind('/') + 1);
  // The test is by text alone, so a link moved to another site no longer matches and a later call
  // leaves it there.
  if (privacyLink == privacyPage(kLocalSite)) privacyLink = privacyPage(site);
  for (std::size_t i = 0; i < walkthroughLinks.size(); ++i) {
    const int level = static_cast<int>(i) + 1;
    if (walkthroughLinks[i] == walkthroughPage(kLocalSite, level))
      walkthroughLinks[i] = walkthroughPage(site, level);
  }
}

Settings Settings::load(const std::string& file) {
  std::string why;
  const auto text = readWholeFile(file, kMaxFileBytes, why);
  if (!text) fail(file, why);
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(*text);
  } catch (const std::exception& e) {
    fail(file, "not valid JSON: " + shownText(e.what(), kQuotedBytes));
  }
  if (!j.is_object()) fail(file, "must hold one JSON object");

  static const char* const known[] = {"adUnitId", "interstitialUnitId", "rewardedVideoUnitId",
                                      "privacyLink", "walkthroughLinks"};
  for (const auto& [key, value] : j.items()) {
    bool ok = false;
    for (const char* k : known) ok = ok || key == k;
    if (!ok) fail(file, "unknown key \"" + shownText(key, kQuotedBytes) + "\"");
  }

  Settings s;
  readString(j, "adUnitId", file, s.adUnitId);
  readString(j, "interstitialUnitId", file, s.interstitialUnitId);
  readString(j, "rewardedVideoUnitId", file, s.rewardedVideoUnitId);
  readString(j, "privacyLink", file, s.privacyLink);
  checkLink(s.privacyLink, "privacyLink", file);
  if (j.contains("walkthroughLinks")) {
    const auto& links = j["walkthroughLinks"];
    if (!links.is_array() || links.size() != s.walkthroughLinks.size())
      fail(file, "\"walkthroughLinks\" must be a list of 4 strings");
    for (std::size_t i = 0; i < links.size(); ++i) {
      if (!links[i].is_string()) fail(file, "\"walkthroughLinks\" must be a list of 4 strings");
      s.walkthroughLinks[i] = links[i].get<std::string>();
      checkLink(s.walkthroughLinks[i], "walkthroughLinks[" + std::to_string(i) + "]", file);
    }
  }
  return s;
}

}  // namespace platform
