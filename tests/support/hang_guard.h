// A test that could wait forever (reading a named pipe, say) ends the test
// program instead, with a message, when it has not finished in time. It
// neither sleeps nor slows a test that works: the alarm is cancelled as the
// guard goes out of scope.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace game::testing {

class HangGuard {
 public:
  explicit HangGuard(const char* what, unsigned seconds = 30) {
    what_ = what;
    struct sigaction sa {};
    sa.sa_handler = &HangGuard::expired;
    ::sigaction(SIGALRM, &sa, &old_);
    ::alarm(seconds);
  }
  ~HangGuard() {
    ::alarm(0);
    ::sigaction(SIGALRM, &old_, nullptr);
  }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

 private:
  static void expired(int) {
    static const char head[] = "\nhung: ";
    [[maybe_unused]] ssize_t w = ::write(STDERR_FILENO, head, sizeof head - 1);
    w = ::write(STDERR_FILENO, what_, std::strlen(what_));
    w = ::write(STDERR_FILENO, "\n", 1);
    ::_exit(3);
  }
  static inline const char* what_ = "";
  struct sigaction old_ {};
};

}  // namespace game::testing
