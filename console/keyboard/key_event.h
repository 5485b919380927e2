// A key press as every presentation hands it to the console: which key, the character
// the keyboard layout delivers, and the modifiers held. The key table (key_table.h)
// turns it into at most one key buffer entry, the same way for every presentation.
#pragma once

#include <cstdint>

namespace console {

// clang-format off
enum class Key : std::uint8_t {
  Character,  // a key that delivers `character` (letters, digits, symbols, codes 128-255)
  Space,
  Enter,
  Backspace,
  Tab,
  Escape,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Home, Up, PageUp,
  Left, Right,
  End, Down, PageDown,
  Insert, Delete,
  Pause,       // with Ctrl it is Ctrl+Break
  ScrollLock,  // with Ctrl it is Ctrl+Break too
  Break,       // the interrupt key, already decided by the presentation (a terminal's Ctrl+C)
  Shift,       // the modifier and lock keys, pressed alone
  Ctrl,
  Alt,
  CapsLock,
  NumLock,
};
// clang-format on

// Bits of KeyEvent::modifiers.
inline constexpr std::uint8_t ShiftDown = 1;
inline constexpr std::uint8_t CtrlDown = 2;
inline constexpr std::uint8_t AltDown = 4;

// Shift, Ctrl, Alt, Caps Lock and Num Lock pressed alone: no key of the table.
constexpr bool is_lone_modifier(Key key) {
  return key == Key::Shift || key == Key::Ctrl || key == Key::Alt || key == Key::CapsLock || key == Key::NumLock;
}

struct KeyEvent {
  Key key = Key::Character;
  // For Key::Character: the code page 437 character the layout delivers, Shift and
  // Caps Lock applied (Ctrl+A delivers 'a' or 'A', not 1). Ignored for other keys.
  std::uint8_t character = 0;
  // The PC scan code of the physical key when the presentation knows it, else 0.
  std::uint8_t scan_code = 0;
  std::uint8_t modifiers = 0;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// Ctrl+Break as presentations deliver it: Break, or Ctrl with Pause or Scroll Lock. It
// goes ahead of every key that waits.
constexpr bool is_break(const KeyEvent& event) {
  const bool ctrl = (event.modifiers & CtrlDown) != 0;
  return event.key == Key::Break || (ctrl && (event.key == Key::Pause || event.key == Key::ScrollLock));
}

}  // namespace console
