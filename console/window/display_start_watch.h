// A watch over the whole start of a display, not only its greeting: the probe, then
// SDL's own connection and set-up (its D-Bus start, which runs dbus-launch against
// the X server, included) run on the main thread, where a display server that answers
// the probe and then stalls, or drips its answer, would hold the program for ever.
// Past DisplayStartDeadline the watch gives the display up: it ends every child
// process the start began and runs this program afresh in its place (exec), with no
// display named, so that it plays in the terminal or as plain text, as it does where
// no display answers. While the start runs, SIGINT and SIGTERM (window_signals.h) end
// the process, child processes first.
//
// Threads: the main thread starts the watch and finishes it; the watch thread runs
// between, and alone may end or replace the process.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace console {

// SDL's start on this machine takes about 0.1 s, and a second or two from a cold disk
// or over a slow network; a player would take five for a hung game.
inline constexpr std::chrono::milliseconds DisplayStartDeadline{5000};

class DisplayStartWatch {
 public:
  // Main thread, once the window's signals are installed and before the display is
  // probed: the watch runs from now on. `deadline`: DisplayStartDeadline but in tests.
  explicit DisplayStartWatch(std::chrono::milliseconds deadline = DisplayStartDeadline);
  ~DisplayStartWatch() { finish(false); }
  DisplayStartWatch(const DisplayStartWatch&) = delete;
  DisplayStartWatch& operator=(const DisplayStartWatch&) = delete;

  // Main thread: the start is over. A window that `opened` leaves the signals on their
  // pipe for its end watch; else they end the process at once again, and one that came
  // meanwhile does so now.
  void finish(bool opened);

 private:
  void watch(std::chrono::steady_clock::time_point deadline);
  [[noreturn]] void give_up_the_display();

  // Gathered on the main thread before the watch starts, for the program run afresh.
  std::string program_;
  std::vector<std::string> arguments_;
  std::vector<std::string> environment_;  // without DISPLAY, WAYLAND_DISPLAY, SDL_VIDEODRIVER
  std::vector<int> inherited_fds_;        // what was open at the start, kept open
  int stderr_ = -1;                       // the real standard error (HeldStderr swaps fd 2)

  std::mutex mutex_;  // guards finished_; the watch holds it while it ends the process
  bool finished_ = false;
  int control_[2] = {-1, -1};  // wakes the watch when the start is finished
  std::thread thread_;         // started and joined by the main thread
};

}  // namespace console
