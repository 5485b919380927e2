// The key table: how a key press and the modifiers held become a key buffer entry,
// as a PC keyboard's BIOS reports it.
#pragma once

#include <cstdint>
#include <optional>

#include "console/keyboard/key_event.h"

namespace console {

// A key as two bytes: its character, or 0 and a code that stands for a key without one.
struct KeyEntry {
  std::uint8_t character = 0;
  std::uint8_t scan_code = 0;
  friend bool operator==(KeyEntry, KeyEntry) = default;
};

// The entry for one press, or none where the table gives nothing. Break, Pause,
// Alt+Enter and the lone modifiers are the console's to handle before this (push_key).
std::optional<KeyEntry> look_up_key(const KeyEvent& event);

}  // namespace console
