// The bytes that bring a terminal from showing one frame to showing the next: only the
// cells whose look changed, colour codes only where they change, every character as
// its code page 437 glyph in the character set (its own byte in Latin-1 and Latin-9,
// where the set holds it; else its ASCII stand-in). A pure function: frames in, bytes
// out.
#pragma once

#include <string>

#include "console/picture/frame.h"
#include "console/terminal/colour_depth.h"
#include "console/text/character_set.h"

namespace console {

// Appends to `out` what turns a terminal that shows `previous` (with autowrap off)
// into one that shows `next`, the terminal's cursor standing on the frame's cursor and
// shown only while `cursor_visible` is on. Without a previous frame the terminal's
// contents are unknown: it is cleared and every cell drawn. Nothing is assumed about
// the terminal's colours or cursor position from earlier output.
// With `cursor_shape`, the cursor is asked to be a blinking underline each time it is
// shown (DECSCUSR, for a terminal that takes it).
void encode_frame(const Frame* previous, const Frame& next, ColourDepth depth, std::string& out,
                  CharacterSet characters = CharacterSet::Utf8, bool cursor_shape = false);

}  // namespace console
