// Special files for tests of readers: a named pipe, a socket, a link to a
// device, each made where a regular file is expected.
#pragma once

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace game::testing {

enum class Special { NamedPipe, Socket, DeviceLink };

inline const char* nameOf(Special s) {
  switch (s) {
    case Special::NamedPipe:
      return "a named pipe";
    case Special::Socket:
      return "a socket";
    case Special::DeviceLink:
      return "a link to a device";
  }
  return "?";
}

// Makes `s` at `path`; false when it cannot be made.
inline bool makeSpecial(Special s, const std::filesystem::path& path) {
  switch (s) {
    case Special::NamedPipe:
      return ::mkfifo(path.c_str(), 0600) == 0;
    case Special::DeviceLink: {
      std::error_code ec;
      std::filesystem::create_symlink("/dev/zero", path, ec);
      return !ec;
    }
    case Special::Socket: {
      // A socket's path must be short: it is bound at a short name, then moved.
      const std::string shortName = "/tmp/tl-sock-" + std::to_string(::getpid());
      ::unlink(shortName.c_str());
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      std::strncpy(addr.sun_path, shortName.c_str(), sizeof addr.sun_path - 1);
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      if (fd < 0) return false;
      const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
      ::close(fd);
      return bound && ::rename(shortName.c_str(), path.c_str()) == 0;
    }
  }
  return false;
}

}  // namespace game::testing
