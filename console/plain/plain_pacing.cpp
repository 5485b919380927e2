#include "console/plain/plain_pacing.h"

namespace console {

void PlainPacing::settle_until_woken(std::uint64_t seen) {
  while (wake_count() == seen) run_settled();
}

// Nothing is shown between the game's settles, and no bell rings: a pause (the bell's
// quarter second) would only hold up the game, and with it the signals that it
// answers where it settles.
void PlainPacing::pause_until(TimePoint /*when*/) {}

}  // namespace console
