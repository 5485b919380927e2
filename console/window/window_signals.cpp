#include "console/window/window_signals.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>

#include "console/posix/signal_actions.h"
#include "console/posix/wake_pipe.h"

namespace console {
namespace {

constexpr std::array<int, 2> WindowSignals = {SIGINT, SIGTERM};
std::array<struct sigaction, WindowSignals.size()> previous_actions{};
std::array<bool, WindowSignals.size()> caught{};

// Opened before the handlers are installed and closed after they are removed.
WakePipe signal_pipe;
std::atomic<bool> to_pipe{false};
static_assert(std::atomic<bool>::is_always_lock_free, "signal handlers need a lock-free flag");

// Async-signal-safe: the pipe's write, _exit and a lock-free atomic only. A full pipe
// already holds a signal not yet taken, which says as much.
void on_signal(int /*signal_number*/) {
  if (!to_pipe.load(std::memory_order_acquire)) _exit(0);
  signal_pipe.wake();
}

}  // namespace

bool install_window_signals() {
  if (signal_pipe.is_open()) return true;
  if (!signal_pipe.open()) return false;
  to_pipe.store(false, std::memory_order_release);
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < WindowSignals.size(); ++i) {
    caught[i] = catch_unless_ignored(WindowSignals[i], action, previous_actions[i]);
  }
  return true;
}

void remove_window_signals() {
  if (!signal_pipe.is_open()) return;
  for (std::size_t i = 0; i < WindowSignals.size(); ++i) {
    if (caught[i]) sigaction(WindowSignals[i], &previous_actions[i], nullptr);
    caught[i] = false;
  }
  to_pipe.store(false, std::memory_order_release);
  signal_pipe.close();
}

void send_window_signals_to_pipe() { to_pipe.store(true, std::memory_order_release); }

void end_process_on_window_signals() { to_pipe.store(false, std::memory_order_release); }

int window_signal_fd() { return signal_pipe.wait_fd(); }

}  // namespace console
