#include "console/pacing/thread_pacing.h"

#include <algorithm>
#include <thread>

namespace console {

ThreadPacing::ThreadPacing(PacingClock& clock) : Pacing(clock), busy_since_(clock.now()) {}

void ThreadPacing::wake() {
  {
    std::lock_guard lock(mutex_);
    ++wake_count_;
  }
  game_wake_.notify_all();
}

std::uint64_t ThreadPacing::wake_count() const {
  std::lock_guard lock(mutex_);
  return wake_count_;
}

void ThreadPacing::settle_until_woken(std::uint64_t seen) {
  std::unique_lock lock(mutex_);
  if (wake_count_ != seen) return;
  // The screen is complete: shown from here, with no other thread woken for it, unless
  // the display loop is making a frame this moment. Not under mutex_, so that a key
  // pushed meanwhile is not held up.
  bool shown = false;
  if (show_settled_) {
    lock.unlock();
    shown = show_settled_(now());
    lock.lock();
    if (wake_count_ != seen) return;
  }
  settled_ = true;
  if (!shown) {
    ++settles_;
    display_wake_.notify_all();
  }
  game_wake_.wait(lock, [&] { return wake_count_ != seen; });
  settled_ = false;
  busy_since_ = now();
  lock.unlock();
  // The display loop's busy deadline starts now: it may be sleeping without one. Told
  // with the lock free, so that it does not wake only to wait for the lock.
  display_wake_.notify_all();
}

void ThreadPacing::pause_until(TimePoint when) { clock().sleep_until(when); }

void ThreadPacing::give_way() { std::this_thread::yield(); }

void ThreadPacing::wait_for_display(TimePoint last_frame, std::optional<TimePoint> deadline) {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (poked_) {
      poked_ = false;
      return;
    }
    if (settles_ != settles_seen_) {
      settles_seen_ = settles_;
      return;
    }
    std::optional<TimePoint> until = deadline;
    if (!settled_) {
      // A busy game is shown a frame period after it began to work, or after the last
      // frame, whichever is later: never at once, so never one operation at a time.
      const auto due = std::max(last_frame, busy_since_) + BusyFramePeriod;
      until = until ? std::min(*until, due) : due;
    }
    if (until && now() >= *until) return;
    clock().wait(display_wake_, lock, until);
  }
}

void ThreadPacing::poke_display() {
  {
    std::lock_guard lock(mutex_);
    poked_ = true;
  }
  display_wake_.notify_all();
}

}  // namespace console
