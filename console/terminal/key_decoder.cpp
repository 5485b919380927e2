#include "console/terminal/key_decoder.h"

#include <array>

#include "console/cp437.h"
#include "console/utf8.h"

namespace console {
namespace {

// A sequence this long without its final byte is garbage, not a key.
constexpr std::size_t LongestSequence = 32;
// Numeric parameters are clamped here: no key needs more, and none may overflow.
constexpr int LargestParameter = 9999;

constexpr std::uint8_t Esc = 0x1B;

struct Step {
  bool need_more = false;
  std::size_t consumed = 0;  // bytes used, when not needing more
};

constexpr Step need_more() { return {true, 0}; }
constexpr Step used(std::size_t n) { return {false, n}; }

KeyEvent named(Key key, std::uint8_t modifiers = 0) { return {key, 0, 0, modifiers}; }
KeyEvent character(std::uint8_t c, std::uint8_t modifiers = 0) { return {Key::Character, c, 0, modifiers}; }

// The xterm modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4, Meta 8).
std::uint8_t modifiers_from_parameter(int parameter) {
  if (parameter < 2 || parameter > 16) return 0;
  const int bits = parameter - 1;
  std::uint8_t modifiers = 0;
  if (bits & 1) modifiers |= ShiftDown;
  if (bits & (2 | 8)) modifiers |= AltDown;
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
    case 1: case 7: return Key::Home;
    case 2: return Key::Insert;
    case 3: return Key::Delete;
    case 4: case 8: return Key::End;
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

// Up to two numeric parameters separated by ';' (absent ones stay 0); false when the
// parameter bytes hold anything else, such as the private markers of reports.
bool parse_parameters(std::string_view text, std::array<int, 2>& parameters) {
  parameters = {0, 0};
  std::size_t index = 0;
  for (const char c : text) {
    if (c == ';') {
      ++index;
    } else if (c >= '0' && c <= '9') {
      if (index < parameters.size()) {
        parameters[index] = std::min(parameters[index] * 10 + (c - '0'), LargestParameter);
      }
    } else {
      return false;
    }
  }
  return true;
}

// CSI - Control Sequence Introducer: ESC [ parameters intermediates final.
Step decode_csi(std::string_view s, std::vector<KeyEvent>& out) {
  if (s.size() < 3) return need_more();
  if (s[2] == '[') {  // the Linux console's F1 to F5: ESC [ [ A to ESC [ [ E
    if (s.size() < 4) return need_more();
    if (s[3] >= 'A' && s[3] <= 'E') out.push_back(named(static_cast<Key>(static_cast<int>(Key::F1) + (s[3] - 'A'))));
    return used(4);
  }
  std::size_t at = 2;
  while (at < s.size() && static_cast<unsigned char>(s[at]) >= 0x30 && static_cast<unsigned char>(s[at]) <= 0x3F) ++at;
  const std::size_t parameters_end = at;
  while (at < s.size() && static_cast<unsigned char>(s[at]) >= 0x20 && static_cast<unsigned char>(s[at]) <= 0x2F) ++at;
  if (at == s.size()) return s.size() >= LongestSequence ? used(s.size()) : need_more();
  const auto final_byte = static_cast<unsigned char>(s[at]);
  if (final_byte < 0x40 || final_byte > 0x7E) return used(at);  // broken off: drop what came
  const Step step = used(at + 1);
  if (parameters_end != at) return step;  // intermediates: no key of ours
  std::array<int, 2> parameters{};
  if (!parse_parameters(s.substr(2, parameters_end - 2), parameters)) return step;
  const std::uint8_t modifiers = modifiers_from_parameter(parameters[1]);
  if (final_byte == '~') {
    if (const auto key = key_for_tilde(parameters[0])) out.push_back(named(*key, modifiers));
  } else if (final_byte == 'Z') {  // CBT - Cursor Backward Tabulation, sent for Shift+Tab
    out.push_back(named(Key::Tab, ShiftDown));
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
  std::array<int, 2> parameters{};
  parse_parameters(s.substr(2, at - 2), parameters);
  // ESC O 5 A carries the modifier alone; ESC O 1;5 A as CSI does.
  const int modifier_parameter = parameters[1] != 0 ? parameters[1] : parameters[0];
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
Step decode_key(std::string_view s, std::uint8_t interrupt_character, std::vector<KeyEvent>& out) {
  const auto byte = static_cast<unsigned char>(s[0]);
  if (byte == 3 || byte == interrupt_character) {
    out.push_back(named(Key::Break));
    return used(1);
  }
  switch (byte) {
    case 0: out.push_back(character('2', CtrlDown)); return used(1);  // Ctrl+@, as Ctrl+2 on a PC
    case 8: case 127: out.push_back(named(Key::Backspace)); return used(1);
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
  if (byte >= 0x80) return decode_character(s, out);

  // Esc: a key of its own, the start of a sequence, or Alt held with the next key.
  if (s.size() < 2) return need_more();
  switch (s[1]) {
    case '[': return decode_csi(s, out);
    case 'O': return s.size() < 3 ? need_more() : decode_ss3(s, out);
    case Esc: out.push_back(named(Key::Escape)); return used(1);
    default: break;
  }
  const std::size_t before = out.size();
  const Step step = decode_key(s.substr(1), interrupt_character, out);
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
  pending_.append(bytes);
  pending_since_ = now;
  std::size_t at = 0;
  while (at < pending_.size()) {
    const Step step = decode_key(std::string_view(pending_).substr(at), interrupt_character_, out);
    if (step.need_more) break;
    at += step.consumed;
  }
  pending_.erase(0, at);
}

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::deadline() const {
  if (pending_.empty()) return std::nullopt;
  return pending_since_ + EscapeTimeout;
}

void KeyDecoder::expire(Clock::time_point now, std::vector<KeyEvent>& out) {
  if (pending_.empty() || now < pending_since_ + EscapeTimeout) return;
  settle(out);
}

void KeyDecoder::settle(std::vector<KeyEvent>& out) {
  if (pending_.size() == 1 && pending_[0] == static_cast<char>(Esc)) {
    out.push_back(named(Key::Escape));
  } else if (pending_.size() == 2 && pending_[0] == static_cast<char>(Esc) && (pending_[1] == '[' || pending_[1] == 'O')) {
    out.push_back(character(static_cast<std::uint8_t>(pending_[1]), AltDown));
  }
  pending_.clear();
}

}  // namespace console
