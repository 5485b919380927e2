// Turns SDL's key-down and text events into the console's key presses: one KeyEvent
// per press (auto-repeats included), so that the key table applies exactly once.
//
// A key that types a character arrives as a key-down followed by a text event that
// carries what the layout made of it (Shift, Caps Lock, AltGr, dead keys). Such a
// key-down waits for its text; the two become one press. Ctrl and Alt combinations
// are decided from the key itself and their stray text is dropped. Text that comes
// with no key-down (an input method) is a press with scan code 0.
//
// Pure: no SDL calls, only SDL's event structures, so tests feed it recorded events.
// Main thread: the window's event loop owns it.
#pragma once

#include <SDL_events.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "console/keyboard/key_event.h"
#include "console/keyboard/pc_key.h"

namespace console {

// SDL's name for a key of the PC.
SDL_Scancode sdl_scancode(PcKey key);

class KeyTranslator {
 public:
  // How long, in SDL ticks (ms), a key-down waits for its text and a text for its
  // key-down. SDL delivers the pair within one pump; an input method may be slower.
  static constexpr std::uint32_t PairWindow = 30;

  // The presses that one event completes, oldest first. Events other than key-down
  // and text input give none.
  std::vector<KeyEvent> feed(const SDL_Event& event);

  // The tick after which expire() must be called, while a key-down waits for its text.
  std::optional<std::uint32_t> deadline() const;
  // Resolves a key-down whose text did not come by `now`.
  std::vector<KeyEvent> expire(std::uint32_t now);

 private:
  // A key-down that waits for its text.
  struct WaitingKey {
    SDL_Keysym keysym{};
    std::uint32_t timestamp = 0;
    bool alt_gr = false;  // Right Alt (or Mode) held: text makes it AltGr, none makes it Alt
  };

  void key_down(const SDL_KeyboardEvent& key, std::vector<KeyEvent>& out);
  void text(const SDL_TextInputEvent& text, std::vector<KeyEvent>& out);
  // A waiting key-down that gets no text: a dead key gives nothing; with AltGr held it
  // was meant as Alt.
  void resolve_waiting(std::vector<KeyEvent>& out);

  std::optional<WaitingKey> waiting_;
  // The last key-down was decided from the key alone; text that follows it is stray.
  std::optional<std::uint32_t> stray_text_after_;
  // Text came with no key-down; a key-down that follows closely is that text's key.
  std::optional<std::uint32_t> text_without_key_at_;
};

}  // namespace console
