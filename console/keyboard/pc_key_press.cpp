#include "console/keyboard/pc_key_press.h"

#include <cstdint>

#include "console/text/cp437.h"

namespace console {
namespace {

KeyEvent character_press(char32_t c, std::uint8_t scan_code, std::uint8_t modifiers) {
  return {Key::Character, static_cast<std::uint8_t>(c), scan_code, modifiers};
}

// The character a Ctrl or Alt combination carries: the key's letter (lower case, as
// the key's own), its ASCII character when Shift is not held, else the US layout's
// unshifted character for the key. The layout's shifted signs are not used: a
// platform that reports the key's unshifted character could not tell them.
std::optional<char32_t> combination_character(const PcKeyPress& press) {
  const char32_t c = press.character;
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return c | 0x20;
  if (!press.shift && c > 32 && c < 127) return c;
  if (press.key && pc_key_row(*press.key).us_character != 0) {
    return static_cast<char32_t>(pc_key_row(*press.key).us_character);
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeyEvent> key_event_for(const PcKeyPress& press) {
  const bool alt = press.alt || press.alt_gr;
  std::uint8_t modifiers = 0;
  if (press.shift) modifiers |= ShiftDown;
  if (press.ctrl) modifiers |= CtrlDown;
  if (alt) modifiers |= AltDown;

  if (press.key) {
    const PcKeyRow& row = pc_key_row(*press.key);
    if (row.key != Key::Character) return KeyEvent{row.key, 0, row.scan_code, modifiers};
    if (row.keypad == Keypad::Sign || (row.keypad == Keypad::NumLocked && press.num_lock)) {
      return character_press(static_cast<char32_t>(row.us_character), row.scan_code, modifiers);
    }
    if (row.keypad == Keypad::NumLocked) {
      if (!row.without_num_lock) return std::nullopt;
      return KeyEvent{*row.without_num_lock, 0, row.scan_code, modifiers};
    }
  }
  const std::uint8_t scan_code = press.key ? pc_key_row(*press.key).scan_code : 0;
  if (press.ctrl || press.alt) {
    const auto c = combination_character(press);
    if (!c) return std::nullopt;
    return character_press(*c, scan_code, modifiers);
  }
  if (press.character == 0) return std::nullopt;
  const auto code = cp437_from_unicode(press.character);
  if (!code) return std::nullopt;
  return character_press(*code, scan_code, static_cast<std::uint8_t>(modifiers & ShiftDown));
}

}  // namespace console
