// How the window's program ends when the main thread cannot end it the ordinary way,
// and the end watch thread that sees to it:
// - SIGINT and SIGTERM (window_signals.h) are close requests, whatever the X server
//   does: they reach the console through the end watch, not the window's events;
// - once the event loop is told to end, the main thread has EndGrace to close the
//   window; one held up by the X server (stopped, say) is not waited for, and the end
//   watch ends the process with the console's exit code;
// - the X connection lost, or a request about the window already gone, is a close
//   request too; any other failed X request is reported and ends the program with
//   exit code 1 (x_errors.h).
//
// Threads: the main thread watches, attaches and detaches; the display loop tells
// when the event loop is to end; the end watch runs from attach to detach; any thread
// may meet an X error.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "console/program/console.h"

namespace console {

// Time enough for SDL to take the window down and let go of the display, which takes
// well under 100 ms even with the sanitizers; short enough that a stopped X server
// still lets SIGTERM end the program within a second.
inline constexpr std::chrono::milliseconds EndGrace{500};

class WindowEnd {
 public:
  WindowEnd();
  ~WindowEnd();
  WindowEnd(const WindowEnd&) = delete;
  WindowEnd& operator=(const WindowEnd&) = delete;

  // Main thread, before SDL connects to an X server: Xlib's handlers as above. False
  // where Xlib cannot be loaded.
  bool watch_x_display();

  // Main thread, as the event loop starts: the console to stop, and the end watch
  // started. A request that failed before is a close request now.
  void attach(Console& console);

  // Display loop thread: the event loop is to end.
  void set_ending();
  bool ending() const { return ending_.load(std::memory_order_acquire); }

  // Main thread, once the window is closed: the end watch stopped.
  void detach();

  // Any thread: ends the process at once (child processes first), with the exit code
  // the console has come to.
  [[noreturn]] void end_process_now() const;

 private:
  void watch();
  static void on_display_lost();
  static void on_window_gone();
  static void on_failure(const std::string& description);

  std::atomic<Console*> console_{nullptr};
  std::atomic<bool> window_gone_{false};  // a request about the window failed
  std::atomic<bool> ending_{false};
  int control_[2] = {-1, -1};  // to the end watch: 'e' ending, 'q' quit; made at construction
  std::thread watch_thread_;   // started and joined by the main thread
};

}  // namespace console
