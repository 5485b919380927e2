#include "console/posix/process_signals.h"

#include <pthread.h>
#include <signal.h>

#include <array>
#include <atomic>
#include <cerrno>

#include "console/posix/signal_actions.h"

namespace console {
namespace {

struct CaughtSignal {
  int number;
  unsigned bit;
  bool kept_if_ignored;  // an action of SIG_IGN at start is the starter's choice
};

constexpr std::array<CaughtSignal, 6> CaughtSignals = {{
    {SIGWINCH, ResizeSignal, false},
    {SIGTERM, CloseSignal, true},
    {SIGHUP, CloseSignal, true},
    {SIGINT, InterruptSignal, true},
    {SIGCONT, ContinueSignal, false},
    {SIGTSTP, SuspendSignal, true},
}};

// Made before the handlers are installed and closed after they are removed.
WakePipe signal_pipe;
std::atomic<unsigned> pending{0};
static_assert(std::atomic<unsigned>::is_always_lock_free, "signal handlers need a lock-free atomic");

std::array<struct sigaction, CaughtSignals.size()> previous_actions{};
std::array<bool, CaughtSignals.size()> replaced{};
struct sigaction previous_pipe_action {};
bool caught = false;

// Async-signal-safe: an atomic and the pipe's write, errno kept.
void on_signal(int signal_number) {
  for (const CaughtSignal& signal : CaughtSignals) {
    if (signal.number == signal_number) pending.fetch_or(signal.bit, std::memory_order_relaxed);
  }
  signal_pipe.wake();
}

}  // namespace

bool catch_process_signals(unsigned wanted) {
  if (caught) return true;
  if (!signal_pipe.open()) return false;
  pending.store(0);
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = on_signal;
  // A slow call that the signal cuts short goes on: the handler's byte on the pipe is
  // what the program's loop waits for.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < CaughtSignals.size(); ++i) {
    const CaughtSignal& signal = CaughtSignals[i];
    replaced[i] = false;
    if ((wanted & signal.bit) == 0) continue;
    if (signal.kept_if_ignored) {
      replaced[i] = catch_unless_ignored(signal.number, action, previous_actions[i]);
    } else {
      replaced[i] = sigaction(signal.number, &action, &previous_actions[i]) == 0;
    }
  }
  struct sigaction ignore {};
  sigemptyset(&ignore.sa_mask);
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous_pipe_action);
  caught = true;
  return true;
}

void release_process_signals() {
  if (!caught) return;
  sigaction(SIGPIPE, &previous_pipe_action, nullptr);
  for (std::size_t i = 0; i < CaughtSignals.size(); ++i) {
    if (replaced[i]) sigaction(CaughtSignals[i].number, &previous_actions[i], nullptr);
    replaced[i] = false;
  }
  signal_pipe.close();
  pending.store(0);
  caught = false;
}

const WakePipe& process_signal_pipe() { return signal_pipe; }

unsigned take_process_signals() { return pending.exchange(0, std::memory_order_relaxed); }

void stop_process() {
  struct sigaction stop {};
  sigemptyset(&stop.sa_mask);
  stop.sa_handler = SIG_DFL;
  struct sigaction ours {};
  sigaction(SIGTSTP, &stop, &ours);
  sigset_t tstp, previous_mask;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  pthread_sigmask(SIG_UNBLOCK, &tstp, &previous_mask);
  // Sent to this thread, so that it is taken here and now, before the handler is back:
  // its default action stops every thread of the process.
  pthread_kill(pthread_self(), SIGTSTP);
  pthread_sigmask(SIG_SETMASK, &previous_mask, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace console
