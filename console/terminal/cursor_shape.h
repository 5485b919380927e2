// The cursor's shape as the console draws it, an underline that blinks, asked of the
// terminals that take DECSCUSR (Set Cursor Style), and the terminal's own shape given
// back when the game leaves it.
#pragma once

#include <string_view>

namespace console {

// DECSCUSR 3: a blinking underline. DECSCUSR 0: the shape the user gave the terminal.
inline constexpr std::string_view BlinkingUnderlineCursor = "\x1b[3 q";
inline constexpr std::string_view DefaultCursorShape = "\x1b[0 q";

// Whether the terminal that TERM names takes DECSCUSR. Not the Linux console, which
// would print the sequence's last byte; not a dumb terminal; not GNU screen, which
// keeps it from the terminal it runs in. TERM=screen inside tmux (`in_tmux`, TMUX set)
// is tmux, which passes the shape on.
bool takes_cursor_shape(std::string_view term, bool in_tmux);

}  // namespace console
