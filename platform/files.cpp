// Reading and writing whole files.
#include "platform/files.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Closes the descriptor on every way out.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

std::string tooLarge(std::size_t maxBytes) {
  return "larger than " + std::to_string(maxBytes) + " bytes";
}

// What a file that is not a regular one is, for the reason it is not read.
std::string notAFile(mode_t mode) {
  if (S_ISLNK(mode)) return "a link, not a file";
  if (S_ISDIR(mode)) return "a folder, not a file";
  if (S_ISFIFO(mode)) return "a named pipe, not a file";
  if (S_ISSOCK(mode)) return "a socket, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a file";
  return "not a regular file";
}

std::string systemMessage() {
  return std::strerror(errno);
}

std::string cannotRead() {
  return "cannot be read: " + systemMessage();
}

fs::path folderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
  fs::path p = file;
  p += std::string(suffix);
  return p;
}

// What stands at `p` (a link is not followed): false when nothing does,
// with errno set when that cannot be told.
bool entryAt(const fs::path& p, struct stat& st) {
  if (::lstat(p.c_str(), &st) == 0) return true;
  if (errno == ENOENT) errno = 0;
  return false;
}

// Renames `from` to `to` unless something stands at `to`: false with errno
// EEXIST then.
bool renameNoReplace(const fs::path& from, const fs::path& to) {
#if defined(RENAME_NOREPLACE) && !defined(__EMSCRIPTEN__)
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;  // else a file system without it
#endif
  struct stat st {};
  if (entryAt(to, st)) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool writeAll(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, data, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// The number of a kept-aside copy's name "<base>.bad-<n>", or 0.
long asideNumber(const std::string& name, const std::string& base) {
  const std::string head = base + ".bad-";
  if (name.size() <= head.size() || name.compare(0, head.size(), head) != 0) return 0;
  const std::string digits = name.substr(head.size());
  if (digits.size() > 9 || digits[0] == '0') return 0;
  for (const char c : digits)
    if (c < '0' || c > '9') return 0;
  return std::stol(digits);
}

bool isFullFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(fs::symlink_status(p, ec)) && !fs::is_empty(p, ec);
}

fs::path asideName(const fs::path& file, long n) {
  return withSuffix(file, ".bad-" + std::to_string(n));
}

std::function<void(const std::filesystem::path&)>& betweenLookAndOpen() {
  static std::function<void(const std::filesystem::path&)> hook;
  return hook;
}

}  // namespace

void setReadWholeFileHookForTests(std::function<void(const std::filesystem::path&)> hook) {
  betweenLookAndOpen() = std::move(hook);
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::size_t maxBytes,
                                         std::string& why, Links links) {
  std::string text;
  if (!readWholeFileInto(file, maxBytes, text, why, links)) return std::nullopt;
  return text;
}

bool readWholeFileInto(const std::filesystem::path& file, std::size_t maxBytes, std::string& text,
                       std::string& why, Links links) {
  text.clear();
  // Only a regular file is opened: opening a named pipe waits for a writer,
  // and opening a device may do anything. The open itself never waits, and
  // what it opened is checked again, in case the name changed in between.
  struct stat named {};
  const bool follow = links == Links::Follow;
  if ((follow ? ::stat(file.c_str(), &named) : ::lstat(file.c_str(), &named)) != 0) {
    why = cannotRead();
    return false;
  }
  if (!S_ISREG(named.st_mode)) {
    why = notAFile(named.st_mode);
    return false;
  }
  if (betweenLookAndOpen()) betweenLookAndOpen()(file);
  const Fd in{::open(file.c_str(),
                     O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (follow ? 0 : O_NOFOLLOW))};
  if (in.fd < 0) {
    why = errno == ELOOP && !follow ? "a link, not a file" : cannotRead();
    return false;
  }
  struct stat st {};
  if (::fstat(in.fd, &st) != 0) {
    why = cannotRead();
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    why = notAFile(st.st_mode);
    return false;
  }
  if (st.st_dev != named.st_dev || st.st_ino != named.st_ino) {
    why = "cannot be read: replaced while it was opened";
    return false;
  }
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    why = tooLarge(maxBytes);
    return false;
  }
  // Read straight into the text: room for the size the file has and one
  // byte more, so that the read that finds its end needs no more room; a
  // file that fills that room has grown, and is read on in blocks, never
  // more than one byte past the bound.
  text.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t have = 0;
  for (;;) {
    if (have == text.size()) {
      if (have > maxBytes) {
        text.clear();
        why = tooLarge(maxBytes);
        return false;
      }
      const std::size_t room = maxBytes - have;
      text.resize(have + (room >= 65536 ? 65536 : room + 1));
    }
    const ssize_t n = ::read(in.fd, text.data() + have, text.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      text.clear();
      why = cannotRead();
      return false;
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  if (have > maxBytes) {
    text.clear();
    why = tooLarge(maxBytes);
    return false;
  }
  text.resize(have);
  return true;
}

const char* stepName(WriteStep s) {
  switch (s) {
    case WriteStep::None:
      return "none";
    case WriteStep::TempPartial:
      return "temp-partial";
    case WriteStep::TempWritten:
      return "temp-written";
    case WriteStep::TempSynced:
      return "temp-synced";
    case WriteStep::Renamed:
      return "renamed";
  }
  return "?";
}

bool syncFolder(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

std::size_t longestPath() {
  return PATH_MAX - 1;
}

std::optional<std::string> keepAside(const std::filesystem::path& file, std::string& why) {
  const fs::path dir = folderOf(file);
  const std::string base = file.filename().string();
  // The copies there, oldest (lowest number) first.
  std::vector<long> numbers;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (const long n = asideNumber(it->path().filename().string(), base)) numbers.push_back(n);
  if (ec) {
    why = "cannot list " + dir.string() + ": " + ec.message();
    return std::nullopt;
  }
  std::sort(numbers.begin(), numbers.end());
  // The oldest go, beyond the newest kKeptAside - 1 that can go.
  std::vector<long> kept;
  int removable = 0;
  for (auto n = numbers.rbegin(); n != numbers.rend(); ++n) {
    const fs::path copy = asideName(file, *n);
    if (isFullFolder(copy) || ++removable < kKeptAside) {
      kept.insert(kept.begin(), *n);
      continue;
    }
    if (::unlink(copy.c_str()) != 0 && errno != ENOENT && ::rmdir(copy.c_str()) != 0)
      kept.insert(kept.begin(), *n);  // it stays where it is
  }
  // Numbered from 1 again: each one moves down to a number already freed.
  long next = 1;
  for (const long n : kept) {
    if (n != next && !renameNoReplace(asideName(file, n), asideName(file, next))) {
      next = kept.back() + 1;  // left as they are: the next number above them all
      break;
    }
    ++next;
  }
  for (;; ++next) {
    if (renameNoReplace(file, asideName(file, next))) break;
    if (errno != EEXIST) {
      why = systemMessage();
      return std::nullopt;
    }
  }
  syncFolder(dir);
  return asideName(file, next).filename().string();
}

WriteReport writeFileSafely(const std::filesystem::path& file, std::string_view tempSuffix,
                            std::string_view bytes, WriteStep stopAfter) {
  WriteReport report;
  const auto fail = [&](const std::string& what) {
    report.failure = what;
    return report;
  };
  // Whatever stands at `p` that is not a regular file is kept aside.
  const auto clearName = [&](const fs::path& p, bool removeFile) -> bool {
    struct stat st {};
    if (!entryAt(p, st)) {
      if (errno == 0) return true;
      fail("cannot look at " + p.string() + ": " + systemMessage());
      return false;
    }
    if (S_ISREG(st.st_mode) && !removeFile) return true;
    if (!S_ISDIR(st.st_mode) && removeFile) {
      if (::unlink(p.c_str()) == 0 || errno == ENOENT) return true;
      fail("cannot remove " + p.string() + ": " + systemMessage());
      return false;
    }
    if (S_ISDIR(st.st_mode) && removeFile && ::rmdir(p.c_str()) == 0) return true;
    std::string why;
    const auto aside = keepAside(p, why);
    if (!aside) {
      fail(p.string() + " is " + notAFile(st.st_mode) + " and cannot be kept aside: " + why);
      return false;
    }
    report.notes.push_back(p.string() + " was " + notAFile(st.st_mode) + ", kept as " + *aside);
    return true;
  };

  const fs::path temp = withSuffix(file, tempSuffix);
  if (!clearName(temp, true)) return report;
  // Created here and now: never a link followed, nor a special file opened.
  const Fd out{::open(temp.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY,
                      0644)};
  if (out.fd < 0) return fail("cannot write " + temp.string() + ": " + systemMessage());
  struct stat st {};
  if (::fstat(out.fd, &st) != 0)
    return fail("cannot write " + temp.string() + ": " + systemMessage());
  if (!S_ISREG(st.st_mode))
    return fail("cannot write " + temp.string() + ": " + notAFile(st.st_mode));
  const auto stop = [&](WriteStep step) {
    if (stopAfter != step) return false;
    report.stopped = true;
    report.failure = std::string("stopped after ") + stepName(step);
    return true;
  };
  // The partial step leaves half of the bytes in the temporary file.
  const std::size_t first = stopAfter == WriteStep::TempPartial ? bytes.size() / 2 : bytes.size();
  const auto cleanUp = [&](const std::string& what) {
    ::unlink(temp.c_str());
    return fail(what);
  };
  if (!writeAll(out.fd, bytes.data(), first))
    return cleanUp("cannot write " + temp.string() + ": " + systemMessage());
  if (stop(WriteStep::TempPartial) || stop(WriteStep::TempWritten)) return report;
  if (::fsync(out.fd) != 0) return cleanUp("cannot sync " + temp.string() + ": " + systemMessage());
  if (stop(WriteStep::TempSynced)) return report;
  if (!clearName(file, false)) {
    ::unlink(temp.c_str());
    return report;
  }
  if (::rename(temp.c_str(), file.c_str()) != 0)
    return cleanUp("cannot rename " + temp.string() + ": " + systemMessage());
  if (stop(WriteStep::Renamed)) return report;
  if (!syncFolder(folderOf(file))) return fail("cannot sync " + folderOf(file).string());
  report.written = true;
  return report;
}

}  // namespace platform
