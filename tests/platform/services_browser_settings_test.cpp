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

// The process id in the name keeps test processes running side by side apart. Within one process
// the same tag gives the same folder again, emptied first, so a caller needs a tag of its own and
// removes the folder itself when done.
fs::path tempDir(const std::string& tag) {
  fs::path d = fs::temp_directory_path() / ("tl-" + tag + "-" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

TEST(BrowserTest, RecordsEveryAddressWithItsWindow) {
  Trace trace;
  Browser b(trace);
  b.open("https://a.example/1");
  b.open("https://a.example/2");
  // opened() keeps the whole list and reading it uses nothing up: the takeNew() below still
  // returns both addresses. takeNew() hands out just what came since its last call, so the three
  // calls give two, one and none.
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
    // The inner block closes the script before it is run. Linux refuses to execute a file that is
    // still open for writing.
    std::ofstream s(opener);
    // The script writes the argument count and the first argument to a .part file, then renames
    // it, so the wait below never finds a half-written file. Streaming an fs::path puts it in
    // double quotes, which the shell then reads as quoting.
    s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > " << out << ".part && mv " << out << ".part "
      << out << "\n";
  }
  fs::permissions(opener, fs::perms::owner_all);
  // Passed through a shell, this address would split at the semicolon, run touch and replace
  // $(id). As one argument it leaves the count at 1 and the text unchanged, and no file named
  // pwned appears.
  const std::string url =
      "https://x.example/?a=1&b=2; touch " + (dir / "pwned").string() + " $(id)";
  Trace trace;
  Browser b(trace);
  b.setOpener(opener.string());
  b.open(url);
  // At most 500 waits of 10 ms, about 5 seconds. If the file never comes, the reads below give
  // empty strings and the checks fail instead of hanging.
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

TEST(BrowserTest, WebLinksOnly) {
  // The scheme may be in either case, and "https:a" passes, so the scheme with its colon is what
  // counts, not a well-formed host.
  for (const std::string& url : std::vector<std::string>{
           "https://a.example/", "http://a.example/?q=1#x", "HTTPS://A.EXAMPLE", "https:a"})
    EXPECT_TRUE(isWebLink(url)) << url;
  for (const std::string& url : std::vector<std::string>{
           "", "https", "-x", "--help", " https://a.example/", "file:///etc/passwd",
           "ftp://a.example/", "javascript:alert(1)", "httpx://a.example/", "https//a.example/",
           "https://a.example/\n", "https://a.example/\x7f", "https://a.\x1b[2Jexample/",
           std::string("https://a\0-x", 11)})
    EXPECT_FALSE(isWebLink(url)) << url;
}

// The opener runs only for web links, so it never gets an option; every run
// appends its arguments to one file, and the last open is a web link.
TEST(BrowserTest, OnlyWebLinksReachTheOpenerAndRefusalsAreTraced) {
  const fs::path dir = tempDir("browser-refused");
  const fs::path out = dir / "args";
  const fs::path opener = dir / "opener";
  // The temporary stream closes at the end of the statement, before the script can be run. The
  // script prints each argument on its own line and appends, so an earlier run would not be
  // overwritten by a later one.
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> " << out << "\n";
  fs::permissions(opener, fs::perms::owner_all);
  Trace trace;
  Browser b(trace);
  b.setOpener(opener.string());
  const std::vector<std::string> refused = {"--version", "-x", "file:///etc/passwd",
                                            std::string("https://a\0--x", 12)};
  for (const auto& url : refused) b.open(url);
  // The trace lines are counted straight after the calls, without waiting: a refusal is reported
  // by the time open() returns.
  ASSERT_EQ(trace.lines().size(), refused.size());
  for (const auto& line : trace.lines())
    EXPECT_NE(line.find("browser: cannot open"), std::string::npos) << line;
  b.open("https://a.example/ok");
  std::string text;
  // The file is opened afresh on each try because it does not exist until the opener has run.
  // Reading stops at its first line, so an option passed on by an earlier run would show up here
  // in place of the web link.
  for (int i = 0; i < 500 && text.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::getline(in, text);
  }
  EXPECT_EQ(text, "https://a.example/ok");
  EXPECT_EQ(b.opened().size(), refused.size() + 1) << "every address is recorded";
  fs::remove_all(dir);
}

// An opener that cannot be started (missing, or the address too long for an
// argument) is told in a trace line, with a long address cut short.
TEST(BrowserTest, AFailedStartIsTraced) {
  // The second address holds 1 << 20, or 1048576, letters, well above the 128 KiB Linux allows for
  // a single argument, so the start fails although the program exists. The reasons are the
  // system's own error texts.
  const struct {
    const char* opener;
    std::string url;
    const char* why;
  } cases[] = {
      {"/nonexistent/opener-program", "https://a.example/", "No such file or directory"},
      {"true", "https://a.example/" + std::string(1 << 20, 'a'), "Argument list too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opener);
    Trace trace;
    Browser b(trace);
    b.setOpener(c.opener);
    b.open(c.url);
    EXPECT_EQ(b.opened().size(), 1u);
    ASSERT_EQ(trace.lines().size(), 1u);
    EXPECT_NE(trace.lines()[0].find(std::string(c.opener) + " could not be started: " + c.why),
              std::string::npos)
        << trace.lines()[0];
    // The second address alone is over a million characters, so this bound holds only if the line
    // shows it shortened.
    EXPECT_LT(trace.lines()[0].size(), 400u);
  }
  Trace trace;
  Browser b(trace);
  b.setOpener("true");
  b.open("https://a.example/");
  EXPECT_TRUE(trace.lines().empty()) << "a start that works says nothing";
}

// An opener reports by how it ends: status 0 is an address opened, any
// other end (or no start at all, or an address refused) is not.
TEST(BrowserTest, AnOpenerSaysWhetherItOpened) {
  const fs::path dir = tempDir("browser-outcome");
  // Writes an executable shell script and returns its path, so that each row below can choose how
  // its opener ends.
  const auto script = [&](const std::string& name, const std::string& body) {
    const fs::path p = dir / name;
    std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(p, fs::perms::owner_all);
    return p.string();
  };
  using State = Browser::Opening::State;
  // In "killed", $$ is the script's own process id, so it ends by a signal and has no exit status.
  // "ok2" would succeed if it ran, so its Failed state can come only from the address being
  // refused.
  const struct {
    std::string opener;
    std::string url;
    State state;
    std::string why;
  } cases[] = {
      {script("ok", "exit 0"), "https://a.example/", State::Opened, ""},
      {script("no-browser", "exit 3"), "https://a.example/", State::Failed, "ended with status 3"},
      {script("killed", "kill -9 $$"), "https://a.example/", State::Failed, "signal 9"},
      {"/nonexistent/opener", "https://a.example/", State::Failed, "could not be started"},
      {script("ok2", "exit 0"), "file:///etc/passwd", State::Failed, "not an http"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opener + " " + c.url);
    Trace trace;
    Browser b(trace);
    b.setOpener(c.opener);
    b.open(c.url);
    ASSERT_EQ(b.openings().size(), 1u);
    // An opener's end is noticed by polling with checkOpeners(), for up to about 5 seconds. A row
    // that has already settled, such as one that never started, skips the loop.
    for (int i = 0; i < 500 && b.openings()[0].state == State::Running; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      b.checkOpeners();
    }
    EXPECT_EQ(b.openings()[0].url, c.url);
    EXPECT_EQ(b.openings()[0].state, c.state);
    // An empty expected reason is found in any text, so the Opened row checks the state and not
    // the wording.
    EXPECT_NE(b.openings()[0].why.find(c.why), std::string::npos) << b.openings()[0].why;
  }
  Trace trace;
  Browser none(trace);
  none.open("https://a.example/");
  EXPECT_TRUE(none.openings().empty()) << "no opener, nothing to report";
  fs::remove_all(dir);
}

// Each test gets a new fixture object and an emptied folder, so no settings file carries over from
// one test to the next.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = tempDir("settings"); }
  void TearDown() override { fs::remove_all(dir_); }
  // The name is the same on every call and the old text is replaced, so a path returned earlier in
  // a test then leads to the newer text.
  std::string write(const std::string& text) {
    const fs::path p = dir_ / "settings.json";
    std::ofstream(p) << text;
    return p.string();
  }
  fs::path dir_;
};

TEST_F(SettingsTest, MissingKeysKeepTheirDefaults) {
  // Comparing with a default-constructed Settings keeps this test valid when the default values
  // change.
  const Settings defaults;
  const Settings s = Settings::load(write(R"({"adUnitId":"banner-1",
      "walkthroughLinks":["https://w/1","https://w/2","https://w/3","HTTP://w/4"]})"));
  EXPECT_EQ(s.adUnitId, "banner-1");
  EXPECT_EQ(s.interstitialUnitId, defaults.interstitialUnitId);
  EXPECT_EQ(s.privacyLink, defaults.privacyLink);
  // The upper-case scheme is accepted and kept as written, not changed to lower case.
  EXPECT_EQ(s.walkthroughLinks[3], "HTTP://w/4");
  EXPECT_EQ(Settings::load(write("{}")).rewardedVideoUnitId, defaults.rewardedVideoUnitId);
}

// The default links are the site's own pages: the privacy page and one
// walkthrough page per level, on the local site until the page places them on
// its own address. Links a settings file gave stay where they point.
TEST_F(SettingsTest, TheDefaultLinksAreTheSitesPages) {
  const Settings defaults;
  EXPECT_EQ(defaults.privacyLink, "http://127.0.0.1:8080/privacy.html");
  EXPECT_EQ(defaults.walkthroughLinks[0], "http://127.0.0.1:8080/walkthrough/level1.html");
  EXPECT_EQ(defaults.walkthroughLinks[3], "http://127.0.0.1:8080/walkthrough/level4.html");

  const struct {
    const char* site;
    const char* folder;  // where the pages are then; "" when nothing moves
  } sites[] = {
      {"https://games.example/tobrin/", "https://games.example/tobrin/"},
      {"https://games.example/tobrin/index.html?testhook#x", "https://games.example/tobrin/"},
      {"http://localhost:8000", "http://localhost:8000/"},
      {"https://games.example/?a=b/c", "https://games.example/"},
      {"file:///home/me/site/index.html", ""},
      {"", ""},
  };
  for (const auto& c : sites) {
    SCOPED_TRACE(c.site);
    // placeOnSite() changes the object itself, so each row starts from new defaults.
    Settings s;
    s.placeOnSite(c.site);
    const std::string folder = *c.folder ? c.folder : "http://127.0.0.1:8080/";
    EXPECT_EQ(s.privacyLink, folder + "privacy.html");
    // Levels count from 1 and the list from 0, so level 1 is at index 0.
    for (int level = 1; level <= 4; ++level)
      EXPECT_EQ(s.walkthroughLinks[static_cast<std::size_t>(level) - 1],
                folder + "walkthrough/level" + std::to_string(level) + ".html");
  }

  Settings given = Settings::load(write(R"({"privacyLink":"https://p.example/privacy",
      "walkthroughLinks":["https://w/1","https://w/2","https://w/3","https://w/4"]})"));
  given.placeOnSite("https://games.example/");
  EXPECT_EQ(given.privacyLink, "https://p.example/privacy");
  EXPECT_EQ(given.walkthroughLinks[1], "https://w/2");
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
      {R"({"privacyLink": "file:///etc/passwd"})",
       "\"privacyLink\" must be an http: or https: link"},
      {R"({"privacyLink": "--help"})", "privacyLink"},
      {R"({"walkthroughLinks": ["https://a","https://b","javascript:x","https://d"]})",
       "\"walkthroughLinks[2]\" must be an http: or https: link without control characters"},
      {R"({"walkthroughLinks": ["https://a\u0000-x","https://b","https://c","https://d"]})",
       "walkthroughLinks[0]"},
      {R"({"walkthroughLinks": ["https://a","https://b\n","https://c","https://d"]})",
       "walkthroughLinks[1]"},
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
  try {
    Settings::load(dir_.string());
    ADD_FAILURE() << "a folder accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("a folder, not a file"), std::string::npos) << e.what();
  }
}

// An unknown key is echoed as trace lines show text: clean, and cut with a
// mark counting the key's own bytes.
TEST_F(SettingsTest, AnUnknownKeyIsEchoedCleanAndCut) {
  // The doubled backslash puts a JSON escape in the file. The parser makes it a real escape
  // character, which is shown as the four characters \x1b, while the non-ASCII letter passes
  // unchanged. The long key is cut to 500 letters, but the mark gives its full 60000 bytes.
  const struct {
    std::string key;
    std::string shown;
  } cases[] = {
      {"ad\\u001b[2J\u00ff", "ad\\x1b[2J\u00ff"},
      {std::string(60000, 'k'), std::string(500, 'k') + "... (60000 bytes)"},
  };
  for (const auto& c : cases) {
    const std::string file = write("{\"" + c.key + "\": 1}");
    try {
      Settings::load(file);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      // The whole message is compared, not a part, so uncut or extra text after the key would fail
      // here.
      EXPECT_EQ(std::string(e.what()), "settings " + file + ": unknown key \"" + c.shown + "\"");
    }
  }
}

}  // namespace
}  // namespace platform
