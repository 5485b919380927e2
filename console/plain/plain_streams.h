// The seam between plain text (plain_presentation.h) and the platform it runs on: the
// standard streams read and written, standard error, and the events that end or break
// into the game (a signal, a console's control event). The POSIX side is in
// console/posix/posix_plain_streams.h, the Win32 side in console/win32/win32_plain_streams.h.
//
// Game thread only: plain text runs on the program's one thread.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/text/character_set.h"

namespace console {

// Events that came since last asked, as bits.
inline constexpr unsigned PlainInterrupt = 1;  // Ctrl+C or Ctrl+Break: the interrupt key
inline constexpr unsigned PlainClose = 2;      // the end asked for from outside

struct PlainRead {
  enum class End {
    Data,    // `bytes` came, at least one
    Ended,   // the end of the input
    Failed,  // the read failed: `error` says why
    Woken,   // an event came first: take_events says which
  };
  End end = End::Ended;
  std::string bytes{};
  std::string error{};
};

struct PlainWrite {
  enum class End {
    Written,   // every byte
    Woken,     // an event came while a reader held the rest up
    TimedOut,  // the deadline came first
    Failed,    // the write failed: `error` says why
  };
  End end = End::Written;
  std::size_t written = 0;
  std::string error{};
};

class PlainStreams {
 public:
  virtual ~PlainStreams() = default;

  // Before the game: catches the events and readies the output. False when the events
  // cannot be caught.
  virtual bool open() = 0;
  // After the game: both as they were.
  virtual void close() = 0;

  // Whether standard input is a terminal or a console that a player types into: the
  // player's place is kept, and the lines read are not echoed, only there.
  virtual bool input_interactive() const = 0;
  // The character set of what is read and written.
  virtual CharacterSet characters() const = 0;

  // Waits for input or an event.
  virtual PlainRead read() = 0;
  // Writes `bytes` to standard output; waits for a reader that does not read until an
  // event comes or, where given, `deadline` passes.
  virtual PlainWrite write(std::string_view bytes, std::optional<std::chrono::steady_clock::time_point> deadline) = 0;
  // Writes `text` to standard error, as well as it can.
  virtual void write_error(std::string_view text) = 0;
  // The events since last asked (PlainInterrupt, PlainClose). A stop asked for by job
  // control is taken here: the process stops, and goes on when continued.
  virtual unsigned take_events() = 0;
};

// The standard streams of this process, on the platform the program was built for.
std::unique_ptr<PlainStreams> standard_plain_streams();

}  // namespace console
