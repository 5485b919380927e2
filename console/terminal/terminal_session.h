// The terminal as the program holds it: its modes (raw while the game has it, the
// shell's own given back), the descriptors it is read and written through, the signals
// that must put it back, and the giving back and taking again around a suspend. What
// is drawn on it is the output's (terminal_output.h), which it takes and gives back
// with it.
//
// Threads: main thread, before and after the others (open, close), and for job control
// (give_back, take_back); give_back also from any thread just before a critical end.
#pragma once

#include <signal.h>
#include <termios.h>

#include <cstdint>
#include <optional>
#include <string>

#include "console/terminal/terminal_output.h"
#include "console/text/character_set.h"

namespace console {

class TerminalSession {
 public:
  TerminalSession(int input_fd, int output_fd, TerminalOutput& output)
      : input_fd_(input_fd), output_fd_(output_fd), output_(output) {}
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Takes the terminal: raw modes, the signals caught, the output set up and the
  // terminal taken. False, with open_error set, when it cannot.
  bool open();
  // Gives the terminal back as it was, for good.
  void close();
  // The terminal back to the shell as it was, and taken again with a full redraw.
  void give_back();
  void take_back();

  // A terminal that says nothing of job control (not the controlling one) counts as ours.
  bool in_foreground() const;
  std::optional<TerminalSize> size() const;
  int input_fd() const { return input_fd_; }
  // The interrupt character of the shell's modes (Ctrl+C), and the locale's character
  // set, for decoding what is read; known once open.
  std::uint8_t interrupt() const { return interrupt_; }
  CharacterSet characters() const { return characters_; }
  // After open failed: the errno of the call that failed.
  int open_error() const { return open_error_; }

 private:
  const int input_fd_;
  const int output_fd_;
  TerminalOutput& output_;
  int write_fd_ = -1;            // the terminal, open for writing without blocking
  bool own_write_fd_ = false;    // a description of our own, else output_fd_ made non-blocking
  int saved_output_flags_ = -1;  // output_fd_'s flags, when we changed them
  bool opened_ = false;
  int open_error_ = 0;
  std::uint8_t interrupt_ = 3;
  CharacterSet characters_ = CharacterSet::Utf8;
  termios saved_modes_{};
  termios raw_modes_{};
  sigset_t saved_signal_mask_{};
};

}  // namespace console
