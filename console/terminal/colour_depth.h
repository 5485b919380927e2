// How many colours the terminal can show, as its own description tells, and how the
// 16 palette colours are written for each depth.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace console {

enum class ColourDepth {
  Ansi16,      // the eight ANSI colours and their bright forms, in the user's theme
  Indexed256,  // the 6 x 6 x 6 cube and the grey ramp, 16 to 255
  Direct,      // exact RGB
};

// TERM and COLORTERM as the environment gives them (empty when unset), and the
// number of colours the terminfo entry for TERM declares, when one was found.
ColourDepth choose_colour_depth(std::string_view term, std::string_view colorterm, std::optional<int> terminfo_colours);

// The `colors` number of a compiled terminfo entry, or none when the bytes are no such
// entry or lack it.
std::optional<int> terminfo_colours(std::string_view entry);

// Reads the compiled terminfo entry for `term` from the usual places: $TERMINFO,
// ~/.terminfo, then the system's. The first file found decides; one that is not a
// regular file of at most 32,768 bytes (a FIFO, a device, a link to either) gives
// none, and is never waited on.
std::optional<std::string> read_terminfo_entry(std::string_view term);

// The entry of the 256-colour table (16 to 255, never the themed 0 to 15) nearest to
// an RGB colour 0xRRGGBB.
std::uint8_t nearest_256_colour(std::uint32_t rgb);

// The ANSI colour number (0 to 7) of a palette index 0 to 7: the PC counts blue,
// green, cyan, red, where ANSI counts red, green, yellow, blue.
std::uint8_t ansi_colour(std::uint8_t palette_index);

// The SGR parameters that set the foreground or background to palette colour `index`
// whose RGB value is `rgb`.
void append_foreground(std::string& out, ColourDepth depth, std::uint8_t index, std::uint32_t rgb);
void append_background(std::string& out, ColourDepth depth, std::uint8_t index, std::uint32_t rgb);

}  // namespace console
