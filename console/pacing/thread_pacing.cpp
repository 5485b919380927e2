#include "console/pacing/thread_pacing.h"

#include <algorithm>
#include <thread>

namespace console {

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
  ++idle_marker_;  // odd: blocked
  display_wake_.notify_all();
  game_wake_.wait(lock, [&] { return wake_count_ != seen; });
  ++idle_marker_;  // even: awake
  busy_since_ = Clock::now();
  // The display loop's busy deadline starts now: it may be sleeping without one.
  display_wake_.notify_all();
}

void ThreadPacing::pause_until(Clock::time_point when) { std::this_thread::sleep_until(when); }

void ThreadPacing::wait_for_display(Clock::time_point last_frame, std::optional<Clock::time_point> deadline) {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (poked_) {
      poked_ = false;
      return;
    }
    if (settles() != settles_seen_) {
      settles_seen_ = settles();
      return;
    }
    const auto now = Clock::now();
    std::optional<Clock::time_point> until = deadline;
    if (!settled()) {
      // A busy game is shown a frame period after it began to work, or after the last
      // frame, whichever is later: never at once, so never one operation at a time.
      const auto due = std::max(last_frame, busy_since_) + BusyFramePeriod;
      until = until ? std::min(*until, due) : due;
    }
    if (until && now >= *until) return;
    if (until) {
      display_wake_.wait_until(lock, *until);
    } else {
      display_wake_.wait(lock);
    }
  }
}

void ThreadPacing::poke_display() {
  {
    std::lock_guard lock(mutex_);
    poked_ = true;
  }
  display_wake_.notify_all();
}

std::uint64_t ThreadPacing::idle_marker() const {
  std::lock_guard lock(mutex_);
  return idle_marker_;
}

}  // namespace console
