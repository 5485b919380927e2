#include "console/terminal/same_core_wake.h"

#include <unistd.h>

namespace console {

#ifdef __linux__

void SameCoreWake::game_thread_started() {
  std::lock_guard lock(mutex_);
  game_thread_ = gettid();
}

void SameCoreWake::game_thread_ending() {
  // Once this returns the thread's id may go to another thread, of any process.
  std::lock_guard lock(mutex_);
  game_thread_ = 0;
}

bool SameCoreWake::hold_here_locked() {
  if (game_thread_ == 0) return false;
  const int here = sched_getcpu();
  // The game thread's cores are asked each time: someone may have changed them.
  if (here < 0 || sched_getaffinity(game_thread_, sizeof cores_, &cores_) != 0) return false;
  // Not onto a core it may not use, and no need where it has only one.
  if (!CPU_ISSET(here, &cores_) || CPU_COUNT(&cores_) < 2) return false;
  cpu_set_t only_here;
  CPU_ZERO(&only_here);
  CPU_SET(here, &only_here);
  return sched_setaffinity(game_thread_, sizeof only_here, &only_here) == 0;
}

void SameCoreWake::release_locked() { sched_setaffinity(game_thread_, sizeof cores_, &cores_); }

#else

void SameCoreWake::game_thread_started() {}
void SameCoreWake::game_thread_ending() {}
bool SameCoreWake::hold_here_locked() { return false; }
void SameCoreWake::release_locked() {}

#endif

}  // namespace console
