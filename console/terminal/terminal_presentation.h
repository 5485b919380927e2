// The console shown in the terminal the program runs in: the screen 1:1 at the
// top-left in the alternate screen, the keyboard read raw and decoded into key events,
// the terminal given back as it was on every way out.
//
// Threads and what each owns:
// - main thread: open, the event loop, close; the decoder, the keys decoded but not yet
//   handed over, the terminal modes, and the dialog being answered.
// - display loop thread: show_frame; end_event_loop.
// - game thread: post_dialog; key_room_made.
// Everything written to the terminal goes through output_mutex_, which also guards
// the frames and the terminal size (the display thread draws frames, the main thread
// redraws after a resize and draws dialogs).
#pragma once

#include <termios.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/presentation.h"
#include "console/terminal/colour_depth.h"
#include "console/terminal/key_decoder.h"

namespace console {

class TerminalPresentation final : public Presentation {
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
  void key_room_made() override;
  void close() override;
  void restore_now() override;

 private:
  // Main thread.
  void read_input(Console& console);
  void dispatch(Console& console, const KeyEvent& event);
  void hand_over_keys(Console& console);
  void answer_dialog_key(Console& console, const KeyEvent& event);
  void show_posted_dialog();
  void set_interrupt_signal(bool on);
  void on_resize();
  void on_continue();

  // With output_mutex_ held.
  void read_size_locked();
  void redraw_locked();
  void write_locked(std::string_view bytes) const;

  const int input_fd_;
  const int output_fd_;
  bool opened_ = false;
  ColourDepth depth_ = ColourDepth::Ansi16;

  // Main thread.
  termios saved_modes_{};
  termios raw_modes_{};
  termios raw_modes_with_interrupt_{};
  bool interrupt_signal_on_ = false;
  KeyDecoder decoder_;
  std::deque<KeyEvent> keys_waiting_;  // decoded, for a key buffer that had no room
  bool input_closed_ = false;
  std::optional<DialogKind> dialog_shown_;

  // Guarded by output_mutex_.
  std::mutex output_mutex_;
  Frame latest_;                          // the newest frame of the game's screen
  Frame shown_;                           // what the terminal shows, when shown_valid_
  bool shown_valid_ = false;
  std::optional<DialogRequest> overlay_;  // the dialog drawn over the screen
  int columns_ = 0;                       // for cutting the too-small message
  bool too_small_ = false;
  bool message_shown_ = false;           // the request for a larger terminal is up
  std::string output_;                    // scratch, kept to spare allocations

  // Game thread to main thread.
  std::mutex posted_mutex_;
  std::optional<DialogRequest> posted_dialog_;

  std::atomic<bool> ended_{false};
};

}  // namespace console
