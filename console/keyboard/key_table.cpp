#include "console/keyboard/key_table.h"

#include <iterator>

#include "console/keyboard/pc_key.h"

namespace console {
namespace {

// What one column of the table gives for a key.
struct Code {
  enum Kind : std::uint8_t { Nothing, Character, Extended };
  Kind kind = Nothing;
  std::uint8_t value = 0;
};

constexpr Code nothing{};
constexpr Code character(std::uint8_t c) { return {Code::Character, c}; }
constexpr Code extended(std::uint8_t n) { return {Code::Extended, n}; }

// The keys of the US layout that type digits and signs: what Ctrl and Alt give on
// each. The characters themselves, and what none and Shift give, are the key's
// (pc_key.h): a symbol counts as the digit or sign it shares a key with.
struct SymbolRow {
  PcKey key;
  Code ctrl;
  Code alt;
};

// clang-format off
constexpr SymbolRow SymbolRows[] = {
  {PcKey::Digit1,       nothing,        extended(120)},
  {PcKey::Digit2,       extended(3),    extended(121)},
  {PcKey::Digit3,       nothing,        extended(122)},
  {PcKey::Digit4,       nothing,        extended(123)},
  {PcKey::Digit5,       nothing,        extended(124)},
  {PcKey::Digit6,       character(30),  extended(125)},
  {PcKey::Digit7,       nothing,        extended(126)},
  {PcKey::Digit8,       nothing,        extended(127)},
  {PcKey::Digit9,       nothing,        extended(128)},
  {PcKey::Digit0,       nothing,        extended(129)},
  {PcKey::Minus,        character(31),  extended(130)},
  {PcKey::Equal,        nothing,        extended(131)},
  {PcKey::BracketLeft,  character(27),  extended(26)},
  {PcKey::Backslash,    character(28),  extended(43)},
  {PcKey::BracketRight, character(29),  extended(27)},
  {PcKey::Semicolon,    nothing,        extended(39)},
  {PcKey::Quote,        nothing,        extended(40)},
  {PcKey::Backquote,    nothing,        extended(41)},
  {PcKey::Comma,        nothing,        extended(51)},
  {PcKey::Period,       nothing,        extended(52)},
  {PcKey::Slash,        nothing,        extended(53)},
};
// clang-format on

constexpr const SymbolRow* symbol_row(PcKey key) {
  for (const SymbolRow& row : SymbolRows) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

// Every digit and sign a key of the PC types on the US layout, the keypad's included,
// finds its row here, and every row is a key that types one: a row missing or too many
// fails the build.
constexpr bool symbol_rows_match_the_keys() {
  for (const SymbolRow& row : SymbolRows) {
    const PcKeyRow& key = pc_key_row(row.key);
    if (key.key != Key::Character || key.us_character == 0 || (key.us_character >= 'a' && key.us_character <= 'z')) {
      return false;
    }
  }
  for (const PcKeyRow& key : PcKeys) {
    for (const char c : {key.us_character, key.us_shifted}) {
      if (key.key != Key::Character || c == 0 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) continue;
      const auto typing = us_key_typing(c);
      if (!typing || !symbol_row(*typing)) return false;
    }
  }
  return true;
}
static_assert(symbol_rows_match_the_keys());

struct NamedKeyRow {
  Key key;
  Code none, shift, ctrl, alt;
};

// clang-format off
constexpr NamedKeyRow NamedKeyRows[] = {
  //                 none            Shift           Ctrl            Alt
  {Key::Space,     character(32),  character(32),  character(32),  nothing},
  {Key::Enter,     character(13),  character(13),  character(10),  nothing},
  {Key::Backspace, character(8),   character(8),   extended(147),  extended(14)},
  {Key::Tab,       character(9),   extended(15),   extended(148),  nothing},
  {Key::Escape,    character(27),  character(27),  character(27),  nothing},
  {Key::F1,        extended(59),   extended(84),   extended(94),   extended(104)},
  {Key::F2,        extended(60),   extended(85),   extended(95),   extended(105)},
  {Key::F3,        extended(61),   extended(86),   extended(96),   extended(106)},
  {Key::F4,        extended(62),   extended(87),   extended(97),   extended(107)},
  {Key::F5,        extended(63),   extended(88),   extended(98),   extended(108)},
  {Key::F6,        extended(64),   extended(89),   extended(99),   extended(109)},
  {Key::F7,        extended(65),   extended(90),   extended(100),  extended(110)},
  {Key::F8,        extended(66),   extended(91),   extended(101),  extended(111)},
  {Key::F9,        extended(67),   extended(92),   extended(102),  extended(112)},
  {Key::F10,       extended(68),   extended(93),   extended(103),  extended(113)},
  {Key::F11,       extended(133),  extended(133),  extended(137),  extended(139)},
  {Key::F12,       extended(134),  extended(134),  extended(138),  extended(140)},
  {Key::Home,      extended(71),   extended(71),   extended(119),  extended(151)},
  {Key::Up,        extended(72),   extended(72),   extended(141),  extended(152)},
  {Key::PageUp,    extended(73),   extended(73),   extended(132),  extended(153)},
  {Key::Left,      extended(75),   extended(75),   extended(115),  extended(155)},
  {Key::Right,     extended(77),   extended(77),   extended(116),  extended(157)},
  {Key::End,       extended(79),   extended(79),   extended(117),  extended(159)},
  {Key::Down,      extended(80),   extended(80),   extended(145),  extended(160)},
  {Key::PageDown,  extended(81),   extended(81),   extended(118),  extended(161)},
  {Key::Insert,    extended(82),   extended(82),   extended(146),  extended(162)},
  {Key::Delete,    extended(83),   extended(83),   extended(147),  extended(163)},
  // Without Ctrl these give nothing; Ctrl+Pause and Ctrl+Scroll Lock are Ctrl+Break.
  {Key::Pause,      nothing,       nothing,        nothing,        nothing},
  {Key::ScrollLock, nothing,       nothing,        nothing,        nothing},
  {Key::Break,      nothing,       nothing,        nothing,        nothing},
};
// clang-format on

// One row for each key from Space to Break, in the order of Key: a missing or a
// misplaced row fails the build.
constexpr bool named_key_rows_in_order() {
  constexpr auto first = static_cast<std::size_t>(Key::Space);
  if (std::size(NamedKeyRows) != static_cast<std::size_t>(Key::Break) - first + 1) return false;
  for (std::size_t i = 0; i < std::size(NamedKeyRows); ++i) {
    if (static_cast<std::size_t>(NamedKeyRows[i].key) != first + i) return false;
  }
  return true;
}
static_assert(named_key_rows_in_order());

enum class State { None, Shift, Ctrl, Alt };

State state_of(std::uint8_t modifiers) {
  if (modifiers & AltDown) return State::Alt;
  if (modifiers & CtrlDown) return State::Ctrl;
  if (modifiers & ShiftDown) return State::Shift;
  return State::None;
}

std::optional<KeyEntry> entry_for(Code code, std::uint8_t scan_code) {
  switch (code.kind) {
    case Code::Nothing: return std::nullopt;
    case Code::Character: return KeyEntry{code.value, scan_code};
    case Code::Extended: return KeyEntry{0, code.value};
  }
  return std::nullopt;
}

// The keys whose rows the layout may also deliver as a bare character.
Key named_key_for_character(std::uint8_t c) {
  switch (c) {
    case 8: return Key::Backspace;
    case 9: return Key::Tab;
    case 13: return Key::Enter;
    case 27: return Key::Escape;
    case 32: return Key::Space;
    default: return Key::Character;
  }
}

std::optional<KeyEntry> look_up_letter(std::uint8_t c, State state, std::uint8_t scan_code) {
  const auto upper = static_cast<char>(c & ~0x20);
  switch (state) {
    case State::None:
    case State::Shift: return KeyEntry{c, scan_code};
    case State::Ctrl: return KeyEntry{static_cast<std::uint8_t>(upper - 'A' + 1), scan_code};
    case State::Alt:
      // The scan code of the US layout's key for the letter.
      return KeyEntry{0, pc_key_row(*us_key_typing(upper)).scan_code};
  }
  return std::nullopt;
}

std::optional<KeyEntry> look_up_character(std::uint8_t c, State state, std::uint8_t scan_code) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return look_up_letter(c, state, scan_code);
  if (c > 32 && c < 127) {
    if (const auto key = us_key_typing(static_cast<char>(c))) {
      if (const SymbolRow* row = symbol_row(*key)) {
        switch (state) {
          case State::None:
          case State::Shift: return KeyEntry{c, scan_code};
          case State::Ctrl: return entry_for(row->ctrl, scan_code);
          case State::Alt: return entry_for(row->alt, scan_code);
        }
      }
    }
  }
  // A character with no row of its own (a control code, 127, or 128 to 255):
  // stored as it comes, whatever the modifiers.
  return KeyEntry{c, 0};
}

}  // namespace

std::optional<KeyEntry> look_up_key(const KeyEvent& event) {
  const State state = state_of(event.modifiers);
  Key key = event.key;
  if (key == Key::Character) {
    key = named_key_for_character(event.character);
    if (key == Key::Character) return look_up_character(event.character, state, event.scan_code);
  }
  for (const auto& row : NamedKeyRows) {
    if (row.key != key) continue;
    const Code code = state == State::Alt     ? row.alt
                      : state == State::Ctrl  ? row.ctrl
                      : state == State::Shift ? row.shift
                                              : row.none;
    return entry_for(code, event.scan_code);
  }
  return std::nullopt;  // the lone modifier and lock keys
}

}  // namespace console
