// What shows the console to the player and brings the keyboard in: a window, a
// terminal, or nothing at all in tests. One interface, one implementation each; only
// presentations make platform calls.
//
// Threads: the main thread opens the presentation, runs its event loop and closes it;
// the display loop thread hands it frames and ends the event loop; the game thread
// posts dialogs and tells it when the key buffer has room again.
// (A presentation that runs the game on its one thread, the browser's, is all three.)
#pragma once

#include <string>

#include "console/picture/frame.h"

namespace console {

class Console;

enum class DialogKind {
  Critical,  // one OK button; the process ends when it is dismissed
  RunTime,   // Yes and No: go on, or end the program
};

enum class DialogAnswer { Ok, Yes, No };

struct DialogRequest {
  DialogKind kind = DialogKind::Critical;
  std::string title;
  std::string text;  // lines separated by '\n'
};

class Presentation {
 public:
  virtual ~Presentation() = default;

  // Main thread, first of all: take the window or the terminal. False when it cannot;
  // then nothing else is called.
  virtual bool open() = 0;

  // Main thread: deliver key presses (Console::push_key) and close requests
  // (Console::request_close), and show posted dialogs, until end_event_loop;
  // then return. Idle means blocked, never polling.
  virtual void run_event_loop(Console& console) = 0;

  // Display loop thread: make run_event_loop return soon; may come before it starts.
  virtual void end_event_loop() = 0;

  // Display loop thread: a finished frame, handed over only when something visible
  // changed since the last one. Show it at once; a frame not yet shown when the next
  // comes is replaced by it, never queued.
  virtual void show_frame(const Frame& frame) = 0;

  // Game thread: show a dialog on the main thread and answer it there with
  // Console::answer_dialog. Returns at once; the console waits for the answer.
  virtual void post_dialog(const DialogRequest& request) = 0;

  // Game thread: a key was taken from a full key buffer, after the event loop asked
  // Console::room_for_key_or_notify. A presentation that stops taking input while the
  // buffer is full resumes here.
  virtual void key_room_made() {}

  // Game thread, at the end prompt before its key wait: drop every key typed before
  // now that the presentation still holds back from the key buffer (a terminal's
  // type-ahead, a page's paste queue). Returns once they are gone; the console then
  // empties the key buffer, so that only a key typed after the prompt ends it.
  virtual void drop_keys_typed_ahead() {}

  // Game thread and display loop thread, first of all on each: what the presentation
  // needs on every thread of the program (the terminal: a stack for its signal
  // handlers, so that they run even when the thread's own stack has overflowed).
  virtual void thread_started() {}

  // Main thread, once the event loop has returned and the other threads have ended:
  // give the window or terminal back as it was.
  virtual void close() = 0;

  // Any thread, just before a critical error ends the process at once: put back what
  // the player's display needs (a terminal's modes), with nothing else running.
  virtual void restore_now() {}
};

}  // namespace console
