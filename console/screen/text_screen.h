// The 80 x 25 colour text screen as a plain value, and the operations that write to it.
// These functions touch nothing but the screen they are given; the console wraps them
// with its lock and with the bell's pause (console.h).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace console {

inline constexpr int Columns = 80;
inline constexpr int Rows = 25;
inline constexpr int CellCount = Columns * Rows;

// One character cell: the code page 437 character, then the attribute
// (bits 0-3 foreground index, bits 4-6 background index, bit 7 blink).
struct TextCell {
  std::uint8_t character = 32;
  std::uint8_t attribute = 7;
  friend bool operator==(TextCell, TextCell) = default;
};
static_assert(sizeof(TextCell) == 2);

inline constexpr std::uint8_t BlinkBit = 0x80;

using Palette = std::array<std::uint32_t, 16>;

// The standard CGA text palette, ARGB with alpha FF: the colour of each index for the
// whole run, so neither a screen nor a frame carries it.
inline constexpr Palette CgaPalette = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA,  // black, blue, green, cyan
    0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,  // red, magenta, brown, light grey
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF,  // dark grey, light blue, light green, light cyan
    0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,  // light red, light magenta, yellow, white
};

// Rows and columns count from 1 at the top left, as the game speaks of them.
struct TextScreen {
  std::array<TextCell, CellCount> cells{};
  std::int32_t foreground = 7;   // 0..31; bit 4 is the blink bit
  std::uint32_t background = 0;  // 0..7
  std::int16_t scroll_top = 1;
  std::int16_t scroll_bottom = 24;
  std::int16_t cursor_column = 1;
  std::int16_t cursor_row = 1;
  bool cursor_visible = false;
  bool wrap_pending = false;

  TextCell& at(int row, int column) { return cells[(row - 1) * Columns + (column - 1)]; }
  const TextCell& at(int row, int column) const { return cells[(row - 1) * Columns + (column - 1)]; }
  friend bool operator==(const TextScreen&, const TextScreen&) = default;
};

// The attribute that every cell written or blanked now takes.
std::uint8_t current_attribute(const TextScreen& screen);

// Each returns false, changing nothing, when an argument is out of range
// (the console turns that into error 5, "Illegal function call").
bool set_colors(TextScreen& screen, long long foreground, long long background);
bool set_scroll_region(TextScreen& screen, long long top, long long bottom);

void clear_screen(TextScreen& screen);
// Column 1 of the next row, scrolling the region when that row lies below it.
void advance_row(TextScreen& screen);
void new_line(TextScreen& screen);

// print_text, byte by byte, so the console can pause for the bell (byte 7) between bytes.
// begin_text runs once before the bytes of a non-empty text; put_byte takes every byte
// but 7, and is told whether it is the text's last.
void begin_text(TextScreen& screen);
void put_byte(TextScreen& screen, std::uint8_t byte, bool last);

// The whole of print_text with the bell's pause left out: for copies of the screen.
void print_text(TextScreen& screen, std::string_view text);
// The fit check that print_line makes before printing: a text that would run past
// column 80 from a cursor beyond column 1 starts on the next row.
void fit_line(TextScreen& screen, std::string_view text);

}  // namespace console
