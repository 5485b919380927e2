// A clock for the pacing's tests: its time moves only when the test moves it, and the
// test can tell when each thread waiting in it has seen the new time and waits again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "console/pacing/pacing_clock.h"

namespace console {

class FakeClock final : public PacingClock {
 public:
  // Where the time starts: any fixed point serves.
  static constexpr TimePoint Start{std::chrono::hours(1)};

  TimePoint now() const override;
  void wait(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, std::optional<TimePoint> until) override;
  void sleep_until(TimePoint when) override;

  // Test thread: moves the time on by `step` (nothing too) and wakes every thread that
  // waits in this clock, each to look at the time again.
  void advance(Duration step);
  void advance_to(TimePoint when) { advance(when - now()); }
  // Test thread: blocks, for real and ten seconds at most, until `count` threads wait
  // in this clock having begun their wait since the time last moved, or until `done()`
  // holds. False at the limit.
  bool wait_until_waiting(
      std::size_t count, const std::function<bool()>& done = [] { return false; }) const;

 private:
  struct Waiter {
    std::condition_variable* wake;
    std::mutex* mutex;
    std::uint64_t moves_seen;
  };
  // Under mutex_: the waiters that have seen the latest move.
  std::size_t waiting_since_moved() const;

  mutable std::mutex mutex_;
  std::condition_variable moved_;  // what sleep_until waits on
  TimePoint now_ = Start;
  std::uint64_t moves_ = 0;
  std::vector<const Waiter*> waiters_;
};

}  // namespace console
