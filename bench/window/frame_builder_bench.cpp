// How long the display loop takes to bring the window's picture up to a new frame.
#include <benchmark/benchmark.h>

#include "console/picture/frame_builder.h"

namespace {

using console::Frame;
using console::FrameBuilder;

Frame text_frame() {
  Frame frame;
  for (int i = 0; i < console::CellCount; ++i) frame.cells[i] = {static_cast<std::uint8_t>('A' + i % 26), 0x20};
  return frame;
}

// One character typed: one cell changes.
void BM_BuildAfterOneCellChange(benchmark::State& state) {
  Frame frame = text_frame();
  FrameBuilder builder;
  builder.build(frame);
  int i = 0;
  for (auto _ : state) {
    frame.cells[1000].character = static_cast<std::uint8_t>('a' + (i++ % 26));
    benchmark::DoNotOptimize(builder.build(frame));
    benchmark::DoNotOptimize(builder.pixels());
  }
}
BENCHMARK(BM_BuildAfterOneCellChange);

// A new screen: every cell changes.
void BM_BuildAfterEveryCellChanges(benchmark::State& state) {
  Frame frames[2] = {text_frame(), text_frame()};
  for (auto& cell : frames[1].cells) cell = {static_cast<std::uint8_t>(cell.character + 32), 0x1E};
  FrameBuilder builder;
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(builder.build(frames[i++ & 1]));
    benchmark::DoNotOptimize(builder.pixels());
  }
}
BENCHMARK(BM_BuildAfterEveryCellChanges);

// The cursor blinks at a prompt: one cell changes with the phase.
void BM_BuildAfterCursorBlink(benchmark::State& state) {
  Frame frame = text_frame();
  frame.cursor_visible = true;
  frame.cursor_row = 12;
  frame.cursor_column = 3;
  FrameBuilder builder;
  for (auto _ : state) {
    frame.blink_on = !frame.blink_on;
    benchmark::DoNotOptimize(builder.build(frame));
  }
}
BENCHMARK(BM_BuildAfterCursorBlink);

}  // namespace

BENCHMARK_MAIN();
