#include "console/window/window_end.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "console/window/child_processes.h"
#include "console/window/window_signals.h"
#include "console/window/x_errors.h"

namespace console {
namespace {

using Clock = std::chrono::steady_clock;

// The window whose program Xlib's handlers end: one window per process.
std::atomic<WindowEnd*> watched{nullptr};

void send(int fd, char byte) {
  if (fd < 0) return;
  while (write(fd, &byte, 1) < 0 && errno == EINTR) {
  }
}

// Empties a non-blocking pipe; returns what it held.
std::string drain(int fd) {
  std::string bytes;
  char buffer[64];
  for (ssize_t got = 0; (got = read(fd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR);) {
    if (got > 0) bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

}  // namespace

WindowEnd::WindowEnd() {
  if (pipe2(control_, O_CLOEXEC | O_NONBLOCK) != 0) control_[0] = control_[1] = -1;
}

WindowEnd::~WindowEnd() {
  detach();
  if (watched.load() == this) watched.store(nullptr);
  if (control_[0] >= 0) ::close(control_[0]);
  if (control_[1] >= 0) ::close(control_[1]);
}

bool WindowEnd::watch_x_display() {
  watched.store(this);
  return watch_x_errors({&WindowEnd::on_display_lost, &WindowEnd::on_window_gone, &WindowEnd::on_failure});
}

void WindowEnd::attach(Console& console) {
  console_.store(&console);
  if (window_gone_.load()) console.cut_off();
  send_window_signals_to_pipe();
  watch_thread_ = std::thread([this] { watch(); });
}

void WindowEnd::set_ending() {
  ending_.store(true, std::memory_order_release);
  send(control_[1], 'e');
}

void WindowEnd::detach() {
  if (!watch_thread_.joinable()) return;
  send(control_[1], 'q');
  watch_thread_.join();
}

void WindowEnd::watch() {
  std::optional<Clock::time_point> give_up;
  if (ending()) give_up = Clock::now() + EndGrace;
  for (;;) {
    pollfd polled[2] = {{window_signal_fd(), POLLIN, 0}, {control_[0], POLLIN, 0}};
    int timeout = -1;
    if (give_up) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*give_up - Clock::now()).count();
      timeout = left > 0 ? static_cast<int>(left) : 0;
    }
    const int ready = poll(polled, 2, timeout);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // The main thread did not close the window in time: it waits on the X server.
    if (ready == 0 && give_up) end_process_now();
    if (polled[0].revents & POLLIN) {
      drain(polled[0].fd);
      if (auto* console = console_.load()) console->cut_off();
    }
    if (polled[1].revents & POLLIN) {
      const std::string control = drain(polled[1].fd);
      if (control.find('q') != std::string::npos) return;
      if (control.find('e') != std::string::npos && !give_up) give_up = Clock::now() + EndGrace;
    }
  }
}

void WindowEnd::on_display_lost() {
  // The window is gone, which is the close request. The display loop stops the game
  // and then ends the event loop; that end is this process's end, since the event loop
  // cannot go on without its display. A game that never halts is not waited for long.
  auto* end = watched.load();
  if (!end) std::_Exit(0);
  if (auto* console = end->console_.load()) {
    console->cut_off();
    const auto give_up = Clock::now() + std::chrono::seconds(2);
    while (!end->ending() && Clock::now() < give_up) std::this_thread::sleep_for(std::chrono::milliseconds(8));
  }
  end->end_process_now();
}

void WindowEnd::on_window_gone() {
  auto* end = watched.load();
  if (!end) return;
  end->window_gone_.store(true);
  if (auto* console = end->console_.load()) console->cut_off();
}

void WindowEnd::on_failure(const std::string& description) {
  std::fprintf(stderr, "Dunmarrow: %s\n", description.c_str());
  end_child_processes();
  std::fflush(nullptr);
  std::_Exit(1);
}

void WindowEnd::end_process_now() const {
  end_child_processes();
  std::fflush(nullptr);
  const Console* console = console_.load();
  std::_Exit(console ? console->exit_code() : 0);
}

}  // namespace console
