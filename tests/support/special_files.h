// Special files for tests of readers and writers: a named pipe, a socket, a
// link to a device, each made where a regular file is expected; and the kinds
// of thing that may stand at a name of the data folder (Planted).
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

// What may stand at a name the game reads or writes in its data folder.
enum class Planted { NamedPipe, Socket, LinkOut, LinkToNull, Folder, LinkLoop };
inline constexpr Planted kEveryPlanted[] = {Planted::NamedPipe, Planted::Socket,
                                            Planted::LinkOut,   Planted::LinkToNull,
                                            Planted::Folder,    Planted::LinkLoop};

inline const char* nameOf(Planted p) {
  switch (p) {
    case Planted::NamedPipe:
      return "a named pipe";
    case Planted::Socket:
      return "a socket";
    case Planted::LinkOut:
      return "a link to a file outside the folder";
    case Planted::LinkToNull:
      return "a link to /dev/null";
    case Planted::Folder:
      return "a folder with a file in it";
    case Planted::LinkLoop:
      return "a link loop";
  }
  return "?";
}

// Makes `p` at `at` (a link out leads to `outsideFile`); false when it
// cannot be made.
inline bool plant(Planted p, const std::filesystem::path& at,
                  const std::filesystem::path& outsideFile) {
  std::error_code ec;
  switch (p) {
    case Planted::NamedPipe:
      return makeSpecial(Special::NamedPipe, at);
    case Planted::Socket:
      return makeSpecial(Special::Socket, at);
    case Planted::LinkOut:
      std::filesystem::create_symlink(outsideFile, at, ec);
      return !ec;
    case Planted::LinkToNull:
      std::filesystem::create_symlink("/dev/null", at, ec);
      return !ec;
    case Planted::Folder:
      std::filesystem::create_directories(at / "inside", ec);
      return !ec;
    case Planted::LinkLoop:
      std::filesystem::create_symlink(at.filename(), at, ec);
      return !ec;
  }
  return false;
}

}  // namespace game::testing
