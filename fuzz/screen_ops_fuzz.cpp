// Random calls of the screen operations with random arguments, in range and out of it.
// After every call: the cursor is on the screen and inside the rows the region allows,
// a pending wrap stands only in column 80, and a refused call changed nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/screen/text_screen.h"
#include "fuzz/fuzz_input.h"

namespace {

using fuzz::check;

// Mostly small numbers near the edges of the valid ranges, sometimes wild ones.
long long number(fuzz::Input& input) {
  const std::uint8_t kind = input.byte();
  if (kind < 200) return static_cast<long long>(input.byte()) - 64;
  long long wild = 0;
  for (int i = 0; i < 8; ++i) wild = (wild << 8) | input.byte();
  return wild;
}

void check_invariants(const console::TextScreen& screen) {
  check(screen.scroll_top >= 1 && screen.scroll_top <= screen.scroll_bottom && screen.scroll_bottom <= console::Rows);
  check(screen.cursor_row >= 1 && screen.cursor_row <= console::Rows);
  check(screen.cursor_column >= 1 && screen.cursor_column <= console::Columns);
  check(!screen.wrap_pending || screen.cursor_column == console::Columns);
  check(screen.foreground >= 0 && screen.foreground <= 31);
  check(screen.background <= 7);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input{data, size};
  console::TextScreen screen;
  while (input.size > 0) {
    const console::TextScreen before = screen;
    switch (input.byte() % 6) {
      case 0:
        if (!console::set_colors(screen, number(input), number(input))) check(screen == before);
        break;
      case 1:
        if (!console::set_scroll_region(screen, number(input), number(input))) check(screen == before);
        break;
      case 2: console::clear_screen(screen); break;
      case 3: console::new_line(screen); break;
      case 4: {
        std::string text(input.byte() % 200, '\0');
        for (char& c : text) c = static_cast<char>(input.byte());
        if (input.byte() % 2 == 0) console::fit_line(screen, text);
        console::print_text(screen, text);
        break;
      }
      case 5: console::print_text(screen, std::string(input.byte(), 'x')); break;
    }
    check_invariants(screen);
  }
  return 0;
}
