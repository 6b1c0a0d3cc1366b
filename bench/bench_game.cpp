/*
 * Sets up what the benchmarks measure: the game inside this process, a plain loop as baseline, and
 * child processes timed from outside. An App joins the shared asset library with a data folder of
 * its own and runs script lines through its driver. runChild() times a process to its end, while
 * runDriverMeasured() talks to it over two pipes so that its memory use can be read while it is
 * alive.
 */
#include "bench/bench_game.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include "app/driver/game_hooks.h"
#include "app/game/factory.h"

extern char** environ;

namespace bench {

namespace fs = std::filesystem;

const platform::AssetLibrary& gameLibrary() {
  // Loaded on the first call and then shared, so later Apps don't pay for the loading again.
  static const platform::AssetLibrary lib = platform::AssetLibrary::loadDirectory(TL_ASSETS_DIR);
  return lib;
}

const std::vector<std::string>& winScript(int level) {
  // Map entries stay in place as others are added, so references handed out earlier remain valid.
  // A file that can't be opened leaves an empty script, which is cached too.
  static std::map<int, std::vector<std::string>> scripts;
  auto [it, fresh] = scripts.try_emplace(level);
  if (fresh) {
    std::ifstream in(std::string(TL_ASSETS_DIR) + "/../tests/level" + std::to_string(level) +
                     "/win.script");
    for (std::string line; std::getline(in, line);) {
      const auto first = line.find_first_not_of(" \t\r");
      if (first != std::string::npos && line[first] != '#') it->second.push_back(line);
    }
  }
  return it->second;
}

std::vector<int> levelsWithWins() {
  std::vector<int> out;
  for (int n = 1; n <= 4; ++n)
    if (!winScript(n).empty()) out.push_back(n);
  return out;
}

fs::path scratchFile(const std::string& name) {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("tl-bench-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
  }();
  return dir / name;
}

App::App() {
  static int made = 0;
  // The running number gives each App its own folder, so stored data doesn't carry over between
  // them.
  dataDir_ = scratchFile("app-" + std::to_string(++made));
  fs::remove_all(dataDir_);
  platform::RuntimeOptions opts;
  opts.dataDir = dataDir_;
  runtime_ = std::make_unique<platform::Runtime>(gameLibrary(), opts);
  main_ = game::MainClass::create(*runtime_, game::levelFactory());
  driver_ = std::make_unique<driver::Driver>(*runtime_, driver::gameHooks(main_));
}

App::~App() {
  // Torn down in reverse order of creation, since the driver was built on the runtime and the main
  // instance; the folder goes once the runtime using it is gone.
  driver_.reset();
  main_.reset();
  runtime_.reset();
  fs::remove_all(dataDir_);
}

void App::run(const std::vector<std::string>& script, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to && i < script.size(); ++i) driver_->command(script[i]);
}

int App::clipsOnStage() const {
  int n = 0;
  runtime_->forEachOnStage([&](const platform::ClipPtr&, int) { ++n; });
  return n;
}

int App::clipsPlaying() const {
  int n = 0;
  runtime_->forEachOnStage([&](const platform::ClipPtr& c, int) { n += c->isPlaying(); });
  return n;
}

double plainStepNs(std::size_t n, std::int64_t iterations) {
  std::vector<PlainClip> clips(n);
  // At least 1000 rounds, so that the cost of reading the clock is spread thin.
  iterations = std::max<std::int64_t>(iterations, 1000);
  const auto t0 = std::chrono::steady_clock::now();
  for (std::int64_t i = 0; i < iterations; ++i) plainStep(clips);
  benchmark::DoNotOptimize(clips.data());
  // Milliseconds in total become nanoseconds per round: 2 ms over 1000 rounds is 2 * 1e6 / 1000 =
  // 2000 ns.
  return msSince(t0) * 1e6 / static_cast<double>(iterations);
}

std::string gameExecutable() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  const fs::path exe = self.parent_path() / "tobrin-lodge";
  return fs::exists(exe) ? exe.string() : "";
}

ChildRun runChild(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  // The pointers borrow the strings' own buffers, so argv must stay unchanged until the spawn has
  // returned.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  ChildRun r;
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) == pid) {
      r.wallMs = msSince(t0);
      // A child ended by a signal has no exit code and reports -1, the same as a failed spawn.
      r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  return r;
}

namespace {

long vmHwmKiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

}  // namespace

ChildRun runDriverMeasured(const std::string& exe, const std::vector<std::string>& args,
                           const std::string& script) {
  int in[2], out[2];
  ChildRun r;
  // Close-on-exec keeps the parent's pipe ends out of the child; holding a write end of its own
  // input, it would never see that input end. The copies made by dup2 below don't carry the flag.
  if (::pipe2(in, O_CLOEXEC) != 0) return r;
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return r;
  }
  std::vector<std::string> argv{exe};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargs;
  for (const auto& a : argv) cargs.push_back(const_cast<char*>(a.c_str()));
  cargs.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const bool spawned = posix_spawn(&pid, cargs[0], &actions, nullptr, cargs.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  if (spawned) {
    // Write the script as the driver reads it, until the dump line is back.
    const std::string text = script + "\ndump\n";
    std::string printed;
    std::size_t written = 0;
    bool dumped = false;
    while (!dumped) {
      // Once the text is all written, no event is asked for on the input pipe; a pipe that stays
      // writable would otherwise make poll return at once, over and over.
      pollfd fds[2] = {{out[0], POLLIN, 0},
                       {in[1], static_cast<short>(written < text.size() ? POLLOUT : 0), 0}};
      // Ten seconds without activity end the loop with dumped still false, so the run reports
      // status -1.
      if (::poll(fds, 2, 10000) <= 0) break;
      if (fds[1].revents & POLLOUT) {
        const ssize_t n = ::write(in[1], text.data() + written, text.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
      }
      if (fds[0].revents & (POLLIN | POLLHUP)) {
        char buf[4096];
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        printed.append(buf, static_cast<std::size_t>(n));
        // Searches everything printed so far, because the marker may arrive split between two
        // reads; the closing newline shows that the last line is complete.
        dumped = printed.find("{\"t\":") != std::string::npos && printed.back() == '\n';
      }
    }
    // Closing the input first would let the child exit, and its memory figure would go with it.
    r.maxRssKiB = dumped ? vmHwmKiB(pid) : 0;
    ::close(in[1]);
    // Drains what is left so that the child can't block on a full pipe. The read reaches the end
    // because the parent has already closed its copy of the write end.
    for (char buf[4096]; ::read(out[0], buf, sizeof buf) > 0;) {
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid) {
      r.wallMs = msSince(t0);
      r.status = dumped && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
  } else {
    ::close(in[1]);
  }
  ::close(out[0]);
  return r;
}

}  // namespace bench
