// The browser (recording, opener without a shell) and the settings file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/services.h"
#include "platform/settings.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

fs::path tempDir(const std::string& tag) {
  fs::path d = fs::temp_directory_path() / ("tl-" + tag + "-" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

TEST(BrowserTest, RecordsEveryAddressWithItsWindow) {
  Browser b;
  b.open("https://a.example/1");
  b.open("https://a.example/2");
  EXPECT_EQ(b.opened(), (std::vector<std::string>{"https://a.example/1", "https://a.example/2"}));
  EXPECT_EQ(b.windows(), (std::vector<std::string>{"_blank", "_blank"}));
  EXPECT_EQ(b.takeNew().size(), 2u);
  b.open("https://a.example/3");
  EXPECT_EQ(b.takeNew(), std::vector<std::string>{"https://a.example/3"});
  EXPECT_TRUE(b.takeNew().empty());
}

// The opener gets the address as its one argument; shell syntax in the
// address stays text. The opener is a real process, so the test waits for
// its output file (bounded).
TEST(BrowserTest, OpenerGetsTheAddressAsOneArgumentWithoutAShell) {
  const fs::path dir = tempDir("browser");
  const fs::path out = dir / "args";
  const fs::path opener = dir / "opener";
  {
    std::ofstream s(opener);
    s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > " << out << ".part && mv " << out << ".part "
      << out << "\n";
  }
  fs::permissions(opener, fs::perms::owner_all);
  const std::string url =
      "https://x.example/?a=1&b=2; touch " + (dir / "pwned").string() + " $(id)";
  Browser b;
  b.setOpener(opener.string());
  b.open(url);
  for (int i = 0; i < 500 && !fs::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(out);
  std::string argc, arg;
  std::getline(in, argc);
  std::getline(in, arg);
  EXPECT_EQ(argc, "1");
  EXPECT_EQ(arg, url);
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  EXPECT_EQ(b.opened(), std::vector<std::string>{url});
  fs::remove_all(dir);
}

TEST(BrowserTest, MissingOpenerStillRecords) {
  Browser b;
  b.setOpener("/nonexistent/opener-program");
  b.open("https://a.example/");
  EXPECT_EQ(b.opened().size(), 1u);
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = tempDir("settings"); }
  void TearDown() override { fs::remove_all(dir_); }
  std::string write(const std::string& text) {
    const fs::path p = dir_ / "settings.json";
    std::ofstream(p) << text;
    return p.string();
  }
  fs::path dir_;
};

TEST_F(SettingsTest, MissingKeysKeepTheirDefaults) {
  const Settings defaults;
  const Settings s = Settings::load(write(R"({"adUnitId":"banner-1",
      "walkthroughLinks":["w1","w2","w3","w4"]})"));
  EXPECT_EQ(s.adUnitId, "banner-1");
  EXPECT_EQ(s.interstitialUnitId, defaults.interstitialUnitId);
  EXPECT_EQ(s.privacyLink, defaults.privacyLink);
  EXPECT_EQ(s.walkthroughLinks[3], "w4");
  EXPECT_EQ(Settings::load(write("{}")).rewardedVideoUnitId, defaults.rewardedVideoUnitId);
}

TEST_F(SettingsTest, BadFilesGiveAnErrorNamingFileAndKey) {
  const struct {
    const char* text;
    const char* mentions;
  } cases[] = {
      {"{", "not valid JSON"},
      {"[]", "object"},
      {R"({"adUnitId": 5})", "adUnitId"},
      {R"({"privacyLink": null})", "privacyLink"},
      {R"({"walkthroughLinks": ["a","b","c"]})", "walkthroughLinks"},
      {R"({"walkthroughLinks": ["a","b","c",4]})", "walkthroughLinks"},
      {R"({"adUnitID": "typo"})", "adUnitID"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string file = write(c.text);
    try {
      Settings::load(file);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(Settings::load((dir_ / "none.json").string()), std::runtime_error);
}

}  // namespace
}  // namespace platform
