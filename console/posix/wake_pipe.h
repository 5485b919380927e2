// A wake pipe (the self-pipe trick): a thread that waits in poll on the pipe's read end
// is woken by a byte that any thread, or a signal handler, writes to it.
//
// Threads: the owner opens and closes it while no one else uses it; wake() is for any
// thread and is async-signal-safe; wait_fd() and drain() belong to the one thread that
// waits. The Windows twin is an event object, set and waited on.
#pragma once

#include <array>

namespace console {

class WakePipe {
 public:
  WakePipe() = default;
  ~WakePipe() { close(); }
  WakePipe(const WakePipe&) = delete;
  WakePipe& operator=(const WakePipe&) = delete;

  // Owner: makes the pipe, both ends non-blocking and closed on exec. False, with no
  // pipe, where the process has no descriptors left.
  bool open();
  // Owner, once no thread or handler can wake it any more.
  void close();
  bool is_open() const { return fds_[0] >= 0; }

  // Any thread or a signal handler: errno is kept. A full pipe holds a wake already.
  void wake() const;

  // The waiting thread: the end to poll for POLLIN; -1 while not open, which poll skips.
  int wait_fd() const { return fds_[0]; }
  // The waiting thread: empties the pipe; true where it held a wake.
  bool drain() const;

 private:
  std::array<int, 2> fds_ = {-1, -1};  // read end, write end
};

}  // namespace console
