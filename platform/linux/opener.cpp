// Starting the opener program with fork and exec.
#include "platform/opener.h"

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {

std::optional<std::string> startOpener(const std::string& program, const std::string& url) {
  // A middle child detaches the opener so that no zombie is left behind. A
  // pipe that closes on exec brings back the errno of a start that failed.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return std::string("no pipe: ") + std::strerror(errno);
  const pid_t child = ::fork();
  if (child < 0) {
    const std::string err = std::strerror(errno);
    ::close(report[0]);
    ::close(report[1]);
    return "cannot fork: " + err;
  }
  if (child == 0) {
    ::close(report[0]);
    const pid_t grandchild = ::fork();
    if (grandchild == 0) {
      const int devnull = ::open("/dev/null", O_RDWR);
      if (devnull >= 0) {
        ::dup2(devnull, STDIN_FILENO);
        ::dup2(devnull, STDOUT_FILENO);
        ::dup2(devnull, STDERR_FILENO);
      }
      std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()),
                              nullptr};
      ::execvp(argv[0], argv.data());
    }
    if (grandchild <= 0) {  // the exec or the fork failed
      const int err = errno;
      [[maybe_unused]] const ssize_t w = ::write(report[1], &err, sizeof err);
      ::_exit(127);
    }
    ::_exit(0);
  }
  ::close(report[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int err = 0;
  ssize_t n = 0;
  while ((n = ::read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  if (n == static_cast<ssize_t>(sizeof err))
    return program + " could not be started: " + std::strerror(err);
  return std::nullopt;
}

}  // namespace platform
