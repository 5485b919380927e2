/*
 * Turns a line of input into key events, and news, prompts and echoes into output text. Transcript
 * only returns strings, which the caller must write in the order of the calls, since two flags
 * carry the spacing from one call to the next. A prompt leaves its line open until an echo, the
 * terminal's own line end, the next block or finish() closes it.
 */
#include "console/plain/plain_text.h"

#include "console/text/cp437.h"
#include "console/text/latin_characters.h"
#include "console/text/utf8.h"

namespace console {
namespace {

constexpr std::string_view Prompt = "> ";

KeyEvent key_of_code(std::uint8_t code) {
  switch (code) {
    case 8: return {Key::Backspace};
    case 9: return {Key::Tab};
    case 13: return {Key::Enter};
    case 27: return {Key::Escape};
    case 32: return {Key::Space};
    default: return {Key::Character, code};
  }
}

}  // namespace

std::vector<KeyEvent> keys_of_line(std::string_view line, CharacterSet characters) {
  std::vector<KeyEvent> keys;
  // Bytes pass unconverted here, those from 0x80 up included, as character codes.
  if (characters == CharacterSet::Ascii) {
    for (const char c : line) keys.push_back(key_of_code(static_cast<std::uint8_t>(c)));
    return keys;
  }
  if (one_byte_per_character(characters)) {
    for (const char c : line) {
      const auto byte = static_cast<std::uint8_t>(c);
      if (byte < 0x80) {
        keys.push_back(key_of_code(byte));
      } else if (const auto code = cp437_from_latin(byte, characters)) {
        keys.push_back(key_of_code(*code));
      }
    }
    return keys;
  }
  for (const char32_t c : decode_utf8(line)) {
    if (const auto code = cp437_from_unicode(c)) keys.push_back(key_of_code(*code));
  }
  return keys;
}

// Returns what must precede a new block: nothing for the first, "\n" after a finished line, "\n\n"
// after an open prompt, whose line has to end before the blank one.
std::string Transcript::block() {
  std::string out;
  if (line_open_) out += '\n';
  line_open_ = false;
  if (written_) out += '\n';
  written_ = true;
  return out;
}

std::string Transcript::news(const std::vector<Paragraph>& paragraphs, Cue cue) {
  std::string out;
  for (const Paragraph& paragraph : paragraphs) {
    out += block();
    for (const std::string& line : paragraph) {
      out += line;
      out += '\n';
    }
  }
  if (key_cues_ && cue == Cue::KeyAwaited) {
    out += block();
    out += words_of(cue);
    out += '\n';
  }
  return out;
}

std::string Transcript::prompt() {
  std::string out = block();
  out += Prompt;
  line_open_ = true;
  return out;
}

std::string Transcript::echo(const std::vector<KeyEvent>& keys) {
  std::string out;
  for (const KeyEvent& key : keys) {
    switch (key.key) {
      case Key::Space: out += ' '; break;
      case Key::Tab: out += '\t'; break;
      // key_of_code made codes 8 and 27 into keys without a character, so their codes are given
      // again here to echo them as glyphs.
      case Key::Backspace: append_glyph(out, 8, characters_); break;
      case Key::Escape: append_glyph(out, 27, characters_); break;
      case Key::Character: append_glyph(out, key.character, characters_); break;
      // An Enter from a code 13 inside the line adds nothing; the one line end comes after the
      // loop.
      default: break;
    }
  }
  out += '\n';
  line_open_ = false;
  return out;
}

std::string Transcript::finish() {
  if (!line_open_) return {};
  line_open_ = false;
  return "\n";
}

}  // namespace console
