#include "console/posix/descriptors.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace console {

WriteResult write_now(int fd, std::string_view bytes) {
  WriteResult result;
  while (result.written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + result.written, bytes.size() - result.written);
    if (n > 0) {
      result.written += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      result.end = WriteEnd::WouldBlock;
      return result;
    } else {
      // A write of something that writes nothing would never end: taken as an I/O error.
      result.end = WriteEnd::Failed;
      result.error = n < 0 ? errno : EIO;
      return result;
    }
  }
  return result;
}

WriteResult write_all(int fd, std::string_view bytes, const WriteWait& wait) {
  WriteResult result;
  for (;;) {
    const WriteResult now = write_now(fd, bytes.substr(result.written));
    result.written += now.written;
    if (now.end != WriteEnd::WouldBlock) {
      result.end = now.end;
      result.error = now.error;
      return result;
    }
    int timeout = -1;
    if (wait.deadline) {
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(*wait.deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0) {
        result.end = WriteEnd::TimedOut;
        return result;
      }
      timeout = static_cast<int>(left);
    }
    // An error or hang-up on `fd` shows in the next write, which says which.
    std::array<pollfd, 2> fds = {{{fd, POLLOUT, 0}, {wait.wake_fd, POLLIN, 0}}};
    if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) {
      result.end = WriteEnd::Failed;
      result.error = errno;
      return result;
    }
    if ((fds[1].revents & POLLIN) != 0) {
      result.end = WriteEnd::Woken;
      return result;
    }
  }
}

ClosedStreams open_closed_standard_streams() {
  ClosedStreams closed;
  bool* const flags[] = {&closed.input, &closed.output, &closed.error};
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    *flags[fd] = true;
    // The lowest free descriptor is this one. Should /dev/null itself be missing, the
    // stream stays closed, and its reads and writes fail as they would have.
    [[maybe_unused]] const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  }
  return closed;
}

void close_all(std::span<int> fds) {
  for (int& fd : fds) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

}  // namespace console
