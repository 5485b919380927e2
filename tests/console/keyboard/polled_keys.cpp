/*
 * Replays presses through a fresh console and writes down what poll_key gives back, while keys and
 * ext build the expected text in the same form, so a test only compares two strings.
 */
#include "tests/console/keyboard/polled_keys.h"

#include "console/headless/headless_presentation.h"
#include "console/pacing/thread_pacing.h"
#include "console/program/console.h"

namespace console {

std::string polled_after(const std::vector<KeyEvent>& presses, bool* breaks) {
  HeadlessPresentation presentation;
  ThreadPacing pacing;
  Console console(presentation, pacing);
  std::string polled;
  for (const KeyEvent& press : presses) {
    console.push_key(press);
    for (std::string key = console.poll_key(); !key.empty(); key = console.poll_key()) polled += "[" + key + "]";
  }
  if (breaks) *breaks = console.program_finished();
  return polled;
}

std::string keys(std::initializer_list<std::string> polled) {
  std::string all;
  for (const auto& key : polled) all += "[" + key + "]";
  return all;
}

// The braces choose the initializer-list constructor, which keeps the zero byte as the first of
// two characters.
std::string ext(int scan_code) { return std::string{'\0', static_cast<char>(scan_code)}; }

}  // namespace console
