// Which characters a text output can be sent, a terminal or plain text: UTF-8 where the
// locale's character set is UTF-8; in Latin-1 and Latin-9 the glyphs those sets hold,
// as their own bytes (latin_characters.h); else plain ASCII; a stand-in for every code
// page 437 glyph beyond the set. Typed input is read in the locale's set: UTF-8,
// Latin-1 or Latin-9, else ASCII.
#pragma once

#include <cstdint>
#include <string_view>

namespace console {

enum class CharacterSet : std::uint8_t {
  Utf8,
  Ascii,
  Latin1,  // ISO 8859-1: sent and typed one byte a character
  Latin9,  // ISO 8859-15: the same, with the euro sign and seven more
};

// The character set a code set name stands for, as nl_langinfo(CODESET) or a locale's
// name gives it ("UTF-8", "utf8", "ISO-8859-15", "iso885915"); ASCII for any other.
CharacterSet character_set_of_codeset(std::string_view codeset);

// The character set of the locale that the environment names: the first of LC_ALL,
// LC_CTYPE and LANG that is set and not empty, as the C library takes it. None at all
// is the "C" locale, which is ASCII.
CharacterSet character_set_from_locale(std::string_view lc_all, std::string_view lc_ctype, std::string_view lang);

}  // namespace console
