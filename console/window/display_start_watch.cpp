#include "console/window/display_start_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "console/window/child_processes.h"
#include "console/window/window_signals.h"

namespace console {
namespace {

using Clock = std::chrono::steady_clock;

// What names a display to the program run afresh: none of it is passed on, so that it
// does not try one again.
bool names_a_display(std::string_view variable) {
  for (const std::string_view name : {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}) {
    if (variable.substr(0, name.size()) == name) return true;
  }
  return false;
}

// The file descriptors open now, in order (not the one the listing itself used).
std::vector<int> open_fds() {
  std::vector<int> fds;
  std::error_code error;
  for (std::filesystem::directory_iterator fd("/proc/self/fd", error), end; !error && fd != end; fd.increment(error)) {
    fds.push_back(std::atoi(fd->path().filename().c_str()));
  }
  std::erase_if(fds, [](int fd) { return fcntl(fd, F_GETFD) < 0; });
  std::sort(fds.begin(), fds.end());
  return fds;
}

std::vector<const char*> pointers_to(const std::vector<std::string>& strings) {
  std::vector<const char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (const std::string& string : strings) pointers.push_back(string.c_str());
  pointers.push_back(nullptr);
  return pointers;
}

// A signal's byte waits on the pipe.
bool signal_waits() {
  pollfd polled{window_signal_fd(), POLLIN, 0};
  return polled.fd >= 0 && poll(&polled, 1, 0) > 0 && (polled.revents & POLLIN);
}

[[noreturn]] void end_for_a_signal() {
  end_child_processes();
  _exit(0);
}

}  // namespace

DisplayStartWatch::DisplayStartWatch(std::chrono::milliseconds deadline) {
  // Its own path, not /proc/self/exe: the process's name is the file's.
  std::error_code error;
  program_ = std::filesystem::read_symlink("/proc/self/exe", error).string();
  std::ifstream command_line("/proc/self/cmdline", std::ios::binary);
  for (std::string argument; std::getline(command_line, argument, '\0');) arguments_.push_back(argument);
  for (char** variable = environ; variable && *variable; ++variable) {
    if (!names_a_display(*variable)) environment_.emplace_back(*variable);
  }
  inherited_fds_ = open_fds();
  stderr_ = fcntl(2, F_DUPFD_CLOEXEC, 3);
  if (program_.empty() || arguments_.empty() || stderr_ < 0 || pipe2(control_, O_CLOEXEC | O_NONBLOCK) != 0) {
    // Nothing to run afresh with: the start goes unwatched, as it went before.
    if (stderr_ >= 0) ::close(stderr_);
    stderr_ = -1;
    finished_ = true;
    return;
  }
  send_window_signals_to_pipe();
  try {
    thread_ = std::thread([this, until = Clock::now() + deadline] { watch(until); });
  } catch (const std::system_error&) {
    end_process_on_window_signals();  // no thread to be had: unwatched, as before
    ::close(control_[0]);
    ::close(control_[1]);
    ::close(stderr_);
    control_[0] = control_[1] = stderr_ = -1;
    finished_ = true;
  }
}

void DisplayStartWatch::finish(bool opened) {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    finished_ = true;
  }
  const char byte = 'f';
  while (write(control_[1], &byte, 1) < 0 && errno == EINTR) {
  }
  thread_.join();
  ::close(control_[0]);
  ::close(control_[1]);
  ::close(stderr_);
  control_[0] = control_[1] = stderr_ = -1;
  if (!opened) {
    end_process_on_window_signals();
    if (signal_waits()) end_for_a_signal();
  }
}

void DisplayStartWatch::watch(Clock::time_point deadline) {
  for (;;) {
    pollfd polled[2] = {{window_signal_fd(), POLLIN, 0}, {control_[0], POLLIN, 0}};
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    const int ready = poll(polled, 2, left > 0 ? static_cast<int>(left) : 0);
    if (ready < 0 && errno != EINTR) return;
    // Held from here to the end of the process: the main thread cannot finish the start
    // while the watch ends it.
    const std::lock_guard lock(mutex_);
    if (finished_) return;
    if (polled[0].revents & POLLIN) end_for_a_signal();
    if (Clock::now() >= deadline) give_up_the_display();
  }
}

void DisplayStartWatch::give_up_the_display() {
  end_child_processes();
  // The children ended are collected here if their threads have not: the program run
  // afresh would hold them as its own.
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  // What the start opened goes with the exec; what the program was given stays.
  for (const int fd : open_fds()) {
    if (fd > 2 && !std::binary_search(inherited_fds_.begin(), inherited_fds_.end(), fd)) {
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  dup2(stderr_, 2);
  const std::vector<const char*> arguments = pointers_to(arguments_);
  const std::vector<const char*> environment = pointers_to(environment_);
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): execve's own signature
  execve(program_.c_str(), const_cast<char* const*>(arguments.data()), const_cast<char* const*>(environment.data()));
  _exit(1);  // no program to run afresh: as a failed start would
}

}  // namespace console
