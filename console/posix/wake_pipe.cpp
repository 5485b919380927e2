/*
 * Wakes a polling thread through a pipe: wake adds one byte and drain removes all that wait, so
 * several wakes may count as one.
 */
#include "console/posix/wake_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "console/posix/descriptors.h"

namespace console {

bool WakePipe::open() {
  if (is_open()) return true;
  if (pipe2(fds_.data(), O_NONBLOCK | O_CLOEXEC) == 0) return true;
  fds_ = {-1, -1};
  return false;
}

void WakePipe::close() { close_all(fds_); }

void WakePipe::wake() const {
  if (fds_[1] < 0) return;
  const int saved_errno = errno;
  const char byte = 0;
  [[maybe_unused]] const ssize_t n = ::write(fds_[1], &byte, 1);
  errno = saved_errno;
}

bool WakePipe::drain() const {
  bool woken = false;
  char bytes[64];
  // With 100 bytes waiting, the reads give 64 and 36, and the next fails with EAGAIN, which ends
  // the loop.
  for (;;) {
    const ssize_t n = ::read(fds_[0], bytes, sizeof bytes);
    if (n > 0) {
      woken = true;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return woken;
    }
  }
}

}  // namespace console
