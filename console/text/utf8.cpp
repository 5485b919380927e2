/*
 * Converts between code points and UTF-8 bytes, keeping nothing between calls. decode_utf8 asks
 * decode_utf8_character for one step at a time and drops that step's length from the front of the
 * text. The loop ends because each step that it skips over is at least one byte long.
 */
#include "console/text/utf8.h"

namespace console {

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // U+00E9 becomes C3 A9: 0xC0 | 3, then 0x80 | 0x29.
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

Utf8Step decode_utf8_character(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {Utf8Step::Character, 1, lead};
  std::size_t length = 0;
  char32_t code_point = 0;
  // The range of the second byte: narrower after E0, ED, F0 and F4, which is where
  // overlong forms, surrogates and code points past U+10FFFF would begin.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // The default step is Invalid with length 1, so a caller skips just this byte.
    return {};  // a continuation byte, or a lead byte that only overlong forms use
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return {Utf8Step::Incomplete, i, 0};
    const auto next = static_cast<unsigned char>(bytes[i]);
    // The length leaves out the misfit, which may itself be a lead or ASCII: E2 41 gives Invalid
    // with length 1, then "A".
    if (next < low || next > high) return {Utf8Step::Invalid, i, 0};
    code_point = (code_point << 6) | (next & 0x3F);
    // The narrowed range holds for the second byte only.
    low = 0x80;
    high = 0xBF;
  }
  return {Utf8Step::Character, length, code_point};
}

std::vector<char32_t> decode_utf8(std::string_view text) {
  std::vector<char32_t> characters;
  while (!text.empty()) {
    const Utf8Step step = decode_utf8_character(text);
    // Incomplete means the bytes ran out, so nothing decodable can follow it.
    if (step.kind == Utf8Step::Incomplete) break;
    if (step.kind == Utf8Step::Character) characters.push_back(step.code_point);
    text.remove_prefix(step.length);
  }
  return characters;
}

}  // namespace console
