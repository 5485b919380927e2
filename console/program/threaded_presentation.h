// A presentation that a threaded program runs (the window, the terminal, the headless
// one of tests): the main thread opens it and runs its event loop, the game thread (as
// it settles) and the display loop thread hand it frames, and the game thread calls it
// as the console's presentation.
#pragma once

#include "console/picture/frame.h"
#include "console/program/presentation.h"

namespace console {

class Console;

class ThreadedPresentation : public Presentation {
 public:
  // Main thread, first of all: take the window or the terminal. False when it cannot;
  // then nothing else is called.
  virtual bool open() = 0;

  // Main thread: deliver key presses (Console::push_key) and close requests
  // (Console::request_close), and show posted dialogs, until end_event_loop;
  // then return. Idle means blocked, never polling.
  virtual void run_event_loop(Console& console) = 0;

  // Display loop thread: make run_event_loop return soon; may come before it starts.
  virtual void end_event_loop() = 0;

  // The game thread as it settles, or the display loop thread; never both at once
  // (display_frames.h): a finished frame, handed over only when something visible
  // changed since the last one (frame_drawing.h). Show it at once, without waiting for
  // another thread; a frame not yet shown when the next comes is replaced by it, never
  // queued.
  virtual void show_frame(const Frame& frame) = 0;

  // Game thread and display loop thread, first of all on each: what the presentation
  // needs on every thread of the program (the terminal: a stack for its signal
  // handlers, so that they run even when the thread's own stack has overflowed).
  virtual void thread_started() {}

  // Main thread, once the event loop has returned and the other threads have ended:
  // give the window or terminal back as it was.
  virtual void close() = 0;
};

}  // namespace console
