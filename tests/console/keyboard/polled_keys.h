// What the game reads of a presentation's key presses: each press given to a real
// console's push_key (headless), the keys read back with poll_key as the game reads
// them, each in brackets. Shared by the tests of the window's and the page's keys.
#pragma once

#include <gtest/gtest.h>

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

// A row of a presentation's table of key cases: what its platform delivers, and what the
// game reads of it.
template <typename Delivered>
struct KeyCase {
  const char* label;
  std::vector<Delivered> delivered;
  std::string expected;  // what poll_key yields, in keys()'s form
  bool breaks = false;   // sets program_finished (Ctrl+Break)
};

// Each case's deliveries through `translate`, the presentation's translation to the
// presses they make, and a real console: the keys read and the break as the case says.
template <typename Delivered, typename Translate>
void expect_keys_read(const std::vector<KeyCase<Delivered>>& cases, Translate translate) {
  for (const KeyCase<Delivered>& c : cases) {
    SCOPED_TRACE(c.label);
    bool breaks = false;
    EXPECT_EQ(polled_after(translate(c.delivered), &breaks), c.expected);
    EXPECT_EQ(breaks, c.breaks);
  }
}

}  // namespace console
