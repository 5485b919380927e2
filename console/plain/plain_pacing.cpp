#include "console/plain/plain_pacing.h"

#include <thread>

namespace console {

void PlainPacing::settle_until_woken(std::uint64_t seen) {
  while (wake_count_ == seen) settled_();
}

void PlainPacing::pause_until(Clock::time_point when) { std::this_thread::sleep_until(when); }

}  // namespace console
