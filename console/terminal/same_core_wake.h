// Wakes the game thread on the core of the thread that wakes it. That core is awake
// and about to sleep again, where the scheduler would choose another core that is
// idle; on a virtual machine, waking an idle core costs more than the echo's own work.
// The game thread is held to the core only while it is woken: as soon as it is, it has
// every core it had before, and it runs here once the waker sleeps. A game thread that
// is busy on another core when a key comes is moved here, which costs it no more than a
// switch of core.
//
// Threads: the game thread says when it starts and ends; the event loop thread wakes
// it. mutex_ keeps the game thread's id valid while the event loop uses it.
#pragma once

#include <sched.h>
#include <sys/types.h>

#include <mutex>

namespace console {

class SameCoreWake {
 public:
  // Game thread, first and last of all.
  void game_thread_started();
  void game_thread_ending();

  // Event loop thread: runs `wake`, which may wake the game thread, with the game
  // thread held to this core meanwhile.
  template <typename Wake>
  void wake_here(Wake&& wake) {
    std::lock_guard lock(mutex_);
    const bool held = hold_here_locked();
    wake();
    if (held) release_locked();
  }

 private:
  bool hold_here_locked();
  void release_locked();

  std::mutex mutex_;
  pid_t game_thread_ = 0;  // 0 while it is not running
#ifdef __linux__
  cpu_set_t cores_{};  // the cores it had before it was held
#endif
};

}  // namespace console
