// The clock that the console's pacing goes by, and its waits that time can end: the
// steady clock in every program; in the pacing's own tests a clock the test holds and
// moves by hand. Its time points are the steady clock's either way.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace console {

class PacingClock {
 public:
  using Duration = std::chrono::steady_clock::duration;
  using TimePoint = std::chrono::steady_clock::time_point;

  virtual ~PacingClock() = default;

  // Any thread.
  virtual TimePoint now() const = 0;
  // Any thread holding `lock`: blocks on `wake` until it is notified or, when `until`
  // is given, until that time has come by this clock. May return early for no reason,
  // as a condition variable may: the caller looks again.
  virtual void wait(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                    std::optional<TimePoint> until) = 0;
  // Any thread: blocks until `when` has come by this clock.
  virtual void sleep_until(TimePoint when) = 0;
};

// The steady clock, with the standard library's waits; one for the whole process.
PacingClock& steady_pacing_clock();

}  // namespace console
