// Key presses into the key buffer (event loop thread) and keys out of it (game thread).
#include "console/program/console.h"

namespace console {

void Console::push_key(const KeyEvent& event) {
  if (is_break(event)) {
    finish_program();
    return;
  }
  if (paused_) {
    paused_ = false;
    return;
  }
  if (event.key == Key::Pause) {
    paused_ = true;
    return;
  }
  // Alt+Enter asks for the full screen, which this console never takes.
  if (event.key == Key::Enter && (event.modifiers & AltDown) != 0) return;
  // Scroll Lock without Ctrl has no row in the table, like the other lock keys.
  if (is_lone_modifier(event.key)) return;

  const auto entry = look_up_key(event);
  if (!entry) return;
  if (!keys_.push(*entry)) return;  // 15 keys wait already: this one is lost
  pacing_.wake();
}

bool Console::room_for_key_or_notify() {
  if (!keys_.full()) return true;
  // Flag, then look again; the reader frees a slot, then looks at the flag. All four
  // are sequentially consistent, so either the reader sees the flag or this second
  // look sees the room it made.
  writer_waiting_for_room_.store(true, std::memory_order_seq_cst);
  return !keys_.full();
}

std::optional<KeyEntry> Console::take_key() {
  auto entry = keys_.pop();
  if (!entry) return entry;
  if (writer_waiting_for_room_.exchange(false, std::memory_order_seq_cst)) {
    presentation_.key_room_made();
  }
  return entry;
}

std::string Console::poll_key() {
  if (stop_requested()) halt_game_thread();
  pacing_.give_way();
  const auto entry = take_key();
  if (!entry) return {};
  if (entry->character != 0) return std::string(1, static_cast<char>(entry->character));
  if (entry->scan_code == 0) return std::string(1, '\0');
  return std::string{'\0', static_cast<char>(entry->scan_code)};
}

// A loop around poll_key, as a key wait has always been; it settles instead of spinning
// when the buffer is empty, and push_key or the stop request wakes it.
void Console::wait_for_key() {
  pacing_.settle_until([this] { return !poll_key().empty(); });
}

void Console::settle_until_key_or_stop() {
  pacing_.settle_until([this] { return !keys_.empty() || stop_requested(); });
}

}  // namespace console
