// Starting the opener program with fork and exec, and reaping it.
#include "platform/opener.h"

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {

// Returns only once the exec has succeeded or failed. On success pid holds the running child,
// which stays unreaped until openerOutcome() collects it; on any error pid stays -1.
std::optional<std::string> startOpener(const std::string& program, const std::string& url,
                                       int& pid) {
  pid = -1;
  // A pipe that closes on exec brings back the errno of a start that failed.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return std::string("no pipe: ") + std::strerror(errno);
  const pid_t child = ::fork();
  if (child < 0) {
    // Taken before the closes, which may overwrite errno.
    const std::string err = std::strerror(errno);
    ::close(report[0]);
    ::close(report[1]);
    return "cannot fork: " + err;
  }
  if (child == 0) {
    ::close(report[0]);
    const int devnull = ::open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      ::dup2(devnull, STDIN_FILENO);
      ::dup2(devnull, STDOUT_FILENO);
      ::dup2(devnull, STDERR_FILENO);
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()),
                            nullptr};
    ::execvp(argv[0], argv.data());
    const int err = errno;
    [[maybe_unused]] const ssize_t w = ::write(report[1], &err, sizeof err);
    ::_exit(127);
  }
  ::close(report[1]);
  int err = 0;
  ssize_t n = 0;
  // End of file (n == 0) means the exec closed the child's write end, so the program is running.
  // The parent's own write end must be closed first, or this read would never end.
  while ((n = ::read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  if (n == static_cast<ssize_t>(sizeof err)) {
    // The child is exiting with 127; reaping it here leaves no zombie.
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return program + " could not be started: " + std::strerror(err);
  }
  pid = child;
  return std::nullopt;
}

// Never blocks: nullopt means still running, an empty string a clean exit with status 0. An answer
// about an ended child reaps it, so a pid should not be asked about again.
std::optional<std::string> openerOutcome(int pid) {
  if (pid <= 0) return "was never started";
  int status = 0;
  pid_t got = 0;
  while ((got = ::waitpid(pid, &status, WNOHANG)) < 0 && errno == EINTR) {
  }
  if (got == 0) return std::nullopt;
  if (got < 0) return std::string("cannot be asked: ") + std::strerror(errno);
  if (WIFEXITED(status))
    return WEXITSTATUS(status) == 0 ? ""
                                    : "ended with status " + std::to_string(WEXITSTATUS(status));
  return "was stopped by signal " + std::to_string(WTERMSIG(status));
}

}  // namespace platform
