// The console's font: an 8 x 16 glyph for each of the 256 codes of code page 437.
#pragma once

#include <array>
#include <cstdint>

namespace console {

inline constexpr int GlyphWidth = 8;
inline constexpr int GlyphHeight = 16;

// A glyph's pixel rows from the top; bit 7 of a row is its leftmost pixel.
using Glyph = std::array<std::uint8_t, GlyphHeight>;

// NOLINTNEXTLINE(bugprone-dynamic-static-initializers): the check sees no initializer here; the definition is constinit
extern const std::array<Glyph, 256> Font8x16;

}  // namespace console
