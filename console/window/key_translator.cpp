#include "console/window/key_translator.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "console/screen/cp437.h"
#include "console/screen/utf8.h"

namespace console::window {
namespace {

// The PC (set 1) scan code of a key and the character it has on the US layout, for the
// keys that carry characters. The US character stands in when the layout's own is not
// one of code page 437's letters, digits or signs (a Cyrillic layout's Ctrl+letter).
struct CharacterKey {
  SDL_Scancode scancode;
  std::uint8_t pc_scan_code;
  char us_character;
};

// clang-format off
constexpr CharacterKey CharacterKeys[] = {
  {SDL_SCANCODE_1, 2, '1'},  {SDL_SCANCODE_2, 3, '2'},  {SDL_SCANCODE_3, 4, '3'},
  {SDL_SCANCODE_4, 5, '4'},  {SDL_SCANCODE_5, 6, '5'},  {SDL_SCANCODE_6, 7, '6'},
  {SDL_SCANCODE_7, 8, '7'},  {SDL_SCANCODE_8, 9, '8'},  {SDL_SCANCODE_9, 10, '9'},
  {SDL_SCANCODE_0, 11, '0'}, {SDL_SCANCODE_MINUS, 12, '-'}, {SDL_SCANCODE_EQUALS, 13, '='},
  {SDL_SCANCODE_Q, 16, 'q'}, {SDL_SCANCODE_W, 17, 'w'}, {SDL_SCANCODE_E, 18, 'e'},
  {SDL_SCANCODE_R, 19, 'r'}, {SDL_SCANCODE_T, 20, 't'}, {SDL_SCANCODE_Y, 21, 'y'},
  {SDL_SCANCODE_U, 22, 'u'}, {SDL_SCANCODE_I, 23, 'i'}, {SDL_SCANCODE_O, 24, 'o'},
  {SDL_SCANCODE_P, 25, 'p'}, {SDL_SCANCODE_LEFTBRACKET, 26, '['}, {SDL_SCANCODE_RIGHTBRACKET, 27, ']'},
  {SDL_SCANCODE_A, 30, 'a'}, {SDL_SCANCODE_S, 31, 's'}, {SDL_SCANCODE_D, 32, 'd'},
  {SDL_SCANCODE_F, 33, 'f'}, {SDL_SCANCODE_G, 34, 'g'}, {SDL_SCANCODE_H, 35, 'h'},
  {SDL_SCANCODE_J, 36, 'j'}, {SDL_SCANCODE_K, 37, 'k'}, {SDL_SCANCODE_L, 38, 'l'},
  {SDL_SCANCODE_SEMICOLON, 39, ';'}, {SDL_SCANCODE_APOSTROPHE, 40, '\''}, {SDL_SCANCODE_GRAVE, 41, '`'},
  {SDL_SCANCODE_BACKSLASH, 43, '\\'}, {SDL_SCANCODE_Z, 44, 'z'}, {SDL_SCANCODE_X, 45, 'x'},
  {SDL_SCANCODE_C, 46, 'c'}, {SDL_SCANCODE_V, 47, 'v'}, {SDL_SCANCODE_B, 48, 'b'},
  {SDL_SCANCODE_N, 49, 'n'}, {SDL_SCANCODE_M, 50, 'm'}, {SDL_SCANCODE_COMMA, 51, ','},
  {SDL_SCANCODE_PERIOD, 52, '.'}, {SDL_SCANCODE_SLASH, 53, '/'}, {SDL_SCANCODE_NONUSBACKSLASH, 86, '\\'},
};
static_assert(std::size(CharacterKeys) == 48, "the keys that type a character on the US layout");

// Keys whose meaning does not depend on the layout, and their PC scan codes.
struct NamedKey {
  SDL_Scancode scancode;
  Key key;
  std::uint8_t pc_scan_code;
};

constexpr NamedKey NamedKeys[] = {
  {SDL_SCANCODE_RETURN, Key::Enter, 28},      {SDL_SCANCODE_RETURN2, Key::Enter, 28},
  {SDL_SCANCODE_KP_ENTER, Key::Enter, 28},    {SDL_SCANCODE_BACKSPACE, Key::Backspace, 14},
  {SDL_SCANCODE_TAB, Key::Tab, 15},           {SDL_SCANCODE_ESCAPE, Key::Escape, 1},
  {SDL_SCANCODE_SPACE, Key::Space, 57},
  {SDL_SCANCODE_F1, Key::F1, 59},   {SDL_SCANCODE_F2, Key::F2, 60},   {SDL_SCANCODE_F3, Key::F3, 61},
  {SDL_SCANCODE_F4, Key::F4, 62},   {SDL_SCANCODE_F5, Key::F5, 63},   {SDL_SCANCODE_F6, Key::F6, 64},
  {SDL_SCANCODE_F7, Key::F7, 65},   {SDL_SCANCODE_F8, Key::F8, 66},   {SDL_SCANCODE_F9, Key::F9, 67},
  {SDL_SCANCODE_F10, Key::F10, 68}, {SDL_SCANCODE_F11, Key::F11, 87}, {SDL_SCANCODE_F12, Key::F12, 88},
  {SDL_SCANCODE_HOME, Key::Home, 71},         {SDL_SCANCODE_UP, Key::Up, 72},
  {SDL_SCANCODE_PAGEUP, Key::PageUp, 73},     {SDL_SCANCODE_LEFT, Key::Left, 75},
  {SDL_SCANCODE_RIGHT, Key::Right, 77},       {SDL_SCANCODE_END, Key::End, 79},
  {SDL_SCANCODE_DOWN, Key::Down, 80},         {SDL_SCANCODE_PAGEDOWN, Key::PageDown, 81},
  {SDL_SCANCODE_INSERT, Key::Insert, 82},     {SDL_SCANCODE_DELETE, Key::Delete, 83},
  {SDL_SCANCODE_LSHIFT, Key::Shift, 42},      {SDL_SCANCODE_RSHIFT, Key::Shift, 54},
  {SDL_SCANCODE_LCTRL, Key::Ctrl, 29},        {SDL_SCANCODE_RCTRL, Key::Ctrl, 29},
  {SDL_SCANCODE_LALT, Key::Alt, 56},          {SDL_SCANCODE_RALT, Key::Alt, 56},
  {SDL_SCANCODE_CAPSLOCK, Key::CapsLock, 58},
};
static_assert(std::size(NamedKeys) == 36, "the keys whose meaning does not depend on the layout");

// The numeric keypad: its character while Num Lock is on, else the key whose function
// it carries (none for the 5).
struct KeypadKey {
  SDL_Scancode scancode;
  std::uint8_t pc_scan_code;
  char character;
  // Without Num Lock: nullopt gives the character either way (/ * - +); Key::Character
  // stands for no function at all (the 5).
  std::optional<Key> without_num_lock;
};

constexpr KeypadKey KeypadKeys[] = {
  {SDL_SCANCODE_KP_7, 71, '7', Key::Home}, {SDL_SCANCODE_KP_8, 72, '8', Key::Up},
  {SDL_SCANCODE_KP_9, 73, '9', Key::PageUp}, {SDL_SCANCODE_KP_4, 75, '4', Key::Left},
  {SDL_SCANCODE_KP_5, 76, '5', Key::Character}, {SDL_SCANCODE_KP_6, 77, '6', Key::Right},
  {SDL_SCANCODE_KP_1, 79, '1', Key::End}, {SDL_SCANCODE_KP_2, 80, '2', Key::Down},
  {SDL_SCANCODE_KP_3, 81, '3', Key::PageDown}, {SDL_SCANCODE_KP_0, 82, '0', Key::Insert},
  {SDL_SCANCODE_KP_PERIOD, 83, '.', Key::Delete},
  {SDL_SCANCODE_KP_DIVIDE, 53, '/', std::nullopt}, {SDL_SCANCODE_KP_MULTIPLY, 55, '*', std::nullopt},
  {SDL_SCANCODE_KP_MINUS, 74, '-', std::nullopt}, {SDL_SCANCODE_KP_PLUS, 78, '+', std::nullopt},
};
static_assert(std::size(KeypadKeys) == 15, "the keys of the numeric keypad");
// clang-format on

template <typename Row, std::size_t N>
const Row* find_row(const Row (&rows)[N], SDL_Scancode scancode) {
  const auto at = std::find_if(std::begin(rows), std::end(rows), [&](const Row& row) { return row.scancode == scancode; });
  return at == std::end(rows) ? nullptr : &*at;
}

bool alt_gr_held(std::uint16_t mod) {
  return (mod & (KMOD_RALT | KMOD_MODE)) != 0 && (mod & (KMOD_LALT | KMOD_CTRL)) == 0;
}

std::uint8_t modifiers_of(std::uint16_t mod) {
  std::uint8_t bits = 0;
  if (mod & KMOD_SHIFT) bits |= ShiftDown;
  if (mod & KMOD_CTRL) bits |= CtrlDown;
  if (mod & (KMOD_ALT | KMOD_MODE)) bits |= AltDown;
  return bits;
}

// The character a key carries in its own right, for the combinations decided from the
// key: the layout's unshifted character where it is plain ASCII, else the US one.
std::optional<std::uint8_t> key_character(const SDL_Keysym& keysym) {
  if (keysym.sym > 32 && keysym.sym < 127) return static_cast<std::uint8_t>(keysym.sym);
  if (const auto* row = find_row(CharacterKeys, keysym.scancode)) return static_cast<std::uint8_t>(row->us_character);
  return std::nullopt;
}

std::uint8_t pc_scan_code(SDL_Scancode scancode) {
  const auto* row = find_row(CharacterKeys, scancode);
  return row ? row->pc_scan_code : 0;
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
  if (waiting_ && now - waiting_->timestamp >= PairWindow) settle_waiting(out);
  return out;
}

void KeyTranslator::settle_waiting(std::vector<KeyEvent>& out) {
  if (!waiting_) return;
  const WaitingKey key = *waiting_;
  waiting_.reset();
  if (!key.alt_gr) return;  // a dead key, or a key this layout gives no character
  if (const auto c = key_character(key.keysym)) {
    out.push_back({Key::Character, *c, pc_scan_code(key.keysym.scancode), modifiers_of(key.keysym.mod)});
  }
}

void KeyTranslator::key_down(const SDL_KeyboardEvent& event, std::vector<KeyEvent>& out) {
  const SDL_Keysym& keysym = event.keysym;
  const std::uint32_t now = event.timestamp;
  // A press of another key means the waiting one's text is not coming.
  settle_waiting(out);
  const bool follows_text = within(text_without_key_at_, now);
  text_without_key_at_.reset();
  stray_text_after_.reset();

  const std::uint8_t modifiers = modifiers_of(keysym.mod);
  const bool ctrl = (modifiers & CtrlDown) != 0;

  if (keysym.scancode == SDL_SCANCODE_PAUSE || keysym.scancode == SDL_SCANCODE_SCROLLLOCK) {
    const Key key = ctrl ? Key::Break : keysym.scancode == SDL_SCANCODE_PAUSE ? Key::Pause : Key::ScrollLock;
    out.push_back({key, 0, 0, modifiers});
    return;
  }
  if (keysym.scancode == SDL_SCANCODE_NUMLOCKCLEAR) {
    out.push_back({Key::NumLock, 0, 69, modifiers});
    return;
  }
  if (keysym.scancode == SDL_SCANCODE_MODE) {
    out.push_back({Key::Alt, 0, 56, modifiers});
    return;
  }
  if (const auto* row = find_row(NamedKeys, keysym.scancode)) {
    out.push_back({row->key, 0, row->pc_scan_code, modifiers});
    if (row->key == Key::Space) stray_text_after_ = now;  // Space also sends " "
    return;
  }
  if (const auto* row = find_row(KeypadKeys, keysym.scancode)) {
    const bool digits = !row->without_num_lock || (keysym.mod & KMOD_NUM) != 0;
    if (digits) {
      out.push_back({Key::Character, static_cast<std::uint8_t>(row->character), row->pc_scan_code, modifiers});
      stray_text_after_ = now;
    } else if (*row->without_num_lock != Key::Character) {
      out.push_back({*row->without_num_lock, 0, row->pc_scan_code, modifiers});
    }
    return;
  }
  if (!types_character(keysym)) return;  // a key the console has no use for

  if (ctrl || (keysym.mod & KMOD_LALT) != 0) {
    // Ctrl and Alt combinations: the key decides, whatever text the layout adds.
    if (const auto c = key_character(keysym)) {
      out.push_back({Key::Character, *c, pc_scan_code(keysym.scancode), modifiers});
    }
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
    const auto code = cp437_from_unicode(c);
    if (first && waiting_) {
      const WaitingKey key = *waiting_;
      waiting_.reset();
      const auto own = key_character(key.keysym);
      if (key.alt_gr && code && own && (*code | 0x20) == (*own | 0x20)) {
        // Right Alt that typed the key's own character: on this layout it is Alt.
        out.push_back({Key::Character, *own, pc_scan_code(key.keysym.scancode), modifiers_of(key.keysym.mod)});
      } else if (code) {
        // The layout's character; AltGr made it and is no Alt.
        const auto modifiers = static_cast<std::uint8_t>(modifiers_of(key.keysym.mod) & ShiftDown);
        out.push_back({Key::Character, *code, pc_scan_code(key.keysym.scancode), modifiers});
      }
    } else if (code) {
      out.push_back({Key::Character, *code, 0, 0});
      text_without_key_at_ = now;
    }
    first = false;
  }
}

}  // namespace console::window
