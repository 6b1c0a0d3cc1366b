// Reading a whole file: what is read, what is refused and why.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <fstream>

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

}  // namespace
}  // namespace platform
