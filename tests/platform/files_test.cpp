// Reading a whole file: what is read, what is refused and why.
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <vector>

#include "tests/support/hang_guard.h"
#include "tests/support/special_files.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Runs readWholeFile over a table of ordinary, missing and special files and compares the text or
// the reason for refusal. Small lambdas create the files in a fresh folder while the table is
// being built, so some rows read what earlier rows wrote. The folder is removed at the end.
TEST(ReadWholeFile, ReadsUpToTheBoundAndSaysWhyNot) {
  const fs::path dir = game::testing::uniqueTestDir("tl-files");
  fs::remove_all(dir);
  fs::create_directories(dir / "folder");
  const auto write = [&](const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the path is returned.
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return dir / name;
  };
  const auto special = [&](game::testing::Special kind) {
    const fs::path p = dir / nameOf(kind);
    EXPECT_TRUE(makeSpecial(kind, p)) << p;
    return p;
  };
  const auto link = [&](const std::string& name, const fs::path& to) {
    fs::create_symlink(to, dir / name);
    return dir / name;
  };
  // The explicit length keeps the zero byte and the x after it, which a plain C string would cut
  // off.
  const std::string ten("0123456\xff\0x", 10);
  const struct {
    const char* what;
    fs::path file;
    std::size_t bound;
    std::optional<std::string> text;
    std::string why;
  } cases[] = {
      {"empty", write("empty", ""), 10, "", ""},
      {"at the bound, bytes as they are", write("ten", ten), 10, ten, ""},
      {"one byte over", write("eleven", ten + "!"), 10, std::nullopt, "larger than 10 bytes"},
      {"no bound", dir / "eleven", kAnySize, ten + "!", ""},
      {"missing", dir / "none", 10, std::nullopt, "cannot be read: No such file or directory"},
      {"a folder", dir / "folder", 10, std::nullopt, "a folder, not a file"},
      // Only regular files are read: a pipe or a device is never opened.
      {"an endless device", "/dev/zero", 100, std::nullopt, "a device, not a file"},
      {"a named pipe", special(game::testing::Special::NamedPipe), 10, std::nullopt,
       "a named pipe, not a file"},
      {"a socket", special(game::testing::Special::Socket), 10, std::nullopt,
       "a socket, not a file"},
      {"a link to a device", special(game::testing::Special::DeviceLink), kAnySize, std::nullopt,
       "a device, not a file"},
      {"a link to a file", link("link", dir / "ten"), 10, ten, ""},
  };
  // Opening a named pipe without a writer can block for ever, so the guard must exist before the
  // first read.
  const game::testing::HangGuard guard("reading a special file");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    const auto text = readWholeFile(c.file, c.bound, why);
    EXPECT_EQ(text, c.text);
    // The reason is compared only for refusals.
    if (!c.text) {
      EXPECT_EQ(why, c.why);
    }
  }
  fs::remove_all(dir);
}

// What is read is what was looked at: something else put at the name between
// the look and the open is refused for what it is, never read.
TEST(ReadWholeFile, RefusesWhatWasPutAtTheNameBetweenTheLookAndTheOpen) {
  const fs::path dir = game::testing::uniqueTestDir("tl-files-swap");
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "record";
  const fs::path other = dir / "other";
  const auto write = [](const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  };
  const struct {
    const char* what;
    std::function<void()> swap;  // what the hook does to the name
    std::optional<std::string> text;
    std::string why;
  } cases[] = {
      {"nothing changed", [] {}, "looked at", ""},
      {"another file renamed over it",
       [&] {
         write(other, "another");
         fs::rename(other, file);
       },
       std::nullopt, "cannot be read: replaced while it was opened"},
      {"a named pipe renamed over it",
       [&] {
         ASSERT_TRUE(game::testing::makeSpecial(game::testing::Special::NamedPipe, other));
         fs::rename(other, file);
       },
       std::nullopt, "a named pipe, not a file"},
      {"a folder renamed over it",
       [&] {
         fs::remove(file);
         fs::create_directory(other);
         fs::rename(other, file);
       },
       std::nullopt, "a folder, not a file"},
      {"removed", [&] { fs::remove(file); }, std::nullopt,
       "cannot be read: No such file or directory"},
  };
  const game::testing::HangGuard guard("reading what was put at the name");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(file);
    write(file, "looked at");
    int calls = 0;
    setReadWholeFileHookForTests([&](const fs::path& p) {
      EXPECT_EQ(p, file);
      ++calls;
      c.swap();
    });
    std::string why;
    const auto text = readWholeFile(file, 100, why);
    setReadWholeFileHookForTests(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(text, c.text);
    if (!c.text) {
      EXPECT_EQ(why, c.why);
    }
  }
  fs::remove_all(dir);
}

// A process's command line: a regular file of /proc whose size says 0 however
// much it reads. `arg` makes it as long as a test needs.
class LongCommandLine {
 public:
  explicit LongCommandLine(const std::string& arg) : arg_(arg) {
    int in[2], out[2];
    EXPECT_EQ(::pipe2(in, O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    // It says it runs, then waits for its input to end.
    std::vector<std::string> args = {"sh", "-c", "echo up; read x", "sh", arg_};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    EXPECT_EQ(::posix_spawn(&pid_, "/bin/sh", &fa, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    ::close(in[0]);
    ::close(out[1]);
    input_ = in[1];
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n') {
    }
    ::close(out[0]);
    for (const auto& a : args) text_ += a + '\0';
  }
  ~LongCommandLine() {
    ::close(input_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  fs::path file() const { return "/proc/" + std::to_string(pid_) + "/cmdline"; }
  const std::string& text() const { return text_; }

 private:
  std::string arg_;
  pid_t pid_ = -1;
  int input_ = -1;
  std::string text_;
};

// A file that reads longer than its size says is held to the bound all the
// same, and what is read whole is read to its end: neither past the bound nor
// cut at it without a word.
TEST(ReadWholeFile, AFileLongerThanItsSizeSaysIsHeldToTheBound) {
  const game::testing::HangGuard guard("reading a command line");
  // Longer than one read of the reader: the bound is met in its second read.
  const LongCommandLine proc(std::string(70000, 'x'));
  struct stat st {};
  ASSERT_EQ(::stat(proc.file().c_str(), &st), 0);
  ASSERT_TRUE(S_ISREG(st.st_mode));
  ASSERT_EQ(st.st_size, 0) << "the size no longer says less than the file reads";
  const std::size_t n = proc.text().size();
  const std::size_t bounds[] = {kAnySize, n + 1, n, n - 1, 65536, 65535, 1, 0};
  for (const std::size_t bound : bounds) {
    SCOPED_TRACE("bound " + std::to_string(bound) + ", file of " + std::to_string(n));
    std::string why;
    const auto text = readWholeFile(proc.file(), bound, why);
    if (bound >= n) {
      ASSERT_TRUE(text) << why;
      EXPECT_EQ(text->size(), n);
      EXPECT_TRUE(*text == proc.text());
    } else {
      EXPECT_FALSE(text) << "read " << text->size() << " bytes";
      EXPECT_EQ(why, "larger than " + std::to_string(bound) + " bytes");
    }
  }
  // A short one, read in one go.
  const LongCommandLine shortOne("y");
  const std::size_t m = shortOne.text().size();
  std::string why;
  EXPECT_EQ(readWholeFile(shortOne.file(), m, why), shortOne.text());
  EXPECT_EQ(readWholeFile(shortOne.file(), m - 1, why), std::nullopt);
  EXPECT_EQ(why, "larger than " + std::to_string(m - 1) + " bytes");
}

}  // namespace
}  // namespace platform
