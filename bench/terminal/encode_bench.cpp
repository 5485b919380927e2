// The terminal's share of an echo: one typed character encoded against the frame before,
// on a screen full of text, as the terminal presentation does for every key.
#include <benchmark/benchmark.h>

#include <string>

#include "console/terminal/frame_encoder.h"

namespace {

void BM_EncodeTypedCharacter(benchmark::State& state) {
  console::Frame before;
  for (std::size_t i = 0; i < before.cells.size(); ++i) {
    before.cells[i] = {static_cast<std::uint8_t>('a' + i % 26), 0x17};
  }
  before.cursor_visible = true;
  before.cursor_row = console::Rows;
  before.cursor_column = 5;
  console::Frame after = before;
  after.cells[(console::Rows - 1) * console::Columns + 4].character = 'x';
  after.cursor_column = 6;
  std::string out;
  for (auto _ : state) {
    out.clear();
    console::encode_frame(&before, after, console::ColourDepth::Direct, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_EncodeTypedCharacter);

}  // namespace
