// Code page 437, the PC's character set, against Unicode: which shape each of the 256
// codes has, and which code a typed Unicode character becomes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace console::window {

// The Unicode character each code shows; code 0 shows nothing and maps to U+0000.
extern const std::array<char16_t, 256> Cp437ToUnicode;

// The code of a typed character, or none when code page 437 has no such character.
// U+0000 has none: no typed text delivers it.
std::optional<std::uint8_t> cp437_from_unicode(char32_t character);

}  // namespace console::window
