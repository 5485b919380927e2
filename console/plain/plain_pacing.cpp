/*
 * Waits by running the settled step until the wake count has moved.
 */
#include "console/plain/plain_pacing.h"

namespace console {

void PlainPacing::settle_until_woken(std::uint64_t seen) {
  while (wake_count() == seen) run_settled();
}

void PlainPacing::pause_until(TimePoint when) { clock().sleep_until(when); }

}  // namespace console
