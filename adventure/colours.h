// The one colour pair of the whole game: black text on green.
#pragma once

namespace adventure {

// Colour indices of the console's CGA palette. The screen keeps the low three bits of
// a background, so 10 (light green) shows as 2: green.
inline constexpr int TextColour = 0;         // black
inline constexpr int BackgroundColour = 10;  // green

}  // namespace adventure
