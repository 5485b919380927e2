// The console shown in the terminal the program runs in: the screen 1:1 at the
// top-left in the alternate screen, the keyboard read raw and decoded into key events,
// the terminal given back as it was on every way out, and while job control has the
// game stopped. This is its event loop; the terminal's modes and descriptors are the
// session's (terminal_session.h), what is drawn is the output's (terminal_output.h),
// and the keys decoded wait in the keyboard's type-ahead (keyboard.h).
//
// Threads and what each owns:
// - main thread: open, the event loop, close; the decoder and the dialog being answered.
// - display loop thread: end_event_loop.
// - game thread: post_dialog and drop_unread_input, each handed to the event loop.
// - the game thread as it settles, or the display loop thread, one at a time:
//   show_frame.
// The output has a lock of its own; posted_mutex_ guards the dialog posted, and
// drop_mutex_ the end prompt's drop.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>

#include "console/program/console.h"
#include "console/program/threaded_presentation.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/terminal_output.h"
#include "console/terminal/terminal_session.h"

namespace console {

class TerminalPresentation final : public ThreadedPresentation {
 public:
  TerminalPresentation(int input_fd, int output_fd) : session_(input_fd, output_fd, output_) {}

  bool open() override;
  void run_event_loop(Console& console) override;
  void end_event_loop() override;
  void show_frame(const Frame& frame) override;
  void post_dialog(const DialogRequest& request) override;
  void drop_unread_input() override;
  void thread_started() override;
  void close() override;
  void restore_now() override;

  // After open failed: the errno of the call that failed.
  int open_error() const { return session_.open_error(); }

 private:
  // Main thread.
  void take_signals_and_act(Console& console);
  void dispatch(Console& console, const KeyEvent& event);
  void drop_unread_input_if_asked(Console& console);
  void answer_dialog_key(Console& console, const KeyEvent& event);
  void show_posted_dialog();
  void on_resize();

  // The output first: the session gives it back as it ends.
  TerminalOutput output_;
  TerminalSession session_;

  // The most bytes taken from the terminal at once. Input is always read: what it
  // decodes to waits in the keyboard's type-ahead, so that Ctrl+C behind a long paste is
  // read at once.
  static constexpr std::size_t ReadSize = 4096;

  // Main thread.
  std::array<char, ReadSize> input_bytes_{};  // kept here, off the thread's stack
  KeyDecoder decoder_;
  bool input_closed_ = false;
  std::optional<DialogKind> dialog_shown_;

  // Game thread to main thread.
  std::mutex posted_mutex_;
  std::optional<DialogRequest> posted_dialog_;
  // The end prompt asks for the input not yet read to be dropped, and waits until it
  // is: both counts guarded by drop_mutex_.
  std::mutex drop_mutex_;
  std::condition_variable drop_done_;
  std::uint64_t drops_asked_ = 0;
  std::uint64_t drops_made_ = 0;

  std::atomic<bool> ended_{false};
};

}  // namespace console
