// Characters in a locale whose character set gives every character one byte: ISO
// 8859-1 (Latin-1) and ISO 8859-15 (Latin-9), which differ in eight places, typed and
// written. Each byte from 0xA0 up is a character; 0x80 to 0x9F are the C1 controls, no
// characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/text/character_set.h"

namespace console {

// Whether `characters` gives one byte per character beyond ASCII.
bool one_byte_per_character(CharacterSet characters);

// The code page 437 code of `byte`, 0x80 or above, in the one-byte set `characters`;
// none for a C1 control or a character that the code page lacks.
std::optional<std::uint8_t> cp437_from_latin(std::uint8_t byte, CharacterSet characters);

// The byte, 0xA0 or above, of the glyph of code page 437 code `code` in the one-byte
// set `characters`; none where the set lacks it (a box's lines, Greek letters) or the
// glyph is ASCII.
std::optional<std::uint8_t> latin_from_cp437(std::uint8_t code, CharacterSet characters);

// Appends the glyph of `code` as the character set writes it: UTF-8; in Latin-1 and
// Latin-9 the set's own byte where it holds the glyph; else the ASCII stand-in.
void append_glyph(std::string& out, std::uint8_t code, CharacterSet characters);

}  // namespace console
