// The console's keyboard: a key press turned into at most one key buffer entry, the
// entries taken out on the game thread, the Pause that eats the next press, and the
// type-ahead: keys typed while the 15 entries of the key buffer are taken, which wait
// behind them (at most TypeAheadLimit) and move into the buffer as the game takes keys.
// The console (console.h) wakes the game and ends the program on what a press did.
//
// Threads: press and type on the presentation's thread that takes input (the event
// loop, or the one thread of the page and of plain text); take and drop_typed_ahead on
// the game thread. Every write into the key buffer, and the type-ahead and the Pause
// with it, is made under mutex_; the buffer's reads stay lock-free (key_buffer.h), so
// empty() may be asked from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "console/keyboard/key_buffer.h"
#include "console/keyboard/key_event.h"

namespace console {

class Keyboard {
 public:
  // The most keys that wait behind a full key buffer; past them a typed key is lost, as
  // one is that comes to a full buffer. Ctrl+Break never waits.
  static constexpr std::size_t TypeAheadLimit = 4096;

  // What a press did.
  enum class Pressed : std::uint8_t {
    Nothing,     // no entry: a lone modifier, Pause and the press it eats
    Stored,      // an entry waits in the buffer
    TypedAhead,  // the key waits in the type-ahead for room in the buffer
    Lost,        // no room for it: the buffer full (press), the type-ahead full (type)
    Break,       // Ctrl+Break: the program is to end
  };

  // ---- The presentation's input thread ----

  // A key pressed as a PC keyboard presses it: lost when 15 entries wait.
  Pressed press(const KeyEvent& event);
  // A key typed ahead, as a terminal or a paste delivers it: behind every key that
  // waits, and into the type-ahead while the buffer is full. Ctrl+Break goes ahead.
  Pressed type(const KeyEvent& event);

  // ---- Game thread ----

  // The oldest entry, or none; the keys typed ahead move up into the room it makes.
  std::optional<KeyEntry> take();
  // Drops every key of the type-ahead (the end prompt's keys come after it).
  void drop_typed_ahead();

  // ---- Any thread ----

  // No entry waits in the buffer, so none in the type-ahead either: keys wait there
  // only while the buffer is full.
  bool empty() const { return keys_.empty(); }

 private:
  // With mutex_ held.
  Pressed press_locked(const KeyEvent& event);
  void move_up_locked();

  mutable std::mutex mutex_;
  KeyBuffer keys_;
  std::deque<KeyEvent> typed_ahead_;  // oldest first; never empty but while keys_ is full
  bool paused_ = false;               // the press after Pause only ends it
};

// What poll_key yields for an entry: its character, or 0 and its code for a key
// without one, or a lone 0 when both bytes are 0.
std::string key_bytes(KeyEntry entry);

}  // namespace console
