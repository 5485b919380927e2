#include "console/keyboard/keyboard.h"

#include "console/keyboard/key_table.h"

namespace console {

Keyboard::Pressed Keyboard::press(const KeyEvent& event) {
  if (is_break(event)) return Pressed::Break;
  std::lock_guard lock(mutex_);
  return press_locked(event);
}

Keyboard::Pressed Keyboard::type(const KeyEvent& event) {
  if (is_break(event)) return Pressed::Break;
  std::lock_guard lock(mutex_);
  // Behind the keys that wait already, which wait only while the buffer is full.
  if (typed_ahead_.empty() && !keys_.full()) return press_locked(event);
  if (typed_ahead_.size() >= TypeAheadLimit) return Pressed::Lost;
  typed_ahead_.push_back(event);
  return Pressed::TypedAhead;
}

std::optional<KeyEntry> Keyboard::take() {
  std::lock_guard lock(mutex_);
  const auto entry = keys_.pop();
  if (entry) move_up_locked();
  return entry;
}

void Keyboard::drop_typed_ahead() {
  std::lock_guard lock(mutex_);
  typed_ahead_.clear();
}

Keyboard::Pressed Keyboard::press_locked(const KeyEvent& event) {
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
  if (!keys_.push(*entry)) return Pressed::Lost;  // 15 keys wait already
  return Pressed::Stored;
}

// Keys that make no entry (a Pause, the press it eats) go through on the way.
void Keyboard::move_up_locked() {
  while (!typed_ahead_.empty() && !keys_.full()) {
    press_locked(typed_ahead_.front());
    typed_ahead_.pop_front();
  }
}

std::string key_bytes(KeyEntry entry) {
  if (entry.character != 0) return std::string(1, static_cast<char>(entry.character));
  if (entry.scan_code == 0) return std::string(1, '\0');
  return std::string{'\0', static_cast<char>(entry.scan_code)};
}

}  // namespace console
