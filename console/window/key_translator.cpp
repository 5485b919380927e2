#include "console/window/key_translator.h"

#include "console/keyboard/pc_key.h"
#include "console/keyboard/pc_key_press.h"
#include "console/text/cp437.h"
#include "console/text/utf8.h"

namespace console {
namespace {

// SDL's name for each key of the PC, in the order of PcKey.
struct SdlKey {
  PcKey key;
  SDL_Scancode scancode;
};

// clang-format off
constexpr SdlKey SdlKeys[] = {
  {PcKey::Escape, SDL_SCANCODE_ESCAPE},
  {PcKey::Digit1, SDL_SCANCODE_1}, {PcKey::Digit2, SDL_SCANCODE_2}, {PcKey::Digit3, SDL_SCANCODE_3},
  {PcKey::Digit4, SDL_SCANCODE_4}, {PcKey::Digit5, SDL_SCANCODE_5}, {PcKey::Digit6, SDL_SCANCODE_6},
  {PcKey::Digit7, SDL_SCANCODE_7}, {PcKey::Digit8, SDL_SCANCODE_8}, {PcKey::Digit9, SDL_SCANCODE_9},
  {PcKey::Digit0, SDL_SCANCODE_0},
  {PcKey::Minus, SDL_SCANCODE_MINUS}, {PcKey::Equal, SDL_SCANCODE_EQUALS},
  {PcKey::Backspace, SDL_SCANCODE_BACKSPACE}, {PcKey::Tab, SDL_SCANCODE_TAB},
  {PcKey::Q, SDL_SCANCODE_Q}, {PcKey::W, SDL_SCANCODE_W}, {PcKey::E, SDL_SCANCODE_E}, {PcKey::R, SDL_SCANCODE_R},
  {PcKey::T, SDL_SCANCODE_T}, {PcKey::Y, SDL_SCANCODE_Y}, {PcKey::U, SDL_SCANCODE_U}, {PcKey::I, SDL_SCANCODE_I},
  {PcKey::O, SDL_SCANCODE_O}, {PcKey::P, SDL_SCANCODE_P},
  {PcKey::BracketLeft, SDL_SCANCODE_LEFTBRACKET}, {PcKey::BracketRight, SDL_SCANCODE_RIGHTBRACKET},
  {PcKey::Enter, SDL_SCANCODE_RETURN}, {PcKey::ControlLeft, SDL_SCANCODE_LCTRL},
  {PcKey::A, SDL_SCANCODE_A}, {PcKey::S, SDL_SCANCODE_S}, {PcKey::D, SDL_SCANCODE_D}, {PcKey::F, SDL_SCANCODE_F},
  {PcKey::G, SDL_SCANCODE_G}, {PcKey::H, SDL_SCANCODE_H}, {PcKey::J, SDL_SCANCODE_J}, {PcKey::K, SDL_SCANCODE_K},
  {PcKey::L, SDL_SCANCODE_L},
  {PcKey::Semicolon, SDL_SCANCODE_SEMICOLON}, {PcKey::Quote, SDL_SCANCODE_APOSTROPHE},
  {PcKey::Backquote, SDL_SCANCODE_GRAVE}, {PcKey::ShiftLeft, SDL_SCANCODE_LSHIFT},
  {PcKey::Backslash, SDL_SCANCODE_BACKSLASH},
  {PcKey::Z, SDL_SCANCODE_Z}, {PcKey::X, SDL_SCANCODE_X}, {PcKey::C, SDL_SCANCODE_C}, {PcKey::V, SDL_SCANCODE_V},
  {PcKey::B, SDL_SCANCODE_B}, {PcKey::N, SDL_SCANCODE_N}, {PcKey::M, SDL_SCANCODE_M},
  {PcKey::Comma, SDL_SCANCODE_COMMA}, {PcKey::Period, SDL_SCANCODE_PERIOD}, {PcKey::Slash, SDL_SCANCODE_SLASH},
  {PcKey::ShiftRight, SDL_SCANCODE_RSHIFT}, {PcKey::KeypadMultiply, SDL_SCANCODE_KP_MULTIPLY},
  {PcKey::AltLeft, SDL_SCANCODE_LALT}, {PcKey::Space, SDL_SCANCODE_SPACE}, {PcKey::CapsLock, SDL_SCANCODE_CAPSLOCK},
  {PcKey::F1, SDL_SCANCODE_F1}, {PcKey::F2, SDL_SCANCODE_F2}, {PcKey::F3, SDL_SCANCODE_F3},
  {PcKey::F4, SDL_SCANCODE_F4}, {PcKey::F5, SDL_SCANCODE_F5}, {PcKey::F6, SDL_SCANCODE_F6},
  {PcKey::F7, SDL_SCANCODE_F7}, {PcKey::F8, SDL_SCANCODE_F8}, {PcKey::F9, SDL_SCANCODE_F9},
  {PcKey::F10, SDL_SCANCODE_F10},
  {PcKey::NumLock, SDL_SCANCODE_NUMLOCKCLEAR}, {PcKey::ScrollLock, SDL_SCANCODE_SCROLLLOCK},
  {PcKey::Keypad7, SDL_SCANCODE_KP_7}, {PcKey::Keypad8, SDL_SCANCODE_KP_8}, {PcKey::Keypad9, SDL_SCANCODE_KP_9},
  {PcKey::KeypadMinus, SDL_SCANCODE_KP_MINUS},
  {PcKey::Keypad4, SDL_SCANCODE_KP_4}, {PcKey::Keypad5, SDL_SCANCODE_KP_5}, {PcKey::Keypad6, SDL_SCANCODE_KP_6},
  {PcKey::KeypadPlus, SDL_SCANCODE_KP_PLUS},
  {PcKey::Keypad1, SDL_SCANCODE_KP_1}, {PcKey::Keypad2, SDL_SCANCODE_KP_2}, {PcKey::Keypad3, SDL_SCANCODE_KP_3},
  {PcKey::Keypad0, SDL_SCANCODE_KP_0}, {PcKey::KeypadPeriod, SDL_SCANCODE_KP_PERIOD},
  {PcKey::IntlBackslash, SDL_SCANCODE_NONUSBACKSLASH},
  {PcKey::F11, SDL_SCANCODE_F11}, {PcKey::F12, SDL_SCANCODE_F12},
  {PcKey::KeypadEnter, SDL_SCANCODE_KP_ENTER}, {PcKey::ControlRight, SDL_SCANCODE_RCTRL},
  {PcKey::KeypadDivide, SDL_SCANCODE_KP_DIVIDE}, {PcKey::AltRight, SDL_SCANCODE_RALT},
  {PcKey::Home, SDL_SCANCODE_HOME}, {PcKey::Up, SDL_SCANCODE_UP}, {PcKey::PageUp, SDL_SCANCODE_PAGEUP},
  {PcKey::Left, SDL_SCANCODE_LEFT}, {PcKey::Right, SDL_SCANCODE_RIGHT}, {PcKey::End, SDL_SCANCODE_END},
  {PcKey::Down, SDL_SCANCODE_DOWN}, {PcKey::PageDown, SDL_SCANCODE_PAGEDOWN},
  {PcKey::Insert, SDL_SCANCODE_INSERT}, {PcKey::Delete, SDL_SCANCODE_DELETE},
  {PcKey::Pause, SDL_SCANCODE_PAUSE},
};
// clang-format on

static_assert(one_row_per_pc_key(SdlKeys, &SdlKey::key));

// SDL's other names for keys of the PC: a second Return, and the Mode key that some X
// servers make of the right Alt.
constexpr SdlKey OtherSdlNames[] = {
    {PcKey::Enter, SDL_SCANCODE_RETURN2},
    {PcKey::AltRight, SDL_SCANCODE_MODE},
};

std::optional<PcKey> pc_key_of(SDL_Scancode scancode) {
  for (const SdlKey& row : SdlKeys) {
    if (row.scancode == scancode) return row.key;
  }
  for (const SdlKey& row : OtherSdlNames) {
    if (row.scancode == scancode) return row.key;
  }
  return std::nullopt;
}

bool alt_gr_held(std::uint16_t mod) {
  return (mod & (KMOD_RALT | KMOD_MODE)) != 0 && (mod & (KMOD_LALT | KMOD_CTRL)) == 0;
}

// A key-down as the shared decision takes it: every modifier SDL reports, and the
// character SDL gives as the key code of a key that types, the layout's unshifted one.
PcKeyPress press_from_key(const SDL_Keysym& keysym) {
  PcKeyPress press;
  press.key = pc_key_of(keysym.scancode);
  if ((keysym.sym & SDLK_SCANCODE_MASK) == 0) press.character = static_cast<char32_t>(keysym.sym);
  press.shift = (keysym.mod & KMOD_SHIFT) != 0;
  press.ctrl = (keysym.mod & KMOD_CTRL) != 0;
  press.alt = (keysym.mod & (KMOD_ALT | KMOD_MODE)) != 0;
  press.num_lock = (keysym.mod & KMOD_NUM) != 0;
  return press;
}

// Whether a key not otherwise named types a character on this layout: SDL gives such
// keys the layout's character as their key code.
bool types_character(const SDL_Keysym& keysym) {
  return (keysym.sym & SDLK_SCANCODE_MASK) == 0 && keysym.sym >= 32 && keysym.sym != 127;
}

bool within(std::optional<std::uint32_t> since, std::uint32_t now) {
  return since && now - *since <= KeyTranslator::PairWindow;
}

}  // namespace

SDL_Scancode sdl_scancode(PcKey key) { return SdlKeys[static_cast<std::size_t>(key)].scancode; }

std::vector<KeyEvent> KeyTranslator::feed(const SDL_Event& event) {
  std::vector<KeyEvent> out;
  if (event.type == SDL_KEYDOWN) key_down(event.key, out);
  if (event.type == SDL_TEXTINPUT) text(event.text, out);
  return out;
}

std::optional<std::uint32_t> KeyTranslator::deadline() const {
  if (!waiting_) return std::nullopt;
  return waiting_->timestamp + PairWindow;
}

std::vector<KeyEvent> KeyTranslator::expire(std::uint32_t now) {
  std::vector<KeyEvent> out;
  if (waiting_ && now - waiting_->timestamp >= PairWindow) resolve_waiting(out);
  return out;
}

void KeyTranslator::resolve_waiting(std::vector<KeyEvent>& out) {
  if (!waiting_) return;
  const WaitingKey key = *waiting_;
  waiting_.reset();
  if (!key.alt_gr) return;  // a dead key, or a key this layout gives no character
  if (const auto press = key_event_for(press_from_key(key.keysym))) out.push_back(*press);
}

void KeyTranslator::key_down(const SDL_KeyboardEvent& event, std::vector<KeyEvent>& out) {
  const SDL_Keysym& keysym = event.keysym;
  const std::uint32_t now = event.timestamp;
  // A press of another key means the waiting one's text is not coming.
  resolve_waiting(out);
  const bool follows_text = within(text_without_key_at_, now);
  text_without_key_at_.reset();
  stray_text_after_.reset();

  const PcKeyPress press = press_from_key(keysym);
  if (press.key) {
    const PcKeyRow& row = pc_key_row(*press.key);
    if (row.key != Key::Character || row.keypad != Keypad::No) {
      // Keys without a character, and the keypad's: the key decides. Space, and the
      // keypad while it types, send their text too.
      const auto decided = key_event_for(press);
      if (decided) out.push_back(*decided);
      if (row.key == Key::Space || (decided && decided->key == Key::Character)) stray_text_after_ = now;
      return;
    }
  }
  if (!types_character(keysym)) return;  // a key the console has no use for

  if (press.ctrl || (keysym.mod & KMOD_LALT) != 0) {
    // Ctrl and Alt combinations: the key decides, whatever text the layout adds.
    if (const auto decided = key_event_for(press)) out.push_back(*decided);
    stray_text_after_ = now;
    return;
  }
  // An input method sent this key's text ahead of it: the press is already in.
  if (follows_text) return;
  waiting_ = WaitingKey{keysym, now, alt_gr_held(keysym.mod)};
}

void KeyTranslator::text(const SDL_TextInputEvent& event, std::vector<KeyEvent>& out) {
  const std::uint32_t now = event.timestamp;
  if (within(stray_text_after_, now) && !waiting_) {
    stray_text_after_.reset();
    return;
  }
  stray_text_after_.reset();
  bool first = true;
  for (const char32_t c : decode_utf8(event.text)) {
    PcKeyPress typed;
    typed.character = c;
    if (first && waiting_) {
      const WaitingKey key = *waiting_;
      waiting_.reset();
      const auto as_alt = key_event_for(press_from_key(key.keysym));
      const auto code = cp437_from_unicode(c);
      if (key.alt_gr && as_alt && code && (*code | 0x20) == (as_alt->character | 0x20)) {
        // Right Alt that typed the key's own character: on this layout it is Alt.
        out.push_back(*as_alt);
        first = false;
        continue;
      }
      // The layout's character; AltGr made it and is no Alt.
      typed.key = pc_key_of(key.keysym.scancode);
      typed.shift = (key.keysym.mod & KMOD_SHIFT) != 0;
      if (const auto press = key_event_for(typed)) out.push_back(*press);
    } else if (const auto press = key_event_for(typed)) {
      out.push_back(*press);
      text_without_key_at_ = now;
    }
    first = false;
  }
}

}  // namespace console
