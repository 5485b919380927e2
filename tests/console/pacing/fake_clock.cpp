/*
 * Keeps a hand-moved time behind one mutex, with a list of the waits in progress. A waiting thread
 * lists a record from its own stack, stamped with the current move count, and removes it once
 * woken. advance() changes the time, raises the count and notifies the listed condition variables.
 * wait_until_waiting() compares stamps with the count, which tells threads that wait anew from
 * those a move has yet to wake.
 */
#include "tests/console/pacing/fake_clock.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace console {

PacingClock::TimePoint FakeClock::now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

void FakeClock::wait(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                     std::optional<TimePoint> until) {
  Waiter me{&wake, lock.mutex(), 0};
  {
    std::lock_guard guard(mutex_);
    if (until && now_ >= *until) return;
    me.moves_seen = moves_;
    waiters_.push_back(&me);
  }
  // advance() takes the waiter's lock before it notifies, and the waiter holds it from
  // its look at the time until this wait has begun: no move can come unseen between.
  wake.wait(lock);
  std::lock_guard guard(mutex_);
  std::erase(waiters_, &me);
}

void FakeClock::sleep_until(TimePoint when) {
  std::unique_lock lock(mutex_);
  Waiter me{&moved_, &mutex_, 0};
  while (now_ < when) {
    me.moves_seen = moves_;
    waiters_.push_back(&me);
    moved_.wait(lock);
    std::erase(waiters_, &me);
  }
}

void FakeClock::advance(Duration step) {
  std::vector<std::pair<std::condition_variable*, std::mutex*>> to_wake;
  {
    std::lock_guard lock(mutex_);
    now_ += step;
    ++moves_;
    // Copied so that mutex_ is free before any waiter's lock is taken: wait() takes mutex_ while
    // holding its caller's lock, so the opposite nesting could deadlock, and sleep_until() lists
    // mutex_ itself.
    for (const Waiter* waiter : waiters_) to_wake.emplace_back(waiter->wake, waiter->mutex);
  }
  for (const auto& [wake, mutex] : to_wake) {
    std::lock_guard lock(*mutex);
    wake->notify_all();
  }
}

std::size_t FakeClock::waiting_since_moved() const {
  return static_cast<std::size_t>(std::count_if(waiters_.begin(), waiters_.end(),
                                                [&](const Waiter* waiter) { return waiter->moves_seen == moves_; }));
}

bool FakeClock::wait_until_waiting(std::size_t count, const std::function<bool()>& done) const {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    if (done()) return true;
    {
      std::lock_guard lock(mutex_);
      if (waiting_since_moved() >= count) return true;
    }
    if (std::chrono::steady_clock::now() >= limit) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

}  // namespace console
