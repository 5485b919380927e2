#include "console/posix/nonblocking_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace console {

void NonBlockingOutput::open(int fd) {
  close();
  fd_ = fd;
  struct stat status {};
  if (fstat(fd, &status) != 0) return;  // a write tells what is wrong
  const bool pipe_or_terminal = S_ISFIFO(status.st_mode) || isatty(fd) == 1;
  if (!pipe_or_terminal && !S_ISSOCK(status.st_mode)) return;
  if (pipe_or_terminal) {
    // Opening the descriptor's own name in /proc gives a new description of the same
    // pipe or terminal, not a copy of the old one, whose flags stay the shell's.
    const std::string name = "/proc/self/fd/" + std::to_string(fd);
    const int own = ::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (own >= 0) {
      fd_ = own;
      own_ = true;
      return;
    }
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || (flags & O_NONBLOCK) != 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return;
  shared_ = fd;
  saved_flags_ = flags;
}

void NonBlockingOutput::close() {
  if (own_) ::close(fd_);
  if (shared_ >= 0) fcntl(shared_, F_SETFL, saved_flags_);
  own_ = false;
  shared_ = -1;
  saved_flags_ = -1;
  fd_ = -1;
}

}  // namespace console
