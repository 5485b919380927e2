#include "console/terminal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace console {
namespace {

// Read by signal handlers: set before the handlers are installed, left alone after.
int input_fd = -1;
int output_fd = -1;
termios saved_modes{};
std::array<char, 128> restore_bytes{};
std::size_t restore_size = 0;
std::array<int, 2> wake_pipe = {-1, -1};

std::atomic<unsigned> pending_signals{0};
static_assert(std::atomic<unsigned>::is_always_lock_free, "signal handlers need a lock-free flag");

constexpr std::array<int, 5> EventSignals = {SIGWINCH, SIGTERM, SIGHUP, SIGINT, SIGCONT};
constexpr std::array<int, 5> FatalSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
std::array<struct sigaction, EventSignals.size()> previous_event_actions{};
std::array<struct sigaction, FatalSignals.size()> previous_fatal_actions{};

unsigned bit_for(int signal_number) {
  switch (signal_number) {
    case SIGWINCH: return ResizeSignal;
    case SIGTERM: case SIGHUP: return CloseSignal;
    case SIGINT: return InterruptSignal;
    case SIGCONT: return ContinueSignal;
    default: return 0;
  }
}

// Async-signal-safe from here on: write, tcsetattr, raise and atomics only.
void write_restore() {
  std::size_t done = 0;
  for (int tries = 0; done < restore_size && tries < 8; ++tries) {
    const ssize_t n = write(output_fd, restore_bytes.data() + done, restore_size - done);
    if (n > 0) done += static_cast<std::size_t>(n);
    else if (n < 0 && errno != EINTR && errno != EAGAIN) break;
  }
  tcsetattr(input_fd, TCSANOW, &saved_modes);
}

void on_event_signal(int signal_number) {
  const int saved_errno = errno;
  pending_signals.fetch_or(bit_for(signal_number), std::memory_order_relaxed);
  wake_event_loop();
  errno = saved_errno;
}

// The handler runs once (SA_RESETHAND); the signal, raised again, is held until the
// handler returns and then kills the process with its default action, core and all.
void on_fatal_signal(int signal_number) {
  write_restore();
  raise(signal_number);
}

}  // namespace

bool install_terminal_signals(int in, int out, const termios& modes, std::string_view restore) {
  if (pipe2(wake_pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) return false;
  input_fd = in;
  output_fd = out;
  saved_modes = modes;
  restore_size = std::min(restore.size(), restore_bytes.size());
  std::memcpy(restore_bytes.data(), restore.data(), restore_size);
  pending_signals.store(0);

  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = on_event_signal;
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < EventSignals.size(); ++i) sigaction(EventSignals[i], &action, &previous_event_actions[i]);

  action.sa_handler = on_fatal_signal;
  action.sa_flags = SA_RESETHAND;
  for (std::size_t i = 0; i < FatalSignals.size(); ++i) sigaction(FatalSignals[i], &action, &previous_fatal_actions[i]);
  return true;
}

void remove_terminal_signals() {
  for (std::size_t i = 0; i < FatalSignals.size(); ++i) sigaction(FatalSignals[i], &previous_fatal_actions[i], nullptr);
  for (std::size_t i = 0; i < EventSignals.size(); ++i) sigaction(EventSignals[i], &previous_event_actions[i], nullptr);
  for (int& fd : wake_pipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

int wakeup_fd() { return wake_pipe[0]; }

void drain_wakeups() {
  std::array<char, 64> bytes;
  while (read(wake_pipe[0], bytes.data(), bytes.size()) > 0) {
  }
}

void wake_event_loop() {
  const char byte = 0;
  // A full pipe already holds a wakeup; nothing more is needed.
  [[maybe_unused]] const ssize_t n = write(wake_pipe[1], &byte, 1);
}

unsigned take_signals() { return pending_signals.exchange(0, std::memory_order_relaxed); }

void restore_terminal_now() { write_restore(); }

}  // namespace console
