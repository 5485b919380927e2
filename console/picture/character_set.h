// Which characters a text output can be sent, a terminal or plain text: UTF-8 where the
// locale's character set is UTF-8, else plain ASCII, with a stand-in for every code
// page 437 glyph beyond it.
#pragma once

#include <cstdint>
#include <string_view>

namespace console {

enum class CharacterSet : std::uint8_t { Utf8, Ascii };

// The character set of the locale that the environment names: the first of LC_ALL,
// LC_CTYPE and LANG that is set and not empty, as the C library takes it. None at all
// is the "C" locale, which is ASCII.
CharacterSet character_set_from_locale(std::string_view lc_all, std::string_view lc_ctype, std::string_view lang);

}  // namespace console
