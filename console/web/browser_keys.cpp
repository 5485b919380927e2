#include "console/web/browser_keys.h"

#include <algorithm>
#include <iterator>

#include "console/screen/cp437.h"

namespace console::web {
namespace {

// The PC (set 1) scan code of a key that carries characters, and what it types on the
// US layout, without and with Shift. The US characters stand in where the layout's own
// is not plain ASCII (a Cyrillic layout's Ctrl+letter) or the browser names none.
struct CharacterKey {
  std::string_view code;
  std::uint8_t pc_scan_code;
  char us_character;
  char us_shifted;
};

// clang-format off
constexpr CharacterKey CharacterKeys[] = {
  {"Digit1", 2, '1', '!'},  {"Digit2", 3, '2', '@'},  {"Digit3", 4, '3', '#'},
  {"Digit4", 5, '4', '$'},  {"Digit5", 6, '5', '%'},  {"Digit6", 7, '6', '^'},
  {"Digit7", 8, '7', '&'},  {"Digit8", 9, '8', '*'},  {"Digit9", 10, '9', '('},
  {"Digit0", 11, '0', ')'}, {"Minus", 12, '-', '_'},  {"Equal", 13, '=', '+'},
  {"KeyQ", 16, 'q', 'Q'}, {"KeyW", 17, 'w', 'W'}, {"KeyE", 18, 'e', 'E'},
  {"KeyR", 19, 'r', 'R'}, {"KeyT", 20, 't', 'T'}, {"KeyY", 21, 'y', 'Y'},
  {"KeyU", 22, 'u', 'U'}, {"KeyI", 23, 'i', 'I'}, {"KeyO", 24, 'o', 'O'},
  {"KeyP", 25, 'p', 'P'}, {"BracketLeft", 26, '[', '{'}, {"BracketRight", 27, ']', '}'},
  {"KeyA", 30, 'a', 'A'}, {"KeyS", 31, 's', 'S'}, {"KeyD", 32, 'd', 'D'},
  {"KeyF", 33, 'f', 'F'}, {"KeyG", 34, 'g', 'G'}, {"KeyH", 35, 'h', 'H'},
  {"KeyJ", 36, 'j', 'J'}, {"KeyK", 37, 'k', 'K'}, {"KeyL", 38, 'l', 'L'},
  {"Semicolon", 39, ';', ':'}, {"Quote", 40, '\'', '"'}, {"Backquote", 41, '`', '~'},
  {"Backslash", 43, '\\', '|'}, {"KeyZ", 44, 'z', 'Z'}, {"KeyX", 45, 'x', 'X'},
  {"KeyC", 46, 'c', 'C'}, {"KeyV", 47, 'v', 'V'}, {"KeyB", 48, 'b', 'B'},
  {"KeyN", 49, 'n', 'N'}, {"KeyM", 50, 'm', 'M'}, {"Comma", 51, ',', '<'},
  {"Period", 52, '.', '>'}, {"Slash", 53, '/', '?'}, {"IntlBackslash", 86, '\\', '|'},
};
static_assert(std::size(CharacterKeys) == 48, "the keys that type a character on the US layout");

// Keys whose meaning does not depend on the layout, and their PC scan codes.
struct NamedKey {
  std::string_view code;
  Key key;
  std::uint8_t pc_scan_code;
};

constexpr NamedKey NamedKeys[] = {
  {"Enter", Key::Enter, 28},         {"NumpadEnter", Key::Enter, 28},
  {"Backspace", Key::Backspace, 14}, {"Tab", Key::Tab, 15},
  {"Escape", Key::Escape, 1},        {"Space", Key::Space, 57},
  {"F1", Key::F1, 59},   {"F2", Key::F2, 60},   {"F3", Key::F3, 61},   {"F4", Key::F4, 62},
  {"F5", Key::F5, 63},   {"F6", Key::F6, 64},   {"F7", Key::F7, 65},   {"F8", Key::F8, 66},
  {"F9", Key::F9, 67},   {"F10", Key::F10, 68}, {"F11", Key::F11, 87}, {"F12", Key::F12, 88},
  {"Home", Key::Home, 71},           {"ArrowUp", Key::Up, 72},
  {"PageUp", Key::PageUp, 73},       {"ArrowLeft", Key::Left, 75},
  {"ArrowRight", Key::Right, 77},    {"End", Key::End, 79},
  {"ArrowDown", Key::Down, 80},      {"PageDown", Key::PageDown, 81},
  {"Insert", Key::Insert, 82},       {"Delete", Key::Delete, 83},
  {"ShiftLeft", Key::Shift, 42},     {"ShiftRight", Key::Shift, 54},
  {"ControlLeft", Key::Ctrl, 29},    {"ControlRight", Key::Ctrl, 29},
  {"AltLeft", Key::Alt, 56},         {"AltRight", Key::Alt, 56},
  {"CapsLock", Key::CapsLock, 58},   {"NumLock", Key::NumLock, 69},
};
static_assert(std::size(NamedKeys) == 36, "the keys whose meaning does not depend on the layout");

// The numeric keypad: the character it types while Num Lock is on (the browser then
// names a character), else the key whose function it carries (none for the 5).
struct KeypadKey {
  std::string_view code;
  std::uint8_t pc_scan_code;
  std::optional<Key> without_num_lock;  // nullopt: the 5, which then does nothing
};

constexpr KeypadKey KeypadKeys[] = {
  {"Numpad7", 71, Key::Home},  {"Numpad8", 72, Key::Up},    {"Numpad9", 73, Key::PageUp},
  {"Numpad4", 75, Key::Left},  {"Numpad5", 76, std::nullopt}, {"Numpad6", 77, Key::Right},
  {"Numpad1", 79, Key::End},   {"Numpad2", 80, Key::Down},  {"Numpad3", 81, Key::PageDown},
  {"Numpad0", 82, Key::Insert}, {"NumpadDecimal", 83, Key::Delete},
  {"NumpadDivide", 53, std::nullopt}, {"NumpadMultiply", 55, std::nullopt},
  {"NumpadSubtract", 74, std::nullopt}, {"NumpadAdd", 78, std::nullopt},
};
// clang-format on
static_assert(std::size(KeypadKeys) == 15, "the keys of the numeric keypad");

template <typename Row, std::size_t N>
const Row* find_row(const Row (&rows)[N], std::string_view code) {
  const auto* at = std::find_if(std::begin(rows), std::end(rows), [&](const Row& row) { return row.code == code; });
  return at == std::end(rows) ? nullptr : at;
}

// The one character a key value names, or none for a key's name ("Enter", "Dead").
std::optional<char32_t> single_character(std::string_view key) {
  const auto characters = decode_utf8(key);
  if (characters.size() != 1 || characters[0] < 32 || characters[0] == 127) return std::nullopt;
  return characters[0];
}

// What the US layout types on a key, Shift and Caps Lock applied: for a browser that
// names no character.
std::uint8_t us_character(const CharacterKey& row, bool shift, bool caps_lock) {
  const bool letter = row.us_character >= 'a' && row.us_character <= 'z';
  const bool shifted = letter ? shift != caps_lock : shift;
  return static_cast<std::uint8_t>(shifted ? row.us_shifted : row.us_character);
}

// The keyCode of every keydown that an input method handles.
constexpr int InputMethodKeyCode = 229;

}  // namespace

std::optional<KeyEvent> key_from_browser(const BrowserKey& event) {
  // AltGr reaches the page as Ctrl and Alt together on some systems: it is neither.
  const bool ctrl = event.ctrl && !event.alt_graph;
  const bool alt = event.alt && !event.alt_graph;
  std::uint8_t modifiers = 0;
  if (event.shift) modifiers |= ShiftDown;
  if (ctrl) modifiers |= CtrlDown;
  if (alt) modifiers |= AltDown;

  // Ctrl+Pause reaches the page as "Cancel"; the console makes it Ctrl+Break.
  if (event.code == "Pause" || event.key == "Pause" || event.key == "Cancel") return KeyEvent{Key::Pause, 0, 0, modifiers};
  // An input method's key, or a key of a phone's keyboard: the input events that
  // follow carry what it types, Enter included.
  if (event.composing || event.key_code == InputMethodKeyCode || event.code.empty()) return std::nullopt;
  if (event.code == "ScrollLock") return KeyEvent{Key::ScrollLock, 0, 70, modifiers};
  if (const auto* row = find_row(NamedKeys, event.code)) return KeyEvent{row->key, 0, row->pc_scan_code, modifiers};
  if (const auto* row = find_row(KeypadKeys, event.code)) {
    if (const auto c = single_character(event.key)) {
      const auto code = cp437_from_unicode(*c);
      if (!code) return std::nullopt;
      return KeyEvent{Key::Character, *code, row->pc_scan_code, modifiers};
    }
    if (!row->without_num_lock) return std::nullopt;
    return KeyEvent{*row->without_num_lock, 0, row->pc_scan_code, modifiers};
  }

  const CharacterKey* row = find_row(CharacterKeys, event.code);
  const std::uint8_t scan_code = row ? row->pc_scan_code : 0;
  const auto typed = single_character(event.key);
  if (ctrl || alt) {
    // The key decides, whatever the layout makes of it: its plain ASCII character, else
    // the US one.
    if (typed && *typed > 32 && *typed < 127) return KeyEvent{Key::Character, static_cast<std::uint8_t>(*typed), scan_code, modifiers};
    if (row) return KeyEvent{Key::Character, us_character(*row, event.shift, event.caps_lock), scan_code, modifiers};
    return std::nullopt;
  }
  const auto only_shift = static_cast<std::uint8_t>(modifiers & ShiftDown);
  if (typed) {
    const auto code = cp437_from_unicode(*typed);
    if (!code) return std::nullopt;
    return KeyEvent{Key::Character, *code, scan_code, only_shift};
  }
  // A keyboard the browser cannot name: the key's US character. A dead key or an input
  // method's key gives nothing here; its text follows as an input event.
  if (event.key == "Unidentified" && row) {
    return KeyEvent{Key::Character, us_character(*row, event.shift, event.caps_lock), scan_code, only_shift};
  }
  return std::nullopt;
}

bool page_keeps(const KeyEvent& press) { return !is_lone_modifier(press.key); }

}  // namespace console::web
