#include "console/pacing/pacing_clock.h"

#include <thread>

namespace console {
namespace {

class SteadyClock final : public PacingClock {
 public:
  TimePoint now() const override { return std::chrono::steady_clock::now(); }

  void wait(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
            std::optional<TimePoint> until) override {
    if (until) {
      wake.wait_until(lock, *until);
    } else {
      wake.wait(lock);
    }
  }

  // A sleep may end a little before its time where the system's timer is coarse (the
  // Windows runtime rounds to its tick, seen under Wine): it goes on until the time has come.
  void sleep_until(TimePoint when) override {
    while (now() < when) std::this_thread::sleep_until(when);
  }
};

}  // namespace

PacingClock& steady_pacing_clock() {
  // Never destroyed: threads may still read the time while the process ends.
  static PacingClock* const clock = new SteadyClock;
  return *clock;
}

}  // namespace console
