// Turns the bytes a terminal sends for key presses into the console's key events:
// plain characters, control bytes, UTF-8, and the escape sequences of xterm, the
// Linux console and their kin. Pure: bytes and the time they came in, events out.
// An Esc alone cannot be told from the start of a sequence until a short time has
// passed with nothing more; only then is the timeout armed.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_event.h"

namespace console {

class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr auto EscapeTimeout = std::chrono::milliseconds(50);

  // `interrupt_character`: the terminal's interrupt byte (its VINTR), decoded as Break
  // like Ctrl+C (byte 3) always is.
  explicit KeyDecoder(std::uint8_t interrupt_character = 3) : interrupt_character_(interrupt_character) {}

  // Decodes `bytes`, received at `now`, appending the finished key events to `out`. A
  // sequence left unfinished waits for more bytes or for its deadline; one whose
  // deadline passed before `now` is settled first.
  void feed(std::string_view bytes, Clock::time_point now, std::vector<KeyEvent>& out);

  // When an unfinished sequence is to be settled without more bytes; none when
  // nothing is pending, so an idle reader waits with no timeout.
  std::optional<Clock::time_point> deadline() const;

  // Settles an unfinished sequence whose deadline has come: a lone Esc is the Esc key,
  // Esc with '[' or 'O' is Alt with that character, anything else is dropped.
  void expire(Clock::time_point now, std::vector<KeyEvent>& out);

 private:
  void settle(std::vector<KeyEvent>& out);

  std::uint8_t interrupt_character_;
  std::string pending_;  // bytes of an unfinished sequence, at most a few dozen
  Clock::time_point pending_since_{};
};

}  // namespace console
