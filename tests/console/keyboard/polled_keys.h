// What the game reads of a presentation's key presses: each press given to a real
// console's push_key (headless), the keys read back with poll_key as the game reads
// them, each in brackets. Shared by the tests of the window's and the page's keys.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "console/keyboard/key_event.h"

namespace console {

// The keys poll_key yields, read after each press until it yields none (the buffer
// holds 15 keys), each in brackets; `breaks`, when given, is set to whether the presses
// set program_finished (Ctrl+Break).
std::string polled_after(const std::vector<KeyEvent>& presses, bool* breaks = nullptr);

// The keys expected, in polled_after's form.
std::string keys(std::initializer_list<std::string> polled);

// An extended key as poll_key yields it: code 0, then the scan code.
std::string ext(int scan_code);

}  // namespace console
