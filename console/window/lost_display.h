// What the window does when its X server goes away or drops the program's connection
// (xkill, a crashed server): Xlib's own answer is a line on standard error and exit
// code 1; the game ends instead as a close request would.
#pragma once

namespace console::window {

// Main thread, once SDL has connected to an X server: `on_lost` is called on the thread
// that finds the connection gone. It must not return: Xlib ends the process if it does.
// Does nothing where the window is not on X.
void watch_for_lost_display(void (*on_lost)());

}  // namespace console::window
