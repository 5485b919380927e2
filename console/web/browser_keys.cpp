#include "console/web/browser_keys.h"

#include "console/keyboard/pc_key.h"
#include "console/keyboard/pc_key_press.h"
#include "console/text/cp437.h"
#include "console/text/utf8.h"

namespace console {
namespace {

// The browser's name (KeyboardEvent.code) for each key of the PC, in the order of PcKey.
struct BrowserCode {
  PcKey key;
  std::string_view code;
};

// clang-format off
constexpr BrowserCode BrowserCodes[] = {
  {PcKey::Escape, "Escape"},
  {PcKey::Digit1, "Digit1"}, {PcKey::Digit2, "Digit2"}, {PcKey::Digit3, "Digit3"}, {PcKey::Digit4, "Digit4"},
  {PcKey::Digit5, "Digit5"}, {PcKey::Digit6, "Digit6"}, {PcKey::Digit7, "Digit7"}, {PcKey::Digit8, "Digit8"},
  {PcKey::Digit9, "Digit9"}, {PcKey::Digit0, "Digit0"},
  {PcKey::Minus, "Minus"}, {PcKey::Equal, "Equal"}, {PcKey::Backspace, "Backspace"}, {PcKey::Tab, "Tab"},
  {PcKey::Q, "KeyQ"}, {PcKey::W, "KeyW"}, {PcKey::E, "KeyE"}, {PcKey::R, "KeyR"}, {PcKey::T, "KeyT"},
  {PcKey::Y, "KeyY"}, {PcKey::U, "KeyU"}, {PcKey::I, "KeyI"}, {PcKey::O, "KeyO"}, {PcKey::P, "KeyP"},
  {PcKey::BracketLeft, "BracketLeft"}, {PcKey::BracketRight, "BracketRight"},
  {PcKey::Enter, "Enter"}, {PcKey::ControlLeft, "ControlLeft"},
  {PcKey::A, "KeyA"}, {PcKey::S, "KeyS"}, {PcKey::D, "KeyD"}, {PcKey::F, "KeyF"}, {PcKey::G, "KeyG"},
  {PcKey::H, "KeyH"}, {PcKey::J, "KeyJ"}, {PcKey::K, "KeyK"}, {PcKey::L, "KeyL"},
  {PcKey::Semicolon, "Semicolon"}, {PcKey::Quote, "Quote"}, {PcKey::Backquote, "Backquote"},
  {PcKey::ShiftLeft, "ShiftLeft"}, {PcKey::Backslash, "Backslash"},
  {PcKey::Z, "KeyZ"}, {PcKey::X, "KeyX"}, {PcKey::C, "KeyC"}, {PcKey::V, "KeyV"}, {PcKey::B, "KeyB"},
  {PcKey::N, "KeyN"}, {PcKey::M, "KeyM"},
  {PcKey::Comma, "Comma"}, {PcKey::Period, "Period"}, {PcKey::Slash, "Slash"}, {PcKey::ShiftRight, "ShiftRight"},
  {PcKey::KeypadMultiply, "NumpadMultiply"}, {PcKey::AltLeft, "AltLeft"}, {PcKey::Space, "Space"},
  {PcKey::CapsLock, "CapsLock"},
  {PcKey::F1, "F1"}, {PcKey::F2, "F2"}, {PcKey::F3, "F3"}, {PcKey::F4, "F4"}, {PcKey::F5, "F5"},
  {PcKey::F6, "F6"}, {PcKey::F7, "F7"}, {PcKey::F8, "F8"}, {PcKey::F9, "F9"}, {PcKey::F10, "F10"},
  {PcKey::NumLock, "NumLock"}, {PcKey::ScrollLock, "ScrollLock"},
  {PcKey::Keypad7, "Numpad7"}, {PcKey::Keypad8, "Numpad8"}, {PcKey::Keypad9, "Numpad9"},
  {PcKey::KeypadMinus, "NumpadSubtract"},
  {PcKey::Keypad4, "Numpad4"}, {PcKey::Keypad5, "Numpad5"}, {PcKey::Keypad6, "Numpad6"},
  {PcKey::KeypadPlus, "NumpadAdd"},
  {PcKey::Keypad1, "Numpad1"}, {PcKey::Keypad2, "Numpad2"}, {PcKey::Keypad3, "Numpad3"},
  {PcKey::Keypad0, "Numpad0"}, {PcKey::KeypadPeriod, "NumpadDecimal"},
  {PcKey::IntlBackslash, "IntlBackslash"}, {PcKey::F11, "F11"}, {PcKey::F12, "F12"},
  {PcKey::KeypadEnter, "NumpadEnter"}, {PcKey::ControlRight, "ControlRight"},
  {PcKey::KeypadDivide, "NumpadDivide"}, {PcKey::AltRight, "AltRight"},
  {PcKey::Home, "Home"}, {PcKey::Up, "ArrowUp"}, {PcKey::PageUp, "PageUp"}, {PcKey::Left, "ArrowLeft"},
  {PcKey::Right, "ArrowRight"}, {PcKey::End, "End"}, {PcKey::Down, "ArrowDown"}, {PcKey::PageDown, "PageDown"},
  {PcKey::Insert, "Insert"}, {PcKey::Delete, "Delete"},
  {PcKey::Pause, "Pause"},
};
// clang-format on

static_assert(one_row_per_pc_key(BrowserCodes, &BrowserCode::key));

std::optional<PcKey> pc_key_of(const BrowserKey& event) {
  for (const BrowserCode& row : BrowserCodes) {
    if (row.code == event.code) return row.key;
  }
  // Ctrl+Pause reaches some pages as "Cancel", with a code of its own or none.
  if (event.key == "Pause" || event.key == "Cancel") return PcKey::Pause;
  return std::nullopt;
}

// The one character a key value names, or none for a key's name ("Enter", "Dead").
std::optional<char32_t> single_character(std::string_view key) {
  const auto characters = decode_utf8(key);
  if (characters.size() != 1 || characters[0] < 32 || characters[0] == 127) return std::nullopt;
  return characters[0];
}

// The keyCode of every keydown that an input method handles.
constexpr int InputMethodKeyCode = 229;

}  // namespace

std::string_view browser_code(PcKey key) { return BrowserCodes[static_cast<std::size_t>(key)].code; }

std::optional<KeyEvent> key_from_browser(const BrowserKey& event) {
  PcKeyPress press;
  press.key = pc_key_of(event);
  // AltGr reaches the page as Ctrl and Alt together on some systems: it is neither.
  press.shift = event.shift;
  press.ctrl = event.ctrl && !event.alt_graph;
  press.alt = event.alt && !event.alt_graph;
  press.alt_gr = event.alt_graph;
  // An input method's key, or a key of a phone's keyboard: the input events that
  // follow carry what it types, Enter included. Ctrl+Pause is none of these.
  if (press.key != PcKey::Pause && (event.composing || event.key_code == InputMethodKeyCode || event.code.empty())) {
    return std::nullopt;
  }
  const auto typed = single_character(event.key);
  // The browser names the keypad's digit while Num Lock is on, its function while off.
  press.num_lock = typed.has_value();
  if (typed) {
    press.character = *typed;
  } else if (event.key == "Unidentified" && press.key) {
    // A keyboard the browser cannot name: the key's US character. A dead key or an
    // input method's key gives nothing here; its text follows as an input event.
    press.character = static_cast<unsigned char>(us_character(*press.key, event.shift, event.caps_lock));
  }
  return key_event_for(press);
}

bool page_keeps(const KeyEvent& press) { return !is_lone_modifier(press.key); }

}  // namespace console
