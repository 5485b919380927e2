// What the window does when its X server goes away or drops the program's connection
// (xkill, a crashed server): Xlib's own answer is a line on standard error and exit
// code 1, for the lost connection and for a request about a window already gone alike;
// the game ends instead as a close request would.
#pragma once

namespace console {

// Main thread, once SDL has connected to an X server. `on_lost` is called on the thread
// that finds the connection gone, and must not return: Xlib ends the process if it
// does. `on_error` is called on the thread that meets an error of a request (the
// window destroyed under it): it asks for the end and returns, and the program goes
// on to that end. Does nothing where the window is not on X.
void watch_for_lost_display(void (*on_lost)(), void (*on_error)());

}  // namespace console
