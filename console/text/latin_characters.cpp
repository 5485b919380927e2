#include "console/text/latin_characters.h"

#include "console/text/cp437.h"

namespace console {
namespace {

struct Latin9Change {
  std::uint8_t byte;
  char32_t code_point;
};

// Where ISO 8859-15 departs from ISO 8859-1, whose bytes are their own code points.
constexpr Latin9Change Latin9Changes[] = {
    {0xA4, U'\u20AC'},  // euro sign
    {0xA6, U'\u0160'},  // S with caron
    {0xA8, U'\u0161'},  // s with caron
    {0xB4, U'\u017D'},  // Z with caron
    {0xB8, U'\u017E'},  // z with caron
    {0xBC, U'\u0152'},  // OE
    {0xBD, U'\u0153'},  // oe
    {0xBE, U'\u0178'},  // Y with diaeresis
};
static_assert(std::size(Latin9Changes) == 8, "ISO 8859-15 changes eight characters of ISO 8859-1");

// The byte of `code_point` in ISO 8859-15; none where it has none.
std::optional<std::uint8_t> latin9_byte(char32_t code_point) {
  for (const auto& change : Latin9Changes) {
    if (change.code_point == code_point) return change.byte;
    if (change.byte == code_point) return std::nullopt;  // a Latin-1 character Latin-9 gave up
  }
  if (code_point >= 0xA0 && code_point <= 0xFF) return static_cast<std::uint8_t>(code_point);
  return std::nullopt;
}

}  // namespace

bool one_byte_per_character(CharacterSet characters) {
  return characters == CharacterSet::Latin1 || characters == CharacterSet::Latin9;
}

std::optional<std::uint8_t> cp437_from_latin(std::uint8_t byte, CharacterSet characters) {
  if (byte < 0xA0 || !one_byte_per_character(characters)) return std::nullopt;
  char32_t code_point = byte;
  if (characters == CharacterSet::Latin9) {
    for (const auto& change : Latin9Changes) {
      if (change.byte == byte) code_point = change.code_point;
    }
  }
  return cp437_from_unicode(code_point);
}

std::optional<std::uint8_t> latin_from_cp437(std::uint8_t code, CharacterSet characters) {
  const char32_t code_point = Cp437ToUnicode[code];
  if (characters == CharacterSet::Latin9) return latin9_byte(code_point);
  if (characters == CharacterSet::Latin1 && code_point >= 0xA0 && code_point <= 0xFF) {
    return static_cast<std::uint8_t>(code_point);
  }
  return std::nullopt;
}

void append_glyph(std::string& out, std::uint8_t code, CharacterSet characters) {
  if (characters == CharacterSet::Utf8) {
    append_cp437(out, code);
  } else if (const auto byte = latin_from_cp437(code, characters)) {
    out.push_back(static_cast<char>(*byte));
  } else {
    out.push_back(ascii_stand_in(code));
  }
}

}  // namespace console
