// A frame as the Windows console's cells: each code page 437 code as its Unicode glyph,
// each attribute as the console's own, which has the PC's layout (the ink in the low
// four bits, the paper in the next three). Blink is drawn by the frame's phase: a
// blinking cell shows only its paper while the phase is on. Pure.
#pragma once

#include <windows.h>

#include <array>

#include "console/picture/frame.h"

namespace console {

using ConsoleRow = std::array<CHAR_INFO, Columns>;

// Row `row` (from 1) of `frame`.
ConsoleRow console_row(const Frame& frame, int row);

// Whether two rows show the same.
bool same_row(const ConsoleRow& a, const ConsoleRow& b);

}  // namespace console
