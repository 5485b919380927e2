#include "console/terminal/key_decoder.h"

#include <array>

#include "console/keyboard/pc_key.h"
#include "console/text/cp437.h"
#include "console/text/latin_characters.h"
#include "console/text/utf8.h"

namespace console {
namespace {

// The longest sequence kept whole while it arrives. No key is longer; a control
// sequence that is, is no key of ours and is skipped to its final byte unkept.
constexpr std::size_t LongestSequence = 64;
// Numeric parameters are clamped here: the largest Unicode code point, which the
// keyboard protocol of kitty and its kin sends; none may overflow.
constexpr int LargestParameter = 0x10FFFF;

constexpr std::uint8_t Bell = 0x07;
constexpr std::uint8_t Cancel = 0x18;  // CAN and SUB abort a sequence or string
constexpr std::uint8_t Substitute = 0x1A;
constexpr std::uint8_t Esc = 0x1B;

struct Step {
  bool need_more = false;
  std::size_t consumed = 0;                        // bytes used, when not needing more
  KeyDecoder::Skip then = KeyDecoder::Skip::None;  // what the bytes after these are
};

constexpr Step need_more() { return {true, 0, KeyDecoder::Skip::None}; }
constexpr Step used(std::size_t n, KeyDecoder::Skip then = KeyDecoder::Skip::None) { return {false, n, then}; }

// ESC followed by one of these opens a string that runs to BEL or ST (ESC \): OSC
// (Operating System Command), DCS (Device Control String), APC, PM and SOS. Terminals
// send them as answers to queries, some of them late, meant for another program.
bool opens_string(char c) { return c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X'; }

KeyEvent named(Key key, std::uint8_t modifiers = 0) { return {key, 0, 0, modifiers}; }
KeyEvent character(std::uint8_t c, std::uint8_t modifiers = 0) { return {Key::Character, c, 0, modifiers}; }

// The modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4, Meta 8) as xterm sends it;
// kitty's protocol calls 8 Super and adds Hyper 16, Meta 32 and the lock keys 64 and
// 128. Either Meta is Alt here; Hyper and the locks change nothing.
constexpr int CapsLockBit = 64;
std::uint8_t modifiers_from_parameter(int parameter) {
  if (parameter < 2 || parameter > 256) return 0;
  const int bits = parameter - 1;
  std::uint8_t modifiers = 0;
  if (bits & 1) modifiers |= ShiftDown;
  if (bits & (2 | 8 | 32)) modifiers |= AltDown;
  if (bits & 4) modifiers |= CtrlDown;
  return modifiers;
}

// The keys named by a final byte alone: CSI A, SS3 A, CSI 1;5A and the like.
std::optional<Key> key_for_final(char final_byte) {
  switch (final_byte) {
    case 'A': return Key::Up;
    case 'B': return Key::Down;
    case 'C': return Key::Right;
    case 'D': return Key::Left;
    case 'H': return Key::Home;
    case 'F': return Key::End;
    case 'P': return Key::F1;
    case 'Q': return Key::F2;
    case 'R': return Key::F3;
    case 'S': return Key::F4;
    default: return std::nullopt;
  }
}

// The keys of CSI n ~ (VT220 and xterm numbering; 1 and 7 are Home, 4 and 8 End
// on the terminals that send them).
std::optional<Key> key_for_tilde(int n) {
  switch (n) {
    case 1:
    case 7: return Key::Home;
    case 2: return Key::Insert;
    case 3: return Key::Delete;
    case 4:
    case 8: return Key::End;
    case 5: return Key::PageUp;
    case 6: return Key::PageDown;
    case 11: return Key::F1;
    case 12: return Key::F2;
    case 13: return Key::F3;
    case 14: return Key::F4;
    case 15: return Key::F5;
    case 17: return Key::F6;
    case 18: return Key::F7;
    case 19: return Key::F8;
    case 20: return Key::F9;
    case 21: return Key::F10;
    case 23: return Key::F11;
    case 24: return Key::F12;
    default: return std::nullopt;
  }
}

// The numeric parameters of a control sequence: up to three fields separated by ';',
// each of up to three parts separated by ':' (kitty's protocol uses them); absent ones
// stay 0.
struct Parameters {
  std::array<std::array<int, 3>, 3> fields{};
  int first() const { return fields[0][0]; }
  int modifiers() const { return fields[1][0]; }
  // kitty's event type: 1 press, 2 repeat, 3 release; 0 when not sent (a press).
  int event_type() const { return fields[1][1]; }
};

// False when the parameter bytes hold anything but digits, ';' and ':', such as the
// private markers of reports ('<', '?', '>').
bool parse_parameters(std::string_view text, Parameters& parameters) {
  parameters = {};
  std::size_t field = 0, part = 0;
  for (const char c : text) {
    if (c == ';') {
      ++field;
      part = 0;
    } else if (c == ':') {
      ++part;
    } else if (c >= '0' && c <= '9') {
      if (field < 3 && part < 3) {
        int& value = parameters.fields[field][part];
        value = std::min(value * 10 + (c - '0'), LargestParameter);
      }
    } else {
      return false;
    }
  }
  return true;
}

bool is_break(int control_code, std::uint8_t interrupt_character) {
  return control_code == 3 || control_code == interrupt_character;
}

// The character a key of kitty's protocol types: the text it sends when it sends one,
// else the shifted key it names, else the key itself, with Shift and Caps Lock
// applied to letters, and Shift to the other keys as the US layout has them.
char32_t typed_character(const Parameters& p, std::uint8_t modifiers) {
  if (p.fields[2][0] != 0) return static_cast<char32_t>(p.fields[2][0]);
  const bool shift = (modifiers & ShiftDown) != 0;
  if (shift && p.fields[0][1] != 0) return static_cast<char32_t>(p.fields[0][1]);
  const auto c = static_cast<char32_t>(p.first());
  const bool caps = p.modifiers() >= 2 && ((p.modifiers() - 1) & CapsLockBit) != 0;
  if (c >= 'a' && c <= 'z') return shift != caps ? c - 'a' + 'A' : c;
  if (shift && c < 0x80) {
    // The sign Shift makes of a digit or sign on the US layout.
    if (const auto key = us_key_typing(static_cast<char>(c));
        key && pc_key_row(*key).us_character == static_cast<char>(c)) {
      return static_cast<char32_t>(pc_key_row(*key).us_shifted);
    }
  }
  return c;
}

// CSI code[:shifted[:base]] [; modifiers[:event] [; text]] u - a key as kitty's
// keyboard protocol sends it, which newer terminals switch on for programs that ask
// (and leave on when such a program dies).
void decode_kitty_key(const Parameters& p, std::uint8_t interrupt_character, std::vector<KeyEvent>& out) {
  const std::uint8_t modifiers = modifiers_from_parameter(p.modifiers());
  const int code = p.first();
  switch (code) {
    case 13:
    case 57414: out.push_back(named(Key::Enter, modifiers)); return;  // Enter, keypad Enter
    case 9: out.push_back(named(Key::Tab, modifiers)); return;
    case 27: out.push_back(named(Key::Escape, modifiers)); return;
    case 8:
    case 127: out.push_back(named(Key::Backspace, modifiers)); return;
    case 32: out.push_back(named(Key::Space, modifiers)); return;
    // The keypad, where the protocol names its keys apart.
    case 57417: out.push_back(named(Key::Left, modifiers)); return;
    case 57418: out.push_back(named(Key::Right, modifiers)); return;
    case 57419: out.push_back(named(Key::Up, modifiers)); return;
    case 57420: out.push_back(named(Key::Down, modifiers)); return;
    case 57421: out.push_back(named(Key::PageUp, modifiers)); return;
    case 57422: out.push_back(named(Key::PageDown, modifiers)); return;
    case 57423: out.push_back(named(Key::Home, modifiers)); return;
    case 57424: out.push_back(named(Key::End, modifiers)); return;
    case 57425: out.push_back(named(Key::Insert, modifiers)); return;
    case 57426: out.push_back(named(Key::Delete, modifiers)); return;
    default: break;
  }
  char32_t c = 0;
  if (code >= 57399 && code <= 57408) {
    c = static_cast<char32_t>('0' + (code - 57399));  // keypad digits
  } else if (code >= 57409 && code <= 57416) {
    // The keypad's . / * - + (Enter, above) = and its separator.
    c = static_cast<unsigned char>(std::string_view("./*-+\r=,")[static_cast<std::size_t>(code - 57409)]);
  } else if (code >= 0xE000 && code <= 0xF8FF) {
    return;  // the other keys of the private range: lone modifiers, media keys
  } else {
    c = typed_character(p, modifiers);
  }
  if ((modifiers & CtrlDown) != 0 && ((c >= '@' && c <= '_') || (c >= 'a' && c <= 'z'))) {
    if (is_break(static_cast<int>(c & 0x1F), interrupt_character)) {
      out.push_back(named(Key::Break));
      return;
    }
    if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';  // Ctrl+A delivers 'a', as the bytes do
  }
  // Shift is in the character already.
  const auto rest = static_cast<std::uint8_t>(modifiers & ~ShiftDown);
  if (const auto code_page = cp437_from_unicode(c)) out.push_back(character(*code_page, rest));
}

// CSI - Control Sequence Introducer: ESC [ parameters intermediates final.
Step decode_csi(std::string_view s, std::uint8_t interrupt_character, std::vector<KeyEvent>& out) {
  if (s.size() < 3) return need_more();
  if (s[2] == '[') {  // the Linux console's F1 to F5: ESC [ [ A to ESC [ [ E
    if (s.size() < 4) return need_more();
    if (s[3] >= 'A' && s[3] <= 'E') out.push_back(named(static_cast<Key>(static_cast<int>(Key::F1) + (s[3] - 'A'))));
    return used(4);
  }
  if (s[2] == 'M') {  // an X10 mouse report: CSI M and three bytes of button and place
    return s.size() < 6 ? need_more() : used(6);
  }
  std::size_t at = 2;
  while (at < s.size() && static_cast<unsigned char>(s[at]) >= 0x30 && static_cast<unsigned char>(s[at]) <= 0x3F) ++at;
  const std::size_t parameters_end = at;
  while (at < s.size() && static_cast<unsigned char>(s[at]) >= 0x20 && static_cast<unsigned char>(s[at]) <= 0x2F) ++at;
  if (at == s.size()) {
    // Too long to be a key: the rest is skipped to its final byte, kept nowhere.
    return s.size() >= LongestSequence ? used(s.size(), KeyDecoder::Skip::ControlSequence) : need_more();
  }
  const auto final_byte = static_cast<unsigned char>(s[at]);
  if (final_byte < 0x40 || final_byte > 0x7E) return used(at);  // broken off: drop what came
  const Step step = used(at + 1);
  if (parameters_end != at) return step;  // intermediates: no key of ours
  Parameters parameters;
  if (!parse_parameters(s.substr(2, parameters_end - 2), parameters)) return step;  // mouse, other reports
  if (parameters.event_type() == 3) return step;                                    // a key let go
  const std::uint8_t modifiers = modifiers_from_parameter(parameters.modifiers());
  if (final_byte == 'u') {
    decode_kitty_key(parameters, interrupt_character, out);
  } else if (final_byte == '~') {
    if (const auto key = key_for_tilde(parameters.first())) out.push_back(named(*key, modifiers));
  } else if (final_byte == 'Z') {  // CBT - Cursor Backward Tabulation, sent for Shift+Tab
    out.push_back(named(Key::Tab, ShiftDown));
  } else if (final_byte >= 'P' && final_byte <= 'S' && parameters.first() > 1) {
    // F1 to F4 come with 1 or nothing first; CSI row;column R is a cursor position
    // report, not F3.
  } else if (const auto key = key_for_final(static_cast<char>(final_byte))) {
    out.push_back(named(*key, modifiers));
  }
  return step;
}

// SS3 - Single Shift 3: ESC O final, with a modifier digit on some terminals.
Step decode_ss3(std::string_view s, std::vector<KeyEvent>& out) {
  std::size_t at = 2;
  while (at < s.size() && ((s[at] >= '0' && s[at] <= '9') || s[at] == ';') && at < LongestSequence) ++at;
  if (at == s.size()) return need_more();
  Parameters parameters;
  parse_parameters(s.substr(2, at - 2), parameters);
  // ESC O 5 A carries the modifier alone; ESC O 1;5 A as CSI does.
  const int modifier_parameter = parameters.modifiers() != 0 ? parameters.modifiers() : parameters.first();
  if (const auto key = key_for_final(s[at])) out.push_back(named(*key, modifiers_from_parameter(modifier_parameter)));
  return used(at + 1);
}

// A character beyond ASCII, as its code page 437 code; one that the code page lacks,
// or bytes that are no character, give nothing.
Step decode_character(std::string_view s, std::vector<KeyEvent>& out) {
  const Utf8Step step = decode_utf8_character(s);
  if (step.kind == Utf8Step::Incomplete) return need_more();
  if (step.kind == Utf8Step::Character) {
    if (const auto code = cp437_from_unicode(step.code_point)) out.push_back(character(*code));
  }
  return used(step.length);
}

// One key from the front of `s`, which is not empty.
// A byte from 0x80 up in a character set of one byte a character.
Step decode_latin(std::uint8_t byte, CharacterSet typed, std::vector<KeyEvent>& out) {
  if (const auto code = cp437_from_latin(byte, typed)) out.push_back(character(*code));
  return used(1);
}

Step decode_key(std::string_view s, std::uint8_t interrupt_character, CharacterSet typed, std::vector<KeyEvent>& out) {
  const auto byte = static_cast<unsigned char>(s[0]);
  if (is_break(byte, interrupt_character)) {
    out.push_back(named(Key::Break));
    return used(1);
  }
  switch (byte) {
    case 0: out.push_back(character('2', CtrlDown)); return used(1);  // Ctrl+@, as Ctrl+2 on a PC
    case 8:
    case 127: out.push_back(named(Key::Backspace)); return used(1);
    case 9: out.push_back(named(Key::Tab)); return used(1);
    case 13: out.push_back(named(Key::Enter)); return used(1);
    case 28: out.push_back(character('\\', CtrlDown)); return used(1);
    case 29: out.push_back(character(']', CtrlDown)); return used(1);
    case 30: out.push_back(character('6', CtrlDown)); return used(1);
    case 31: out.push_back(character('-', CtrlDown)); return used(1);
    case 32: out.push_back(named(Key::Space)); return used(1);
    default: break;
  }
  if (byte < 27) {
    out.push_back(character(static_cast<std::uint8_t>('a' + byte - 1), CtrlDown));
    return used(1);
  }
  if (byte < 127 && byte != Esc) {
    out.push_back(character(byte));
    return used(1);
  }
  if (byte >= 0x80) return one_byte_per_character(typed) ? decode_latin(byte, typed, out) : decode_character(s, out);

  // Esc: a key of its own, the start of a sequence, or Alt held with the next key.
  if (s.size() < 2) return need_more();
  if (opens_string(s[1])) {
    // The string's body follows at once; an introducer alone is Alt with its key.
    return s.size() < 3 ? need_more() : used(2, KeyDecoder::Skip::String);
  }
  switch (s[1]) {
    case '[': return decode_csi(s, interrupt_character, out);
    case 'O': return s.size() < 3 ? need_more() : decode_ss3(s, out);
    case Esc: out.push_back(named(Key::Escape)); return used(1);
    default: break;
  }
  const std::size_t before = out.size();
  const Step step = decode_key(s.substr(1), interrupt_character, typed, out);
  if (step.need_more) return step;
  for (std::size_t i = before; i < out.size(); ++i) {
    if (out[i].key != Key::Break) out[i].modifiers |= AltDown;
  }
  return used(step.consumed + 1);
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, Clock::time_point now, std::vector<KeyEvent>& out) {
  expire(now, out);
  if (bytes.empty()) return;
  last_input_at_ = now;
  // What waited is at most a sequence's length; the new bytes go through in one pass.
  std::string held;
  if (!pending_.empty()) {
    held = std::move(pending_);
    pending_.clear();
    held.append(bytes);
    bytes = held;
  }
  while (!bytes.empty()) {
    if (skip_ != Skip::None) {
      bytes.remove_prefix(skip(bytes));
      continue;
    }
    const Step step = decode_key(bytes, interrupt_character_, typed_, out);
    if (step.need_more) {
      pending_.assign(bytes);
      return;
    }
    bytes.remove_prefix(step.consumed);
    skip_ = step.then;
  }
}

std::size_t KeyDecoder::skip(std::string_view bytes) {
  std::size_t at = 0;
  if (skip_ == Skip::ControlSequence) {
    // Parameter and intermediate bytes up to the final byte, which ends it; any other
    // byte breaks it off and is read as itself.
    for (; at < bytes.size(); ++at) {
      const auto byte = static_cast<unsigned char>(bytes[at]);
      if (byte >= 0x20 && byte <= 0x3F) continue;
      skip_ = Skip::None;
      return byte >= 0x40 && byte <= 0x7E ? at + 1 : at;
    }
    return at;
  }
  // A string: to BEL or ST, or cut off by CAN or SUB. An Esc that is not ST ends it
  // and starts a sequence of its own; the interrupt key ends it and is read.
  for (; at < bytes.size(); ++at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte == Bell || byte == Cancel || byte == Substitute) {
      skip_ = Skip::None;
      return at + 1;
    }
    if (is_break(byte, interrupt_character_)) {
      skip_ = Skip::None;
      return at;
    }
    if (byte == Esc) {
      if (at + 1 == bytes.size()) {
        pending_.assign(1, static_cast<char>(Esc));  // ST or not, the next byte tells
        return at + 1;
      }
      skip_ = Skip::None;
      return bytes[at + 1] == '\\' ? at + 2 : at;
    }
  }
  return at;
}

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::deadline() const {
  if (skip_ != Skip::None) return last_input_at_ + StringTimeout;
  if (pending_.empty()) return std::nullopt;
  return last_input_at_ + EscapeTimeout;
}

void KeyDecoder::expire(Clock::time_point now, std::vector<KeyEvent>& out) {
  const auto due = deadline();
  if (!due || now < *due) return;
  if (skip_ != Skip::None) {
    // Broken off long ago: what came of it is dropped, and what comes next is read.
    skip_ = Skip::None;
    pending_.clear();
    return;
  }
  resolve(out);
}

void KeyDecoder::resolve(std::vector<KeyEvent>& out) {
  if (pending_.size() == 1 && pending_[0] == static_cast<char>(Esc)) {
    out.push_back(named(Key::Escape));
  } else if (pending_.size() == 2 && pending_[0] == static_cast<char>(Esc) &&
             (pending_[1] == '[' || pending_[1] == 'O' || opens_string(pending_[1]))) {
    // An introducer with nothing after it: Alt held with that key.
    out.push_back(character(static_cast<std::uint8_t>(pending_[1]), AltDown));
  }
  pending_.clear();
}

}  // namespace console
