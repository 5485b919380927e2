// The PC's keyboard, each physical key once: its scan code, the console key it is, what
// it types on the US layout and what Num Lock makes of it. The presentations map their
// platform's names for keys to PcKey; the key table's rows are checked against it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "console/keyboard/key_event.h"

namespace console {

// In the order of the keys' scan codes, the main block before the keypad, the keys
// with extended codes last.
// clang-format off
enum class PcKey : std::uint8_t {
  Escape,
  Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
  Minus, Equal, Backspace, Tab,
  Q, W, E, R, T, Y, U, I, O, P,
  BracketLeft, BracketRight, Enter, ControlLeft,
  A, S, D, F, G, H, J, K, L,
  Semicolon, Quote, Backquote, ShiftLeft, Backslash,
  Z, X, C, V, B, N, M,
  Comma, Period, Slash, ShiftRight, KeypadMultiply, AltLeft, Space, CapsLock,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10,
  NumLock, ScrollLock,
  Keypad7, Keypad8, Keypad9, KeypadMinus, Keypad4, Keypad5, Keypad6, KeypadPlus,
  Keypad1, Keypad2, Keypad3, Keypad0, KeypadPeriod,
  IntlBackslash,  // the key beside the left Shift on a 102-key keyboard
  F11, F12,
  KeypadEnter, ControlRight, KeypadDivide, AltRight,
  Home, Up, PageUp, Left, Right, End, Down, PageDown, Insert, Delete,
  Pause,
  Count
};
// clang-format on

// How a key of the numeric keypad types.
enum class Keypad : std::uint8_t {
  No,         // off the keypad (its Enter included): the layout decides what a key types
  Sign,       // / * - +: its own character, Num Lock on or off
  NumLocked,  // a digit or the point while Num Lock is on, else `without_num_lock`
};

struct PcKeyRow {
  PcKey pc_key;
  Key key;                 // Key::Character for the keys that type
  std::uint8_t scan_code;  // set 1, the E0 prefix left out; 0 for Pause, which has no code of one byte
  char us_character;       // what it types on the US layout, 0 for none
  char us_shifted;         // and with Shift
  Keypad keypad = Keypad::No;
  std::optional<Key> without_num_lock = std::nullopt;  // none for the 5, which carries no function
};

// clang-format off
inline constexpr PcKeyRow PcKeys[] = {
  {PcKey::Escape, Key::Escape, 1, 0, 0},
  {PcKey::Digit1, Key::Character, 2, '1', '!'},   {PcKey::Digit2, Key::Character, 3, '2', '@'},
  {PcKey::Digit3, Key::Character, 4, '3', '#'},   {PcKey::Digit4, Key::Character, 5, '4', '$'},
  {PcKey::Digit5, Key::Character, 6, '5', '%'},   {PcKey::Digit6, Key::Character, 7, '6', '^'},
  {PcKey::Digit7, Key::Character, 8, '7', '&'},   {PcKey::Digit8, Key::Character, 9, '8', '*'},
  {PcKey::Digit9, Key::Character, 10, '9', '('},  {PcKey::Digit0, Key::Character, 11, '0', ')'},
  {PcKey::Minus, Key::Character, 12, '-', '_'},   {PcKey::Equal, Key::Character, 13, '=', '+'},
  {PcKey::Backspace, Key::Backspace, 14, 0, 0},   {PcKey::Tab, Key::Tab, 15, 0, 0},
  {PcKey::Q, Key::Character, 16, 'q', 'Q'}, {PcKey::W, Key::Character, 17, 'w', 'W'},
  {PcKey::E, Key::Character, 18, 'e', 'E'}, {PcKey::R, Key::Character, 19, 'r', 'R'},
  {PcKey::T, Key::Character, 20, 't', 'T'}, {PcKey::Y, Key::Character, 21, 'y', 'Y'},
  {PcKey::U, Key::Character, 22, 'u', 'U'}, {PcKey::I, Key::Character, 23, 'i', 'I'},
  {PcKey::O, Key::Character, 24, 'o', 'O'}, {PcKey::P, Key::Character, 25, 'p', 'P'},
  {PcKey::BracketLeft, Key::Character, 26, '[', '{'}, {PcKey::BracketRight, Key::Character, 27, ']', '}'},
  {PcKey::Enter, Key::Enter, 28, 0, 0},           {PcKey::ControlLeft, Key::Ctrl, 29, 0, 0},
  {PcKey::A, Key::Character, 30, 'a', 'A'}, {PcKey::S, Key::Character, 31, 's', 'S'},
  {PcKey::D, Key::Character, 32, 'd', 'D'}, {PcKey::F, Key::Character, 33, 'f', 'F'},
  {PcKey::G, Key::Character, 34, 'g', 'G'}, {PcKey::H, Key::Character, 35, 'h', 'H'},
  {PcKey::J, Key::Character, 36, 'j', 'J'}, {PcKey::K, Key::Character, 37, 'k', 'K'},
  {PcKey::L, Key::Character, 38, 'l', 'L'},
  {PcKey::Semicolon, Key::Character, 39, ';', ':'}, {PcKey::Quote, Key::Character, 40, '\'', '"'},
  {PcKey::Backquote, Key::Character, 41, '`', '~'}, {PcKey::ShiftLeft, Key::Shift, 42, 0, 0},
  {PcKey::Backslash, Key::Character, 43, '\\', '|'},
  {PcKey::Z, Key::Character, 44, 'z', 'Z'}, {PcKey::X, Key::Character, 45, 'x', 'X'},
  {PcKey::C, Key::Character, 46, 'c', 'C'}, {PcKey::V, Key::Character, 47, 'v', 'V'},
  {PcKey::B, Key::Character, 48, 'b', 'B'}, {PcKey::N, Key::Character, 49, 'n', 'N'},
  {PcKey::M, Key::Character, 50, 'm', 'M'},
  {PcKey::Comma, Key::Character, 51, ',', '<'},   {PcKey::Period, Key::Character, 52, '.', '>'},
  {PcKey::Slash, Key::Character, 53, '/', '?'},   {PcKey::ShiftRight, Key::Shift, 54, 0, 0},
  {PcKey::KeypadMultiply, Key::Character, 55, '*', '*', Keypad::Sign},
  {PcKey::AltLeft, Key::Alt, 56, 0, 0},           {PcKey::Space, Key::Space, 57, ' ', ' '},
  {PcKey::CapsLock, Key::CapsLock, 58, 0, 0},
  {PcKey::F1, Key::F1, 59, 0, 0}, {PcKey::F2, Key::F2, 60, 0, 0}, {PcKey::F3, Key::F3, 61, 0, 0},
  {PcKey::F4, Key::F4, 62, 0, 0}, {PcKey::F5, Key::F5, 63, 0, 0}, {PcKey::F6, Key::F6, 64, 0, 0},
  {PcKey::F7, Key::F7, 65, 0, 0}, {PcKey::F8, Key::F8, 66, 0, 0}, {PcKey::F9, Key::F9, 67, 0, 0},
  {PcKey::F10, Key::F10, 68, 0, 0},
  {PcKey::NumLock, Key::NumLock, 69, 0, 0},       {PcKey::ScrollLock, Key::ScrollLock, 70, 0, 0},
  {PcKey::Keypad7, Key::Character, 71, '7', '7', Keypad::NumLocked, Key::Home},
  {PcKey::Keypad8, Key::Character, 72, '8', '8', Keypad::NumLocked, Key::Up},
  {PcKey::Keypad9, Key::Character, 73, '9', '9', Keypad::NumLocked, Key::PageUp},
  {PcKey::KeypadMinus, Key::Character, 74, '-', '-', Keypad::Sign},
  {PcKey::Keypad4, Key::Character, 75, '4', '4', Keypad::NumLocked, Key::Left},
  {PcKey::Keypad5, Key::Character, 76, '5', '5', Keypad::NumLocked, std::nullopt},
  {PcKey::Keypad6, Key::Character, 77, '6', '6', Keypad::NumLocked, Key::Right},
  {PcKey::KeypadPlus, Key::Character, 78, '+', '+', Keypad::Sign},
  {PcKey::Keypad1, Key::Character, 79, '1', '1', Keypad::NumLocked, Key::End},
  {PcKey::Keypad2, Key::Character, 80, '2', '2', Keypad::NumLocked, Key::Down},
  {PcKey::Keypad3, Key::Character, 81, '3', '3', Keypad::NumLocked, Key::PageDown},
  {PcKey::Keypad0, Key::Character, 82, '0', '0', Keypad::NumLocked, Key::Insert},
  {PcKey::KeypadPeriod, Key::Character, 83, '.', '.', Keypad::NumLocked, Key::Delete},
  {PcKey::IntlBackslash, Key::Character, 86, '\\', '|'},
  {PcKey::F11, Key::F11, 87, 0, 0},               {PcKey::F12, Key::F12, 88, 0, 0},
  {PcKey::KeypadEnter, Key::Enter, 28, 0, 0},     {PcKey::ControlRight, Key::Ctrl, 29, 0, 0},
  {PcKey::KeypadDivide, Key::Character, 53, '/', '/', Keypad::Sign},
  {PcKey::AltRight, Key::Alt, 56, 0, 0},
  {PcKey::Home, Key::Home, 71, 0, 0},     {PcKey::Up, Key::Up, 72, 0, 0},
  {PcKey::PageUp, Key::PageUp, 73, 0, 0}, {PcKey::Left, Key::Left, 75, 0, 0},
  {PcKey::Right, Key::Right, 77, 0, 0},   {PcKey::End, Key::End, 79, 0, 0},
  {PcKey::Down, Key::Down, 80, 0, 0},     {PcKey::PageDown, Key::PageDown, 81, 0, 0},
  {PcKey::Insert, Key::Insert, 82, 0, 0}, {PcKey::Delete, Key::Delete, 83, 0, 0},
  {PcKey::Pause, Key::Pause, 0, 0, 0},
};
// clang-format on

// Whether a table holds one row for each key of the PC, in the order of PcKey, `key`
// naming a row's key: for static_asserts, so that a missing or a misplaced row fails
// the build, here and in each presentation's map of its platform's names.
template <typename Row, std::size_t N>
constexpr bool one_row_per_pc_key(const Row (&rows)[N], PcKey Row::*key) {
  if (N != static_cast<std::size_t>(PcKey::Count)) return false;
  for (std::size_t i = 0; i < N; ++i) {
    if (static_cast<std::size_t>(rows[i].*key) != i) return false;
  }
  return true;
}
static_assert(one_row_per_pc_key(PcKeys, &PcKeyRow::pc_key));

constexpr const PcKeyRow& pc_key_row(PcKey key) { return PcKeys[static_cast<std::size_t>(key)]; }

// The key that types `c` on the US layout, with or without Shift: the first in the
// table's order, so a digit or sign of the main block rather than of the keypad.
constexpr std::optional<PcKey> us_key_typing(char c) {
  if (c == 0) return std::nullopt;
  for (const PcKeyRow& row : PcKeys) {
    if (row.us_character == c || row.us_shifted == c) return row.pc_key;
  }
  return std::nullopt;
}

// What `key` types on the US layout with Shift and Caps Lock as given (Caps Lock
// shifts the letters alone); 0 for a key that types nothing.
constexpr char us_character(PcKey key, bool shift, bool caps_lock) {
  const PcKeyRow& row = pc_key_row(key);
  const bool letter = row.us_character >= 'a' && row.us_character <= 'z';
  return (letter ? shift != caps_lock : shift) ? row.us_shifted : row.us_character;
}

}  // namespace console
