#include "console/terminal/terminal_signals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "console/posix/signal_actions.h"

namespace console {
namespace {

// Read by signal handlers: set before the handlers are installed, left alone after.
int input_fd = -1;
int output_fd = -1;
termios saved_modes{};
std::array<char, 128> restore_bytes{};
std::size_t restore_size = 0;

std::atomic<bool> terminal_taken{false};
static_assert(std::atomic<bool>::is_always_lock_free, "signal handlers need a lock-free flag");

// Every signal whose default action ends the process, but SIGKILL and those above;
// the real-time signals are added at run time.
constexpr std::array<int, 18> EndingSignals = {
    SIGSEGV,   SIGABRT, SIGBUS,  SIGFPE,  SIGILL, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
    SIGVTALRM, SIGXCPU, SIGXFSZ, SIGTRAP, SIGSYS, SIGPROF, SIGPOLL, SIGPWR,  SIGSTKFLT,
};
std::vector<int> ending_signals;
std::vector<struct sigaction> previous_ending_actions;
std::vector<bool> ending_caught;

// Async-signal-safe from here on: write, tcsetattr, raise and atomics only.
void write_restore() {
  std::size_t done = 0;
  for (int tries = 0; done < restore_size && tries < 8; ++tries) {
    const ssize_t n = write(output_fd, restore_bytes.data() + done, restore_size - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
      break;
    }
  }
  tcsetattr(input_fd, TCSANOW, &saved_modes);
}

// A signal stack per thread: room for the handlers above and what the C library and
// the sanitizers add to them.
constexpr std::size_t SignalStackSize = std::size_t{64} * 1024;

class SignalStack {
 public:
  SignalStack() = default;
  SignalStack(const SignalStack&) = delete;
  SignalStack& operator=(const SignalStack&) = delete;
  ~SignalStack() {
    if (!memory_) return;
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
  }
  void take() {
    if (memory_) return;
    // Without the memory the thread goes on without the stack: a limit met here is
    // met again, and said, where the program needs the memory.
    memory_.reset(new (std::nothrow) char[SignalStackSize]);
    if (!memory_) return;
    stack_t stack{};
    stack.ss_sp = memory_.get();
    stack.ss_size = SignalStackSize;
    if (sigaltstack(&stack, nullptr) != 0) memory_.reset();
  }

 private:
  std::unique_ptr<char[]> memory_;
};

thread_local SignalStack signal_stack;

// The handler runs once (SA_RESETHAND); the signal, raised again, is held until the
// handler returns and then ends the process with its default action, core and all.
// SIGTTOU is held meanwhile too, so that a process in the background may still set
// the terminal's modes. A terminal already given back (the game suspended) is left to
// the shell that has it.
void on_ending_signal(int signal_number) {
  if (terminal_taken.exchange(false)) write_restore();
  raise(signal_number);
}

}  // namespace

void give_thread_a_signal_stack() { signal_stack.take(); }

void restore_terminal_at_once() {
  if (terminal_taken.exchange(false)) write_restore();
}

bool install_terminal_signals(int in, int out, const termios& modes, std::string_view restore) {
  if (!catch_process_signals(ResizeSignal | CloseSignal | InterruptSignal | ContinueSignal | SuspendSignal)) {
    return false;
  }
  give_thread_a_signal_stack();
  input_fd = in;
  output_fd = out;
  saved_modes = modes;
  restore_size = std::min(restore.size(), restore_bytes.size());
  std::memcpy(restore_bytes.data(), restore.data(), restore_size);
  terminal_taken.store(false);

  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = on_ending_signal;
  action.sa_flags = SA_RESETHAND | SA_ONSTACK;
  sigaddset(&action.sa_mask, SIGTTOU);
  ending_signals.assign(EndingSignals.begin(), EndingSignals.end());
  for (int n = SIGRTMIN; n <= SIGRTMAX; ++n) ending_signals.push_back(n);
  previous_ending_actions.assign(ending_signals.size(), {});
  ending_caught.assign(ending_signals.size(), false);
  for (std::size_t i = 0; i < ending_signals.size(); ++i) {
    ending_caught[i] = catch_unless_ignored(ending_signals[i], action, previous_ending_actions[i]);
  }
  return true;
}

void remove_terminal_signals() {
  for (std::size_t i = 0; i < ending_signals.size(); ++i) {
    if (ending_caught[i]) sigaction(ending_signals[i], &previous_ending_actions[i], nullptr);
  }
  ending_caught.assign(ending_signals.size(), false);
  release_process_signals();
  terminal_taken.store(false);
}

void set_terminal_taken(bool taken) { terminal_taken.store(taken); }

bool suspend_can_stop() {
  struct sigaction action {};
  if (sigaction(SIGTSTP, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) return false;
  const pid_t parent = getppid();
  const pid_t parent_group = getpgid(parent);
  return parent_group >= 0 && parent_group != getpgrp() && getsid(parent) == getsid(0);
}

void wait_until_in_front(int fd) {
  struct sigaction action {};
  sigset_t blocked;
  if (sigaction(SIGTTOU, nullptr, &action) != 0 || action.sa_handler != SIG_DFL) return;
  if (pthread_sigmask(SIG_BLOCK, nullptr, &blocked) != 0 || sigismember(&blocked, SIGTTOU) == 1) return;
  for (;;) {
    const pid_t group = tcgetpgrp(fd);
    if (group < 0 || group == getpgrp()) return;
    // Claiming the terminal from the background is answered with SIGTTOU, which
    // stops the process group (a claim of the modes instead would set, once in front,
    // the modes read behind the shell's back). Continued in front, the call is made
    // again and changes nothing: the group is the terminal's already. An orphaned
    // group is never stopped: EIO.
    if (tcsetpgrp(fd, getpgrp()) != 0 && errno != EINTR) return;
  }
}

}  // namespace console
