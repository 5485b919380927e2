// Code page 437, the PC's character set, against Unicode: the glyph each of the 256
// codes shows (one column wide, the graphic symbols for the control codes included),
// and the code a typed Unicode character becomes. The font generator
// (console/picture/generate_font) reads the table from cp437.cpp too.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "console/text/character_set.h"
#include "console/text/utf8.h"

namespace console {

// The glyph of each code. Code 0 is a space; codes 1 to 31 and 127 are the PC's
// pictures (a smiling face, a left arrow...), never control characters.
// NOLINTNEXTLINE(bugprone-dynamic-static-initializers): the check sees no initializer here; the definition is constinit
extern const std::array<char32_t, 256> Cp437ToUnicode;

// Appends the UTF-8 glyph of one code page 437 code.
inline void append_cp437(std::string& out, std::uint8_t code) { append_utf8(out, Cp437ToUnicode[code]); }

// A printable ASCII character that stands in for the glyph of `code` where only ASCII
// can be shown: a letter without its accent, '+' for a corner, '#' for a block.
char ascii_stand_in(std::uint8_t code);

// The code of a typed character, when code page 437 has it: ASCII as itself, other
// characters by the table (a typed smiling face is code 1). U+0000 has none.
std::optional<std::uint8_t> cp437_from_unicode(char32_t code_point);

}  // namespace console
