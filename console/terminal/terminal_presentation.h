// The console shown in the terminal the program runs in: the screen 1:1 at the
// top-left in the alternate screen, the keyboard read raw and decoded into key events,
// the terminal given back as it was on every way out, and while job control has the
// game stopped.
//
// Threads and what each owns:
// - main thread: open, the event loop, close; the decoder, the terminal modes, and the
//   dialog being answered. Decoded keys go to the keyboard's type-ahead (keyboard.h).
// - display loop thread: end_event_loop.
// - game thread: post_dialog; drop_unread_input.
// - the game thread as it settles, or the display loop thread, one at a time:
//   show_frame.
// Everything written to the terminal goes through output_mutex_, which also guards
// the frames and the terminal size (show_frame draws frames, the main thread redraws
// after a resize and draws dialogs). Writes never block: what the terminal
// cannot take yet waits, and newer frames replace each other until it can.
#pragma once

#include <signal.h>
#include <termios.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "console/program/console.h"
#include "console/program/threaded_presentation.h"
#include "console/terminal/colour_depth.h"
#include "console/terminal/cursor_shape.h"
#include "console/terminal/key_decoder.h"
#include "console/text/character_set.h"

namespace console {

class TerminalPresentation final : public ThreadedPresentation {
 public:
  TerminalPresentation(int input_fd, int output_fd) : input_fd_(input_fd), output_fd_(output_fd) {}
  ~TerminalPresentation() override;
  TerminalPresentation(const TerminalPresentation&) = delete;
  TerminalPresentation& operator=(const TerminalPresentation&) = delete;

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
  int open_error() const { return open_error_; }

 private:
  // Main thread.
  void take_signals_and_act(Console& console);
  void take_cursor_shape_answer(std::string_view bytes);
  void dispatch(Console& console, const KeyEvent& event);
  void drop_unread_input_if_asked(Console& console);
  void answer_dialog_key(Console& console, const KeyEvent& event);
  void show_posted_dialog();
  void on_resize();
  // The terminal back to the shell as it was, and taken again with a full redraw.
  void give_back();
  void take_back();
  bool in_foreground() const;

  // With output_mutex_ held.
  void read_size_locked();
  void redraw_locked();
  // Queues bytes for the terminal and writes what it takes now.
  void send_locked(std::string_view bytes);
  void flush_locked();
  bool output_waiting_locked() const { return unsent_from_ < unsent_.size(); }

  const int input_fd_;
  const int output_fd_;
  int write_fd_ = -1;             // the terminal, open for writing without blocking
  bool own_write_fd_ = false;     // a description of our own, else output_fd_ made non-blocking
  int saved_output_flags_ = -1;   // output_fd_'s flags, when we changed them
  bool opened_ = false;
  int open_error_ = 0;
  ColourDepth depth_ = ColourDepth::Ansi16;
  CharacterSet characters_ = CharacterSet::Utf8;

  // The most bytes taken from the terminal at once. Input is always read: what it
  // decodes to waits in the keyboard's type-ahead, so that Ctrl+C behind a long paste is
  // read at once.
  static constexpr std::size_t ReadSize = 4096;

  // Main thread.
  termios saved_modes_{};
  std::array<char, ReadSize> input_bytes_{};  // kept here, off the thread's stack
  termios raw_modes_{};
  sigset_t saved_signal_mask_{};
  KeyDecoder decoder_;
  bool input_closed_ = false;
  std::optional<DialogKind> dialog_shown_;

  // Guarded by output_mutex_.
  std::mutex output_mutex_;
  Frame latest_;                          // the newest frame of the game's screen
  bool frame_came_ = false;               // latest_ is one, not the blank screen before
  Frame shown_;                           // what the terminal shows once unsent_ is written
  Frame target_;                          // scratch: the frame being drawn, dialog and all
  bool shown_valid_ = false;
  std::optional<DialogRequest> overlay_;  // the dialog drawn over the screen
  CursorShape cursor_shape_;              // the underline asked for, and the player's shape
  int columns_ = 0;                       // for cutting the too-small message
  bool too_small_ = false;
  bool message_shown_ = false;            // the request for a larger terminal is up
  bool given_back_ = true;                // the terminal is the shell's: nothing is drawn
  bool output_lost_ = false;              // the terminal is gone: nothing more is written
  bool frame_owed_ = false;               // a frame came while the terminal was still busy
  std::string unsent_;                    // bytes from unsent_from_ on wait for the terminal
  std::size_t unsent_from_ = 0;
  std::string output_;                    // scratch, kept to spare allocations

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
