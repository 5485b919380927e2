// How the window's program ends when the main thread cannot end it the ordinary way:
// its X connection lost (xkill, a server gone), or an X request failed because the
// window went under it. A lost display ends as a close request does: the display loop
// stops the game and the process ends with the console's exit code.
//
// Threads: the main thread attaches the console and detaches; the display loop tells
// when the event loop is to end; any thread may find the display lost.
#pragma once

#include <atomic>

#include "console/program/console.h"

namespace console {

class WindowEnd {
 public:
  // Main thread, once the window exists: Xlib's handlers end this program as above.
  void watch_display();
  // Main thread, before the window goes: a lost connection now simply ends the
  // process, and failed requests are no longer this program's concern.
  void stop_watching();

  // Main thread, as the event loop starts: the console a lost display stops. A
  // request that failed before is a close request now.
  void attach(Console& console);

  // Display loop thread: the event loop is to end.
  void set_ending() { ending_.store(true, std::memory_order_release); }
  bool ending() const { return ending_.load(std::memory_order_acquire); }

  // Any thread: ends the process at once, with the exit code the console has come to.
  [[noreturn]] void end_process_now() const;

 private:
  static void on_display_lost();
  static void on_display_error();
  // The thread that found the X connection gone: the close request, a short wait for
  // the game to halt, and the end; never returns.
  [[noreturn]] void end_for_lost_display();

  std::atomic<Console*> console_{nullptr};
  std::atomic<bool> display_failed_{false};  // an X request failed: the window is gone
  std::atomic<bool> ending_{false};
};

}  // namespace console
