#include "app/driver/program.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/driver/driver.h"
#include "app/driver/game_hooks.h"
#include "platform/assets.h"
#include "platform/files.h"
#include "platform/library_pack.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "shell/main_class.h"

namespace driver {

const char* const kUsage =
    "usage: tobrin-lodge [--script FILE] [--data-dir DIR] [--assets DIR] [--settings FILE]\n"
    "                    [--ads none|fill|nofill] [--net up|down] [--trace] [--debug]\n"
    "Plays in the terminal; with --script FILE, or with a script on standard input\n"
    "that is not a terminal, runs the driver's commands on virtual time.\n";

namespace {

struct Args {
  std::optional<std::string> script;
  std::optional<std::string> dataDir;
  std::optional<std::string> assets;
  std::optional<std::string> settings;
  platform::AdsMode ads = platform::AdsMode::Fill;
  bool netUp = true;
  bool help = false;
  bool trace = false;  // the terminal shows debug-trace lines
  bool debug = false;  // the terminal shows paths and the game's state lines
};

// The arguments, or the reason they are unusable in `why`.
std::optional<Args> parse(const std::vector<std::string>& argv, std::string& why) {
  Args a;
  const auto bad = [&](const std::string& reason) {
    why = reason;
    return std::nullopt;
  };
  for (std::size_t i = 0; i < argv.size(); ++i) {
    std::string opt = argv[i];
    std::optional<std::string> value;
    if (const auto eq = opt.find('='); opt.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = opt.substr(eq + 1);
      opt = opt.substr(0, eq);
    }
    if (opt == "--help" || opt == "-h") {
      a.help = true;
      return a;
    }
    if ((opt == "--trace" || opt == "--debug") && !value) {
      (opt == "--trace" ? a.trace : a.debug) = true;
      continue;
    }
    static const char* const known[] = {"--script",   "--data-dir", "--assets",
                                        "--settings", "--ads",      "--net"};
    bool isKnown = false;
    for (const char* k : known) isKnown = isKnown || opt == k;
    if (!isKnown) return bad("unknown argument " + opt);
    if (!value) {
      if (i + 1 >= argv.size()) return bad(opt + " needs a value");
      value = argv[++i];
    }
    const std::string& v = *value;
    if (opt == "--script") {
      a.script = v;
    } else if (opt == "--data-dir") {
      a.dataDir = v;
    } else if (opt == "--assets") {
      a.assets = v;
    } else if (opt == "--settings") {
      a.settings = v;
    } else if (opt == "--ads") {
      const auto mode = parseAdsMode(v);
      if (!mode) return bad("--ads takes none, fill or nofill, not " + v);
      a.ads = *mode;
    } else if (opt == "--net") {
      if (v != "up" && v != "down") return bad("--net takes up or down, not " + v);
      a.netUp = v == "up";
    }
  }
  // An empty directory would quietly put the stores in the default place.
  if (a.dataDir && a.dataDir->empty()) return bad("--data-dir needs a directory");
  if (a.dataDir) {
    std::error_code ec;
    const auto st = std::filesystem::status(*a.dataDir, ec);
    if (st.type() != std::filesystem::file_type::not_found) {
      if (ec) return bad("--data-dir " + *a.dataDir + " cannot be used: " + ec.message());
      if (!std::filesystem::is_directory(st))
        return bad("--data-dir " + *a.dataDir + " is not a directory");
    }
  }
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

int runProgram(const std::vector<std::string>& argv, const std::string& defaultAssets,
               game::LevelFactory factory, ProgramIo io, const std::string& defaultPack) {
  std::string why;
  const auto args = parse(argv, why);
  if (!args) {
    io.err << "tobrin-lodge: " << why << "\n" << kUsage;
    return 2;
  }
  if (args->help) {
    io.out << kUsage;
    return 0;
  }

  const std::string assetsDir = args->assets.value_or(defaultAssets);
  std::optional<platform::AssetLibrary> library;
  std::string packRefused;
  try {
    if (!args->assets && !defaultPack.empty())
      library.emplace(platform::loadWithPack(assetsDir, defaultPack, packRefused));
    else
      library.emplace(platform::AssetLibrary::loadDirectory(assetsDir));
  } catch (const std::exception& e) {
    io.err << "tobrin-lodge: unusable assets: " << e.what() << "\n";
    return 2;
  }
  if (library->document().empty()) {
    io.err << "tobrin-lodge: unusable assets: " << assetsDir
           << ": no file names the document (the main timeline's symbol)\n";
    return 2;
  }
  platform::Settings settings;
  if (args->settings) {
    try {
      settings = platform::Settings::load(*args->settings);
    } catch (const std::exception& e) {
      io.err << "tobrin-lodge: " << e.what() << "\n";
      return 2;
    }
  }
  // A script file is read whole before anything runs, through the bounded
  // reader: a read error stops the program as a missing file does.
  std::optional<std::istringstream> scriptFile;
  if (args->script) {
    std::string why;
    auto text = platform::readWholeFile(*args->script, kMaxScriptFileBytes, why);
    if (!text) {
      io.err << "tobrin-lodge: cannot read script " << platform::shownText(*args->script, 500)
             << ": " << why << "\n";
      return 2;
    }
    scriptFile.emplace(std::move(*text));
  }
  const bool interactive = !args->script && io.inIsTerminal;
  if (interactive && !io.terminalMode) {
    io.err << "tobrin-lodge: this build runs scripts only: give --script FILE, or a script on "
              "standard input that is not a terminal\n";
    return 2;
  }

  platform::RuntimeOptions options;
  if (args->dataDir) options.dataDir = *args->dataDir;
  options.ads = args->ads;
  options.netUp = args->netUp;
  platform::Runtime runtime(*library, options);
  if (!packRefused.empty()) runtime.trace().line(packRefused);

  DriverOptions driverOptions;
  driverOptions.trace = args->trace;
  driverOptions.debug = args->debug;
  // The walkthrough texts sit beside the asset library; the terminal's keys
  // beside the saves.
  const auto assetsPath = std::filesystem::path(assetsDir).lexically_normal();
  driverOptions.walkthroughDir =
      ((assetsPath.has_filename() ? assetsPath : assetsPath.parent_path()).parent_path() /
       "walkthrough")
          .string();
  if (interactive)
    driverOptions.keysFile =
        ((options.dataDir.empty() ? platform::StoreDirectory::defaultDir() : options.dataDir) /
         "terminal-keys.json")
            .string();
  if (interactive) {
    if (const auto opener = findOpener()) {
      runtime.browser().setOpener(*opener);
      driverOptions.printOpened = false;
    }
  }
  // Saves go to the data folder: a script that cannot save is refused, the
  // terminal says so and plays on.
  if (const auto why = runtime.stores().prepare()) {
    const std::string folder = runtime.stores().dir().string();
    if (!interactive) {
      io.err << "tobrin-lodge: the data folder " << folder << " " << *why
             << ": progress could not be saved\n";
      return 2;
    }
    io.out << "Progress will not be saved: the data folder " << folder << " " << *why << ".\n";
  }
  // The app starts before the first command, as on a device.
  const auto main = game::MainClass::create(runtime, std::move(factory), settings);
  Driver drv(runtime, gameHooks(main), driverOptions);

  if (interactive) {
    drv.interactive(io.terminalFd, io.out, io.outWidth);
    return 0;
  }
  if (const auto refused =
          drv.run(scriptFile ? static_cast<std::istream&>(*scriptFile) : io.in, io.out)) {
    io.err << "tobrin-lodge: script " << args->script.value_or("on standard input") << ": "
           << *refused << "\n";
    return 2;
  }
  return 0;
}

}  // namespace driver
