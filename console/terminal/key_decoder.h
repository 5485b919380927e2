// Turns the bytes a terminal sends for key presses into the console's key events:
// plain characters, control bytes, UTF-8, the escape sequences of xterm, the Linux
// console and their kin, and kitty's keyboard protocol. Whatever else a terminal
// sends (answers to queries, mouse and focus reports, strings) is consumed whole and
// types nothing. Pure: bytes and the time they came in, events out.
// An Esc alone cannot be told from the start of a sequence until a short time has
// passed with nothing more; only then is the timeout armed. Memory stays bounded
// whatever comes: long sequences and strings are skipped, not kept.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/keyboard/key_event.h"
#include "console/text/character_set.h"

namespace console {

class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr auto EscapeTimeout = std::chrono::milliseconds(50);
  // A string or an over-long sequence that stops coming for this long was broken
  // off: what follows is read as keys again.
  static constexpr auto StringTimeout = std::chrono::milliseconds(500);

  // What the bytes being read belong to, when not to keys.
  enum class Skip : std::uint8_t {
    None,
    ControlSequence,  // a control sequence too long to be a key, up to its final byte
    String,           // an OSC, DCS, APC, PM or SOS string, up to BEL or ST
  };

  // `interrupt_character`: the terminal's interrupt byte (its VINTR), decoded as Break
  // like Ctrl+C (byte 3) always is.
  // `typed`: the character set the terminal types in (the locale's); bytes from 0x80
  // up are UTF-8 unless it gives one byte a character (Latin-1, Latin-9).
  explicit KeyDecoder(std::uint8_t interrupt_character = 3, CharacterSet typed = CharacterSet::Utf8)
      : interrupt_character_(interrupt_character), typed_(typed) {}

  // Decodes `bytes`, received at `now`, appending the finished key events to `out`. A
  // sequence left unfinished waits for more bytes or for its deadline; one whose
  // deadline passed before `now` is resolved first.
  void feed(std::string_view bytes, Clock::time_point now, std::vector<KeyEvent>& out);

  // When an unfinished sequence is to be resolved without more bytes; none when
  // nothing is pending, so an idle reader waits with no timeout.
  std::optional<Clock::time_point> deadline() const;

  // Resolves an unfinished sequence whose deadline has come: a lone Esc is the Esc key,
  // Esc with '[', 'O' or a string's introducer is Alt with that character, anything
  // else is dropped.
  void expire(Clock::time_point now, std::vector<KeyEvent>& out);

  // The bytes held for an unfinished sequence; never more than a sequence's length.
  std::size_t held_bytes() const { return pending_.size(); }

 private:
  // Consumes the front of `bytes` while skipping; returns how many bytes it used.
  std::size_t skip(std::string_view bytes);
  void resolve(std::vector<KeyEvent>& out);

  std::uint8_t interrupt_character_;
  CharacterSet typed_;
  std::string pending_;  // bytes of an unfinished sequence, at most a few dozen
  Skip skip_ = Skip::None;
  Clock::time_point last_input_at_{};
};

}  // namespace console
