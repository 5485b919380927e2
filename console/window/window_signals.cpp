#include "console/window/window_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>

namespace console {
namespace {

constexpr std::array<int, 2> WindowSignals = {SIGINT, SIGTERM};
std::array<struct sigaction, WindowSignals.size()> previous_actions{};

// Set before the handlers are installed and left alone until they are removed.
std::array<int, 2> signal_pipe = {-1, -1};
std::atomic<bool> to_pipe{false};
static_assert(std::atomic<bool>::is_always_lock_free, "signal handlers need a lock-free flag");

// Async-signal-safe: write, _exit and a lock-free atomic only.
void on_signal(int /*signal_number*/) {
  if (!to_pipe.load(std::memory_order_acquire)) _exit(0);
  const int saved_errno = errno;
  const char byte = 's';
  // A full pipe already holds a signal not yet taken, which says as much.
  [[maybe_unused]] const ssize_t written = write(signal_pipe[1], &byte, 1);
  errno = saved_errno;
}

}  // namespace

bool install_window_signals() {
  if (signal_pipe[0] >= 0) return true;
  if (pipe2(signal_pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    signal_pipe = {-1, -1};
    return false;
  }
  to_pipe.store(false, std::memory_order_release);
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < WindowSignals.size(); ++i) sigaction(WindowSignals[i], &action, &previous_actions[i]);
  return true;
}

void remove_window_signals() {
  if (signal_pipe[0] < 0) return;
  for (std::size_t i = 0; i < WindowSignals.size(); ++i) sigaction(WindowSignals[i], &previous_actions[i], nullptr);
  to_pipe.store(false, std::memory_order_release);
  ::close(signal_pipe[0]);
  ::close(signal_pipe[1]);
  signal_pipe = {-1, -1};
}

void send_window_signals_to_pipe() { to_pipe.store(true, std::memory_order_release); }

int window_signal_fd() { return signal_pipe[0]; }

}  // namespace console
