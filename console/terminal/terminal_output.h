// What the terminal presentation writes to the terminal: the newest frame of the game's
// screen with a dialog drawn over it, drawn against what the terminal already shows,
// the request for a larger terminal, and the sequences that take the terminal and give
// it back. Writes never block: what the terminal cannot take yet waits, and newer
// frames replace each other until it can.
//
// Threads: any, one at a time, under mutex_ (the game thread or the display loop with
// frames, the main thread with dialogs, resizes and what waits to be written).
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "console/picture/frame.h"
#include "console/program/presentation.h"
#include "console/terminal/colour_depth.h"
#include "console/terminal/cursor_shape.h"
#include "console/text/character_set.h"

namespace console {

// A terminal's size in cells; a terminal that does not know it (a serial line) has none.
struct TerminalSize {
  int rows = 0;
  int columns = 0;
};

// How the terminal is written to: fixed when it is taken, before any other thread.
struct TerminalOutputSettings {
  int fd = -1;  // the terminal, open for writing without blocking
  ColourDepth depth = ColourDepth::Ansi16;
  CharacterSet characters = CharacterSet::Utf8;
  CursorFamily cursor_family = CursorFamily::NoShapes;  // how it reads DECSCUSR
};

class TerminalOutput {
 public:
  void set_up(const TerminalOutputSettings& settings);

  // Draws `frame`, or keeps it to draw once the terminal has taken what waits. True
  // when bytes wait for the terminal: the event loop writes them when it can.
  bool show_frame(const Frame& frame);
  // The dialog drawn over the screen, or none.
  void show_dialog(std::optional<DialogRequest> dialog);
  // The terminal was resized, or may have been redrawn by anyone: all drawn again.
  void resized(std::optional<TerminalSize> size);

  // Takes the terminal: `enter` sent, the player's cursor shape asked for, and
  // everything drawn again at `size`.
  void take(std::string_view enter, std::optional<TerminalSize> size);
  // Gives it back: what waits is dropped (a CAN cancels a sequence cut off), the
  // player's cursor shape given back and `restore` written, waiting a moment at most.
  // False when it was not taken.
  bool give_back(std::string_view restore);
  // Main thread: bytes read from the terminal, which may hold its answer to the shape
  // query; once the player's shape is learned, the underline is asked for at once if
  // the cursor shows.
  void take_cursor_shape_answer(std::string_view bytes);

  bool given_back() const;
  int fd() const;
  // Whether bytes wait for a terminal that can take them (none once it is gone).
  bool waiting() const;
  // The terminal can take more: writes what waits, then a frame that waited for it.
  void flush();

 private:
  void redraw_locked();
  void set_size_locked(std::optional<TerminalSize> size);
  // Queues bytes for the terminal and writes what it takes now.
  void send_locked(std::string_view bytes);
  void flush_locked();
  bool waiting_locked() const { return unsent_from_ < unsent_.size(); }

  mutable std::mutex mutex_;
  TerminalOutputSettings settings_;
  Frame latest_;             // the newest frame of the game's screen
  bool frame_came_ = false;  // latest_ is one, not the blank screen before
  Frame shown_;              // what the terminal shows once unsent_ is written
  Frame target_;             // scratch: the frame being drawn, dialog and all
  bool shown_valid_ = false;
  std::optional<DialogRequest> overlay_;  // the dialog drawn over the screen
  CursorShape cursor_shape_;              // the underline asked for, and the player's shape
  int columns_ = 0;                       // for cutting the too-small message
  bool too_small_ = false;
  bool message_shown_ = false;  // the request for a larger terminal is up
  bool given_back_ = true;      // the terminal is the shell's: nothing is drawn
  bool lost_ = false;           // the terminal is gone: nothing more is written
  bool frame_owed_ = false;     // a frame came while the terminal was still busy
  std::string unsent_;          // bytes from unsent_from_ on wait for the terminal
  std::size_t unsent_from_ = 0;
  std::string output_;  // scratch, kept to spare allocations
};

}  // namespace console
