// Windows key events as the console's key presses, the console's input records and a
// window's WM_KEYDOWN made into one: the scan code (set 1, the E0 prefix as
// ENHANCED_KEY) names the PC's key once, and the shared decision (pc_key_press.h)
// makes the press of it, as the Linux window and the page do for theirs.
//
// Pure but for the keyboard layout's character of a key, asked of Windows: tests feed
// it recorded events.
#pragma once

#include <windows.h>

#include <optional>
#include <vector>

#include "console/keyboard/key_event.h"
#include "console/keyboard/pc_key.h"

namespace console {

// The PC's key that a scan code and the ENHANCED_KEY flag name, if any.
std::optional<PcKey> pc_key_of_scan_code(unsigned scan_code, bool enhanced);

// The presses of one key event: none for a key-up or a key that types nothing, else the
// press as many times as the event repeats it. Ctrl+C is the interrupt, Break, as in a
// terminal; the console hands it over as a key, its own handling being off.
std::vector<KeyEvent> key_events_of(const KEY_EVENT_RECORD& record);

}  // namespace console
