// The screen operations the game and the line editor make most: clearing, printing a
// line, and the line editor's Backspace redraw of a full line into a copy.
#include <benchmark/benchmark.h>

#include <string>

#include "console/screen/text_screen.h"

namespace {

void BM_ClearScreen(benchmark::State& state) {
  console::TextScreen screen;
  for (auto _ : state) {
    console::clear_screen(screen);
    benchmark::DoNotOptimize(screen);
  }
}
BENCHMARK(BM_ClearScreen);

void BM_PrintLine79(benchmark::State& state) {
  console::TextScreen screen;
  const std::string text(79, 'x');
  for (auto _ : state) {
    console::fit_line(screen, text);
    console::print_text(screen, text);
    console::new_line(screen);
    benchmark::DoNotOptimize(screen);
  }
}
BENCHMARK(BM_PrintLine79);

// Backspace at the 255-byte limit: copy the snapshot, reprint the line byte by byte.
void BM_BackspaceRedraw(benchmark::State& state) {
  const console::TextScreen snapshot;
  console::TextScreen scratch = snapshot;
  const std::string line(254, 'x');
  for (auto _ : state) {
    scratch.cells = snapshot.cells;
    scratch.cursor_row = 9;
    scratch.cursor_column = 3;
    for (const char c : line) console::print_text(scratch, std::string_view(&c, 1));
    benchmark::DoNotOptimize(scratch);
  }
}
BENCHMARK(BM_BackspaceRedraw);

}  // namespace
