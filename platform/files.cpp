// Reading a whole file.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace platform {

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
  if (S_ISDIR(mode)) return "a folder, not a file";
  if (S_ISFIFO(mode)) return "a named pipe, not a file";
  if (S_ISSOCK(mode)) return "a socket, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a file";
  return "not a regular file";
}

std::string cannotRead() {
  return std::string("cannot be read: ") + std::strerror(errno);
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
                                         std::string& why) {
  // Only a regular file is opened: opening a named pipe waits for a writer,
  // and opening a device may do anything. The open itself never waits, and
  // what it opened is checked again, in case the name changed in between.
  struct stat named {};
  if (::stat(file.c_str(), &named) != 0) {
    why = cannotRead();
    return std::nullopt;
  }
  if (!S_ISREG(named.st_mode)) {
    why = notAFile(named.st_mode);
    return std::nullopt;
  }
  if (betweenLookAndOpen()) betweenLookAndOpen()(file);
  const Fd in{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
  if (in.fd < 0) {
    why = cannotRead();
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(in.fd, &st) != 0) {
    why = cannotRead();
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    why = notAFile(st.st_mode);
    return std::nullopt;
  }
  if (st.st_dev != named.st_dev || st.st_ino != named.st_ino) {
    why = "cannot be read: replaced while it was opened";
    return std::nullopt;
  }
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    why = tooLarge(maxBytes);
    return std::nullopt;
  }
  std::string text;
  text.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    // One byte past the bound is enough to tell that a file is too large.
    const std::size_t room = maxBytes - text.size();
    const ssize_t n = ::read(in.fd, buf, room < sizeof buf ? room + 1 : sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      why = cannotRead();
      return std::nullopt;
    }
    if (n == 0) break;
    // A file that grows while it is read is held to the same bound.
    if (static_cast<std::size_t>(n) > room) {
      why = tooLarge(maxBytes);
      return std::nullopt;
    }
    text.append(buf, static_cast<std::size_t>(n));
  }
  return text;
}

}  // namespace platform
