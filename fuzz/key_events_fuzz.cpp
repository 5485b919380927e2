// Random sequences of key presses, at keyboard speed into a buffer that may overflow,
// through push_key and the line editor of a running headless console. After each
// sequence and its Enter: the line read holds at most 255 bytes, the cursor is on the
// screen, and the console still answers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "console/headless/headless_run.h"
#include "console/text_console.h"
#include "fuzz/fuzz_input.h"

namespace {

using fuzz::check;

void read_lines_forever() {
  console::set_colors(0, 10);
  console::clear_screen();
  for (;;) {
    console::print_text("> ");
    const console::LineRead read = console::read_line(true);
    if (read.stopped) console::halt_game_thread();
    check(read.line.size() <= 255);
  }
}

console::HeadlessRun& running_console() {
  // One run for the whole session: starting a console takes longer than a sequence.
  static const auto run = std::make_unique<console::HeadlessRun>(read_lines_forever, console::quick_typing());
  return *run;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  console::HeadlessRun& run = running_console();
  constexpr int KeyCount = static_cast<int>(console::Key::NumLock) + 1;
  for (std::size_t at = 0; at + 3 <= size; at += 3) {
    console::KeyEvent event{static_cast<console::Key>(data[at] % KeyCount), data[at + 1], 0,
                            static_cast<std::uint8_t>(data[at + 2] & 7)};
    // The interrupt key would end the run; its ending has tests of its own.
    if (event.key == console::Key::Break) continue;
    if (event.key == console::Key::Pause || event.key == console::Key::ScrollLock)
      event.modifiers &= ~console::CtrlDown;
    run.presentation().send_unchecked(event);
  }
  // A Pause may swallow the first Enter.
  run.press({console::Key::Enter});
  run.press({console::Key::Enter});
  check(run.settle(std::chrono::seconds(60)));  // a sequence of bells takes a while
  const console::TextScreen screen = run.screen();
  check(screen.cursor_row >= 1 && screen.cursor_row <= console::Rows);
  check(screen.cursor_column >= 1 && screen.cursor_column <= console::Columns);
  check(screen.cursor_visible);
  return 0;
}
