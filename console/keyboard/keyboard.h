// The console's keyboard: a key press turned into at most one key buffer entry on the
// event loop thread, the entries taken out on the game thread, the Pause that eats the
// next press, and the notice a presentation waits for while the buffer is full. The
// console (console.h) wakes the game and ends the program on what a press did.
//
// Two threads: press and room_or_notify on the event loop thread, take on the game
// thread. They share the key buffer (key_buffer.h) and one flag, both atomic.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "console/keyboard/key_buffer.h"
#include "console/keyboard/key_event.h"

namespace console {

class Keyboard {
 public:
  // What a press did.
  enum class Pressed : std::uint8_t {
    Nothing,  // no entry: a lone modifier, Pause and the press it eats, a full buffer
    Stored,   // an entry waits in the buffer
    Break,    // Ctrl+Break: the program is to end
  };

  // ---- Event loop thread ----

  Pressed press(const KeyEvent& event);
  // Whether a key pressed now would be kept. When it would not, the take that makes
  // room says so, once: a presentation that holds keys back learns when to go on.
  bool room_or_notify();

  // ---- Game thread ----

  struct Taken {
    std::optional<KeyEntry> entry;  // none when the buffer is empty
    bool room_made = false;         // a room_or_notify found it full since the last take
  };
  Taken take();

  // ---- Any thread ----

  bool empty() const { return keys_.empty(); }

 private:
  KeyBuffer keys_;
  bool paused_ = false;  // event loop thread: the press after Pause only ends it
  std::atomic<bool> writer_waiting_for_room_{false};
};

// What poll_key yields for an entry: its character, or 0 and its code for a key
// without one, or a lone 0 when both bytes are 0.
std::string key_bytes(KeyEntry entry);

}  // namespace console
