// What the window does about Xlib's two kinds of trouble, which Xlib itself answers
// with a line on standard error and exit code 1 alike:
// - the connection lost (xkill, a server gone): the game ends as a close request would;
// - a failed request: about the game's own window, already gone (a wake-up that SDL
//   sent to it racing the window's end), it is that same close request; any other is a
//   real failure, reported on standard error, and the program ends with exit code 1.
// While the window is being opened, a failed request is a display that cannot be used,
// and the window is not opened (quietly: the terminal takes over).
#pragma once

#include <string>

namespace console {

enum class XErrorMeaning {
  WhileOpening,  // the window does not exist yet
  WindowGone,    // about the game's own window, no longer there
  Failure,       // anything else
};

// Error codes of the X protocol that say a resource is not there.
inline constexpr int XBadWindow = 3;
inline constexpr int XBadDrawable = 9;

// What an error with `error_code` about `resource` means for a program whose window
// has the X id `own_window` (0 while it has none).
XErrorMeaning x_error_meaning(int error_code, unsigned long resource, unsigned long own_window);

struct XErrorHandlers {
  void (*lost)() = nullptr;         // called on the thread that finds the connection gone; must not return
  void (*window_gone)() = nullptr;  // asks for the end and returns
  void (*failure)(const std::string& description) = nullptr;  // must not return
};

// Main thread, before SDL connects to an X server: loads Xlib (which SDL would load
// for its X driver in a moment) and makes these the handlers. SDL keeps them: its own
// handler calls the one it found in place, and it puts that back when it quits.
// False where Xlib is missing.
bool watch_x_errors(const XErrorHandlers& handlers);

// Main thread: the X id of the game's window once it exists, 0 again before it goes.
void set_own_x_window(unsigned long window);

// Main thread, once the window is open: whether a request failed while it opened.
bool x_request_failed_while_opening();

}  // namespace console
