// Installing a signal's action the way every part of this program does: never over an
// action of SIG_IGN that the program was started with, which the one who started it
// chose (nohup, `trap ''`, a shell's background job).
//
// Main thread, while no other thread of the program changes signal actions. POSIX only:
// the callers are the POSIX halves of the presentations.
#pragma once

#include <signal.h>

namespace console {

// Reads the action of `signal_number` into `previous`; unless it is SIG_IGN, installs
// `action`. True where `action` was installed; `previous` is what to put back either way.
bool catch_unless_ignored(int signal_number, const struct sigaction& action, struct sigaction& previous);

}  // namespace console
