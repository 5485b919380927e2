#include "console/keyboard/keyboard.h"

#include "console/keyboard/key_table.h"

namespace console {

Keyboard::Pressed Keyboard::press(const KeyEvent& event) {
  if (is_break(event)) return Pressed::Break;
  if (paused_) {
    paused_ = false;
    return Pressed::Nothing;
  }
  if (event.key == Key::Pause) {
    paused_ = true;
    return Pressed::Nothing;
  }
  // Alt+Enter asks for the full screen, which this console never takes.
  if (event.key == Key::Enter && (event.modifiers & AltDown) != 0) return Pressed::Nothing;
  // Scroll Lock without Ctrl has no row in the table, like the other lock keys.
  if (is_lone_modifier(event.key)) return Pressed::Nothing;

  const auto entry = look_up_key(event);
  if (!entry) return Pressed::Nothing;
  if (!keys_.push(*entry)) return Pressed::Nothing;  // 15 keys wait already: this one is lost
  return Pressed::Stored;
}

bool Keyboard::room_or_notify() {
  if (!keys_.full()) return true;
  // Flag, then look again; the reader frees a slot, then looks at the flag. All four
  // are sequentially consistent, so either the reader sees the flag or this second
  // look sees the room it made.
  writer_waiting_for_room_.store(true, std::memory_order_seq_cst);
  return !keys_.full();
}

Keyboard::Taken Keyboard::take() {
  Taken taken{keys_.pop()};
  if (taken.entry) taken.room_made = writer_waiting_for_room_.exchange(false, std::memory_order_seq_cst);
  return taken;
}

std::string key_bytes(KeyEntry entry) {
  if (entry.character != 0) return std::string(1, static_cast<char>(entry.character));
  if (entry.scan_code == 0) return std::string(1, '\0');
  return std::string{'\0', static_cast<char>(entry.scan_code)};
}

}  // namespace console
