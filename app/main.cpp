// tobrin-lodge: plays the game in the terminal, or runs a script of driver
// commands on virtual time (see README.md for both).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>

#include "app/driver/driver.h"
#include "app/driver/game_hooks.h"
#include "app/game/factory.h"
#include "platform/assets.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "shell/main_class.h"

namespace {

constexpr const char* kUsage =
    "usage: tobrin-lodge [--script FILE] [--data-dir DIR] [--assets DIR] [--settings FILE]\n"
    "                    [--ads none|fill|nofill] [--net up|down] [--seed N]\n"
    "Plays in the terminal; with --script FILE, or with a script on standard input\n"
    "that is not a terminal, runs the driver's commands on virtual time.\n";

struct Args {
  std::optional<std::string> script;
  std::optional<std::string> dataDir;
  std::string assets = TL_DEFAULT_ASSETS_DIR;
  std::optional<std::string> settings;
  platform::AdsMode ads = platform::AdsMode::Fill;
  bool netUp = true;
  std::uint64_t seed = 1;
};

[[noreturn]] void bad(const std::string& why) {
  std::cerr << "tobrin-lodge: " << why << "\n" << kUsage;
  std::exit(2);
}

Args parse(int argc, char** argv) {
  Args a;
  for (int i = 1; i < argc; ++i) {
    std::string opt = argv[i];
    std::optional<std::string> value;
    if (const auto eq = opt.find('='); opt.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = opt.substr(eq + 1);
      opt = opt.substr(0, eq);
    }
    if (opt == "--help" || opt == "-h") {
      std::cout << kUsage;
      std::exit(0);
    }
    static const char* const known[] = {"--script", "--data-dir", "--assets", "--settings",
                                        "--ads",    "--net",      "--seed"};
    bool isKnown = false;
    for (const char* k : known) isKnown = isKnown || opt == k;
    if (!isKnown) bad("unknown argument " + opt);
    if (!value) {
      if (i + 1 >= argc) bad(opt + " needs a value");
      value = argv[++i];
    }
    const std::string& v = *value;
    if (opt == "--script")
      a.script = v;
    else if (opt == "--data-dir")
      a.dataDir = v;
    else if (opt == "--assets")
      a.assets = v;
    else if (opt == "--settings")
      a.settings = v;
    else if (opt == "--ads") {
      static const std::map<std::string, platform::AdsMode> modes = {
          {"none", platform::AdsMode::None},
          {"fill", platform::AdsMode::Fill},
          {"nofill", platform::AdsMode::NoFill}};
      const auto it = modes.find(v);
      if (it == modes.end()) bad("--ads takes none, fill or nofill, not " + v);
      a.ads = it->second;
    } else if (opt == "--net") {
      if (v != "up" && v != "down") bad("--net takes up or down, not " + v);
      a.netUp = v == "up";
    } else if (opt == "--seed") {
      char* end = nullptr;
      errno = 0;
      const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
      if (v.empty() || v[0] == '-' || *end != '\0' || errno != 0)
        bad("--seed takes a number, not " + v);
      a.seed = n;
    }
  }
  if (a.dataDir && std::filesystem::exists(*a.dataDir) &&
      !std::filesystem::is_directory(*a.dataDir))
    bad("--data-dir " + *a.dataDir + " is not a directory");
  return a;
}

// The system's opener program, when there is one on PATH.
std::optional<std::string> findOpener() {
  const char* path = std::getenv("PATH");
  if (!path) return std::nullopt;
  std::string p = path;
  for (std::size_t start = 0; start <= p.size();) {
    const std::size_t colon = p.find(':', start);
    const std::string dir =
        p.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (!dir.empty()) {
      const std::string candidate = dir + "/xdg-open";
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const Args args = parse(argc, argv);

  std::optional<platform::AssetLibrary> library;
  try {
    library.emplace(platform::AssetLibrary::loadDirectory(args.assets));
  } catch (const std::exception& e) {
    std::cerr << "tobrin-lodge: unusable assets: " << e.what() << "\n";
    return 2;
  }
  platform::Settings settings;
  if (args.settings) {
    try {
      settings = platform::Settings::load(*args.settings);
    } catch (const std::exception& e) {
      std::cerr << "tobrin-lodge: " << e.what() << "\n";
      return 2;
    }
  }
  std::ifstream scriptFile;
  if (args.script) {
    scriptFile.open(*args.script);
    if (!scriptFile) {
      std::cerr << "tobrin-lodge: cannot read script " << *args.script << "\n";
      return 2;
    }
  }
  const bool interactive = !args.script && ::isatty(STDIN_FILENO);

  platform::RuntimeOptions options;
  if (args.dataDir) options.dataDir = *args.dataDir;
  options.ads = args.ads;
  options.netUp = args.netUp;
  options.seed = args.seed;
  platform::Runtime runtime(*library, options);

  driver::DriverOptions driverOptions;
  if (interactive) {
    if (const auto opener = findOpener()) {
      runtime.browser().setOpener(*opener);
      driverOptions.printOpened = false;
    }
  }
  // The app starts before the first command, as on a device.
  const auto main = game::MainClass::create(runtime, game::levelFactory(), settings);
  driver::Driver drv(runtime, driver::gameHooks(main), driverOptions);

  if (interactive) {
    drv.interactive(STDIN_FILENO, std::cout);
  } else if (args.script) {
    drv.run(scriptFile, std::cout);
  } else {
    drv.run(std::cin, std::cout);
  }
  return 0;
}
