// The console's control events, taken for the program: Ctrl+C and Ctrl+Break are the
// interrupt, the console closed, log-off and shut-down the close.
//
// Threads: Windows calls the handler on a thread of its own. It raises a flag, sets the
// signal event and breaks off a blocking read on the thread that installed it; for a
// close it then waits until the program says it has given everything back, since the
// process ends as soon as the handler returns (Windows waits a few seconds at most).
// The thread that installed takes the flags.
#pragma once

#include <windows.h>

namespace console::win32 {

enum ControlEvent : unsigned {
  InterruptEvent = 1U << 0,
  CloseEvent = 1U << 1,
};

// Takes the control events; the calling thread is the one whose blocking reads they
// break off. False when they cannot be taken.
bool install_control_events();
// Gives them back to Windows' default, which ends the process.
void remove_control_events();
// The events that came since the last call, as ControlEvent bits.
unsigned take_control_events();
// A manual-reset event, set when an event comes and reset by take_control_events(): for
// a wait on several handles.
HANDLE control_events_signal();
// The program has given back what it took: a close waiting in the handler may let the
// process end.
void control_events_released();

}  // namespace console::win32
