// Reading the settings file.
#include "platform/settings.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/files.h"
#include "platform/services.h"

namespace platform {

namespace {

[[noreturn]] void fail(const std::string& file, const std::string& what) {
  throw std::runtime_error("settings " + file + ": " + what);
}

void readString(const nlohmann::json& j, const char* key, const std::string& file,
                std::string& out) {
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

Settings Settings::load(const std::string& file) {
  std::string why;
  const auto text = readWholeFile(file, kMaxFileBytes, why);
  if (!text) fail(file, why);
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(*text);
  } catch (const std::exception& e) {
    fail(file, std::string("not valid JSON: ") + e.what());
  }
  if (!j.is_object()) fail(file, "must hold one JSON object");

  static const char* const known[] = {"adUnitId", "interstitialUnitId", "rewardedVideoUnitId",
                                      "privacyLink", "walkthroughLinks"};
  for (const auto& [key, value] : j.items()) {
    bool ok = false;
    for (const char* k : known) ok = ok || key == k;
    if (!ok) fail(file, "unknown key \"" + key + "\"");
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
