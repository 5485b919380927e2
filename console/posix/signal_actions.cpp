/*
 * Reads the action in force before installing another, so an ignored signal is not caught even
 * briefly.
 */
#include "console/posix/signal_actions.h"

namespace console {

bool catch_unless_ignored(int signal_number, const struct sigaction& action, struct sigaction& previous) {
  if (sigaction(signal_number, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) return false;
  return sigaction(signal_number, &action, nullptr) == 0;
}

}  // namespace console
